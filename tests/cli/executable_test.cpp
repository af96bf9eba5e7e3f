// The installed program end to end: its real standard streams and exit
// status, which the in-process tests cannot see.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Executable : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        std::ofstream(m_dir / "in", std::ios::binary) << input;
        if (outTarget.empty())
            outTarget = (m_dir / "out").string();
        const std::string command = std::string("LC_ALL=C '") + BRENVIX_MIX_PATH + "' " + arguments + " <'" +
                                    (m_dir / "in").string() + "' >'" + outTarget + "' 2>'" +
                                    (m_dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Read(const char* name) const
    {
        std::ifstream file(m_dir / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path m_dir;
};

TEST_F(Executable, ExitStatusSaysWhatHappened)
{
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

TEST_F(Executable, WritesNoFile)
{
    const fs::path work = m_dir / "work";
    fs::create_directory(work);
    const std::string cd = "cd '" + work.string() + "' && ";
    std::system((cd + "'" + BRENVIX_MIX_PATH + "' --chart --totals >/dev/null 2>&1").c_str());
    std::system((cd + "'" + BRENVIX_MIX_PATH + "' --ratio 50 --fuel 2 >/dev/null 2>&1").c_str());
    EXPECT_TRUE(fs::is_empty(work));
}

} // namespace
