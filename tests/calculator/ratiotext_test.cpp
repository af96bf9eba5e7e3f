/*
 * Checks how ratio texts are read into 32-bit integers and written back. Tables of texts go
 * through ParseRatio, whose result is empty for a refused text. FormatRatio is checked on fixed
 * values, and a random loop joins the two by parsing what was formatted.
 */
#include "calculator/ratiotext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace brenvix {
namespace {

struct AcceptedCase {
    const char* text;
    std::int32_t value;
};

TEST(ParseRatio, AcceptsDecimalAndHexadecimalForms)
{
    // Leading zeros cost nothing, so the value sets the limit and not the digit count. Hexadecimal
    // fills all 32 bits as two's complement: $FFFFFFFF is -1.
    const AcceptedCase cases[] = {
        {"40", 40},
        {"+40", 40},
        {"040", 40},
        {" 5", 5},
        {"   40", 40},
        {"007", 7},
        {"-5", -5},
        {"0", 0},
        {"-0", 0},
        {"$20", 32},
        {"$28", 40},
        {"x28", 40},
        {"X28", 40},
        {"0x28", 40},
        {"0X28", 40},
        {"x1F", 31},
        {"0x1", 1},
        {"$ff", 255},
        {"$FF", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$000000000000FF", 255},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"0000000000002147483647", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ParseRatio(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(c.value, *value);
    }
}

TEST(ParseRatio, RejectsEverythingElse)
{
    // A sign goes only with decimal digits, so -$10 and $-1 both fail. Spaces may lead but not
    // trail. $100000000 needs 33 bits.
    const char* rejected[] = {
        "",           " ",
        "5 ",         "-",
        "+",          "4a",
        "1.5",        "$",
        "0x",         "x",
        "-$10",       "-0x10",
        "+$1",        "$100000000",
        "2147483648", "-2147483649",
        "40.0",       "4e1",
        "forty",      "4 0",
        "- 5",        "--5",
        "\t5",        "$G",
        "0x1 ",       "99999999999999999999",
        "00x1",       "$-1",
        "0b1",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseRatio(text).has_value());
    }
}

TEST(FormatRatio, WritesPlainDecimal)
{
    EXPECT_EQ("32", FormatRatio(32));
    EXPECT_EQ("0", FormatRatio(0));
    EXPECT_EQ("-5", FormatRatio(-5));
    EXPECT_EQ("2147483647", FormatRatio(2147483647));
    EXPECT_EQ("-2147483648", FormatRatio(std::numeric_limits<std::int32_t>::min()));
}

TEST(RatioRoundTrip, EveryFormattedValueReadsBack)
{
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        const auto value = static_cast<std::int32_t>(random());
        // An empty optional equals no integer, so a refused text fails here just as a wrong value
        // does.
        ASSERT_EQ(value, ParseRatio(FormatRatio(value)));
    }
}

} // namespace
} // namespace brenvix
