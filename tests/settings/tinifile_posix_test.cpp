// What the store does with the things a POSIX file system has and Windows
// has not: modes and owners, other users, symbolic links, FIFOs.

#include "settings/tinifile.h"

#include "settings/safefile.h"
#include "tests/settings/storetest.h"
#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvix {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::ScratchDir;
using testing::Store;
using testing::WriteFile;
using Names = std::vector<std::string>;

// The cases of a POSIX file system.
class PosixStore : public Store {};

// Guards against an update that puts a new file with default mode or the writer's own identity in
// the place of the old one.
TEST_F(PosixStore, KeepsTheModeAndOwnerOfTheFile)
{
    WriteFile(path, "[Defaults]\nRatio=40\n");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
    // Only root can give a file away, so the ownership half runs just for root. The ids differ
    // from root's, so a file newly made by the test would show up with the wrong owner.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(0, ::chown(path.c_str(), 65534, 65534));
    }
    store.WriteInt("Defaults", "Ratio", 50);
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(0640u, info.st_mode & 07777);
    if (root) {
        EXPECT_EQ(65534u, info.st_uid);
        EXPECT_EQ(65534u, info.st_gid);
    }
    EXPECT_EQ("[Defaults]\nRatio=50\n", ReadFile(path));
}

TEST_F(PosixStore, ASymlinkedFileIsUpdatedThroughTheLink)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir.Path() / "real/deeper");
    WriteFile(dir / "real/deeper/target.ini", "[Defaults]\nRatio=40\n");
    // A relative link counts from the directory that holds it. MIXER.INI leads to real/hop, and
    // that link's text leads on to real/deeper/target.ini, not to deeper/target.ini in the scratch
    // directory.
    fs::create_symlink("deeper/target.ini", dir.Path() / "real/hop");
    fs::create_symlink("real/hop", path);

    EXPECT_EQ(40, store.ReadInt("Defaults", "Ratio", 32));
    store.WriteInt("Defaults", "Ratio", 50);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "real/hop"));
    EXPECT_EQ("[Defaults]\nRatio=50\n", ReadFile(dir / "real/deeper/target.ini"));
    // The target's directory is listed too, since a temporary file left over from the update could
    // lie beside the target.
    EXPECT_EQ(Names{"target.ini"}, ListDir(dir / "real/deeper"));

    // A dangling link names the file to create.
    const std::string dangling = dir / "dangling.INI";
    fs::create_symlink("real/new.ini", dangling);
    TIniFile linked(dangling);
    // The link exists but its target does not, so the read falls back to the default.
    EXPECT_EQ(32, linked.ReadInt("Defaults", "Ratio", 32));
    linked.WriteInt("Defaults", "Ratio", 60);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ("[Defaults]\nRatio=60\n", ReadFile(dir / "real/new.ini"));
}

TEST_F(PosixStore, SomethingOtherThanAFileGivesDefaultsAtOnceAndRefusesWrites)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Puts the object under test at the given path, which the loop has cleared before.
        std::function<void(const std::string&)> make;
        bool writeFails;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0666)); }, true},
        {"directory", [](const std::string& p) { fs::create_directory(p); }, true},
        {"link to a FIFO",
         [&](const std::string& p) {
             ASSERT_EQ(0, ::mkfifo((dir / "fifo").c_str(), 0666));
             fs::create_symlink("fifo", p);
         },
         true},
        {"link in a loop", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        // Removing path takes away a link but not what it points to, so the FIFO behind the link
        // needs a removal of its own.
        fs::remove_all(dir / "fifo");
        c.make(path);
        // A read that waited for a FIFO writer would hang: end the whole run
        // instead, loudly.
        ::alarm(20);
        EXPECT_EQ(32, store.ReadInt("Defaults", "Ratio", 32));
        // A try block instead of EXPECT_THROW, because the message is checked too.
        try {
            store.WriteInt("Defaults", "Ratio", 50);
            ADD_FAILURE() << "the write succeeded";
        } catch (const EIniFileException& e) {
            EXPECT_EQ("Unable to write to " + path, e.Message());
        }
        ::alarm(0);
    }
}

TEST_F(PosixStore, ReadIntsTellsWhatIsNotThereFromWhatCannotBeRead)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<std::string()> make; // makes the file, gives the path to read
        StoreState state;
    };
    const Case cases[] = {
        {"a dangling link",
         [&] {
             fs::create_symlink("gone.ini", path);
             return path;
         },
         StoreState::Missing},
        {"a path through a file",
         [&] {
             WriteFile(path, "[Defaults]\nRatio=45\n");
             return path + "/x.INI";
         },
         StoreState::Missing},
        {"a FIFO",
         [&] {
             ::mkfifo(path.c_str(), 0666);
             return path;
         },
         StoreState::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        IntSetting values[] = {{"Ratio", 32}};
        EXPECT_EQ(c.state, TIniFile(c.make()).ReadInts("Defaults", values));
        EXPECT_EQ(32, values[0].value);
    }
}

TEST_F(PosixStore, AFileThatTheUserMayNotReadIsUnreadableNotMissing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    WriteFile(path, "[Defaults]\nRatio=45\nMeasure=1\n");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
    const std::string result = testing::RunInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return std::string("SKIP: cannot become nobody");
        IntSetting values[] = {{"Ratio", 32}, {"Measure", 0}};
        const StoreState state = store.ReadInts("Defaults", values);
        return testing::Check(state == StoreState::Unreadable, "not unreadable") +
               testing::Check(values[0].value == 32 && values[1].value == 0, "not the defaults");
    });
    if (result.rfind("SKIP: ", 0) == 0)
        GTEST_SKIP() << result.substr(6);
    EXPECT_EQ("", result);
}

TEST_F(PosixStore, StaleTemporaryFilesAreFoundBesideTheLinkedFile)
{
    namespace fs = std::filesystem;
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/target.ini", "[Defaults]\nRatio=40\n");
    fs::create_symlink("real/target.ini", path);
    const std::string stale = dir / "real/target.ini.tmp-0a1b2c3d";
    WriteFile(stale, "");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    RemoveStaleTemporaryFiles(path);
    EXPECT_EQ(Names{"target.ini"}, ListDir(dir / "real"));
    EXPECT_TRUE(fs::is_symlink(path));
}

TEST_F(PosixStore, AFailedWriteLeavesTheFileAndTheStoreUsable)
{
    const std::string before = "[Defaults]\nRatio=40\n";
    WriteFile(path, before);
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    ExpectRefusedWrite(before, std::errc::permission_denied);
    EXPECT_EQ(40, store.ReadInt("Defaults", "Ratio", 32));

    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    store.WriteInt("Defaults", "Measure", 1);
    EXPECT_EQ("[Defaults]\nRatio=40\nMeasure=1\n", ReadFile(path));
}

} // namespace
} // namespace brenvix
