/*
 * Checks the rule that turns an executable's path into the path of its settings file, first on
 * fixed paths and then on the path of the running test program. The table passes the path syntax
 * along with each path, so the Windows and POSIX rules are both checked on whichever system runs
 * the tests. The second test feeds the real executable path back into the derivation.
 */
#include "settings/settingspath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brenvix {
namespace {

struct PathCase {
    const char* executable;
    PathSyntax syntax;
    const char* settings;
};

TEST(SettingsFilePath, ReplacesTheLastExtensionOfTheFileName)
{
    // Only a dot in the last component counts: in C:\Tools\Mixer.2\mixer it belongs to the
    // directory, so .INI is appended. A leading dot counts too, which turns .mixer into .INI.
    const PathCase cases[] = {
        {"C:\\Tools\\MIXER.EXE", PathSyntax::Windows, "C:\\Tools\\MIXER.INI"},
        {"C:\\Tools\\Mixer.2\\mixer", PathSyntax::Windows, "C:\\Tools\\Mixer.2\\mixer.INI"},
        {"C:mixer", PathSyntax::Windows, "C:mixer.INI"},
        {"C:mixer.exe", PathSyntax::Windows, "C:mixer.INI"},
        {"/opt/mixer/mixer", PathSyntax::Posix, "/opt/mixer/mixer.INI"},
        {"/opt/mixer/mixer.bin", PathSyntax::Posix, "/opt/mixer/mixer.INI"},
        {"/opt/mixer/.mixer", PathSyntax::Posix, "/opt/mixer/.INI"},
        {"/opt/mixer.d/mixer", PathSyntax::Posix, "/opt/mixer.d/mixer.INI"},
        {"/opt/mixer/mixer.tar.gz", PathSyntax::Posix, "/opt/mixer/mixer.tar.INI"},
        {"/opt/mixer/mixer.", PathSyntax::Posix, "/opt/mixer/mixer.INI"},
        {"/opt/mixer/MIXER.INI", PathSyntax::Posix, "/opt/mixer/MIXER.INI"},
        // On Linux a backslash or colon is part of the file name.
        {"/opt/a.b\\mixer", PathSyntax::Posix, "/opt/a.INI"},
        {"/opt/a.b:mixer", PathSyntax::Posix, "/opt/a.INI"},
        {"mixer.bin", PathSyntax::Posix, "mixer.INI"},
        {"", PathSyntax::Posix, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(c.settings, SettingsFilePath(c.executable, c.syntax));
    }
}

TEST(RunningExecutablePath, NamesThisTestProgram)
{
    const std::filesystem::path path = RunningExecutablePath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ("settings_tests", path.stem().string()); // "settings_tests.exe" on Windows
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    // Without a syntax argument the derivation has to suit the system the test runs on.
    EXPECT_EQ((path.parent_path() / "settings_tests.INI").string(), SettingsFilePath(path.string()));
}

} // namespace
} // namespace brenvix
