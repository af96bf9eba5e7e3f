#include "calculator/amounttext.h"

#include "calculator/errors.h"
#include "calculator/extended.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace brenvix {
namespace {

using extended::ClearFlags;
using extended::FlagsAfter;
using extended::Pin;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Below this decimal exponent every value scales to zero; the power table
// also ends here.
constexpr long long kSmallestScale = -5120;
constexpr int kExponentLimit = 500;

} // namespace

std::optional<long double> TryParseAmount(std::string_view text, std::string_view separator)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    long double value = 0.0L;
    ClearFlags(value);
    bool mantissaSeen = false;
    long long fractionDigits = 0;
    while (i < n && IsDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        mantissaSeen = true;
        ++i;
    }
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        mantissaSeen = true;
        while (i < n && IsDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
            ++fractionDigits;
            ++i;
        }
    }
    Pin(value);
    const bool gatherFailed =
        (FlagsAfter(value) & (extended::kInvalidFlag | extended::kOverflowFlag)) != 0;
    if (!mantissaSeen) {
        ClearFlags(value);
        return std::nullopt;
    }

    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < n && IsDigit(text[i]) && exponent < kExponentLimit) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n || gatherFailed) {
        ClearFlags(value);
        return std::nullopt;
    }

    const long long scale = exponent - fractionDigits;
    if (scale <= kSmallestScale) {
        value = 0.0L;
    } else {
        value = extended::ScaleByPowerOfTen(value, static_cast<int>(scale));
        Pin(value);
        if (FlagsAfter(value) & (extended::kInvalidFlag | extended::kOverflowFlag)) {
            ClearFlags(value);
            return std::nullopt;
        }
    }
    ClearFlags(value);
    return negative ? -value : value;
}

long double ParseAmount(std::string_view text, std::string_view separator)
{
    if (const auto value = TryParseAmount(text, separator))
        return *value;
    std::string message;
    message.reserve(text.size() + 40);
    message.append("'").append(text).append("' is not a valid floating point value");
    throw EConvertError(std::move(message));
}

std::string FormatAmount(long double v, std::string_view separator)
{
    assert(std::isfinite(v));
    if (!std::isfinite(v))
        return std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");

    long double magnitude = std::fabs(v);
    if (magnitude < LDBL_MIN) // zero and the denormals
        return "0";

    // Find the scale that brings the magnitude to 18 digits before the point.
    // The binary exponent gives the decimal one to within one; the loop
    // settles it on the rounded product itself.
    constexpr std::uint64_t kLow18 = 100'000'000'000'000'000ULL;  // 10^17
    constexpr std::uint64_t kHigh18 = 1'000'000'000'000'000'000ULL; // 10^18
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    int scale = 17 - static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398119521));
    std::uint64_t digits18 = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        long double scaled = extended::RoundToInteger(extended::ScaleByPowerOfTen(magnitude, scale));
        digits18 = static_cast<std::uint64_t>(scaled);
        if (digits18 >= kHigh18)
            --scale;
        else if (digits18 < kLow18)
            ++scale;
        else
            break;
    }
    int decimalExponent = 18 - scale; // magnitude ~ 0.d1...d18 x 10^decimalExponent
    if (digits18 >= kHigh18) { // only when the product straddles 10^18 exactly
        digits18 /= 10;
        ++decimalExponent;
    }
    ClearFlags(magnitude);

    // 15 digits, rounded by the 16th digit alone.
    std::uint64_t digits15 = digits18 / 1000;
    if ((digits18 / 100) % 10 >= 5)
        ++digits15;
    if (digits15 == 1'000'000'000'000'000ULL) {
        digits15 /= 10;
        ++decimalExponent;
    }
    char buffer[15];
    for (int k = 14; k >= 0; --k) {
        buffer[k] = static_cast<char>('0' + digits15 % 10);
        digits15 /= 10;
    }
    int count = 15;
    while (count > 1 && buffer[count - 1] == '0')
        --count;
    const std::string_view d(buffer, static_cast<std::size_t>(count));

    std::string text;
    text.reserve(32);
    if (v < 0)
        text += '-';
    if (decimalExponent >= -3 && decimalExponent <= 15) {
        if (decimalExponent >= 1) {
            const auto whole = static_cast<std::size_t>(decimalExponent);
            if (d.size() <= whole) {
                text.append(d).append(whole - d.size(), '0');
            } else {
                text.append(d.substr(0, whole)).append(separator).append(d.substr(whole));
            }
        } else {
            text.append("0").append(separator);
            text.append(static_cast<std::size_t>(-decimalExponent), '0').append(d);
        }
    } else {
        text += d[0];
        if (d.size() > 1)
            text.append(separator).append(d.substr(1));
        text += 'E';
        text += std::to_string(decimalExponent - 1);
    }
    return text;
}

} // namespace brenvix
