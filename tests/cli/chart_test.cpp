/*
 * Checks the --chart mode, which tabulates the oil needed for several fuel amounts at several mix
 * ratios, as aligned text or as CSV. Each chart test hands RunMix an argument list and looks at
 * the status, out and err it returns. Short charts are compared as whole texts; longer CSV charts
 * are parsed with ReadCsv, and their cells are checked as text or turned into numbers with
 * CellNumber and recomputed. One table of amount lists runs under two locales, and the last test
 * calls RoundAmountText directly.
 */
#include "cli/amountrounding.h"
#include "localeenv.h"
#include "mixrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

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

TEST(Chart, CsvIsOneLinePerAmountAndRatio)
{
    // The ratio list is split at ';' and the amount list at ',', so one run covers both. With 1000
    // mL to the litre, 5 L at 32:1 needs 5 * 1000 / 32 = 156.25 mL.
    const MixRunResult run =
        RunMix({"--chart", "--units", "metric", "--ratios", "32;40", "--amounts", "5,20", "--format", "csv"});
    EXPECT_EQ(kExitOk, run.status);
    EXPECT_EQ("fuel,fuel unit,ratio,oil,oil unit,oil %\n"
              "5,L,32,156.25,mL,3.125\n"
              "5,L,40,125,mL,2.5\n"
              "20,L,32,625,mL,3.125\n"
              "20,L,40,500,mL,2.5\n",
              run.out);
}

TEST(Chart, RoundsTheComputedCellsAndAddsTotals)
{
    // --round applies to the computed cells only: the typed 2 stays 2, while an oil amount of 8
    // becomes 8.0. For 2 UK gal at 40:1 the oil is 2 * 160 / 40 = 8 fl oz and the total 2 + 8 /
    // 160 = 2.05, which rounds away from zero to 2.1.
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
    // A decimal comma clashes with the comma between CSV fields, so cells such as 42,67 must come
    // out quoted, while whole numbers stay bare. The amounts need ';' between them for the same
    // reason: in 1;2,5 the comma belongs to the second amount.
    const MixRunResult csv = RunMix({"--chart", "--ratios", "3", "--amounts", "1;2,5", "--round", "2", "--totals",
                                     "--format", "csv", "--separator", ","});
    EXPECT_EQ("fuel,fuel unit,ratio,oil,oil unit,oil %,total mix,total mix unit\n"
              "1,US gal,3,\"42,67\",US fl oz,\"33,33\",\"1,33\",US gal\n"
              "\"2,5\",US gal,3,\"106,67\",US fl oz,\"33,33\",\"3,33\",US gal\n",
              csv.out);
}

// Records of RFC 4180 text: fields separated by ",", quoted fields with ""
// for a quote, records ended by LF or CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote has to be tested before the closing quote, and ++i steps over the
            // second of the pair; otherwise that one would be taken as the end of the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::exchange(field, {}));
        } else if (c == '\n') {
            if (!field.empty() && field.back() == '\r')
                field.pop_back();
            record.push_back(std::exchange(field, {}));
            records.push_back(std::exchange(record, {}));
        } else {
            field += c;
        }
    }
    // Both checks are non-fatal, so the complete records are still returned; an unfinished last
    // record is reported here and left out of the result.
    EXPECT_FALSE(quoted) << "an unclosed quote";
    EXPECT_TRUE(field.empty() && record.empty()) << "a last record without its line end";
    return records;
}

// A whole cell as a number, the way a spreadsheet takes it; NaN for
// anything else.
double CellNumber(std::string cell, char decimal)
{
    std::ranges::replace(cell, decimal, '.');
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    // The end check rejects trailing text, as in "5 L". An empty cell needs its own test, because
    // strtod then stops at the start, which is also the end. A NaN makes any later EXPECT_EQ or
    // EXPECT_NEAR on the cell fail.
    return !cell.empty() && end == cell.c_str() + cell.size() ? value : std::nan("");
}

// A spreadsheet reads the file back: units where the numbers are, numbers
// only in number columns, and sums that add up.
TEST(Chart, CsvReadsBackWithItsUnitsAndSums)
{
    // oilPerFuel is the number of oil units in one fuel unit; it predicts the oil and also
    // converts it back for the total. The US case uses a decimal comma, so its fractional cells
    // also exercise the quoting.
    const struct {
        const char* units;
        const char* separator;
        const char* fuelUnit;
        const char* oilUnit;
        double oilPerFuel;
    } cases[] = {
        {"metric", ".", "L", "mL", 1000},
        {"us", ",", "US gal", "US fl oz", 128},
        {"imperial", ".", "UK gal", "UK fl oz", 160},
    };
    const std::vector<double> ratios = {16, 32, 50};
    const std::vector<double> fuels = {0.5, 2, 2.5, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const char decimal = c.separator[0];
        const std::string amounts = decimal == ',' ? "0,5;2;2,5;20" : "0.5,2,2.5,20";
        const MixRunResult run = RunMix({"--chart", "--format", "csv", "--totals", "--units", c.units, "--ratios",
                                         "16,32,50", "--amounts", amounts, "--separator", c.separator});
        ASSERT_EQ(kExitOk, run.status) << run.err;
        const auto records = ReadCsv(run.out);
        // Four amounts at three ratios plus the header make 13 records. The check is fatal because
        // the code below indexes by this layout.
        ASSERT_EQ(1 + fuels.size() * ratios.size(), records.size());
        EXPECT_EQ((std::vector<std::string>{"fuel", "fuel unit", "ratio", "oil", "oil unit", "oil %", "total mix",
                                            "total mix unit"}),
                  records[0]);

        std::vector<double> oilSums(ratios.size(), 0);
        for (std::size_t r = 1; r < records.size(); ++r) {
            const auto& record = records[r];
            ASSERT_EQ(8u, record.size()) << r;
            EXPECT_EQ(c.fuelUnit, record[1]);
            EXPECT_EQ(c.oilUnit, record[4]);
            EXPECT_EQ(c.fuelUnit, record[7]);
            const double fuel = CellNumber(record[0], decimal);
            const double ratio = CellNumber(record[2], decimal);
            const double oil = CellNumber(record[3], decimal);
            const double percent = CellNumber(record[5], decimal);
            const double total = CellNumber(record[6], decimal);
            // Amount by amount, each at every ratio.
            EXPECT_EQ(fuels[(r - 1) / ratios.size()], fuel) << record[0];
            // Rows are grouped by amount: with three ratios, r = 5 gives 4 / 3 = 1 and 4 % 3 = 1,
            // which is fuel 2 at ratio 32.
            EXPECT_EQ(ratios[(r - 1) % ratios.size()], ratio) << record[2];
            EXPECT_NEAR(fuel * c.oilPerFuel / ratio, oil, 1e-9) << record[3];
            EXPECT_NEAR(100 / ratio, percent, 1e-12) << record[5];
            EXPECT_NEAR(fuel + oil / c.oilPerFuel, total, 1e-9) << record[6];
            oilSums[(r - 1) % ratios.size()] += oil;
        }
        // SUM over the oil of one ratio: 25 fuel units in all.
        for (std::size_t k = 0; k < ratios.size(); ++k)
            EXPECT_NEAR(25 * c.oilPerFuel / ratios[k], oilSums[k], 1e-9) << ratios[k];
    }
}

TEST(Chart, DefaultsFitEachUnitSystem)
{
    const struct {
        const char* units;
        std::vector<std::string> fuels;
    } cases[] = {
        {"us", {"1", "2", "2.5", "5", "6"}},
        {"metric", {"1", "2", "5", "10", "20"}},
        {"imperial", {"0.5", "1", "2", "5"}},
    };
    for (const auto& c : cases) {
        const MixRunResult run = RunMix({"--chart", "--units", c.units, "--format", "csv"});
        ASSERT_EQ(kExitOk, run.status) << run.err;
        const auto records = ReadCsv(run.out);
        // No --amounts or --ratios were passed, so the built-in lists apply. Each amount comes
        // with seven ratios, which makes 1 + 5 * 7 = 36 records for the US chart.
        ASSERT_EQ(1 + c.fuels.size() * 7, records.size()) << c.units;
        for (std::size_t r = 1; r < records.size(); ++r) {
            EXPECT_EQ(c.fuels[(r - 1) / 7], records[r][0]) << c.units;
            EXPECT_EQ((std::array{"16", "20", "25", "32", "40", "50", "100"}[(r - 1) % 7]), records[r][2]);
        }
    }
}

TEST(Chart, RoundingAddsNoDigitsBeyondTheShownOnes)
{
    // Fifteen decimals are asked for, but the cells stop at 15 significant digits: 128 / 7 has two
    // digits before the point and gets 13 decimals, while 4 has one and gets 14 zeros.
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
    for (const char* format : {"text", "csv"}) {
        // The amount 1 could be computed, yet out must stay empty: no partial chart may appear
        // before the failure.
        const MixRunResult bad = RunMix({"--chart", "--format", format, "--amounts", "1,abc"});
        EXPECT_EQ(kExitFailure, bad.status);
        EXPECT_EQ("", bad.out);
        EXPECT_EQ("brenvix-mix: 'abc' is not a valid floating point value.\n", bad.err);

        // 1e4930 is still read as a number, but times 128 it is 1.28e4932, beyond the 80-bit
        // extended maximum of about 1.19e4932. The error is due even though dividing by the ratio
        // would bring the oil back into range.
        const MixRunResult huge = RunMix({"--chart", "--format", format, "--amounts", "1;1e4930", "--totals"});
        EXPECT_EQ(kExitFailure, huge.status);
        EXPECT_EQ("", huge.out);
        EXPECT_EQ("brenvix-mix: Floating point overflow.\n", huge.err);
    }
}

// One list, one meaning: the locale decides only whether a list that could
// be read two ways is refused, never how it is split.
using AmountListLocale = LocaleEnv;

TEST_F(AmountListLocale, IsReadOneWayOrRefused)
{
    constexpr const char* kUsage = "usage";
    const char* const kAmbiguous =
        "brenvix-mix: --amounts '%s' could mean one amount or several where the decimal separator is ',': "
        "separate the amounts with ';', as in --amounts '1;2,5;5', and end a single amount with ';', as in "
        "--amounts '2,5;'; see brenvix-mix --help\n";
    // The expected texts are what fuelColumn returns: the accepted amounts, each followed by '|',
    // the rejected item in its quotes, or kUsage. With a decimal comma, 5,10 could be 5.1 or two
    // amounts and is refused, while the ';' in 1;2,5;5 settles the matter. In 1;2.5,5 the ';' does
    // the splitting, so 2.5,5 stays one item and is no number under either separator.
    const struct {
        const char* list;
        const char* point; // the fuel column where the separator is "."
        const char* comma; // and where it is ","
    } cases[] = {
        {"5,10", "5|10|", kUsage},
        {"1,2.5,5", "1|2.5|5|", kUsage},
        {"5;10", "5|10|", "5|10|"},
        {"1;2,5;5", "'2,5'", "1|2,5|5|"},
        {"2,5;", "'2,5'", "2,5|"},
        {"7", "7|", "7|"},
        {"7;", "7|", "7|"},
        {"2.5", "2.5|", "'2.5'"},
        {"1;2.5,5", "'2.5,5'", "'2.5,5'"},
    };
    auto fuelColumn = [&](const std::vector<std::string>& args, const char* list, char decimal) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--chart", "--ratios", "50", "--format", "csv", "--amounts", list});
        const MixRunResult run = RunMix(all);
        if (run.status == kExitUsage) {
            char expected[512];
            std::snprintf(expected, sizeof expected, kAmbiguous, list);
            EXPECT_EQ(expected, run.err);
            return std::string(kUsage);
        }
        if (run.status != kExitOk) {
            // The item that is no number, with where the separator comes from.
            EXPECT_NE(std::string::npos, run.err.find(std::string("; the decimal separator here is '") + decimal))
                << run.err;
            // Cuts out the first quoted text together with its quotes: for '2,5' they are four
            // places apart, giving a length of 5.
            const std::size_t open = run.err.find('\'');
            return run.err.substr(open, run.err.find('\'', open + 1) + 1 - open);
        }
        std::string column;
        for (const auto& record : ReadCsv(run.out))
            column += record[0] == "fuel" ? "" : record[0] + "|";
        return column;
    };
    UsePoint();
    for (const auto& c : cases) {
        EXPECT_EQ(c.point, fuelColumn({}, c.list, '.')) << c.list;
        EXPECT_EQ(c.comma, fuelColumn({"--separator", ","}, c.list, ',')) << c.list;
    }
    BRENVIX_USE_COMMA_LOCALE_OR_SKIP();
    // The same table with the roles swapped: the comma now comes from the locale and the point
    // from --separator, and the results must not change.
    for (const auto& c : cases) {
        EXPECT_EQ(c.comma, fuelColumn({}, c.list, ',')) << c.list;
        EXPECT_EQ(c.point, fuelColumn({"--separator", "."}, c.list, '.')) << c.list;
    }
}

TEST(AmountRounding, RoundsTheShownDigitsHalfAwayFromZero)
{
    // The digits of the text count, not a binary value: the double nearest to 2.565 lies slightly
    // below it and would round to 2.56, while 2.57 is wanted here. A carry may lengthen the
    // number, as 9.995 becomes 10.00, and a negative amount that rounds to zero loses its sign.
    // 1E15 and 1.28E15 come back unchanged, while 7.8125E-6 comes out in plain notation.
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
