/*
 * Reads a ratio text into a 32-bit integer and writes it back as decimal. ParseRatio drops leading
 * spaces and lets the prefix choose the reader; either reader must accept every remaining
 * character, which is why trailing text rejects the whole entry.
 */
#include "calculator/ratiotext.h"

#include "calculator/hexdigit.h"

namespace brenvix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> ParseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
        const int v = HexValue(c);
        if (v < 0)
            return std::nullopt;
        // Leading zeros do not count: "$0000000020" has two significant digits and gives 32, while
        // a ninth significant digit is refused before the shift could push bits out of value.
        if (significant > 0 || v != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(v);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    constexpr std::int64_t kLimit = 2147483648LL; // magnitude of INT32_MIN
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so the product above stays far within 64 bits however long the
        // text is.
        if (magnitude > kLimit)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // 2147483648 passes the limit above but fits only with a minus sign.
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> ParseRatio(std::string_view text)
{
    while (!text.empty() && text[0] == ' ')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X')
        return ParseHex(text.substr(1));
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseHex(text.substr(2));
    return ParseDecimal(text);
}

std::string FormatRatio(std::int32_t value) { return std::to_string(value); }

} // namespace brenvix
