#include "localeenv.h"
#include "mixrun.h"

#include <gtest/gtest.h>

namespace brenvix::cli {
namespace {

struct ConvertCase {
    std::vector<std::string> args;
    const char* out;
};

TEST(Convert, PrintsWhatThePartnerFieldWouldShow)
{
    const ConvertCase cases[] = {
        // US is the default; both directions.
        {{"--ratio", "50", "--fuel", "2"}, "5.12\n"},
        {{"--ratio", "50", "--oil", "6.4"}, "2.5\n"},
        {{"--ratio", "50", "--oil", "1"}, "0.390625\n"},
        {{"--ratio", "3", "--fuel", "1", "--units", "us"}, "42.6666666666667\n"},
        // Metric.
        {{"--ratio", "40", "--fuel", "5", "--units", "metric"}, "125\n"},
        {{"--ratio", "40", "--oil", "125", "--units", "metric"}, "5\n"},
        {{"--ratio", "3", "--fuel", "1", "--units", "metric"}, "333.333333333333\n"},
        // UK: 160 UK fl oz to the UK gallon.
        {{"--ratio", "50", "--fuel", "1", "--units", "imperial"}, "3.2\n"},
        {{"--ratio", "50", "--oil", "3.2", "--units", "imperial"}, "1\n"},
        {{"--ratio", "3", "--fuel", "1", "--units", "imperial"}, "53.3333333333333\n"},
        {{"--ratio", "0", "--oil", "5", "--units", "imperial"}, "0\n"},
        {{"--ratio", "1", "--fuel", "1e13", "--units", "imperial"}, "1.6E15\n"},
        {{"--units", "IMPERIAL", "--ratio", "40", "--fuel", "2.5"}, "10\n"},
        {{"--units", "uk", "--ratio", "40", "--fuel", "2.5"}, "10\n"},
        {{"--units", "UK", "--ratio", "50", "--oil", "3.2", "--verbose"}, "1 UK gal\n"},
        // A value may start with "-", and with "--" when joined by "=".
        {{"--ratio", "50", "--oil", "-6.4"}, "-2.5\n"},
        // --verbose adds the unit of the answer.
        {{"--ratio", "50", "--fuel", "2", "--verbose"}, "5.12 US fl oz\n"},
        {{"--ratio", "50", "--oil", "6.4", "--verbose"}, "2.5 US gal\n"},
        {{"--ratio", "40", "--fuel", "5", "--units", "metric", "--verbose"}, "125 mL\n"},
        {{"--ratio", "40", "--oil", "125", "--units", "metric", "--verbose"}, "5 L\n"},
        {{"--ratio", "50", "--fuel", "1", "--units", "imperial", "--verbose"}, "3.2 UK fl oz\n"},
        {{"--ratio", "50", "--oil", "3.2", "--units", "imperial", "--verbose"}, "1 UK gal\n"},
        // The ratio and amount text rules of the window.
        {{"--ratio", "$20", "--fuel", " 1e2 "}, "400\n"},
        {{"--ratio", " 7", "--fuel", "1"}, "18.2857142857143\n"},
        {{"--ratio", "-50", "--fuel=-1"}, "2.56\n"},
        {{"--ratio=50", "--fuel", "-0"}, "0\n"},
        // An empty amount empties the partner: an empty line.
        {{"--ratio", "50", "--fuel", ""}, "\n"},
        {{"--ratio", "50", "--fuel", "", "--verbose", "--units", "imperial"}, "\n"},
        // The separator.
        {{"--ratio", "50", "--fuel", "2,5", "--separator", ","}, "6,4\n"},
        {{"--ratio", "3", "--fuel", "1", "--separator", "\u066B"}, "42\u066B6666666666667\n"},
    };
    for (const auto& c : cases) {
        const MixRunResult run = RunMix(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(kExitOk, run.status);
        EXPECT_EQ(c.out, run.out);
        EXPECT_EQ("", run.err);
    }
}

struct FailureCase {
    std::vector<std::string> args;
    const char* err;
};

TEST(Convert, ErrorsGiveTheWindowsMessageAndStatusOne)
{
    const FailureCase cases[] = {
        {{"--ratio", "50", "--fuel", "abc"}, "'abc' is not a valid floating point value."},
        {{"--ratio", "50", "--oil", " "}, "' ' is not a valid floating point value."},
        {{"--ratio", "50", "--fuel=--verbose"}, "'--verbose' is not a valid floating point value."},
        {{"--ratio", "50", "--fuel", "1e4933", "--units", "imperial"}, "'1e4933' is not a valid floating point value."},
        {{"--ratio", "0", "--fuel", "1"}, "Floating point division by zero."},
        {{"--ratio", "0", "--fuel", "0", "--units", "metric"}, "Invalid floating point operation."},
        {{"--ratio", "0", "--fuel", "1", "--units", "imperial"}, "Floating point division by zero."},
        {{"--ratio", "1", "--fuel", "1e4930"}, "Floating point overflow."},
        {{"--ratio", "50", "--fuel", "2e4929", "--units", "metric"}, "Floating point overflow."},
        {{"--ratio", "1", "--fuel", "1e4930", "--units", "imperial"}, "Floating point overflow."},
        {{"--ratio", "1000", "--oil", "1e4930", "--units", "imperial"}, "Floating point overflow."},
        // The other common decimal separator in the text: a hint how to go on.
        {{"--ratio", "50", "--fuel", "2,5"},
         "'2,5' is not a valid floating point value; the decimal separator here is '.', see --separator"},
        {{"--ratio", "50", "--oil", "1,000", "--units", "metric"},
         "'1,000' is not a valid floating point value; the decimal separator here is '.', see --separator"},
        {{"--ratio", "50", "--fuel", "1.5", "--separator", ","},
         "'1.5' is not a valid floating point value; the decimal separator here is ',', see --separator"},
        {{"--ratio", "50", "--fuel", "1.5", "--separator", "\u066B"},
         "'1.5' is not a valid floating point value; the decimal separator here is '\u066B', see --separator"},
        {{"--ratio", "50", "--fuel", "1,5x", "--separator", ","}, "'1,5x' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        const MixRunResult run = RunMix(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(kExitFailure, run.status);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(std::string("brenvix-mix: ") + c.err + "\n", run.err);
    }
}

TEST(Convert, AfterAnErrorTheNextConversionWorks)
{
    // The arithmetic mode must come back after an overflow within one process.
    EXPECT_EQ(kExitFailure, RunMix({"--ratio", "1", "--fuel", "1e4930", "--units", "imperial"}).status);
    EXPECT_EQ("2.56\n", RunMix({"--ratio", "50", "--fuel", "1"}).out);
    EXPECT_EQ("3.2\n", RunMix({"--ratio", "50", "--fuel", "1", "--units", "imperial"}).out);
}

using LocaleSeparator = LocaleEnv;

TEST_F(LocaleSeparator, IsTheDefaultAndGivesWayToTheOption)
{
    UsePoint();
    EXPECT_EQ("6.4\n", RunMix({"--ratio", "50", "--fuel", "2.5"}).out);
    EXPECT_EQ("6,4\n", RunMix({"--ratio", "50", "--fuel", "2,5", "--separator", ","}).out);

    BRENVIX_USE_COMMA_LOCALE_OR_SKIP();
    EXPECT_EQ("6,4\n", RunMix({"--ratio", "50", "--fuel", "2,5"}).out);
    EXPECT_EQ("6.4\n", RunMix({"--ratio", "50", "--fuel", "2.5", "--separator", "."}).out);
}

} // namespace
} // namespace brenvix::cli
