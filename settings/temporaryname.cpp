#include "settings/temporaryname.h"

#include <algorithm>

namespace brenvix {
namespace {

constexpr std::size_t kKeptNameLength = 200;
constexpr std::string_view kMark = ".tmp-";
constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kSuffixLength = 8;

// The name cut to kKeptNameLength bytes, never inside a UTF-8 character.
std::string_view KeptName(std::string_view fileName)
{
    std::size_t length = std::min(fileName.size(), kKeptNameLength);
    while (length > 0 && length < fileName.size() && (static_cast<unsigned char>(fileName[length]) & 0xC0) == 0x80)
        --length;
    return fileName.substr(0, length);
}

} // namespace

std::string TemporaryFileName(std::string_view fileName, std::uint64_t entropy)
{
    // splitmix64 finaliser: spreads the bits of the mixed inputs.
    std::uint64_t x = entropy;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::string name(KeptName(fileName));
    name += kMark;
    for (std::size_t i = 0; i < kSuffixLength; ++i, x /= kDigits.size())
        name += kDigits[x % kDigits.size()];
    return name;
}

bool IsTemporaryFileName(std::string_view name, std::string_view fileName)
{
    const std::string_view kept = KeptName(fileName);
    if (name.size() != kept.size() + kMark.size() + kSuffixLength || !name.starts_with(kept) ||
        name.substr(kept.size(), kMark.size()) != kMark)
        return false;
    for (const char c : name.substr(kept.size() + kMark.size())) {
        if (kDigits.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace brenvix
