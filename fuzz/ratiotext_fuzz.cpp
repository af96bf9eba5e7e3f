// ParseRatio against a plain second reading of the same rules, written here
// from the rules alone: both must agree on every text, verdict and value.
#include "calculator/ratiotext.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// True for an empty text, so callers test for emptiness first.
bool AllOf(std::string_view s, bool (*pred)(char))
{
    for (const char c : s) {
        if (!pred(c))
            return false;
    }
    return true;
}

bool Decimal(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return Decimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view WithoutLeadingZeros(std::string_view s)
{
    // A text of zeros alone gives an empty view, which the callers read as the value 0.
    const auto first = s.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::optional<std::int32_t> Reference(std::string_view text)
{
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    // Only leading spaces are dropped; a tab or a trailing space stays and fails the digit checks
    // below.
    text.remove_prefix(start);

    std::string_view hexDigits;
    bool hex = false;
    // The prefix is looked for before any sign, so "-$10" falls through to the decimal branch and
    // is refused at "$".
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            hexDigits = text.substr(prefix.size());
            hex = true;
            break;
        }
    }
    if (hex) {
        if (hexDigits.empty() || !AllOf(hexDigits, Hex))
            return std::nullopt;
        const std::string_view significant = WithoutLeadingZeros(hexDigits);
        // Eight significant digits fill 32 bits exactly, so the conversion cannot overflow, and
        // "$0000000001" still passes as 1.
        if (significant.size() > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        if (!significant.empty())
            std::from_chars(significant.data(), significant.data() + significant.size(), bits, 16);
        // The bits are taken as two's complement: "$FFFFFFFF" gives -1 and "$80000000" gives
        // INT32_MIN.
        return static_cast<std::int32_t>(bits);
    }

    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !AllOf(text, Decimal))
        return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(text);
    // Ten digits reach at most 9999999999, which fits 64 bits, so the exact range test can wait
    // until the sign is applied.
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    if (!significant.empty())
        std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
    // Negating in 64 bits lets "-2147483648" through while "2147483648" is refused.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto ours = brenvix::ParseRatio(text);
    if (ours != Reference(text))
        std::abort();
    // An accepted value must also survive being formatted and parsed again; refused texts skip
    // this.
    if (ours && brenvix::ParseRatio(brenvix::FormatRatio(*ours)) != ours)
        std::abort();
    return 0;
}
