/*
 * Tests how a brenvix-mix command line is accepted or refused, and how a list of amounts is cut
 * into items. The command line tests go through RunMix and so see the exit status and both output
 * streams. The list tests call SplitAmountList directly and expect a UsageError for a bad list.
 * The help text is compared with what the program prints and also searched for its options.
 */
#include "cli/mixoptions.h"
#include "mixrun.h"

#include <gtest/gtest.h>

namespace brenvix::cli {
namespace {

struct UsageCase {
    std::vector<std::string> args;
    // Only the part that varies: the program's name in front and the pointer to --help behind are
    // added where it is compared.
    const char* reason;
};

TEST(Usage, ABadCommandLineExitsTwoWithOneLine)
{
    // After an option, a word that starts with two dashes counts as a forgotten value, but "-5"
    // and "-1" are taken as values and refused for their range. 2147483648 is one more than a
    // signed 32-bit integer holds and must be refused, not wrapped.
    const UsageCase cases[] = {
        {{}, "nothing to do: give --ratio with --fuel or --oil, or --batch, or --chart"},
        {{"--ratio", "50"}, "nothing to do: give --ratio with --fuel or --oil, or --batch, or --chart"},
        {{"--fuel", "2"}, "--ratio is missing: the mix ratio N of N:1, such as --ratio 50"},
        {{"--ratio", "5 ", "--fuel", "2"}, "invalid ratio '5 ' (a whole number, such as 50)"},
        {{"--ratio", "1.5", "--fuel", "2"}, "invalid ratio '1.5' (a whole number, such as 50)"},
        {{"--ratio", "", "--fuel", "2"}, "invalid ratio '' (a whole number, such as 50)"},
        {{"--ratio", "2147483648", "--fuel", "2"}, "invalid ratio '2147483648' (a whole number, such as 50)"},
        {{"--ratio", "50", "--fuel", "1", "--oil", "2"}, "give --fuel or --oil, not both"},
        {{"--ratio", "50", "--fuel", "1", "--ratio", "40"}, "--ratio is given twice"},
        {{"--ratio", "50", "--fuel"}, "--fuel needs a value"},
        // An option where a value belongs is a forgotten value, not the value.
        {{"--ratio", "50", "--fuel", "--verbose"}, "--fuel needs a value before '--verbose'"},
        {{"--ratio", "--fuel", "2"}, "--ratio needs a value before '--fuel'"},
        {{"--chart", "--format", "--totals"}, "--format needs a value before '--totals'"},
        {{"--chart", "--amounts", "--round", "1"}, "--amounts needs a value before '--round'"},
        {{"--ratio", "50", "--fuel", "1", "--units", "nautical"},
         "unknown unit system 'nautical' (us, metric, or imperial or uk)"},
        {{"--ratio", "50", "--fuel", "1", "--verbose=yes"}, "--verbose takes no value"},
        {{"--ratio", "50", "--fuel", "1", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--ratio", "50", "--fuel", "1", "extra"}, "unexpected argument 'extra'"},
        {{"-r", "50"}, "unexpected argument '-r'"},
        {{"--ratio", "50", "--fuel", "1", "--separator", ".."},
         "--separator takes one character that is not a digit, a sign, E or a space, not '..'"},
        {{"--ratio", "50", "--fuel", "1", "--separator", "e"},
         "--separator takes one character that is not a digit, a sign, E or a space, not 'e'"},
        {{"--ratio", "50", "--fuel", "1", "--separator", ""},
         "--separator takes one character that is not a digit, a sign, E or a space, not ''"},
        // Each mode takes its own options only.
        {{"--batch", "--chart"}, "give only one of --fuel or --oil, --batch and --chart"},
        {{"--ratio", "50", "--fuel", "1", "--batch"}, "give only one of --fuel or --oil, --batch and --chart"},
        {{"--batch", "--units", "metric"}, "--units cannot be used with --batch"},
        {{"--batch", "--ratio", "50"}, "--ratio cannot be used with --batch"},
        {{"--chart", "--ratio", "50"}, "--ratio cannot be used with --chart"},
        {{"--chart", "--verbose"}, "--verbose cannot be used with --chart"},
        {{"--ratio", "50", "--fuel", "1", "--round", "2"}, "--round cannot be used with --fuel or --oil"},
        // Chart values.
        {{"--chart", "--ratios", "16,,20"}, "--ratios has an empty item"},
        {{"--chart", "--ratios", "16,abc"}, "invalid ratio 'abc' in --ratios (a whole number, such as 50)"},
        {{"--chart", "--ratios", "16,0"}, "a chart ratio must be 1 or more, not '0'"},
        {{"--chart", "--ratios", "-5"}, "a chart ratio must be 1 or more, not '-5'"},
        {{"--chart", "--format", "xml"}, "unknown chart format 'xml' (text or csv)"},
        {{"--chart", "--round", "16"}, "--round takes a number of decimals from 0 to 15, not '16'"},
        {{"--chart", "--round", "-1"}, "--round takes a number of decimals from 0 to 15, not '-1'"},
        {{"--chart", "--amounts", "1,,2"}, "--amounts has an empty item"},
        {{"--chart", "--amounts", ""}, "--amounts has an empty item"},
    };
    for (const auto& c : cases) {
        const MixRunResult run = RunMix(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(kExitUsage, run.status);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(std::string("brenvix-mix: ") + c.reason + "; see brenvix-mix --help\n", run.err);
    }
}

// A request for help succeeds even beside an option that would otherwise be refused, such as
// --bogus, and need not come first, as "--chart --help" shows.
TEST(Usage, HelpAndVersionWinOverTheRest)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--chart", "--help"}, {"--help", "--bogus"}}) {
        const MixRunResult run = RunMix(args);
        EXPECT_EQ(kExitOk, run.status);
        EXPECT_EQ(MixHelpText("."), run.out);
        EXPECT_EQ("", run.err);
    }
    const MixRunResult version = RunMix({"--version"});
    EXPECT_EQ(kExitOk, version.status);
    EXPECT_EQ(std::string("brenvix-mix ") + BRENVIX_VERSION + "\n", version.out);
}

TEST(Usage, HelpShowsEveryOptionWithAnExample)
{
    const std::string help = MixHelpText(".");
    // The two spaces in front keep a mention after a single space, as in an example, from counting
    // as the option's own entry.
    for (const char* option : {"--ratio", "--fuel", "--oil", "--units", "--verbose", "--batch", "--chart", "--ratios",
                               "--amounts", "--format", "--round", "--totals", "--separator", "--help", "--version"}) {
        EXPECT_NE(std::string::npos, help.find(std::string("  ") + option)) << option;
    }
    // Two US gallons are 256 fluid ounces, and 256 / 50 = 5.12.
    EXPECT_NE(std::string::npos, help.find("brenvix-mix --ratio 50 --fuel 2          prints 5.12"));
}

// A semicolon in the list makes it the only divider, and commas then stay inside the items.
// Without one, commas divide, unless the comma is itself the decimal separator.
TEST(AmountList, SplitsTheSameWayWhateverTheSeparator)
{
    using List = std::vector<std::string>;
    EXPECT_EQ((List{"1", "2.5", "5"}), SplitAmountList("1,2.5,5", "."));
    EXPECT_EQ((List{"1", "2.5", "5"}), SplitAmountList("1;2.5;5", "."));
    EXPECT_EQ((List{"1", "2,5", "5"}), SplitAmountList("1;2,5;5", ","));
    EXPECT_EQ((List{"1", "2,5", "5"}), SplitAmountList("1;2,5;5", "."));
    EXPECT_EQ((List{"1,2.5", "5"}), SplitAmountList("1,2.5;5", "."));
    // One semicolon at the end is dropped, so a single amount with a decimal comma can be written
    // as "2,5;".
    EXPECT_EQ((List{"2,5"}), SplitAmountList("2,5;", ","));
    EXPECT_EQ((List{"1", "2", "3"}), SplitAmountList("1,2,3", "\u066B"));
    EXPECT_EQ((List{"7"}), SplitAmountList("7", "."));
    EXPECT_EQ((List{"7"}), SplitAmountList("7", ","));
    EXPECT_EQ((List{"1"}), SplitAmountList("1;", "."));
    // A comma at the end gets no such allowance, and a second semicolon leaves an empty item.
    for (const char* list : {"1,", ",1", "1;;", ";", "", "1;;2", "1,,2", ";1"})
        EXPECT_THROW(SplitAmountList(list, "."), UsageError) << list;
    // Where the comma is the decimal separator, "2,5" could be one amount or two, so it is refused
    // instead of guessed.
    for (const char* list : {"5,10", "1,2.5,5", "2,5"})
        EXPECT_THROW(SplitAmountList(list, ","), UsageError) << list;
    // The semicolon cannot be both divider and decimal separator.
    EXPECT_THROW(SplitAmountList("1;2", ";"), UsageError);
}

} // namespace
} // namespace brenvix::cli
