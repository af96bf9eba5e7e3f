// The store on Windows' file layer: the read-only attribute, folders with
// names beyond ASCII, and a replace that fails after the temporary file was
// written.

#include "settings/tinifile.h"

#include "calculator/widetext.h"
#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

namespace brenvix {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;
using Names = std::vector<std::string>;

class WindowsStore : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir / "MIXER.INI";
    TIniFile store{path};

    // Expects WriteInt to fail with the user's message and `reason`, leaving
    // `before` in the file and no other file in the folder.
    void ExpectRefusedWrite(const std::string& before, std::errc reason)
    {
        try {
            store.WriteInt("Defaults", "Measure", 1);
            ADD_FAILURE() << "the write succeeded";
        } catch (const EIniFileException& e) {
            EXPECT_EQ("Unable to write to " + path, e.Message());
            EXPECT_EQ(reason, e.Reason()) << e.Reason().message();
        }
        EXPECT_EQ(before, ReadFile(path));
        EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));
    }
};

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

TEST_F(WindowsStore, AFileHeldWithoutDeleteSharingFailsAfterTheTemporaryFileAndLeavesNoTrace)
{
    // Another program holds the file open and forbids deleting it, so the
    // final replace fails when the new content is already written.
    const std::string before = "[Defaults]\r\nRatio=40\r\n";
    WriteFile(path, before);
    const HANDLE held = ::CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    try {
        store.WriteInt("Defaults", "Measure", 1);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ("Unable to write to " + path, e.Message());
    }
    ::CloseHandle(held);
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

// wine run as root may write anywhere, so this runs only from
// windows_other_user_test.sh, as a user who may not write the folder it names
// in BRENVIX_UNWRITABLE_FOLDER; that folder holds MIXER.INI, which the user
// may write.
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
    EXPECT_EQ(Names{"MIXER.INI"}, ListDir(folder));
}

} // namespace
} // namespace brenvix
