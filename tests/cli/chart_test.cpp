#include "cli/amountrounding.h"
#include "mixrun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brenvix::cli {
namespace {

TEST(Chart, TextIsAnAlignedTable)
{
    const MixRunResult run = RunMix({"--chart", "--ratios", "25,50,100", "--amounts", "1,2.5,10"});
    EXPECT_EQ(kExitOk, run.status);
    EXPECT_EQ("", run.err);
    EXPECT_EQ("Oil to add (US fl oz) for each amount of fuel (US gal) and mix ratio N:1\n"
              "\n"
              "Fuel (US gal)  25:1  50:1  100:1\n"
              "Oil % of fuel     4     2      1\n"
              "--------------------------------\n"
              "1              5.12  2.56   1.28\n"
              "2.5            12.8   6.4    3.2\n"
              "10             51.2  25.6   12.8\n",
              run.out);
}

TEST(Chart, CsvHasTheSameRowsAndColumns)
{
    const MixRunResult run =
        RunMix({"--chart", "--units", "metric", "--ratios", "32;40", "--amounts", "5,20", "--format", "csv"});
    EXPECT_EQ(kExitOk, run.status);
    EXPECT_EQ("Fuel (L),32:1 (mL),40:1 (mL)\n"
              "Oil % of fuel,3.125,2.5\n"
              "5,156.25,125\n"
              "20,625,500\n",
              run.out);
}

TEST(Chart, RoundsTheComputedCellsAndAddsTotals)
{
    const MixRunResult text = RunMix(
        {"--chart", "--units", "imperial", "--ratios", "3,40", "--amounts", "0.5,2", "--round", "1", "--totals"});
    EXPECT_EQ(kExitOk, text.status);
    EXPECT_EQ("Oil to add (UK fl oz) for each amount of fuel (UK gal) and mix ratio N:1; total mix in UK gal\n"
              "\n"
              "Fuel (UK gal)    3:1  40:1\n"
              "Oil % of fuel   33.3   2.5\n"
              "--------------------------\n"
              "0.5             26.7   2.0\n"
              "  total mix      0.7   0.5\n"
              "2              106.7   8.0\n"
              "  total mix      2.7   2.1\n",
              text.out);
    const MixRunResult csv = RunMix({"--chart", "--ratios", "3", "--amounts", "1", "--round", "2", "--totals",
                                     "--format", "csv", "--separator", ","});
    EXPECT_EQ("Fuel (US gal),3:1 (US fl oz)\n"
              "Oil % of fuel,\"33,33\"\n"
              "1,\"42,67\"\n"
              "total mix,\"1,33\"\n",
              csv.out);
}

TEST(Chart, DefaultsFitEachUnitSystem)
{
    const struct {
        const char* units;
        const char* firstColumn;
    } cases[] = {
        {"us", "Fuel (US gal)|Oil % of fuel|1|2|2.5|5|6|"},
        {"metric", "Fuel (L)|Oil % of fuel|1|2|5|10|20|"},
        {"imperial", "Fuel (UK gal)|Oil % of fuel|0.5|1|2|5|"},
    };
    for (const auto& c : cases) {
        const MixRunResult run = RunMix({"--chart", "--units", c.units, "--format", "csv"});
        ASSERT_EQ(kExitOk, run.status) << run.err;
        std::string firstColumn;
        std::size_t start = 0;
        while (start < run.out.size()) {
            const std::size_t end = run.out.find('\n', start);
            const std::string line = run.out.substr(start, end - start);
            firstColumn += line.substr(0, line.find(',')) + "|";
            EXPECT_EQ(7, std::count(line.begin(), line.end(), ',')) << line;
            start = end + 1;
        }
        EXPECT_EQ(c.firstColumn, firstColumn);
    }
}

TEST(Chart, RoundingAddsNoDigitsBeyondTheShownOnes)
{
    const MixRunResult run = RunMix({"--chart", "--ratios", "7,32", "--amounts", "1", "--round", "15"});
    EXPECT_EQ(kExitOk, run.status);
    EXPECT_EQ("Oil to add (US fl oz) for each amount of fuel (US gal) and mix ratio N:1\n"
              "\n"
              "Fuel (US gal)               7:1              32:1\n"
              "Oil % of fuel  14.2857142857143  3.12500000000000\n"
              "-------------------------------------------------\n"
              "1              18.2857142857143  4.00000000000000\n",
              run.out);
}

TEST(Chart, FormatAndUnitsTakeAnyLetterCase)
{
    const MixRunResult csv = RunMix({"--chart", "--format", "csv", "--units", "imperial"});
    ASSERT_EQ(kExitOk, csv.status) << csv.err;
    for (const char* format : {"CSV", "Csv"}) {
        for (const char* units : {"UK", "uk", "Imperial"})
            EXPECT_EQ(csv.out, RunMix({"--chart", "--format", format, "--units", units}).out) << format << units;
    }
    const MixRunResult text = RunMix({"--chart"});
    EXPECT_EQ(text.out, RunMix({"--chart", "--format", "TEXT"}).out);
    EXPECT_NE(text.out, csv.out);
}

TEST(Chart, AnAmountThatCannotBeComputedFailsTheWholeChart)
{
    const MixRunResult bad = RunMix({"--chart", "--amounts", "1,abc"});
    EXPECT_EQ(kExitFailure, bad.status);
    EXPECT_EQ("", bad.out);
    EXPECT_EQ("brenvix-mix: 'abc' is not a valid floating point value.\n", bad.err);

    const MixRunResult huge = RunMix({"--chart", "--amounts", "1e4930", "--totals"});
    EXPECT_EQ(kExitFailure, huge.status);
    EXPECT_EQ("", huge.out);
    EXPECT_EQ("brenvix-mix: Floating point overflow.\n", huge.err);
}

TEST(Chart, AmountsFollowTheSeparator)
{
    const MixRunResult run =
        RunMix({"--chart", "--ratios", "50", "--amounts", "1;2,5", "--separator", ",", "--format", "csv"});
    EXPECT_EQ("Fuel (US gal),50:1 (US fl oz)\n"
              "Oil % of fuel,2\n"
              "1,\"2,56\"\n"
              "\"2,5\",\"6,4\"\n",
              run.out);
}

TEST(AmountRounding, RoundsTheShownDigitsHalfAwayFromZero)
{
    const struct {
        const char* text;
        int decimals;
        const char* separator;
        const char* rounded;
    } cases[] = {
        {"2.565", 2, ".", "2.57"},
        {"2.564", 2, ".", "2.56"},
        {"-2.565", 2, ".", "-2.57"},
        {"42.6666666666667", 1, ".", "42.7"},
        {"4", 2, ".", "4.00"},
        {"4", 0, ".", "4"},
        {"0.5", 0, ".", "1"},
        {"0.49", 0, ".", "0"},
        {"9.995", 2, ".", "10.00"},
        {"999.5", 0, ".", "1000"},
        {"0.0001", 3, ".", "0.000"},
        {"0.0005", 3, ".", "0.001"},
        {"1E-5", 2, ".", "0.00"},
        {"7.8125E-6", 6, ".", "0.000008"},
        {"-0.004", 2, ".", "0.00"},
        {"-0.005", 2, ".", "-0.01"},
        {"0", 2, ".", "0.00"},
        // No decimal beyond the 15 significant digits of the text.
        {"999999999999999", 1, ".", "999999999999999"},
        {"18.2857142857143", 15, ".", "18.2857142857143"},
        {"18.2857142857143", 13, ".", "18.2857142857143"},
        {"18.2857142857143", 12, ".", "18.285714285714"},
        {"-42.6666666666667", 14, ".", "-42.6666666666667"},
        {"4", 15, ".", "4.00000000000000"},
        {"0.390625", 15, ".", "0.390625000000000"},
        {"0.0001", 15, ".", "0.000100000000000"},
        {"1.5E-10", 15, ".", "0.000000000150000"},
        {"99999.9999999999", 15, ".", "99999.9999999999"},
        {"99999.9999999999", 9, ".", "100000.000000000"},
        {"123456789012.345", 15, ".", "123456789012.345"},
        {"123456789012,345", 2, ",", "123456789012,35"},
        {"1E15", 2, ".", "1E15"},
        {"1.28E15", 2, ".", "1.28E15"},
        {"2.56E-4900", 2, ".", "0.00"},
        {"2,565", 2, ",", "2,57"},
        {"6\u066B45", 1, "\u066B", "6\u066B5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rounded, RoundAmountText(c.text, c.decimals, c.separator)) << c.text << " " << c.decimals;
}

} // namespace
} // namespace brenvix::cli
