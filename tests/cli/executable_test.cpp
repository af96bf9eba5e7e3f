// The installed program end to end: its real standard streams and exit
// status, which the in-process tests cannot see.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test has its own directory, and the helpers share files with fixed names in it: Run writes
// "in" and leaves "err" and, by default, "out" for Read. The next Run overwrites them.
class Executable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array.
        char pattern[] = "/tmp/brenvix-mix-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program through the shell with `arguments` (already quoted),
    // `input` on standard input and standard output sent to `outTarget`
    // (a file of the temporary directory unless given).
    int Run(const std::string& arguments, const std::string& input = "", std::string outTarget = "")
    {
        // The unnamed stream is closed at the end of this statement, so the input is complete
        // before the shell opens it.
        std::ofstream(m_dir / "in", std::ios::binary) << input;
        if (outTarget.empty())
            outTarget = (m_dir / "out").string();
        // LC_ALL=C fixes the decimal separator to "." whatever the user's locale. The arguments go
        // in unquoted so that the shell splits them into words.
        const std::string command = std::string("LC_ALL=C '") + BRENVIX_MIX_PATH + "' " + arguments + " <'" +
                                    (m_dir / "in").string() + "' >'" + outTarget + "' 2>'" + (m_dir / "err").string() +
                                    "'";
        const int status = std::system(command.c_str());
        // A shell that did not exit normally gives -1, which no exit status (0 to 255) can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs `script` with sh and returns its exit status.
    int RunScript(const std::string& script)
    {
        std::ofstream(m_dir / "script.sh", std::ios::binary) << script;
        const int status = std::system(("sh '" + (m_dir / "script.sh").string() + "'").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A missing file reads as an empty string, just as an empty one does.
    std::string Read(const char* name) const
    {
        std::ifstream file(m_dir / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path m_dir;
};

// Status 1 means that the calculation failed, status 2 that the command line was refused; either
// way standard output stays empty.
TEST_F(Executable, ExitStatusSaysWhatHappened)
{
    // Two US gallons are 256 US fl oz, and 256 / 50 = 5.12; two imperial gallons are 320 UK fl oz,
    // and 320 / 50 = 6.4.
    const struct {
        const char* arguments;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"--ratio 50 --fuel 2", 0, "5.12\n", ""},
        {"--ratio 50 --fuel 2 --units imperial --verbose", 0, "6.4 UK fl oz\n", ""},
        {"--ratio 0 --fuel 2", 1, "", "brenvix-mix: Floating point division by zero.\n"},
        {"--ratio 50 --oil x", 1, "", "brenvix-mix: 'x' is not a valid floating point value.\n"},
        {"--ratio 5x --fuel 2", 2, "",
         "brenvix-mix: invalid ratio '5x' (a whole number, such as 50); see brenvix-mix --help\n"},
        {"--fuel", 2, "", "brenvix-mix: --fuel needs a value; see brenvix-mix --help\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, Run(c.arguments)) << c.arguments;
        EXPECT_EQ(c.out, Read("out")) << c.arguments;
        EXPECT_EQ(c.err, Read("err")) << c.arguments;
    }
}

// A line that fails is answered in its place and neither stops the batch nor changes the exit
// status. The last line has no newline and is still answered: 5000 ml / 40 = 125.
TEST_F(Executable, BatchReadsStandardInput)
{
    EXPECT_EQ(0, Run("--batch", "50\tfuel-gal\t1\n0\tfuel-gal\t1\nnonsense\n40\tfuel-l\t5"));
    EXPECT_EQ("ok\t2.56\n"
              "error\tEZeroDivide\tFloating point division by zero\n"
              "error\tusage\texpected RATIO<TAB>FIELD<TAB>TEXT\n"
              "ok\t125\n",
              Read("out"));
    EXPECT_EQ("", Read("err"));
}

// Every write to /dev/full fails for lack of space. Buffered output may meet that failure only
// when it is flushed, so the status must not be settled before then.
TEST_F(Executable, AFullDiskIsAFailure)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(1, Run("--version", "", "/dev/full"));
    EXPECT_EQ("brenvix-mix: cannot write the output: No space left on device\n", Read("err"));
    EXPECT_EQ(1, Run("--chart", "", "/dev/full"));
    EXPECT_EQ(1, Run("--batch", "50\tfuel-gal\t1\n", "/dev/full"));
    EXPECT_EQ("brenvix-mix: cannot write the output: No space left on device\n", Read("err"));
}

// Every example of --help, typed into a shell where the help was shown,
// a "," locale included, works and prints what the help says.
TEST_F(Executable, HelpExamplesWorkWhereTheyAreShown)
{
    const std::string binDir = fs::path(BRENVIX_MIX_PATH).parent_path().string();
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const std::string environment = std::string("cd '") + m_dir.string() + "'\nexport LOCPATH='" +
                                        BRENVIX_TEST_LOCPATH + "' LC_ALL=" + locale + " PATH='" + binDir +
                                        "':\"$PATH\"\n"
                                        // glibc keeps the LOCPATH list for good; the leak checker
                                        // must not report its suppression on the error stream.
                                        "export LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\"\n";
        RunScript(environment + "locale -k decimal_point >decimal 2>&1\nbrenvix-mix --help >help\n");
        // A locale that did not load would leave "." as the separator. C comes first, so its
        // examples have already been checked when this skips.
        if (std::string(locale) != "C" && Read("decimal") != "decimal_point=\",\"\n")
            GTEST_SKIP() << locale << " cannot be loaded here";

        std::istringstream help(Read("help"));
        int examples = 0;
        bool usage = true;
        for (std::string line; std::getline(help, line);) {
            // Stays true up to the first empty line of the help; lines in that opening block are
            // not run as examples.
            usage = usage && !line.empty();
            const std::size_t start = line.find_first_not_of(' ');
            if (usage || start == std::string::npos ||
                !(line.compare(start, 12, "brenvix-mix ") == 0 || line.compare(start, 7, "printf ") == 0))
                continue;
            ++examples;
            std::string command = line.substr(start);
            std::optional<std::string> prints;
            // "brenvix-mix --ratio 50 --fuel 2          prints 5.12" is cut into the command,
            // without its padding, and the expected output "5.12" with a newline.
            if (const std::size_t at = command.find("  prints "); at != std::string::npos) {
                prints = command.substr(at + 9) + "\n";
                command.erase(command.find_last_not_of(' ', at) + 1);
                for (std::size_t tab; (tab = prints->find("<TAB>")) != std::string::npos;)
                    prints->replace(tab, 5, "\t");
            }
            SCOPED_TRACE(command);
            // A chart.csv left by an earlier example would satisfy the check below for one that
            // wrote nothing.
            fs::remove(m_dir / "chart.csv");
            EXPECT_EQ(0, RunScript(environment + command + " >out.txt 2>err.txt\n")) << Read("err.txt");
            EXPECT_EQ("", Read("err.txt"));
            if (prints)
                EXPECT_EQ(*prints, Read("out.txt"));
            else
                EXPECT_FALSE(Read("out.txt").empty() && Read("chart.csv").empty());
        }
        // Guards the search itself: if the help's layout changed and no line matched, the loop
        // would pass without running anything. A new example needs a new count.
        EXPECT_EQ(13, examples);
    }
}

// Ten thousand ratios by a thousand amounts took 1.96 GB when the chart was
// held whole; written as it is computed, any chart fits in a few megabytes.
TEST_F(Executable, AChartOfAnySizeFitsInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    if (BRENVIX_EMULATED)
        GTEST_SKIP() << "the CPU emulator reserves more address space than the limit allows";
    std::string ratios;
    for (int n = 1; n <= 1000; ++n)
        ratios += std::to_string(n) + (n < 1000 ? "," : "");
    std::string amounts;
    for (int n = 1; n <= 200; ++n)
        amounts += std::to_string(n) + (n < 200 ? "," : "");
    for (const char* format : {"text", "csv"}) {
        SCOPED_TRACE(format);
        // The limit is in KiB, so the program gets 16 MiB of address space for 200 x 1000 =
        // 200,000 pairs.
        EXPECT_EQ(0, RunScript(std::string("cd '") + m_dir.string() + "'\nulimit -v 16384\nLC_ALL=C '" +
                               BRENVIX_MIX_PATH + "' --chart --totals --format " + format + " --ratios " + ratios +
                               " --amounts " + amounts + " >chart 2>err\n"))
            << Read("err");
        const std::string chart = Read("chart");
        // The search starts before the final newline, so it finds the one that ends the line
        // before the last.
        const std::string last = chart.substr(chart.rfind('\n', chart.size() - 2) + 1);
        // The last total is 200 + 200 / 1000 = 200.2 gallons. The text row starts at the smallest
        // ratios: 200 + 200 / 1 = 400, 200 + 200 / 2 = 300.
        if (std::string(format) == "csv")
            EXPECT_EQ("200,US gal,1000,25.6,US fl oz,0.1,200.2,US gal\n", last);
        else
            EXPECT_TRUE(last.starts_with("  total mix      400    300  ") && last.ends_with("  200.2\n"))
                << last.substr(0, 100);
    }
#endif
}

TEST_F(Executable, WritesNoFile)
{
    const fs::path work = m_dir / "work";
    fs::create_directory(work);
    const std::string cd = "cd '" + work.string() + "' && ";
    // Output goes to /dev/null because a redirect to a file here would itself put one in the
    // directory.
    std::system((cd + "'" + BRENVIX_MIX_PATH + "' --chart --totals >/dev/null 2>&1").c_str());
    std::system((cd + "'" + BRENVIX_MIX_PATH + "' --ratio 50 --fuel 2 >/dev/null 2>&1").c_str());
    EXPECT_TRUE(fs::is_empty(work));
}

} // namespace
