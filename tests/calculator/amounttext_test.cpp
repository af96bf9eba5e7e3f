#include "calculator/amounttext.h"

#include "calculator/errors.h"
#include "calculator/extended.h"
#include "tests/calculator/extendedbits.h"
#include "tests/calculator/extendedprint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brenvix {
namespace {

using testing::BitsOf;
using testing::ExtendedBits;
using testing::FromBits;

// Exact values given as doubles; the others as their correctly rounded bit
// patterns.
constexpr Extended X(double exact) { return Extended::FromDouble(exact); }

// The same bits, so that 0 and -0 differ.
::testing::AssertionResult SameValue(Extended expected, Extended actual)
{
    if (expected.SameBits(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << ::testing::PrintToString(expected) << ", got "
                                         << ::testing::PrintToString(actual);
}

struct ParseCase {
    const char* text;
    Extended value;
};

TEST(ParseAmount, ReadsEveryAcceptedForm)
{
    const ParseCase cases[] = {
        {"1", X(1)},
        {"2.5", X(2.5)},
        {"-1", X(-1)},
        {"1e2", X(100)},
        {"1e+2", X(100)},
        {"1E2", X(100)},
        {".5", X(0.5)},
        {" 1", X(1)},
        {"1 ", X(1)},
        {"  1  ", X(1)},
        {"+1", X(1)},
        {"1.", X(1)},
        {"1e", X(1)},
        {"1e+", X(1)},
        {"1e-", X(1)},
        {".", X(0)},
        {"-.", X(-0.0)},
        {"0", X(0)},
        {"-0", X(-0.0)},
        {"007", X(7)},
        {"12.5e-1", X(1.25)},
        {".e1", X(0)},
        {"0.1", Extended::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
        {"1e-1", Extended::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
        {"1e0499", Extended::FromBits(0x4678, 0xC7C265EA160544AC)},
        {"0.0009999999999999999", Extended::FromBits(0x3FF5, 0x83126E978D4FDB8B)},
        {"1e4932", Extended::FromBits(0x7FFE, 0xD72CB2A95C7EF6CD)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(SameValue(c.value, ParseAmount(c.text, ".")));
    }
}

struct BitsCase {
    const char* text;
    ExtendedBits bits;
};

// The value is built in steps, each rounded: the digits gathered as an
// integer (times 10, plus the digit), then up to three powers of ten. That
// often lands one bit away from the correctly rounded value (what strtold
// gives, in the comments), and users see the difference in the last digits
// of large results: "49e1392" is 4.89999999999999999968e1393, not 4.9e1393.
TEST(ParseAmount, BuildsTheValueInRoundedStepsToTheLastBit)
{
    const BitsCase cases[] = {
        {"49e1392", {0x5214, 0xD593EB1A14C3DB4B}},              // strtold: ...DB4C
        {"82e645", {0x4864, 0x801AA86EEB095826}},               // strtold: ...5825
        {"97e-150", {0x3E13, 0x9EC26AF421740507}},              // strtold: ...0508
        {"-97e-150", {0xBE13, 0x9EC26AF421740507}},             // the sign comes last
        {"42239644687989600837", {0x4040, 0x928C57431A957C92}}, // strtold: ...7C91
        {"64e-4933", {0x0001, 0xF3A831D2DD489935}},             // strtold: ...9934
        {"1e-4950", {0x0000, 0x0000000000000003}},              // denormal
        {"0.1", {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
        {"-0", {0x8000, 0x0000000000000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.bits, BitsOf(ParseAmount(c.text, ".")));
    }
}

// The exponent takes digits while its value is below 500, so its fifth digit
// is never read: "1e-5000" is left with a digit over, however small the value.
TEST(ParseAmount, TheExponentStopsReadingAtFiveHundred)
{
    const BitsCase accepted[] = {
        {"1e-0500", {0x3982, 0x833ADA2003DB9A80}}, {"1e0499", {0x4678, 0xC7C265EA160544AC}},
        {"5e-0500", {0x3984, 0xA40990A804D28120}}, {"1e-4999", {0x0000, 0x0000000000000000}},
        {"0e499", {0x0000, 0x0000000000000000}},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.bits, BitsOf(ParseAmount(c.text, ".")));
    }
    for (const char* text : {"1e-5000", "0e5000", "0e-5000", "1e-05000", "1e-50000", "0e-4999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryParseAmount(text, "."));
    }
}

TEST(ParseAmount, TinyValuesBecomeDenormalOrZeroWithoutError)
{
    const Extended denormal = ParseAmount("1e-4940", ".");
    EXPECT_GT(denormal, X(0));
    EXPECT_LT(denormal, Extended::MinNormal());
    EXPECT_TRUE(SameValue(X(0), ParseAmount("1e-4999", ".")));
    EXPECT_TRUE(SameValue(X(-0.0), ParseAmount("-1e-4999", ".")));
}

TEST(ParseAmount, RejectsWithTheFieldsWholeText)
{
    const char* rejected[] = {
        "",    " ",   "e1",  "- 1", "--1", "0x10",  "1,5",  "1e5000", "1e4933", "+",     "-",  "+-1",    "1e1e1",
        "1 1", "\t1", "1\t", "INF", "NAN", "1.2.3", "1e 2", "1,000",  "١",      "1e+-1", "$1", "1e4999", "1 e1",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        try {
            ParseAmount(text, ".");
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string("'") + text + "' is not a valid floating point value", e.Message());
        }
    }
}

TEST(ParseAmount, HugeTextsGiveAResultOrTheError)
{
    const std::string digits(100000, '7');
    const std::string spaces(100000, ' ');
    EXPECT_FALSE(TryParseAmount(digits, ".")) << "the gathered integer overflows";
    EXPECT_FALSE(TryParseAmount(spaces, "."));
    EXPECT_FALSE(TryParseAmount("1e" + digits, ".")) << "exponent digits left over";
    EXPECT_TRUE(SameValue(X(1), ParseAmount(spaces + "1" + spaces, ".")));
    EXPECT_TRUE(SameValue(X(1), ParseAmount(std::string(100000, '0') + "1", ".")));
    EXPECT_TRUE(SameValue(X(0), ParseAmount("0." + std::string(100000, '0') + "1", ".")));
    EXPECT_TRUE(SameValue(X(0), ParseAmount("0." + std::string(100000, '0') + "1e4999", ".")));
    EXPECT_FALSE(TryParseAmount("." + digits, ".")) << "digits overflow even when scaled to zero";
}

TEST(ParseAmount, UsesTheGivenSeparator)
{
    EXPECT_TRUE(SameValue(X(1.5), ParseAmount("1,5", ",")));
    EXPECT_TRUE(SameValue(X(0.5), ParseAmount(",5", ",")));
    EXPECT_FALSE(TryParseAmount("1.5", ","));
    EXPECT_TRUE(SameValue(X(1.5), ParseAmount("1\u066B5", "\u066B"))) << "a separator of several bytes";
    EXPECT_FALSE(TryParseAmount("1\xD9", "\u066B"));
}

struct FormatCase {
    Extended value;
    const char* text;
};

TEST(FormatAmount, WritesFifteenSignificantDigits)
{
    const FormatCase cases[] = {
        {X(0), "0"},
        {X(-0.0), "0"},
        {Extended::TrueMin(), "0"},
        {-Extended::FromBits(0, 0x4000000000000000), "0"}, // -2^-16383
        {X(1), "1"},
        {Extended::FromBits(0xC000, 0xA3D70A3D70A3D70A), "-2.56"},
        {Extended::FromBits(0x4001, 0xCCCCCCCCCCCCCCCD), "6.4"},
        {Extended::FromBits(0x3FF1, 0xD1B71758E219652C), "0.0001"},
        {Extended::FromBits(0x3FEE, 0xA7C5AC471B478423), "1E-5"},
        {Extended::FromBits(0x3FEE, 0x83126E978D4FDF3B), "7.8125E-6"},
        {Extended::FromBits(0x4004, 0xAAAAAAAAAAAAAAAB), "42.6666666666667"}, // 128 / 3
        {Extended::FromBits(0x3FF5, 0x83126E978D4FDB8B), "0.001"},            // 0.0009999999999999999
        {X(128000000000000.0), "128000000000000"},
        {X(999999999999999.0), "999999999999999"},
        {X(1e15), "1E15"},
        {X(9999999999999995.0), "1E16"},
        {X(1.28e15), "1.28E15"},
        {X(1234567890123456.0), "1.23456789012346E15"},
        {Extended::FromBits(0x467D, 0x9FCEB7EE780436F0), "2.56E500"},
        {Extended::FromBits(0x006A, 0xF043AD3BD0973F4B), "2.56E-4900"},
        {Extended::Max(), "1.18973149535723E4932"},
        {Extended::MinNormal(), "3.36210314311209E-4932"},
        {-Extended::MinNormal(), "-3.36210314311209E-4932"},
        {X(100), "100"},
        {X(0.5), "0.5"},
        {Extended::FromBits(0x402D, 0xE0910C1BBEF33333), "123456789012346"},   // 123456789012345.6
        {Extended::FromBits(0x3FFB, 0xFCD6E9BA37B2F85D), "0.123456789012346"}, // 0.123456789012345678
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, FormatAmount(c.value, "."));
    }
    EXPECT_EQ("-0,0001", FormatAmount(Extended::FromBits(0xBFF1, 0xD1B71758E219652C), ","));
    EXPECT_EQ("1,5E-7", FormatAmount(Extended::FromBits(0x3FE8, 0xA10FAFA06C1BB20D), ","));
}

// 10^p rounded to 64 significant bits, ties to even, worked out on a plain
// big integer: independent of any floating-point unit.
Extended CorrectlyRoundedPowerOfTen(int p)
{
    std::vector<std::uint32_t> words{1}; // little end first
    for (int i = 0; i < p; ++i) {
        std::uint64_t carry = 0;
        for (auto& w : words) {
            const std::uint64_t t = std::uint64_t{w} * 10 + carry;
            w = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            words.push_back(static_cast<std::uint32_t>(carry));
    }
    const auto bit = [&](long k) { return k >= 0 && ((words[static_cast<std::size_t>(k / 32)] >> (k % 32)) & 1) != 0; };
    long length = static_cast<long>(words.size()) * 32;
    while (!bit(length - 1))
        --length;
    std::uint64_t significand = 0;
    for (long k = length - 1; k >= length - 64; --k)
        significand = significand << 1 | (bit(k) ? 1 : 0);
    bool below = false; // any bit set under the round bit
    for (long k = length - 66; k >= 0 && !below; --k)
        below = bit(k);
    int exponent = static_cast<int>(length) - 1;
    if (bit(length - 65) && (below || (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return Extended::FromBits(static_cast<std::uint16_t>(exponent + Extended::kBias), significand);
}

struct RoundingCase {
    const char* typed; // the text that reads as `bits`
    ExtendedBits bits;
    const char* text;
};

// The digits are the magnitude rounded to 18 digits (nearest, ties to even),
// then cut to 15 by the 16th digit alone: 5 to 9 round up whatever follows,
// carrying as far as needed. Correct rounding to 15 digits (printf's %.14Le)
// would show what the comments say.
TEST(FormatAmount, RoundsEighteenDigitsByTheSixteenth)
{
    const RoundingCase cases[] = {
        // A 16th digit 5 rounds up, also where the value lies below the half.
        {"1000000000000005", {0x4030, 0xE35FA931A0014000}, "1.00000000000001E15"}, // 1E15
        {"2.000000000000005", {0x4000, 0x8000000000005A12}, "2.00000000000001"},   // 2
        {"999999999999998.5", {0x4030, 0xE35FA9319FFFA000}, "999999999999999"},    // 999999999999998
        // The carry runs through every 9 and puts a new digit in front.
        {"9.999999999999995", {0x4002, 0x9FFFFFFFFFFFE97B}, "10"},        // 9.99999999999999
        {"0.0009999999999999999", {0x3FF5, 0x83126E978D4FDB8B}, "0.001"}, // the same
        {"9999999999999995", {0x4034, 0x8E1BC9BF03FFEC00}, "1E16"},       // the same
        {"-9.999999999999995", {0xC002, 0x9FFFFFFFFFFFE97B}, "-10"},      // -9.99999999999999
        // 18 digits, not 17 or 19: digits 16 to 18 of 499.96 and 499.52 round
        // to 500, and 499.4 stays 499.
        {"0.12345678901234549996", {0x3FFB, 0xFCD6E9BA37B291BB}, "0.123456789012346"}, // ...345
        {"0.12345678901234549952", {0x3FFB, 0xFCD6E9BA37B2917A}, "0.123456789012346"}, // ...345
        {"0.1234567890123454994", {0x3FFB, 0xFCD6E9BA37B29168}, "0.123456789012345"},  // the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(c.bits, BitsOf(ParseAmount(c.typed, ".")));
        EXPECT_EQ(c.text, FormatAmount(FromBits(c.bits), "."));
    }
}

TEST(PowersOfTen, AreTheCorrectlyRoundedExtendedValues)
{
    std::vector<int> powers;
    for (int p = 0; p < 32; ++p)
        powers.push_back(p);
    for (int p = 32; p < 512; p += 32)
        powers.push_back(p);
    for (int p = 512; p < 5120; p += 512)
        powers.push_back(p);
    for (const int p : powers) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(SameValue(CorrectlyRoundedPowerOfTen(p), extended::PowerOfTenFactor(p)));
    }
}

// A text of at most 15 significant digits, written the way FormatAmount
// writes, survives a parse and a format unchanged.
TEST(AmountRoundTrip, CanonicalTextsSurviveParseAndFormat)
{
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<int> digitCount(1, 15);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-4900, 4900);
    for (int i = 0; i < 20000; ++i) {
        std::string digits(1, static_cast<char>('1' + digit(random) % 9));
        const int count = digitCount(random);
        while (static_cast<int>(digits.size()) < count)
            digits += static_cast<char>('0' + digit(random));
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        const int e = (i % 4 == 0) ? exponent(random) % 20 : exponent(random);
        // Scientific form d1.d2...E(e); the formatter picks fixed notation
        // for -4 <= e <= 14, so compare with the formatter's own choice by
        // reading both texts back to digits and exponent.
        std::string text = digits.substr(0, 1);
        if (digits.size() > 1)
            text.append(".").append(digits, 1);
        text.append("E").append(std::to_string(e));
        const std::string formatted = FormatAmount(ParseAmount(text, "."), ".");
        if (e < -4 || e > 14) {
            ASSERT_EQ(text, formatted);
        } else {
            ASSERT_EQ(FormatAmount(ParseAmount(formatted, "."), "."), formatted) << text;
            ASSERT_EQ(ParseAmount(text, "."), ParseAmount(formatted, ".")) << text;
        }
    }
}

// Any finite amount, formatted and read back, lies within the rounding to
// 15 significant digits of the original.
TEST(AmountRoundTrip, FormattedValuesReadBackWithinFifteenDigits)
{
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> exponentField(Extended::kBias - 16300, Extended::kBias + 16300);
    const Extended tolerance = Extended::FromDouble(5.1e-15);
    for (int i = 0; i < 20000; ++i) {
        const Extended magnitude =
            Extended::FromBits(static_cast<std::uint16_t>(exponentField(random)), random() | Extended::kLeadingBit);
        const Extended value = (i & 1) ? -magnitude : magnitude;
        const Extended back = ParseAmount(FormatAmount(value, "."), ".");
        extended::Flags flags = 0;
        const Extended error = extended::Add(back, -value, flags).Abs();
        ASSERT_LE(error, extended::Multiply(magnitude, tolerance, flags)) << FormatAmount(value, ".");
    }
}

} // namespace
} // namespace brenvix
