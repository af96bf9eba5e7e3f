#include "calculator/errors.h"
#include "calculator/mixcalculator.h"
#include "localeenv.h"
#include "mixrun.h"
#include "tests/calculator/memoryfields.h"

#include <gtest/gtest.h>

#include <sstream>

namespace brenvix::cli {
namespace {

// The window's calculator on in-memory fields, bound as the window binds its
// amount fields: what the window's partner field shows once a text is typed.
class WindowFields {
public:
    // The handlers capture this, so a WindowFields must stay where it was built: the handlers of a
    // copy would still work on the original's calculator.
    WindowFields()
    {
        leFuelGal.OnChange = [this] { calc.leFuelGalChange(); };
        leOilOz.OnChange = [this] { calc.leOilOzChange(); };
        leFuelLit.OnChange = [this] { calc.leFuelLitChange(); };
        leOilML.OnChange = [this] { calc.leOilMLChange(); };
    }

    // The partner's text, or the error's message as the error box shows it.
    std::string Type(std::int32_t ratio, MemoryTextField& field, MemoryTextField& partner, const std::string& text)
    {
        // StartUp gets 0 for the two US fields and 1 for the two metric ones, and runs before each
        // text so that every call sets its own ratio and unit. It stands outside the try, so only
        // an error from the typing itself becomes a returned text.
        calc.StartUp(ratio, &field == &leFuelGal || &field == &leOilOz ? 0 : 1);
        try {
            field.UserReplace(text);
        } catch (const Exception& e) {
            return "error: " + WithFinalPeriod(e.Message());
        }
        return partner.Text();
    }

    MemoryTextField leRatio, leFuelGal, leOilOz, leFuelLit, leOilML;
    MemoryUnitSelector rgMeasure;
    // Has to stay the last member: members are initialized in the order of declaration, so the
    // fields exist before calc is given them, and they outlive it.
    MixCalculator calc{{leRatio, leFuelGal, leOilOz, leFuelLit, leOilML, rgMeasure}, nullptr};
};

// The companion computes on its own, without the window's fields: for every
// field, at ratios that round differently, and for texts that convert, fail
// or stay empty, each of its modes gives what the window's partner field
// shows.
TEST(Convert, EveryModeGivesWhatTheWindowShows)
{
    WindowFields window;
    // typedInto and partner refer to fields of window, which must outlive this table. For RunMix,
    // units and option together select the same conversion that batchField names in a batch line.
    const struct {
        const char* batchField;
        const char* units;
        const char* option;
        MemoryTextField& typedInto;
        MemoryTextField& partner;
    } fields[] = {
        {"fuel-gal", "us", "--fuel", window.leFuelGal, window.leOilOz},
        {"oil-oz", "us", "--oil", window.leOilOz, window.leFuelGal},
        {"fuel-l", "metric", "--fuel", window.leFuelLit, window.leOilML},
        {"oil-ml", "metric", "--oil", window.leOilML, window.leFuelLit},
    };
    const std::int32_t ratios[] = {50, 3, 7, 128, 1, 0, -40, 2147483647};
    // Some texts sit at the edges of number range and output form: for US fuel at ratio 1,
    // 7812500000000 * 128 is exactly 1E15, and 1e4930 overflows where 1e4929 still fits.
    const char* const texts[] = {"1",
                                 "2.5",
                                 " 0.1 ",
                                 "-0",
                                 "0",
                                 "1e4929",
                                 "1e4930",
                                 "1e-4940",
                                 "9.99e-4",
                                 "x",
                                 "",
                                 "0.0009999999999999999",
                                 "7812500000000",
                                 "1234567890123456",
                                 "3e-4000"};

    std::string batchInput;
    std::vector<std::string> batchExpected;
    for (const auto& f : fields) {
        for (const std::int32_t ratio : ratios) {
            for (const std::string text : texts) {
                const std::string shown = window.Type(ratio, f.typedInto, f.partner, text);
                SCOPED_TRACE(std::string(f.batchField) + " '" + text + "' at " + std::to_string(ratio));

                // Joining option and text with "=" keeps a text that is empty or begins with "-"
                // as the value of its option.
                const MixRunResult run =
                    RunMix({"--ratio", std::to_string(ratio), std::string(f.option) + "=" + text, "--units", f.units});
                if (shown.starts_with("error: ")) {
                    EXPECT_EQ(kExitFailure, run.status);
                    EXPECT_EQ("brenvix-mix: " + shown.substr(7) + "\n", run.err);
                } else {
                    EXPECT_EQ(shown + "\n", run.out);
                }

                batchInput += std::to_string(ratio) + "\t" + f.batchField + "\t" + text + "\n";
                batchExpected.push_back(shown.starts_with("error: ") ? shown.substr(7) : shown);
            }
        }
    }

    // One batch for all: answers carry the message without the final period.
    const MixRunResult batch = RunMix({"--batch"}, batchInput);
    std::istringstream answers(batch.out);
    // Answers come in the order of the input lines. The branch is chosen by the answer, but the
    // comparison is with what the window showed, so an ok where an error was due, or the reverse,
    // fails too. The message is the last tab-separated part of an error line.
    for (const std::string& expected : batchExpected) {
        std::string answer;
        ASSERT_TRUE(std::getline(answers, answer));
        if (expected.empty())
            EXPECT_EQ("empty", answer);
        else if (answer.starts_with("error\t"))
            EXPECT_EQ(expected, WithFinalPeriod(answer.substr(answer.rfind('\t') + 1)));
        else
            EXPECT_EQ("ok\t" + expected, answer);
    }
}

struct ConvertCase {
    std::vector<std::string> args;
    const char* out;
};

TEST(Convert, PrintsWhatThePartnerFieldWouldShow)
{
    // Fuel to oil multiplies by 128, 1000 or 160 and divides by the ratio; oil to fuel does the
    // reverse, as in 6.4 * 50 / 128 = 2.5, so ratio 0 gives 0 there and no error. The ratio text
    // $20 is hexadecimal 32, and 100 gal need 100 * 128 / 32 = 400 oz. An empty amount prints no
    // unit, even with --verbose.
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

// err leaves out the program name and the line end, which the test adds; ConvertCase::out includes
// its line end.
struct FailureCase {
    std::vector<std::string> args;
    const char* err;
};

TEST(Convert, ErrorsGiveTheWindowsMessageAndStatusOne)
{
    // Ratio 0 gives two different errors: 1 / 0 is a division by zero, 0 / 0 an invalid operation.
    // 2e4929 L at 50:1 would end at 4e4930 mL, but the product 2e4932 comes first and exceeds the
    // 80-bit extended maximum of about 1.19e4932. The text 1,5x fails for its x, not for its
    // separator, so it gets no hint.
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
    // A failed conversion leaves nothing behind for the next one in the same
    // process.
    EXPECT_EQ(kExitFailure, RunMix({"--ratio", "1", "--fuel", "1e4930", "--units", "imperial"}).status);
    // US and UK are both tried after the UK overflow: 128 / 50 = 2.56 and 160 / 50 = 3.2.
    EXPECT_EQ("2.56\n", RunMix({"--ratio", "50", "--fuel", "1"}).out);
    EXPECT_EQ("3.2\n", RunMix({"--ratio", "50", "--fuel", "1", "--units", "imperial"}).out);
}

using LocaleSeparator = LocaleEnv;

TEST_F(LocaleSeparator, IsTheDefaultAndGivesWayToTheOption)
{
    // Each half tries the locale's separator first and then an option that contradicts it, with
    // 2.5 * 128 / 50 = 6.4 throughout. The separator governs both the reading of the amount and
    // the printing of the answer.
    UsePoint();
    EXPECT_EQ("6.4\n", RunMix({"--ratio", "50", "--fuel", "2.5"}).out);
    EXPECT_EQ("6,4\n", RunMix({"--ratio", "50", "--fuel", "2,5", "--separator", ","}).out);

    BRENVIX_USE_COMMA_LOCALE_OR_SKIP();
    EXPECT_EQ("6,4\n", RunMix({"--ratio", "50", "--fuel", "2,5"}).out);
    EXPECT_EQ("6.4\n", RunMix({"--ratio", "50", "--fuel", "2.5", "--separator", "."}).out);
}

} // namespace
} // namespace brenvix::cli
