// Settings files written by other editors, through the store as the program
// uses it: the two reads of start-up and the two writes of the close.

#include "settings/tinifile.h"

#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brenvix {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::ScratchDir;
using testing::Utf16File;
using testing::WriteFile;
using Names = std::vector<std::string>;

class OtherEditorsFile : public ::testing::Test {
protected:
    // Start-up's reads, then the close's writes of `measure` and `ratio`.
    void ReadThenClose(std::int32_t& readRatio, std::int32_t& readMeasure, std::int32_t measure, std::int32_t ratio)
    {
        TIniFile store(path);
        readRatio = store.ReadInt("Defaults", "Ratio", 32);
        readMeasure = store.ReadInt("Defaults", "Measure", 0);
        store.WriteInt("Defaults", "Measure", measure);
        store.WriteInt("Defaults", "Ratio", ratio);
        store.Release();
    }

    ScratchDir dir;
    std::string path = dir / "MIXER.INI";
};

TEST_F(OtherEditorsFile, RoundTripsWithOnlyOurValuesChanged)
{
    const std::u16string others = u"; Réglages \u71C3\u6599 \U0001F6E2 \u0A0D\u0D0A\r\n[Fenêtre]\r\nLeft=10\r\n";
    const struct {
        const char* what;
        std::string before;
        std::int32_t ratio, measure; // what start-up reads
        std::string after;           // after a close with Measure=0 and Ratio=50
    } cases[] = {
        {"UTF-16 LE from a Windows editor", Utf16File(others + u"[Defaults]\r\nRatio=40\r\nMeasure=1\r\n", false), 40,
         1, Utf16File(others + u"[Defaults]\r\nRatio=50\r\nMeasure=0\r\n", false)},
        {"UTF-16 BE", Utf16File(others + u"[Defaults]\r\nRatio=40\r\nMeasure=1\r\n", true), 40, 1,
         Utf16File(others + u"[Defaults]\r\nRatio=50\r\nMeasure=0\r\n", true)},
        {"UTF-16 LE, a key added", Utf16File(others + u"[Defaults]\r\nRatio=40\r\n[Other]\r\nMeasure=1\r\n", false), 40,
         0, Utf16File(others + u"[Defaults]\r\nRatio=50\r\nMeasure=0\r\n[Other]\r\nMeasure=1\r\n", false)},
        {"CR-only", "; comment\r[Other]\rk=v\r[Defaults]\rRatio=40\rMeasure=1\r", 40, 1,
         "; comment\r[Other]\rk=v\r[Defaults]\rRatio=50\rMeasure=0\r"},
        {"CR-only, the section added", "; comment\r[Other]\rRatio=40\r", 32, 0,
         "; comment\r[Other]\rRatio=40\r[Defaults]\rMeasure=0\rRatio=50\r"},
        {"CR, LF and CRLF", "; a\r\n[Other]\rk=v\n[Defaults]\rRatio=40\r\nMeasure=1\n", 40, 1,
         "; a\r\n[Other]\rk=v\n[Defaults]\rRatio=50\r\nMeasure=0\n"},
        {"values in quotes, as many people write them", "[Defaults]\r\nRatio=\"40\"\r\nMeasure='1'\r\n", 40, 1,
         "[Defaults]\r\nRatio=\"50\"\r\nMeasure='0'\r\n"},
        {"ended by Ctrl-Z, as copy /a leaves it", "[Defaults]\r\nRatio=40\r\nMeasure=1\x1A", 40, 1,
         "[Defaults]\r\nRatio=50\r\nMeasure=0\x1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, c.before);
        std::int32_t ratio = 0, measure = 0;
        ReadThenClose(ratio, measure, 0, 50);
        EXPECT_EQ(c.ratio, ratio);
        EXPECT_EQ(c.measure, measure);
        EXPECT_EQ(c.after, ReadFile(path));
        EXPECT_EQ(50, TIniFile(path).ReadInt("Defaults", "Ratio", 32));
        EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path().string()));
    }
}

TEST_F(OtherEditorsFile, ThatAnEditWouldDamageIsRefusedAndKept)
{
    const std::string utf16 = Utf16File(u"[Defaults]\r\nRatio=40\r\nMeasure=1\r\n", false);
    const struct {
        const char* what;
        std::string file;
    } refused[] = {
        {"UTF-32 LE", std::string("\xFF\xFE\0\0[\0\0\0D\0\0\0", 12)},
        {"UTF-16 without byte order mark", utf16.substr(2)},
        {"UTF-16 of an odd length", utf16 + "x"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        WriteFile(path, r.file);
        TIniFile store(path);
        try {
            store.WriteInt("Defaults", "Measure", 0);
            ADD_FAILURE() << "the write succeeded";
        } catch (const EIniFileException& e) {
            EXPECT_EQ("Unable to write to " + path, e.Message());
            EXPECT_EQ(std::make_error_code(std::errc::illegal_byte_sequence), e.Reason());
        }
        EXPECT_EQ(r.file, ReadFile(path));
        EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path().string()));
    }
}

} // namespace
} // namespace brenvix
