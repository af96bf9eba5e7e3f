#include "calculator/amounttext.h"

#include "calculator/errors.h"
#include "calculator/extended.h"

#include <cassert>
#include <charconv>
#include <cstdint>

namespace brenvix {
namespace {

using extended::Extended;
using extended::Flags;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Below this decimal exponent every value scales to zero; the power table
// also ends here.
constexpr long long kSmallestScale = -5120;
constexpr int kExponentLimit = 500;
constexpr Flags kParseErrors = extended::kInvalidFlag | extended::kOverflowFlag;

// Gathers digits as an integer, value × 10 + digit, each step rounded to
// extended precision. While the integer stays below 2^64 every step is exact
// in extended precision, so it is gathered in a 64-bit integer, which is
// quicker and gives the same bits; beyond that the extended steps take over.
class DigitGatherer {
public:
    void Add(int digit)
    {
        if (!m_extended) {
            if (m_integer <= kLargestExact) {
                m_integer = m_integer * 10 + static_cast<unsigned>(digit);
                return;
            }
            m_value = Extended::FromUnsigned(m_integer);
            m_extended = true;
        }
        m_value = extended::Add(extended::Multiply(m_value, kTen, m_flags), Extended::FromInteger(digit), m_flags);
    }

    // The gathered integer; `failed` when it overflowed the extended range.
    Extended Value(bool& failed) const
    {
        if (!m_extended) {
            failed = false;
            return Extended::FromUnsigned(m_integer);
        }
        failed = (m_flags & kParseErrors) != 0;
        return m_value;
    }

private:
    // The largest integer i for which i × 10 + 9 is still below 2^64.
    static constexpr std::uint64_t kLargestExact = (UINT64_MAX - 9) / 10;
    static constexpr Extended kTen = Extended::FromInteger(10);

    std::uint64_t m_integer = 0;
    Extended m_value;
    Flags m_flags = 0;
    bool m_extended = false;
};

} // namespace

std::optional<Extended> TryParseAmount(std::string_view text, std::string_view separator)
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

    DigitGatherer gathered;
    bool mantissaSeen = false;
    long long fractionDigits = 0;
    while (i < n && IsDigit(text[i])) {
        gathered.Add(text[i] - '0');
        mantissaSeen = true;
        ++i;
    }
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        mantissaSeen = true;
        while (i < n && IsDigit(text[i])) {
            gathered.Add(text[i] - '0');
            ++fractionDigits;
            ++i;
        }
    }
    if (!mantissaSeen)
        return std::nullopt;
    bool gatherFailed = false;
    Extended value = gathered.Value(gatherFailed);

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
    if (i != n || gatherFailed)
        return std::nullopt;

    const long long scale = exponent - fractionDigits;
    if (scale <= kSmallestScale) {
        value = Extended();
    } else if (scale != 0) {
        // Only a multiplication can overflow; dividing a finite value by
        // powers of ten of 1 or more may underflow, which is no error.
        Flags flags = 0;
        value = extended::ScaleByPowerOfTen(value, static_cast<int>(scale), flags);
        if (flags & kParseErrors)
            return std::nullopt;
    }
    return negative ? -value : value;
}

Extended ParseAmount(std::string_view text, std::string_view separator)
{
    if (const auto value = TryParseAmount(text, separator))
        return *value;
    RaiseConversionFault(ConversionFault::NotANumber, text);
    return Extended();
}

std::string FormatAmount(Extended v, std::string_view separator)
{
    assert(v.IsFinite());
    const Extended magnitude = v.Abs();
    if (magnitude.IsBelowNormal()) // zero and the denormals
        return "0";

    // Find the scale that brings the magnitude to 18 digits before the point.
    // The binary exponent gives the decimal one to within one (78913 / 2^18
    // is log10(2) to six digits, plenty for exponents below 2^14); the loop
    // settles it on the rounded product itself.
    constexpr std::int64_t kLow18 = 100'000'000'000'000'000LL;    // 10^17
    constexpr std::int64_t kHigh18 = 1'000'000'000'000'000'000LL; // 10^18
    int scale = 17 - ((magnitude.BinaryExponent() * 78913) >> 18);
    std::int64_t digits18 = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Scaling a normal value into 18 digits cannot overflow or fail.
        Flags flags = 0;
        digits18 = extended::RoundToInt64(extended::ScaleByPowerOfTen(magnitude, scale, flags));
        if (digits18 >= kHigh18)
            --scale;
        else if (digits18 < kLow18)
            ++scale;
        else
            break;
    }
    int decimalExponent = 18 - scale; // magnitude ~ 0.d1...d18 x 10^decimalExponent
    if (digits18 >= kHigh18) {        // only if the scaled value straddles 10^18
        digits18 /= 10;
        ++decimalExponent;
    }

    // 15 digits, rounded by the 16th digit alone.
    std::int64_t digits15 = digits18 / 1000;
    if ((digits18 / 100) % 10 >= 5)
        ++digits15;
    if (digits15 == 1'000'000'000'000'000LL) {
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

    // Short results stay in the string's own buffer; the longest, such as
    // "-1.23456789012345E-4951", need one allocation.
    std::string out;
    const auto put = [&](std::string_view part) { out += part; };
    if (v.IsNegative())
        put("-");
    if (decimalExponent >= -3 && decimalExponent <= 15) {
        if (decimalExponent >= 1) {
            const auto whole = static_cast<std::size_t>(decimalExponent);
            if (d.size() <= whole) {
                put(d);
                put(std::string_view("000000000000000", whole - d.size()));
            } else {
                put(d.substr(0, whole));
                put(separator);
                put(d.substr(whole));
            }
        } else {
            put("0");
            put(separator);
            put(std::string_view("000", static_cast<std::size_t>(-decimalExponent)));
            put(d);
        }
    } else {
        put(d.substr(0, 1));
        if (d.size() > 1) {
            put(separator);
            put(d.substr(1));
        }
        put("E");
        char exponentText[8];
        const auto [end, error] = std::to_chars(exponentText, exponentText + sizeof exponentText, decimalExponent - 1);
        (void)error;
        put(std::string_view(exponentText, static_cast<std::size_t>(end - exponentText)));
    }
    return out;
}

} // namespace brenvix
