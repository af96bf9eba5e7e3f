// The software extended type on its own, on every CPU: the examples of its
// contracts, and the cases where the x87's masked responses decide the
// result. extended_x87_compare checks it bit for bit against the hardware
// on x86-64.
#include "calculator/extended.h"

#include "tests/calculator/extendedprint.h"

#include <gtest/gtest.h>

#include <functional>

namespace brenvix::extended {
namespace {

// A double's 53-bit significand and its exponent range both fit the extended format, so this step
// adds no rounding; a decimal literal has already been rounded to double before it gets here.
constexpr Extended X(double exact) { return Extended::FromDouble(exact); }

// The operation reports errors through the flag word it gets by reference, so a row can check the
// result and the flags separately.
struct OperationCase {
    const char* name;
    std::function<Extended(Flags&)> operation;
    Extended expected;
    Flags flags;
};

// The exponent field equals the bias and the leading bit is stored explicitly, so the last of the
// 64 significand bits is worth 2^-63 here.
constexpr Extended kOne = Extended::FromBits(0x3FFF, 0x8000000000000000);
constexpr Extended kOnePlus2Pow63 = Extended::FromBits(0x3FFF, 0x8000000000000001);    // 1 + 2^-63
// Half a unit in the last place of the two values above, so adding it to either lands exactly
// half-way between neighbours.
constexpr Extended k2Pow64Below = Extended::FromBits(0x3FFF - 64, 0x8000000000000000); // 2^-64

TEST(Extended, OperationsRoundOnceAndRaiseTheFlagsTheRulesRead)
{
    // Flags must match exactly, so a 0 also asserts that rounding and underflow raise nothing. The
    // denormal rows count in units of 2^-16445: 3 units × 0.5 = 1.5 goes to the even 2, 1 unit ×
    // 0.5 to 0. In the carry row, 2 - 2^-63 plus 2^-64 is a tie whose lower neighbour is odd, so
    // it rounds up past 64 ones to 2. The unsupported operand has a non-zero exponent field with
    // the leading bit clear.
    const OperationCase cases[] = {
        {"3 x 2.5", [](Flags& f) { return Multiply(X(3), X(2.5), f); }, X(7.5), 0},
        {"Max x 2 overflows", [](Flags& f) { return Multiply(Extended::Max(), X(2), f); }, Extended::Infinity(),
         kOverflowFlag},
        {"-Max x 2 overflows", [](Flags& f) { return Multiply(-Extended::Max(), X(2), f); }, -Extended::Infinity(),
         kOverflowFlag},
        {"underflow to a denormal is no error", [](Flags& f) { return Multiply(Extended::MinNormal(), X(0.5), f); },
         Extended::FromBits(0, 0x4000000000000000), 0},
        {"the smallest denormal halved is a tie, to even zero",
         [](Flags& f) { return Multiply(Extended::TrueMin(), X(0.5), f); }, X(0), 0},
        {"three smallest denormals halved round up to even",
         [](Flags& f) { return Multiply(Extended::FromBits(0, 3), X(0.5), f); }, Extended::FromBits(0, 2), 0},
        {"0 x infinity", [](Flags& f) { return Multiply(X(0), Extended::Infinity(), f); }, Extended::Indefinite(),
         kInvalidFlag},
        {"-0 x 5", [](Flags& f) { return Multiply(X(-0.0), X(5), f); }, X(-0.0), 0},
        {"1 / 3", [](Flags& f) { return Divide(X(1), X(3), f); }, Extended::FromBits(0x3FFD, 0xAAAAAAAAAAAAAAAB), 0},
        {"2 / 3", [](Flags& f) { return Divide(X(2), X(3), f); }, Extended::FromBits(0x3FFE, 0xAAAAAAAAAAAAAAAB), 0},
        {"1 / 0", [](Flags& f) { return Divide(X(1), X(0), f); }, Extended::Infinity(), kZeroDivideFlag},
        {"-1 / 0", [](Flags& f) { return Divide(X(-1), X(0), f); }, -Extended::Infinity(), kZeroDivideFlag},
        {"0 / 0", [](Flags& f) { return Divide(X(0), X(0), f); }, Extended::Indefinite(), kInvalidFlag},
        {"infinity / infinity", [](Flags& f) { return Divide(Extended::Infinity(), Extended::Infinity(), f); },
         Extended::Indefinite(), kInvalidFlag},
        {"-0 / 5", [](Flags& f) { return Divide(X(-0.0), X(5), f); }, X(-0.0), 0},
        {"Max / 0.5 overflows", [](Flags& f) { return Divide(Extended::Max(), X(0.5), f); }, Extended::Infinity(),
         kOverflowFlag},
        {"a denormal over 1", [](Flags& f) { return Divide(Extended::TrueMin(), X(1), f); }, Extended::TrueMin(), 0},
        {"1 + 2^-64 is a tie, kept even", [](Flags& f) { return Add(kOne, k2Pow64Below, f); }, kOne, 0},
        {"(1 + 2^-63) + 2^-64 is a tie, rounded up to even",
         [](Flags& f) { return Add(kOnePlus2Pow63, k2Pow64Below, f); }, Extended::FromBits(0x3FFF, 0x8000000000000002),
         0},
        {"a carry out of the significand",
         [](Flags& f) { return Add(Extended::FromBits(0x3FFF, ~std::uint64_t{0}), k2Pow64Below, f); }, X(2), 0},
        {"1 - 1 is +0", [](Flags& f) { return Add(X(1), X(-1), f); }, X(0), 0},
        {"-0 + -0 is -0", [](Flags& f) { return Add(X(-0.0), X(-0.0), f); }, X(-0.0), 0},
        {"-0 + 0 is +0", [](Flags& f) { return Add(X(-0.0), X(0), f); }, X(0), 0},
        {"Max + Max overflows", [](Flags& f) { return Add(Extended::Max(), Extended::Max(), f); }, Extended::Infinity(),
         kOverflowFlag},
        {"infinity - infinity", [](Flags& f) { return Add(Extended::Infinity(), -Extended::Infinity(), f); },
         Extended::Indefinite(), kInvalidFlag},
        {"denormals add exactly", [](Flags& f) { return Add(Extended::TrueMin(), Extended::TrueMin(), f); },
         Extended::FromBits(0, 2), 0},
        {"25 / 10^1", [](Flags& f) { return ScaleByPowerOfTen(X(25), -1, f); }, X(2.5), 0},
        {"1 x 10^4933 overflows", [](Flags& f) { return ScaleByPowerOfTen(X(1), 4933, f); }, Extended::Infinity(),
         kOverflowFlag},
        {"1 / 10^5000 is zero", [](Flags& f) { return ScaleByPowerOfTen(X(1), -5000, f); }, X(0), 0},
        {"an unsupported operand is invalid",
         [](Flags& f) { return Add(Extended::FromBits(0x3FFF, 0x4000000000000000), X(1), f); }, Extended::Indefinite(),
         kInvalidFlag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 0 for each row, so a flag raised by one case cannot show up in the next.
        Flags flags = 0;
        const Extended result = c.operation(flags);
        // SameBits and not ==, which would accept +0 for -0 and reject an Indefinite result even
        // when it is the expected one.
        EXPECT_TRUE(c.expected.SameBits(result)) << ::testing::PrintToString(result);
        EXPECT_EQ(c.flags, flags);
    }

    // 10^-4940 lies between the smallest denormal, about 3.6 × 10^-4951, and the smallest normal,
    // about 3.4 × 10^-4932. A zero exponent field with a non-zero value shows that the result
    // became denormal instead of vanishing.
    Flags flags = 0;
    const Extended denormal = ScaleByPowerOfTen(X(1), -4940, flags);
    EXPECT_EQ(0, denormal.ExponentField());
    EXPECT_FALSE(denormal.IsZero());
    EXPECT_EQ(0, flags);
}

TEST(Extended, RoundsToTheNearestIntegerTiesToEven)
{
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 in double precision and
    // truncating would give 1. The literal 999999999999999999.0 is already 10^18 as a double. With
    // exponent field 0x403D the significand counts halves, so one ending in E is the whole number
    // 2^63 - 1 and one ending in F has a fraction of 1/2. INT64_MIN is thus both a true result,
    // -2^63, and the answer for a value too large.
    const struct {
        Extended value;
        std::int64_t expected;
    } cases[] = {
        {X(2.5), 2},
        {X(3.5), 4},
        {X(-0.5), 0},
        {X(-1.5), -2},
        {X(0.49999999999999994), 0},
        {X(0), 0},
        {Extended::TrueMin(), 0},
        {X(999999999999999999.0), 1000000000000000000},
        {Extended::FromBits(0x403D, 0xFFFFFFFFFFFFFFFE), 0x7FFFFFFFFFFFFFFF},
        {Extended::FromBits(0xC03D, 0xFFFFFFFFFFFFFFFE), -0x7FFFFFFFFFFFFFFF},
        {Extended::FromBits(0x403C, 0xFFFFFFFFFFFFFFFF), 0x4000000000000000}, // 2^62 - 1/4: up
        {Extended::FromBits(0xC03D, 0xFFFFFFFFFFFFFFFF), INT64_MIN},          // -(2^63 - 1/2): a tie, to even -2^63
        {Extended::FromBits(0x403D, 0xFFFFFFFFFFFFFFFF), INT64_MIN},          // 2^63 - 1/2: beyond, the indefinite,
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        EXPECT_EQ(c.expected, RoundToInt64(c.value));
    }
}

TEST(Extended, ConvertsIntegersAndDoublesExactly)
{
    EXPECT_TRUE(Extended::FromBits(0x3FFF, 0x8000000000000000).SameBits(Extended::FromInteger(1)));
    // 2.5 is 1.25 × 2^1: the field is the bias plus 1, with the sign bit on top, and 0xA is binary
    // 1.010.
    EXPECT_TRUE(Extended::FromBits(0xC000, 0xA000000000000000).SameBits(X(-2.5)));
    // 2^64 - 1 needs all 64 significand bits; going through a double would round it to 2^64.
    EXPECT_TRUE(Extended::FromBits(0x403E, 0xFFFFFFFFFFFFFFFF).SameBits(Extended::FromUnsigned(~std::uint64_t{0})));
    // The magnitude 2^63 has no positive std::int64_t, so the conversion must not depend on
    // negating the signed value.
    EXPECT_TRUE(Extended::FromBits(0xC03E, 0x8000000000000000).SameBits(Extended::FromInteger(INT64_MIN)));
    EXPECT_TRUE(Extended::FromBits(0x8000, 0).SameBits(X(-0.0)));
    EXPECT_TRUE(Extended().SameBits(Extended::FromInteger(0)));
    // The smallest double denormal, 2^-1074, is a normal value here.
    EXPECT_TRUE(Extended::FromBits(0x3FFF - 1074, 0x8000000000000000).SameBits(X(4.9406564584124654e-324)));
    EXPECT_TRUE(Extended::Infinity().SameBits(X(1.0 / 0.0)));
}

TEST(Extended, ComparesAsTheHardwareDoes)
{
    const Extended nan = Extended::Indefinite();
    EXPECT_TRUE(X(0) == X(-0.0));
    EXPECT_FALSE(X(0).SameBits(X(-0.0)));
    // From here the pairs climb the number line across the places where comparing raw bits would
    // mislead: between negatives, where the larger magnitude is the smaller value, and across the
    // sign. They also cover the step from denormal to normal and both infinities.
    EXPECT_TRUE(X(-2) < X(-1));
    EXPECT_TRUE(X(-1) < Extended::TrueMin());
    EXPECT_TRUE(Extended::TrueMin() < Extended::MinNormal());
    EXPECT_TRUE(Extended::Max() < Extended::Infinity());
    EXPECT_TRUE(-Extended::Infinity() < -Extended::Max());
    EXPECT_FALSE(nan == nan);
    // A NaN is unordered, so all three comparisons are false, and a false < does not imply >=.
    EXPECT_FALSE(nan < X(1) || nan > X(1) || nan == X(1));
}

} // namespace
} // namespace brenvix::extended
