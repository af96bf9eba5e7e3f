// The store on Windows' file layer: the read-only attribute, folders with
// names beyond ASCII, and a file that another program holds for a moment or
// for longer.

#include "settings/tinifile.h"

#include "system/widetext.h"
#include "tests/settings/heldfile_win32.h"
#include "tests/settings/storetest.h"
#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>

namespace brenvix {
namespace {

using testing::HeldFile;
using testing::ListDir;
using testing::ReadFile;
using testing::ScratchDir;
using testing::Store;
using testing::WriteFile;
using Names = std::vector<std::string>;

// The cases of Windows' file layer.
class WindowsStore : public Store {};

TEST_F(WindowsStore, ANewFileHasTheLineEndingsOfWindows)
{
    // Notepad before Windows 10 1809 shows a file of LF lines as one line.
    store.WriteInt("Defaults", "Measure", 1);
    store.WriteInt("Defaults", "Ratio", 40);
    EXPECT_EQ("[Defaults]\r\nMeasure=1\r\nRatio=40\r\n", ReadFile(path));
}

TEST_F(WindowsStore, AReadOnlyFileIsReadButNeverReplaced)
{
    // Windows' MoveFileExW would replace it; the store must refuse first.
    const std::string before = "[Defaults]\r\nRatio=40\r\n";
    WriteFile(path, before);
    const std::wstring widePath = ToWide(path);
    ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(40, store.ReadInt("Defaults", "Ratio", 32));
    ExpectRefusedWrite(before, std::errc::permission_denied);

    // Once the user clears the attribute, the next write goes through.
    ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_NORMAL));
    store.WriteInt("Defaults", "Measure", 1);
    EXPECT_EQ("[Defaults]\r\nRatio=40\r\nMeasure=1\r\n", ReadFile(path));
}

struct Hold {
    const char* what;
    DWORD share;
    bool lock;
};

// Each way of holding the file: against the final replace (no delete
// sharing), against opening it for writing, against reading it, and a lock
// on its bytes.
const Hold kHolds[] = {
    {"open without delete sharing", FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    {"open for reading only", FILE_SHARE_READ, false},
    {"open without any sharing", 0, false},
    {"its bytes locked", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
};

TEST_F(WindowsStore, AFileHeldForAMomentIsWaitedFor)
{
    const std::string before = "[Defaults]\r\nRatio=40\r\nMeasure=0\r\n";
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.what);
        WriteFile(path, before);
        {
            HeldFile held(ToWide(path), hold.share, hold.lock);
            ASSERT_TRUE(held.Held());
            held.LetGoAfter(std::chrono::seconds(1));
            // Start-up's read waits too: the stored ratio, not the default
            // that the next close would write over it.
            EXPECT_EQ(40, store.ReadInt("Defaults", "Ratio", 32));
            store.WriteInt("Defaults", "Measure", 1);
            store.WriteInt("Defaults", "Ratio", 50);
        }
        EXPECT_EQ("[Defaults]\r\nRatio=50\r\nMeasure=1\r\n", ReadFile(path));
        EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));
    }
}

TEST_F(WindowsStore, AFileHeldAgainstReadingPastTheWaitIsUnreadableNotMissing)
{
    // A backup or sync client that shares nothing keeps the stored values
    // out of reach; one that lets others read does not.
    WriteFile(path, "[Defaults]\r\nRatio=45\r\nMeasure=1\r\n");
    const struct {
        DWORD share;
        StoreState state;
        std::int32_t ratio;
    } cases[] = {
        {0, StoreState::Unreadable, 32},
        {FILE_SHARE_READ, StoreState::Read, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        HeldFile held(ToWide(path), c.share);
        ASSERT_TRUE(held.Held());
        IntSetting values[] = {{"Ratio", 32}};
        EXPECT_EQ(c.state, store.ReadInts("Defaults", values));
        EXPECT_EQ(c.ratio, values[0].value);
    }
}

TEST_F(WindowsStore, AFileHeldPastTheWaitFailsAndLeavesNoTrace)
{
    // Held without delete sharing, the final replace fails when the new
    // content is already written.
    const std::string before = "[Defaults]\r\nRatio=40\r\n";
    WriteFile(path, before);
    HeldFile held(ToWide(path));
    ASSERT_TRUE(held.Held());
    try {
        store.WriteInt("Defaults", "Measure", 1);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ("Unable to write to " + path, e.Message());
    }
    held.LetGo();
    EXPECT_EQ(before, ReadFile(path));
    EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));

    store.WriteInt("Defaults", "Measure", 1);
    EXPECT_EQ("[Defaults]\r\nRatio=40\r\nMeasure=1\r\n", ReadFile(path));
}

TEST_F(WindowsStore, SomethingOtherThanAFileGivesDefaultsAndRefusesWrites)
{
    ASSERT_TRUE(::CreateDirectoryW(ToWide(path).c_str(), nullptr));
    EXPECT_EQ(32, store.ReadInt("Defaults", "Ratio", 32));
    EXPECT_THROW(store.WriteInt("Defaults", "Ratio", 50), EIniFileException);
    EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));

    const TIniFile device("NUL");
    EXPECT_EQ(32, device.ReadInt("Defaults", "Ratio", 32));
}

TEST(WindowsPaths, AFolderNamedBeyondAsciiHoldsTheSettings)
{
    ScratchDir dir;
    // UTF-8 joined by hand: std::filesystem would read a narrow name in the
    // ANSI code page.
    const std::string folder = dir.Path().string() + "\\J\xC3\xB6rg \xE2\x9C\x93";
    ASSERT_TRUE(::CreateDirectoryW(ToWide(folder).c_str(), nullptr));
    const std::string path = folder + "\\MIXER.INI";
    TIniFile store(path);
    store.WriteInt("Defaults", "Measure", 1);
    store.WriteInt("Defaults", "Ratio", 40);
    EXPECT_EQ(40, TIniFile(path).ReadInt("Defaults", "Ratio", 32));

    // The system sees the very name: one file, under the wide name.
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(ToWide(folder + "\\*.INI").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    EXPECT_EQ(L"MIXER.INI", std::wstring(found.cFileName));
    EXPECT_FALSE(::FindNextFileW(search, &found));
    ::FindClose(search);

    // A failure names the path as the user wrote it.
    const std::wstring widePath = ToWide(path);
    ASSERT_TRUE(::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        store.WriteInt("Defaults", "Ratio", 50);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ("Unable to write to " + folder + "\\MIXER.INI", e.Message());
    }
    ::SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsPaths, AFolderBeyond260CharactersHoldsTheSettings)
{
    // Written as a user might: forward slashes and a step back up. The store
    // gives such a path to the system in its long "\\?\" form, which takes
    // no slashes and no steps, so it makes the path whole first.
    ScratchDir dir;
    const std::string deep = dir.Path().string() + "\\" + std::string(150, 'a') + "\\" + std::string(150, 'b');
    ASSERT_TRUE(::CreateDirectoryW(ToWide(deep.substr(0, deep.rfind('\\'))).c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(ToWide(deep).c_str(), nullptr));
    const std::string written = deep + "/../" + std::string(150, 'b') + "/MIXER.INI";
    ASSERT_GT(written.size(), 300u);
    TIniFile store(written);
    store.WriteInt("Defaults", "Measure", 1);
    store.WriteInt("Defaults", "Ratio", 40);
    EXPECT_EQ(40, TIniFile(written).ReadInt("Defaults", "Ratio", 32));
    EXPECT_EQ("[Defaults]\r\nMeasure=1\r\nRatio=40\r\n", ReadFile(deep + "\\MIXER.INI"));
    // Nothing else is left in the folder, a temporary file included.
    Names names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(ToWide("\\\\?\\" + deep + "\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        if (std::wstring_view(found.cFileName) != L"." && std::wstring_view(found.cFileName) != L"..")
            names.push_back(FromWide(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    EXPECT_EQ(Names{"MIXER.INI"}, names);
}

// wine run as root may write anywhere, so this runs only from
// windows_other_user_test.sh, as a user who may not write the folder it names
// in BRENVIX_UNWRITABLE_FOLDER; that folder holds MIXER.INI, which the user
// may write, and LOCKED.INI, which the user may only read.
TEST(WindowsUnwritableFolder, DISABLED_RefusesWritesAndLeavesNothingBehind)
{
    const char* folder = std::getenv("BRENVIX_UNWRITABLE_FOLDER");
    ASSERT_NE(nullptr, folder) << "run by windows_other_user_test.sh";
    const std::string path = std::string(folder) + "\\MIXER.INI";
    const std::string before = ReadFile(path);
    TIniFile store(path);
    EXPECT_EQ(40, store.ReadInt("Defaults", "Ratio", 32));
    try {
        store.WriteInt("Defaults", "Measure", 1);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ("Unable to write to " + path, e.Message());
        EXPECT_EQ(std::errc::permission_denied, e.Reason()) << e.Reason().message();
    }
    EXPECT_EQ(before, ReadFile(path));

    const std::string newFile = std::string(folder) + "\\NEW.INI";
    EXPECT_THROW(TIniFile(newFile).WriteInt("Defaults", "Ratio", 50), EIniFileException);

    // A file the user may not write either, as in a folder of all users:
    // the refusal is the user's permissions, and comes without waiting for a
    // holder that is not there.
    const std::string locked = std::string(folder) + "\\LOCKED.INI";
    const std::string lockedBefore = ReadFile(locked);
    const auto start = std::chrono::steady_clock::now();
    try {
        TIniFile(locked).WriteInt("Defaults", "Measure", 1);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::errc::permission_denied, e.Reason()) << e.Reason().message();
    }
    std::printf("[ figures  ] a file the user may not write, refused after %.2f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_EQ(lockedBefore, ReadFile(locked));
    EXPECT_EQ((Names{"LOCKED.INI", "MIXER.INI"}), ListDir(folder));
}

} // namespace
} // namespace brenvix
