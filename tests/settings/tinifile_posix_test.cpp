// What the store does with the things a POSIX file system has and Windows
// has not: modes and owners, symbolic links, FIFOs.

#include "settings/tinifile.h"

#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace brenvix {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;
using Names = std::vector<std::string>;

// A store on MIXER.INI in a scratch directory.
class PosixStore : public ::testing::Test {
protected:
    // The order of these members matters: path is built from dir, and store from path. Destruction
    // runs backwards, so the store is gone before its directory is removed.
    ScratchDir dir;
    std::string path = dir / "MIXER.INI";
    TIniFile store{path};
};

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

// A refused write must change nothing, and the same store must work again once the cause is gone.
TEST_F(PosixStore, AFailedWriteLeavesTheFileAndTheStoreUsable)
{
    const std::string before = "[Defaults]\nRatio=40\n";
    WriteFile(path, before);
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    try {
        store.WriteInt("Defaults", "Measure", 1);
        FAIL() << "a file without write bits was written";
    } catch (const Exception& e) {
        EXPECT_EQ("Unable to write to " + path, e.Message());
        // The pointer cast is tested first: it yields null for another type, where the reference
        // cast below would throw std::bad_cast.
        ASSERT_NE(nullptr, dynamic_cast<const EIniFileException*>(&e));
        EXPECT_EQ(std::errc::permission_denied, dynamic_cast<const EIniFileException&>(e).Reason());
    }
    EXPECT_EQ(before, ReadFile(path));
    // The directory itself is writable, so a temporary file could have been made there; none may
    // remain.
    EXPECT_EQ(Names{"MIXER.INI"}, ListDir(dir.Path()));
    EXPECT_EQ(40, store.ReadInt("Defaults", "Ratio", 32));

    // With the write bits back, the very call that failed succeeds, and the new key lands behind
    // the existing one in its section.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    store.WriteInt("Defaults", "Measure", 1);
    EXPECT_EQ("[Defaults]\nRatio=40\nMeasure=1\n", ReadFile(path));
}

} // namespace
} // namespace brenvix
