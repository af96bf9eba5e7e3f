// ParseAmount and FormatAmount on any text: no crash, no undefined behaviour,
// and an amount written by FormatAmount reads back within the rounding to 15
// significant digits. The first byte picks the decimal separator: "," for
// ",", "#" for the two-byte Arabic one, anything else for ".".
#include "calculator/amounttext.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// 1.18973149535723E4932, the largest 15-digit text below the largest value,
// and the relative rounding error of 15 digits, with a little room.
constexpr brenvix::Extended kLargestFormattedBelowMax = brenvix::Extended::FromBits(0x7FFE, 0xFFFFFFFFFFFF9518);
constexpr brenvix::Extended kTolerance = brenvix::Extended::FromDouble(5.1e-15);

std::string_view SeparatorFor(std::uint8_t selector)
{
    switch (selector) {
    case ',':
        return ",";
    case '#':
        return "\u066B";
    default:
        return ".";
    }
}

// Whether every byte is one FormatAmount may write.
bool LooksFormatted(std::string_view text, std::string_view separator)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '-' || c == 'E')
            continue;
        if (text.substr(i).starts_with(separator)) {
            i += separator.size() - 1;
            continue;
        }
        return false;
    }
    return !text.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view separator = SeparatorFor(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto value = brenvix::TryParseAmount(text, separator);
    if (!value)
        return 0;
    if (!value->IsFinite())
        std::abort();

    const std::string formatted = brenvix::FormatAmount(*value, separator);
    if (!LooksFormatted(formatted, separator))
        std::abort();
    const brenvix::Extended magnitude = value->Abs();
    if (magnitude.IsBelowNormal()) {
        if (formatted != "0")
            std::abort();
        return 0;
    }
    const auto back = brenvix::TryParseAmount(formatted, separator);
    if (!back) {
        // Rounding to 15 digits may carry the largest values past the range.
        if (magnitude < kLargestFormattedBelowMax)
            std::abort();
        return 0;
    }
    brenvix::extended::Flags flags = 0;
    const brenvix::Extended error = brenvix::extended::Add(*back, -*value, flags).Abs();
    if (error > brenvix::extended::Multiply(magnitude, kTolerance, flags))
        std::abort();
    return 0;
}
