/*
 * Tests the batch mode of the mixing calculator, which answers each input line of ratio, field and
 * text with one line: a result, "empty" or an error. The escape functions are tested first on
 * their own, because the batch applies them in both directions, to the text it reads and to the
 * messages it writes. Most batch tests then hand RunMix the arguments and the whole input and
 * compare the complete output. The last two drive BatchRunner directly on pipes and a stdio
 * stream, since they need an input that stays open and an output that fails.
 */
#include "cli/batchescapes.h"
#include "cli/batchrunner.h"
#include "cli/clierrors.h"
#include "localeenv.h"
#include "mixrun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#endif

namespace brenvix::cli {
namespace {

// Splits at line feeds. A final line feed adds no empty line, and a last line without one still
// counts, so "a\nb\n" and "a\nb" both give two lines; a test that cares about the last line feed
// has to compare the raw output.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(BatchEscapes, AreReadAsDocumented)
{
    // The expected text is a std::string because \x00 must yield one NUL byte, which a plain C
    // string would lose. The last case fixes the reading order: an escaped backslash followed by t
    // is a backslash and the letter t, not a tab.
    const struct {
        const char* escaped;
        std::string text;
    } cases[] = {
        {"plain 1.5", "plain 1.5"}, {"", ""},
        {"a\\\\b", "a\\b"},         {"\\t1\\n2\\r", "\t1\n2\r"},
        {"\\x41\\x7a\\x7A", "Azz"}, {"\\x00", std::string(1, '\0')},
        {"\\xC3\\xA9", "\xC3\xA9"}, {"\\\\t", "\\t"},
    };
    for (const auto& c : cases) {
        // The old content proves that the call replaces its output instead of appending; even the
        // empty text has to clear it.
        std::string out = "left over";
        EXPECT_NO_THROW(UnescapeBatchText(c.escaped, out)) << c.escaped;
        EXPECT_EQ(c.text, out) << c.escaped;
    }
}

TEST(BatchEscapes, RejectWhatTheyCannotRead)
{
    // \x takes exactly two digits, so one digit at the end of the text and one digit followed by g
    // fail with the same reason.
    const struct {
        const char* escaped;
        const char* reason;
    } cases[] = {
        {"1\\", "a backslash ends the text (write \\\\ for a backslash)"},
        {"\\q", "unknown escape \\q"},
        {"\\x4", "\\x needs two hexadecimal digits"},
        {"\\x4g", "\\x needs two hexadecimal digits"},
        {"\\x", "\\x needs two hexadecimal digits"},
    };
    for (const auto& c : cases) {
        std::string out;
        try {
            UnescapeBatchText(c.escaped, out);
            // Reached only if the bad escape was accepted. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << c.escaped << " was read as " << out;
        } catch (const UsageError& e) {
            EXPECT_STREQ(c.reason, e.what()) << c.escaped;
        }
    }
}

TEST(BatchEscapes, WriteControlBytesVisiblyAndReadBack)
{
    // Only the backslash and the control bytes, 0x7F among them, are escaped. Bytes from 0x80 up
    // pass unchanged, whether they form valid UTF-8 or, like a lone 0xFF, do not. The explicit
    // length 3 keeps the string from ending at its leading NUL.
    const struct {
        std::string text;
        const char* escaped;
    } cases[] = {
        {"1.5", "1.5"},
        {"a\\b\tc\nd\re", "a\\\\b\\tc\\nd\\re"},
        {std::string("\0\x1F\x7F", 3), "\\x00\\x1F\\x7F"},
        {"\u066B and \xFF", "\u066B and \xFF"},
    };
    for (const auto& c : cases) {
        // Unlike the reading function, the writing one appends: the marker must survive in front,
        // and is cut off again before the text is read back.
        std::string escaped = ">";
        AppendEscapedBatchText(escaped, c.text);
        EXPECT_EQ(std::string(">") + c.escaped, escaped);
        std::string back;
        UnescapeBatchText(escaped.substr(1), back);
        EXPECT_EQ(c.text, back);
    }
}

// Every number example of the calculator's behaviour, as batch lines, run in
// one batch so that each line also shows that the one before leaves nothing
// behind.
TEST(Batch, AnswersLikeTheWindow)
{
    // A gallon counts 128 ounces and a litre 1000 millilitres: at 50, one gallon gives 128 / 50 =
    // 2.56 ounces. Results show 15 significant digits, so 7812499999999.99 * 128 =
    // 999999999999998.72 prints as 999999999999999, while 1E15 already takes the exponent form.
    // The product is formed before the division: 2e4929 litres at 50 overflow at 2e4932, although
    // the quotient 4e4930 would fit. The order of the lines matters too, since a good conversion
    // after each arithmetic error shows that the error does not linger.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // US at 50, gallons to ounces: the forms of a number.
        {"50\tfuel-gal\t1", "ok\t2.56"},
        {"50\tfuel-gal\t2.5", "ok\t6.4"},
        {"50\tfuel-gal\t-1", "ok\t-2.56"},
        {"50\tfuel-gal\t1e2", "ok\t256"},
        {"50\tfuel-gal\t1e+2", "ok\t256"},
        {"50\tfuel-gal\t.5", "ok\t1.28"},
        {"50\tfuel-gal\t 1", "ok\t2.56"},
        {"50\tfuel-gal\t1 ", "ok\t2.56"},
        {"50\tfuel-gal\t+1", "ok\t2.56"},
        {"50\tfuel-gal\t1.", "ok\t2.56"},
        {"50\tfuel-gal\t1e", "ok\t2.56"},
        {"50\tfuel-gal\t.", "ok\t0"},
        {"50\tfuel-gal\t-.", "ok\t0"},
        {"50\tfuel-gal\t0", "ok\t0"},
        {"50\tfuel-gal\t-0", "ok\t0"},
        {"50\tfuel-gal\t1e500", "ok\t2.56E500"},
        {"50\tfuel-gal\t1e1000", "ok\t2.56E1000"},
        {"50\tfuel-gal\t1e-4900", "ok\t2.56E-4900"},
        {"50\tfuel-gal\t1e-4940", "ok\t0"},
        // Texts that are not numbers.
        {"50\tfuel-gal\te1", "error\tEConvertError\t'e1' is not a valid floating point value"},
        {"50\tfuel-gal\t- 1", "error\tEConvertError\t'- 1' is not a valid floating point value"},
        {"50\tfuel-gal\t--1", "error\tEConvertError\t'--1' is not a valid floating point value"},
        {"50\tfuel-gal\t0x10", "error\tEConvertError\t'0x10' is not a valid floating point value"},
        {"50\tfuel-gal\t1,5", "error\tEConvertError\t'1,5' is not a valid floating point value"},
        {"50\tfuel-gal\t ", "error\tEConvertError\t' ' is not a valid floating point value"},
        {"50\tfuel-gal\t1e5000", "error\tEConvertError\t'1e5000' is not a valid floating point value"},
        {"50\tfuel-gal\t1e4933", "error\tEConvertError\t'1e4933' is not a valid floating point value"},
        // An empty text empties the partner.
        {"50\tfuel-gal\t", "empty"},
        // Ounces to gallons at 50.
        {"50\toil-oz\t2.56", "ok\t1"},
        {"50\toil-oz\t1", "ok\t0.390625"},
        // Other ratios and units.
        {"40\tfuel-l\t5", "ok\t125"},
        {"40\toil-ml\t125", "ok\t5"},
        {"32\tfuel-gal\t1", "ok\t4"},
        {"40\tfuel-gal\t1", "ok\t3.2"},
        {"3\tfuel-gal\t1", "ok\t42.6666666666667"},
        {"7\tfuel-gal\t1", "ok\t18.2857142857143"},
        {"3\tfuel-l\t1", "ok\t333.333333333333"},
        {"6\tfuel-l\t1", "ok\t166.666666666667"},
        {"-50\tfuel-gal\t1", "ok\t-2.56"},
        // The form of the result.
        {"128\tfuel-gal\t0.0001", "ok\t0.0001"},
        {"128\tfuel-gal\t0.00001", "ok\t1E-5"},
        {"128\tfuel-gal\t0.0000078125", "ok\t7.8125E-6"},
        {"128\tfuel-gal\t0.0009999999999999999", "ok\t0.001"},
        {"1\tfuel-gal\t1e12", "ok\t128000000000000"},
        {"1\tfuel-gal\t7812499999999.99", "ok\t999999999999999"},
        {"1\tfuel-gal\t7812500000000", "ok\t1E15"},
        {"1\tfuel-gal\t1e13", "ok\t1.28E15"},
        {"128\tfuel-gal\t1234567890123456", "ok\t1.23456789012346E15"},
        {"1\toil-ml\t0.1", "ok\t0.0001"},
        {"1\toil-ml\t0.01", "ok\t1E-5"},
        // Errors of the arithmetic, and the partner converting back after each.
        {"0\tfuel-gal\t1", "error\tEZeroDivide\tFloating point division by zero"},
        {"0\toil-oz\t5", "ok\t0"},
        {"0\tfuel-gal\t0", "error\tEInvalidOp\tInvalid floating point operation"},
        {"0\toil-oz\t1e300", "ok\t0"},
        {"1\tfuel-gal\t1e4930", "error\tEOverflow\tFloating point overflow"},
        {"1\toil-oz\t128", "ok\t1"},
        {"1\tfuel-gal\t1e4929", "ok\t1.28E4931"},
        {"50\tfuel-l\t2e4929", "error\tEOverflow\tFloating point overflow"},
        {"50\toil-ml\t20", "ok\t1"},
        // The same line twice converts twice.
        {"50\tfuel-gal\t1", "ok\t2.56"},
        {"50\tfuel-gal\t1", "ok\t2.56"},
        // Ratio texts as the ratio field takes them.
        {" 5\tfuel-gal\t1", "ok\t25.6"},
        {"007\tfuel-gal\t1", "ok\t18.2857142857143"},
        {"-5\tfuel-gal\t1", "ok\t-25.6"},
        {"$20\tfuel-gal\t1", "ok\t4"},
        {"x1F\tfuel-gal\t31", "ok\t128"},
        {"0x1\tfuel-gal\t1", "ok\t128"},
        {"5 \tfuel-gal\t1", "error\tusage\tinvalid ratio '5 '"},
        {"-\tfuel-gal\t1", "error\tusage\tinvalid ratio '-'"},
        {"+\tfuel-gal\t1", "error\tusage\tinvalid ratio '+'"},
        {"4a\tfuel-gal\t1", "error\tusage\tinvalid ratio '4a'"},
        {"1.5\tfuel-gal\t1", "error\tusage\tinvalid ratio '1.5'"},
        {"$\tfuel-gal\t1", "error\tusage\tinvalid ratio '$'"},
        {"0x\tfuel-gal\t1", "error\tusage\tinvalid ratio '0x'"},
        {"\tfuel-gal\t1", "error\tusage\tinvalid ratio ''"},
    };
    // Input and expected answers grow from the same table row, so the answer at index i belongs to
    // the case at index i.
    std::string input;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        input += c.in;
        input += '\n';
        expected.push_back(c.out);
    }
    const MixRunResult run = RunMix({"--batch", "--separator", "."}, input);
    // A line answered with an error does not make the run fail: the status stays kExitOk and the
    // error stream stays empty, though many of these lines are refused.
    EXPECT_EQ(kExitOk, run.status);
    EXPECT_EQ("", run.err);
    const std::vector<std::string> lines = Lines(run.out);
    // This must stop the test on a mismatch, because the loop below indexes both expected and
    // cases by the number of answers.
    ASSERT_EQ(expected.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(expected[i], lines[i]) << "input: " << cases[i].in;
}

TEST(Batch, MalformedLinesAreAnsweredAndTheBatchGoesOn)
{
    // An empty line is malformed too and gets its own answer, so answers can be matched to lines
    // by position. In the line that starts with "bad" both ratio and field are wrong, and the
    // answer names the ratio, which shows that it is judged first. The good last line shows that
    // the batch still works after ten lines, nine of them refused.
    const std::string input = "50\tfuel-gal\t1\n"
                              "\n"
                              "50 fuel-gal 1\n"
                              "50\tfuel-gal\n"
                              "50\tfuel-gallon\t1\n"
                              "50\tFUEL-GAL\t1\n"
                              "50\tfuel-gal\t1\\\n"
                              "50\tfuel-gal\t\\q\n"
                              "50\tfuel-gal\t\\x3\n"
                              "bad\t\x01\t1\n"
                              "50\toil-oz\t2.56\n";
    const MixRunResult run = RunMix({"--batch"}, input);
    EXPECT_EQ(kExitOk, run.status);
    // Messages are escaped on output like any text. The reason for a trailing backslash contains
    // two backslashes, which leave as four and need eight in this literal.
    EXPECT_EQ("ok\t2.56\n"
              "error\tusage\texpected RATIO<TAB>FIELD<TAB>TEXT\n"
              "error\tusage\texpected RATIO<TAB>FIELD<TAB>TEXT\n"
              "error\tusage\texpected RATIO<TAB>FIELD<TAB>TEXT\n"
              "error\tusage\tunknown field 'fuel-gallon' (expected fuel-gal, oil-oz, fuel-l or oil-ml)\n"
              "error\tusage\tunknown field 'FUEL-GAL' (expected fuel-gal, oil-oz, fuel-l or oil-ml)\n"
              "error\tusage\ta backslash ends the text (write \\\\\\\\ for a backslash)\n"
              "error\tusage\tunknown escape \\\\q\n"
              "error\tusage\t\\\\x needs two hexadecimal digits\n"
              "error\tusage\tinvalid ratio 'bad'\n"
              "ok\t1\n",
              run.out);
}

TEST(Batch, TextsCarryEscapesBothWays)
{
    // Only the first two tabs separate; a later one belongs to the text. Escapes are resolved
    // before the number is read, so \x32 converts as 2 and gives 5.12.
    const std::string input = "50\tfuel-gal\t\\x32\n"    // "2"
                              "50\tfuel-gal\t1\\t\n"     // a tab is no space
                              "50\tfuel-gal\t1\t2\n"     // the rest of the line, tab and all
                              "50\tfuel-gal\t\\\\1\n"    // a backslash
                              "50\tfuel-gal\t1\\x00\n"   // a NUL byte
                              "50\tfuel-gal\t1\\r\\n\n"; // line ends inside the text
    const MixRunResult run = RunMix({"--batch"}, input);
    // The quoted text is escaped again in the answer. Otherwise the case with \r\n would break its
    // answer into two lines, and a tab would look like a further column.
    EXPECT_EQ("ok\t5.12\n"
              "error\tEConvertError\t'1\\t' is not a valid floating point value\n"
              "error\tEConvertError\t'1\\t2' is not a valid floating point value\n"
              "error\tEConvertError\t'\\\\1' is not a valid floating point value\n"
              "error\tEConvertError\t'1\\x00' is not a valid floating point value\n"
              "error\tEConvertError\t'1\\r\\n' is not a valid floating point value\n",
              run.out);
}

TEST(Batch, TheLastLineNeedsNoLineFeed)
{
    EXPECT_EQ("ok\t2.56\nok\t5.12\n", RunMix({"--batch"}, "50\tfuel-gal\t1\n50\tfuel-gal\t2").out);
    // No input means no line and so no answer, whereas a single line feed is an empty line and is
    // answered with an error.
    EXPECT_EQ("", RunMix({"--batch"}, "").out);
}

// A file saved on Windows: CR LF ends each line, the last one too or not.
TEST(Batch, ACarriageReturnBeforeTheLineFeedEndsTheLine)
{
    // The carriage return is removed from the raw line before escapes are read; that is why \r
    // written as an escape survives in front of a real CR LF. At the end of the input it is
    // dropped even without a line feed.
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"50\tfuel-gal\t2\r\n40\tfuel-l\t5\r\n", "ok\t5.12\nok\t125\n"},
        {"50\tfuel-gal\t2\r\n40\tfuel-l\t5\r", "ok\t5.12\nok\t125\n"},
        {"50\tfuel-gal\t\r\n", "empty\n"},
        {"50\tfuel-gal\r\n", "error\tusage\texpected RATIO<TAB>FIELD<TAB>TEXT\n"},
        {"\r\n", "error\tusage\texpected RATIO<TAB>FIELD<TAB>TEXT\n"},
        // Only one: a second carriage return is text, and so is one in the
        // middle of a line or written as an escape.
        {"50\tfuel-gal\t2\r\r\n", "error\tEConvertError\t'2\\r' is not a valid floating point value\n"},
        {"50\tfuel-gal\t2\r5\r\n", "error\tEConvertError\t'2\\r5' is not a valid floating point value\n"},
        {"50\tfuel-gal\t2\\r\r\n", "error\tEConvertError\t'2\\r' is not a valid floating point value\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, RunMix({"--batch"}, c.in).out) << testing::PrintToString(c.in);

    // A CR LF line that spans two reads.
    const std::string longLine = "50\tfuel-gal\t" + std::string(100000, ' ') + "1\r\n";
    // Leading spaces do not count, so each line still converts 1. Sending the line twice also
    // shows that the second starts cleanly after the first one's line end.
    EXPECT_EQ("ok\t2.56\nok\t2.56\n", RunMix({"--batch"}, longLine + longLine).out);
}

TEST(Batch, UsesTheChosenSeparator)
{
    // The chosen separator replaces the point in both directions: it is the only one accepted in
    // the text, and the one written in the result.
    const std::string input = "50\tfuel-gal\t2,5\n"
                              "50\tfuel-gal\t2.5\n"
                              "3\tfuel-gal\t1\n";
    EXPECT_EQ("ok\t6,4\n"
              "error\tEConvertError\t'2.5' is not a valid floating point value\n"
              "ok\t42,6666666666667\n",
              RunMix({"--batch", "--separator", ","}, input).out);
    // A separator may be longer than one byte, as U+066B is in UTF-8, and may also be given in the
    // --separator= form.
    EXPECT_EQ("ok\t6\u066B4\n", RunMix({"--batch", "--separator=\u066B"}, "50\tfuel-gal\t2\u066B5\n").out);
}

// A batch is a machine interface: the same file gives the same answers on
// every desktop.
using BatchLocale = LocaleEnv;

TEST_F(BatchLocale, NumbersUseAPointWhateverTheLocale)
{
    const std::string input = "50\tfuel-gal\t2.5\n"
                              "50\tfuel-gal\t2,5\n";
    // The two expectations mirror each other: of the same two lines, one is read and the other
    // refused, so a wrong separator cannot go unnoticed.
    const char* const point = "ok\t6.4\n"
                              "error\tEConvertError\t'2,5' is not a valid floating point value\n";
    const char* const comma = "error\tEConvertError\t'2.5' is not a valid floating point value\n"
                              "ok\t6,4\n";
    UsePoint();
    EXPECT_EQ(point, RunMix({"--batch"}, input).out);
    BRENVIX_USE_COMMA_LOCALE_OR_SKIP();
    EXPECT_EQ(point, RunMix({"--batch"}, input).out);
    EXPECT_EQ(comma, RunMix({"--batch", "--separator", ","}, input).out);
    // One conversion still follows the locale, as the window does.
    EXPECT_EQ("6,4\n", RunMix({"--ratio", "50", "--fuel", "2,5"}).out);
}

TEST(Batch, ALineTooLongIsRefusedAndSkipped)
{
    // The 12 bytes of ratio, field and tabs come on top of the limit, so the line is 12 bytes too
    // long. Its remainder must be dropped up to the line feed, or it would be answered as a line
    // of its own. The expected message spells out the limit and has to change along with
    // kMaxLineLength.
    std::string input = "50\tfuel-gal\t";
    input.append(BatchRunner::kMaxLineLength, '1');
    input += "\n50\tfuel-gal\t1\n";
    EXPECT_EQ("error\tusage\tline longer than 1048576 bytes\nok\t2.56\n", RunMix({"--batch"}, input).out);
}

TEST(Batch, ALongLineWithinTheLimitSpansReads)
{
    // 200000 spaces then "1": longer than one read block, still one line.
    const std::string input = "50\tfuel-gal\t" + std::string(200000, ' ') + "1\n50\toil-oz\t1\n";
    EXPECT_EQ("ok\t2.56\nok\t0.390625\n", RunMix({"--batch"}, input).out);
}

// These two need poll() and /dev/full, which Windows has not; the batch's
// streams on Windows are tested with the real program
// (tests/cli/windows_streams_test.sh).
#ifndef _WIN32
// A program that writes one line and waits for its answer must get it while
// the input is still open.
TEST(Batch, AnswersBeforeWaitingForMoreInput)
{
    int toBatch[2];
    int fromBatch[2];
    ASSERT_EQ(0, pipe(toBatch));
    ASSERT_EQ(0, pipe(fromBatch));
    // The batch runs in its own thread because Run returns only at the end of the input, while
    // this thread still has to write questions and read answers.
    std::thread batch([&] {
        // The stream takes over the descriptor, so fclose below closes fromBatch[1]; closing it
        // again at the end of the test would be an error.
        std::FILE* out = fdopen(fromBatch[1], "w");
        BatchRunner runner(".");
        // An exception that left the thread function would terminate the whole test program; here
        // it becomes an ordinary failure.
        EXPECT_NO_THROW(runner.Run(toBatch[0], out, false));
        std::fclose(out);
    });
    auto ask = [&](const std::string& line) {
        EXPECT_EQ(static_cast<ssize_t>(line.size()), write(toBatch[1], line.data(), line.size()));
        // Waits at most ten seconds. A batch that held its answer back until the end of the input
        // would otherwise block the read, and with it the test, for good.
        pollfd ready{fromBatch[0], POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1)
            return std::string("(no answer)");
        char buffer[256];
        const ssize_t n = read(fromBatch[0], buffer, sizeof buffer);
        return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    };
    EXPECT_EQ("ok\t2.56\n", ask("50\tfuel-gal\t1\n"));
    // Sent only after the first answer has arrived, so the batch must push out its output after
    // each of the two lines, not just once.
    EXPECT_EQ("ok\t5.12\n", ask("50\tfuel-gal\t2\n"));
    // Closing the write end is what ends the input and lets Run return, so it has to come before
    // the join. The read ends stay open until the thread has finished, because it still uses them.
    close(toBatch[1]);
    batch.join();
    close(toBatch[0]);
    close(fromBatch[0]);
}

TEST(Batch, AWriteFailureIsReported)
{
    // This device opens normally, but writing to it fails with ENOSPC. As stdio buffers the short
    // answer, the error may show only when the stream is flushed, and Run has to notice it there.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full here";
    int input[2];
    ASSERT_EQ(0, pipe(input));
    const std::string line = "50\tfuel-gal\t1\n";
    // The line is written before anyone reads. That cannot block, since a pipe's buffer holds far
    // more than these few bytes.
    ASSERT_EQ(static_cast<ssize_t>(line.size()), write(input[1], line.data(), line.size()));
    // Without this, Run could wait for more input instead of reaching its end.
    close(input[1]);
    BatchRunner runner(".");
    try {
        runner.Run(input[0], full, false);
        ADD_FAILURE() << "a write to /dev/full passed";
    } catch (const IoError& e) {
        // The part after the colon is the system's own wording for ENOSPC, so the cause reaches
        // the user and not only the fact of the failure.
        EXPECT_STREQ("cannot write the output: No space left on device", e.what());
    }
    close(input[0]);
    std::fclose(full);
}
#endif

} // namespace
} // namespace brenvix::cli
