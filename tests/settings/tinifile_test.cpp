#include "settings/tinifile.h"

#include "settings/inifile.h"
#include "settings/safefile.h"
#include "tests/settings/storetest.h"
#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace brenvix {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::ScratchDir;
using testing::Store;
using testing::WriteFile;
using Names = std::vector<std::string>;

struct ValueCase {
    // A std::string, since the longest texts are put together at run time.
    std::string text;
    std::int32_t value;
};

// A text that is not accepted shows as the default 32, a number that no accepted row yields, so
// the two outcomes cannot be confused.
TEST_F(Store, ReadIntReadsValueTextsByTheRatioRules)
{
    // $28 is 2*16+8 = 40. Hexadecimal covers all 32 bits, so $FFFFFFFF reads as -1, while decimal
    // 2147483648 is out of range and gives the default; a sign before hexadecimal is refused.
    // Inside quotes a leading blank is accepted but a trailing one is not. In the last row 2046
    // zeros and "40" make 2048 characters, so the cut drops the final 0 and leaves 4.
    const ValueCase cases[] = {
        {"40", 40},
        {"+40", 40},
        {"040", 40},
        {"$28", 40},
        {"x28", 40},
        {"X28", 40},
        {"0x28", 40},
        {"0X28", 40},
        {"$ff", 255},
        {"-5", -5},
        {"2147483647", 2147483647},
        {"2147483648", 32},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},
        {"$100000000", 32},
        {"-$10", 32},
        {"-0x10", 32},
        {"40.0", 32},
        {"4e1", 32},
        {"forty", 32},
        {"4 0", 32},
        {"", 32},
        {"$", 32},
        {"0x", 32},
        {"-", 32},
        {"+", 32},
        {"   40", 40},
        {"\t40\t", 40},
        // One pair of quotes around the text is no part of it; Ctrl-Z is a
        // blank.
        {"\"40\"", 40},
        {"'40'", 40},
        {"\" 40\"", 40},
        {"\"40 \"", 32},
        {"\"40'", 32},
        {"\"\"40\"\"", 32},
        {"\"\"", 32},
        {"40\x1A", 40},
        // 2047 characters are read whole; a longer text is cut to 2047.
        {std::string(2045, '0') + "40", 40},
        {std::string(2046, '0') + "40", 4},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters so that the rows of some two thousand zeros stay readable in a
        // failure report.
        SCOPED_TRACE("Ratio=" + c.text.substr(0, 20));
        WriteFile(path, "[Defaults]\nRatio=" + c.text + "\n");
        EXPECT_EQ(c.value, store.ReadInt("Defaults", "Ratio", 32));
    }
}

TEST_F(Store, ReadingWithoutAFileGivesDefaultsAndCreatesNothing)
{
    EXPECT_EQ(32, store.ReadInt("Defaults", "Ratio", 32));
    EXPECT_EQ(0, store.ReadInt("Defaults", "Measure", 0));
    EXPECT_EQ(Names{}, ListDir(dir.Path()));

    // Ratio stands only under [Other], so a lookup that ignored sections would return 40 here
    // instead of the default.
    WriteFile(path, "[Other]\nRatio=40\n[Defaults]\nMeasure=1\n");
    EXPECT_EQ(32, store.ReadInt("Defaults", "Ratio", 32));
    EXPECT_EQ(1, store.ReadInt("Defaults", "Measure", 0));
    EXPECT_EQ(-7, store.ReadInt("Missing", "Measure", -7));

    // Even a missing directory is no error for construction or reading; only the default comes
    // back.
    const TIniFile nowhere(dir / "no/such/dir/MIXER.INI");
    EXPECT_EQ(32, nowhere.ReadInt("Defaults", "Ratio", 32));
    EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));
}

TEST_F(Store, FirstCloseCreatesTheThreeLineFile)
{
#ifndef _WIN32
    // A fixed umask makes the expected mode independent of the user's own: 0666 without 022 is
    // 0644. It is put back ahead of the ASSERT below, which would leave the test on failure.
    const mode_t oldMask = ::umask(022);
#endif
    store.WriteInt("Defaults", "Measure", 0);
    store.WriteInt("Defaults", "Ratio", 32);
    store.Release();

    // The ending is taken from the constant, as there is no existing file whose line ending could
    // be kept.
    const std::string nl(kNewTextLineEnding);
    EXPECT_EQ("[Defaults]" + nl + "Measure=0" + nl + "Ratio=32" + nl, ReadFile(path));
    EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));
#ifndef _WIN32
    ::umask(oldMask);
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    EXPECT_EQ(0644u, info.st_mode & 07777);
#endif
}

TEST_F(Store, WrittenValuesReadBackInThisAndALaterRun)
{
    // The two limits check that the full range, sign included, survives the way through text.
    const std::int32_t values[] = {
        0, 1, 7, -1, 50, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t value : values) {
        SCOPED_TRACE(value);
        store.WriteInt("Defaults", "Ratio", value);
        store.WriteInt("Defaults", "Measure", value);
        EXPECT_EQ(value, store.ReadInt("Defaults", "Ratio", 32));
        // A second store on the same path stands for a later run. Release has not been called, so
        // the value must already be in the file when WriteInt returns.
        EXPECT_EQ(value, TIniFile(path).ReadInt("Defaults", "Measure", 0));
    }
    const std::string nl(kNewTextLineEnding);
    // Seven rounds leave one line per key, which shows that later writes replace the value instead
    // of adding lines. Ratio comes first because it was written first.
    EXPECT_EQ("[Defaults]" + nl + "Ratio=2147483647" + nl + "Measure=2147483647" + nl, ReadFile(path));
}

TEST_F(Store, WritesKeepEveryOtherByteOfTheFile)
{
    // The first [Defaults] section and the first matching key count. Ratio finds " ratio = 40 "
    // regardless of case and changes only the digits, leaving Ratio=99 alone. Measure is missing
    // from that section, so it is inserted after Ratio=99, ahead of the comment that leads to the
    // next section, although the second [Defaults] has a Measure. The CRLF endings and the missing
    // final line break have to survive as well.
    const std::string before = "; Brenvix settings\r\n"
                               "[Window]\r\n"
                               "Left=10\r\n"
                               "\r\n"
                               "[Defaults]\r\n"
                               " ratio = 40 \r\n"
                               "Other=x\r\n"
                               "Ratio=99\r\n"
                               "; about the next section\r\n"
                               "[Defaults]\r\n"
                               "Measure=5\r\n"
                               "[Tail]\r\n"
                               "Key=value";
    WriteFile(path, before);
    store.WriteInt("Defaults", "Measure", 1);
    store.WriteInt("Defaults", "Ratio", 50);
    EXPECT_EQ("; Brenvix settings\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "\r\n"
              "[Defaults]\r\n"
              " ratio = 50 \r\n"
              "Other=x\r\n"
              "Ratio=99\r\n"
              "Measure=1\r\n"
              "; about the next section\r\n"
              "[Defaults]\r\n"
              "Measure=5\r\n"
              "[Tail]\r\n"
              "Key=value",
              ReadFile(path));
    // Reads must pick the same lines as writes: 50 rather than 99, and 1 rather than the 5 of the
    // second section.
    EXPECT_EQ(50, store.ReadInt("Defaults", "Ratio", 32));
    EXPECT_EQ(1, store.ReadInt("Defaults", "Measure", 0));

    // Another program's change between two writes survives: each write works
    // on the file as it is then.
    WriteFile(path, ReadFile(path) + "\r\nAdded=by another program");
    store.WriteInt("Defaults", "Ratio", 51);
    // The neighbouring text is part of the search, so the blanks and the CRLF around the new value
    // are checked too.
    EXPECT_NE(std::string::npos, ReadFile(path).find("[Defaults]\r\n ratio = 51 \r\n"));
    EXPECT_NE(std::string::npos, ReadFile(path).find("Key=value\r\nAdded=by another program"));
    EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));
}

TEST_F(Store, ReadIntsTellsAFileThatIsNotThereFromOneThatCannotBeRead)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<std::string()> make; // makes the file, gives the path to read
        StoreState state;
        std::int32_t ratio, measure;
    };
    const Case cases[] = {
        {"no file", [&] { return path; }, StoreState::Missing, 32, 0},
        {"no folder", [&] { return dir / "missing/MIXER.INI"; }, StoreState::Missing, 32, 0},
        {"no path", [] { return std::string(); }, StoreState::Missing, 32, 0},
        {"a file",
         [&] {
             WriteFile(path, "[Defaults]\r\nRatio=45\r\nMeasure=1\r\n");
             return path;
         },
         StoreState::Read, 45, 1},
        {"a file without our keys",
         [&] {
             WriteFile(path, "; nothing yet\n");
             return path;
         },
         StoreState::Read, 32, 0},
        {"a directory",
         [&] {
             fs::create_directory(path);
             return path;
         },
         StoreState::Unreadable, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        const TIniFile file(c.make());
        IntSetting values[] = {{"Ratio", 32}, {"Measure", 0}};
        EXPECT_EQ(c.state, file.ReadInts("Defaults", values));
        EXPECT_EQ(c.ratio, values[0].value);
        EXPECT_EQ(c.measure, values[1].value);
    }
}

TEST_F(Store, WriteIntsGivesTheBytesOfTheWritesOneAfterAnother)
{
    const std::string nl(kNewTextLineEnding);
    const std::string files[] = {
        "",
        "; Brenvix\r\n[Window]\r\nLeft=10\r\n\r\n[Defaults]\r\n ratio = 40 \r\n[Tail]\r\nKey=value",
        "[Defaults]\nMeasure=\"0\"\nRatio=40\n",
        "[Other]\r\nx=1\r\n\x1A",
        testing::Utf16File(u"[Defaults]\r\nRatio=40\r\n", false),
    };
    for (const std::string& before : files) {
        SCOPED_TRACE(before.substr(0, 20));
        const std::string twice = dir / "twice.INI";
        TIniFile one(twice);
        if (!before.empty()) {
            WriteFile(path, before);
            WriteFile(twice, before);
        } else {
            std::filesystem::remove(path);
            std::filesystem::remove(twice);
        }
        one.WriteInt("Defaults", "Measure", 1);
        one.WriteInt("Defaults", "Ratio", 50);
        const IntSetting values[] = {{"Measure", 1}, {"Ratio", 50}};
        store.WriteInts("Defaults", values);
        EXPECT_EQ(ReadFile(twice), ReadFile(path));
    }
    // A new file lists Measure before Ratio.
    std::filesystem::remove(path);
    const IntSetting close[] = {{"Measure", 0}, {"Ratio", 32}};
    store.WriteInts("Defaults", close);
    EXPECT_EQ("[Defaults]" + nl + "Measure=0" + nl + "Ratio=32" + nl, ReadFile(path));
}

TEST_F(Store, TheNextStartRemovesOnlyOurStaleTemporaryFiles)
{
    namespace fs = std::filesystem;
    using namespace std::chrono_literals;
    WriteFile(path, "[Defaults]\nRatio=40\n");
    struct Case {
        std::string name;
        std::chrono::seconds age;
        bool directory;
        bool removed;
    };
    const Case cases[] = {
        {"MIXER.INI.tmp-0a1b2c3d", 2min, false, true},
        {"MIXER.INI.tmp-zzzzzzzz", 1h, false, true},
        // A replace that another instance runs now keeps its own.
        {"MIXER.INI.tmp-9y8x7w6v", 1s, false, false},
        {"MIXER.INI.tmp-0a1b2c3", 2min, false, false},
        {"MIXER.INI.tmp-0a1b2c3d4", 2min, false, false},
        {"MIXER.INI.tmp-QWERTYUI", 2min, false, false},
        {"MIXER.INI.tmp-0a1b2c3d.bak", 2min, false, false},
        {"MIXER.INI.tmp-0a1b-c3d", 2min, false, false},
        {"OTHER.INI.tmp-0a1b2c3d", 2min, false, false},
        {"MIXER.INI.bak", 2min, false, false},
        {"MIXER.INI.tmp-abcdefgh", 2min, true, false},
    };
    Names kept = {"MIXER.INI"};
    for (const Case& c : cases) {
        const std::string made = dir / c.name;
        if (c.directory)
            fs::create_directory(made);
        else
            WriteFile(made, "[Defaults]\nRatio=99\n");
        // (Windows sets no time on a folder this way; the folder stays new
        // there, and old where it can be made so.)
        std::error_code ignored;
        fs::last_write_time(made, fs::file_time_type::clock::now() - c.age, ignored);
        if (!c.removed)
            kept.push_back(c.name);
    }
    std::sort(kept.begin(), kept.end());
    RemoveStaleTemporaryFiles(path);
    EXPECT_EQ(kept, ListDir(dir.Path()));
    EXPECT_EQ("[Defaults]\nRatio=40\n", ReadFile(path));
}

TEST(EIniFileException, AFailedWriteNamesTheFileWithoutAFinalPeriod)
{
    // The error box adds the final period; the store's message has none.
    ScratchDir dir;
    // The parent directory is left out on purpose: the write must fail, and the empty listing at
    // the end shows that it does not create the directory.
    const std::string path = dir / "missing/MIXER.INI";
    TIniFile store(path);
    try {
        store.WriteInt("Defaults", "Ratio", 40);
        FAIL() << "a file in a missing directory was written";
    } catch (const Exception& e) {
        EXPECT_EQ("Unable to write to " + path, e.Message());
        EXPECT_STREQ(("Unable to write to " + path).c_str(), e.what());
        // Caught by its base class, so the exact type is checked before the cast that reads the
        // reason.
        ASSERT_NE(nullptr, dynamic_cast<const EIniFileException*>(&e));
        EXPECT_EQ(std::errc::no_such_file_or_directory, dynamic_cast<const EIniFileException&>(e).Reason());
    }
    EXPECT_EQ(Names{}, ListDir(dir.Path()));
}

TEST(TIniFile, WithoutAPathReadsDefaultsAndRefusesWrites)
{
    // What the store gets when /proc cannot name the executable: nothing may
    // land in the current directory.
    ScratchDir dir;
    const std::filesystem::path oldCurrent = std::filesystem::current_path();
    // The current directory becomes the empty scratch directory, where a file created under a
    // relative name would show in the listing.
    std::filesystem::current_path(dir.Path());
    TIniFile store("");
    EXPECT_EQ(32, store.ReadInt("Defaults", "Ratio", 32));
    EXPECT_THROW(store.WriteInt("Defaults", "Ratio", 40), EIniFileException);
    // Restored before the scratch directory is removed, since Windows refuses to delete a current
    // directory. The checks above are EXPECTs, which carry on after a failure, so this line is
    // still reached.
    std::filesystem::current_path(oldCurrent);
    EXPECT_EQ(Names{}, ListDir(dir.Path()));
}

// The key "Ratio=" would give the line Ratio==1, in which the first = already ends the key; a ]
// inside a section name would likewise end the header early.
TEST(TIniFile, RefusesNamesThatWouldNotReadBack)
{
    ScratchDir dir;
    TIniFile store(dir / "MIXER.INI");
    EXPECT_THROW(store.WriteInt("Defaults", "Ratio=", 1), EIniFileException);
    EXPECT_THROW(store.WriteInt("Def]aults", "Ratio", 1), EIniFileException);
    // The names are refused before anything reaches the disk, so not even an empty file appears.
    EXPECT_EQ(Names{}, ListDir(dir.Path()));
}

} // namespace
} // namespace brenvix
