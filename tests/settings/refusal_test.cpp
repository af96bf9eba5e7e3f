// Settings files that may not be written, and disks that are full: the write
// fails with EIniFileException, the old file stays byte for byte, no temporary
// file is left, and the store works again once the obstacle is gone. Each
// setup runs in a forked child, so that another user, a private mount or a
// resource limit ends with it.

#include "settings/tinifile.h"

#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvix {
namespace {

using testing::Check;
using testing::ListDir;
using testing::ReadFile;
using testing::RunInChild;
using testing::ScratchDir;
using testing::WriteFile;

constexpr uid_t kNobody = 65534;
const std::string kContent = "; kept\n[Defaults]\nRatio=40\n";

std::string Refusal(const std::string& what, int error) { return "SKIP: " + what + ": " + std::strerror(error); }

// Tries a write that must fail with `expected`, then checks that nothing
// changed. Returns the failures found.
std::string ExpectRefusedWrite(const std::string& path, const std::string& before, std::errc expected)
{
    const std::string directory = path.substr(0, path.rfind('/'));
    const std::vector<std::string> namesBefore = ListDir(directory);
    TIniFile store(path);
    std::string failures;
    try {
        store.WriteInt("Defaults", "Measure", 1);
        failures += "the write succeeded; ";
    } catch (const EIniFileException& e) {
        failures += Check(e.Message() == "Unable to write to " + path, "message: " + e.Message());
        failures += Check(e.Reason() == expected,
                          "reason: " + e.Reason().message() + ", expected " + std::make_error_code(expected).message());
    }
    failures += Check(ReadFile(path) == before, "the file changed");
    failures += Check(ListDir(directory) == namesBefore, "files were left behind");
    failures += Check(store.ReadInt("Defaults", "Ratio", 32) == 40, "the old value does not read back");
    return failures;
}

// Skips the test when the child's setup was refused, fails it when the child
// found a fault; a macro so that the skip ends the test itself.
#define EXPECT_CHILD_PASSED(run)                                                                                       \
    do {                                                                                                               \
        const std::string childResult = (run);                                                                         \
        if (childResult.rfind("SKIP: ", 0) == 0)                                                                       \
            GTEST_SKIP() << childResult.substr(6);                                                                     \
        EXPECT_EQ("", childResult);                                                                                    \
    } while (false)

std::string EnterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return Refusal("no private mount namespace (unshare)", errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Refusal("cannot make mounts private", errno);
    return {};
}

struct RootCase {
    const char* name;
    std::function<std::string(const std::string& dir, const std::string& path)> setup;
    std::errc expected;
};

const RootCase kRootCases[] = {
    {"Mode0444",
     [](const std::string&, const std::string& path) {
         return ::chmod(path.c_str(), 0444) == 0 ? std::string() : Refusal("chmod", errno);
     },
     std::errc::permission_denied},
    {"Mode0000",
     [](const std::string&, const std::string& path) {
         return ::chmod(path.c_str(), 0) == 0 ? std::string() : Refusal("chmod", errno);
     },
     std::errc::permission_denied},
    {"Immutable",
     [](const std::string&, const std::string& path) {
         const int error = testing::SetImmutable(path, true);
         return error == 0 ? std::string() : Refusal("the file system refuses chattr +i", error);
     },
     std::errc::operation_not_permitted},
    {"ReadOnlyBindMount",
     [](const std::string& dir, const std::string&) {
         if (std::string skip = EnterPrivateMountNamespace(); !skip.empty())
             return skip;
         if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
             return Refusal("bind mount", errno);
         if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
             return Refusal("read-only remount", errno);
         return std::string();
     },
     std::errc::read_only_file_system},
};

void PrintTo(const RootCase& c, std::ostream* out) { *out << c.name; }

class RefusedToRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(RefusedToRoot, KeepsTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: these are the refusals that root meets";
    const RootCase& c = GetParam();
    ScratchDir scratch;
    const std::string path = scratch / "MIXER.INI";
    WriteFile(path, kContent);
    EXPECT_CHILD_PASSED(RunInChild([&] {
        if (std::string skip = c.setup(scratch.Path().string(), path); !skip.empty())
            return skip;
        return ExpectRefusedWrite(path, kContent, c.expected);
    }));
}

INSTANTIATE_TEST_SUITE_P(ReadOnlySettingsFile, RefusedToRoot, ::testing::ValuesIn(kRootCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NobodyCase {
    const char* name;
    mode_t dirMode;
    uid_t fileOwner;
    mode_t fileMode;
    bool refused; // otherwise the write must succeed
    bool readable;
};

const NobodyCase kNobodyCases[] = {
    {"Own0644FileInOwnDirectoryIsWritten", 0755, kNobody, 0644, false, true},
    {"Own0444File", 0755, kNobody, 0444, true, true},
    {"OwnFileIn0555Directory", 0555, kNobody, 0644, true, true},
    {"Roots0644FileInOwnWritableDirectory", 0755, 0, 0644, true, true},
    {"Roots0600FileUnreadable", 0755, 0, 0600, true, false},
};

void PrintTo(const NobodyCase& c, std::ostream* out) { *out << c.name; }

class RefusedToNobody : public ::testing::TestWithParam<NobodyCase> {};

TEST_P(RefusedToNobody, KeepsTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up files of another user and to become nobody";
    const NobodyCase& c = GetParam();
    ScratchDir scratch;
    const std::string dir = scratch / "d";
    const std::string path = dir + "/MIXER.INI";
    ASSERT_EQ(0, ::mkdir(dir.c_str(), 0755));
    WriteFile(path, kContent);
    ASSERT_EQ(0, ::chown(dir.c_str(), kNobody, kNobody));
    ASSERT_EQ(0, ::chown(path.c_str(), c.fileOwner, c.fileOwner));
    ASSERT_EQ(0, ::chmod(path.c_str(), c.fileMode));
    ASSERT_EQ(0, ::chmod(dir.c_str(), c.dirMode));
    EXPECT_CHILD_PASSED(RunInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return Refusal("cannot become nobody", errno);
        if (::access(dir.c_str(), X_OK) != 0)
            return Refusal("the temporary directory cannot be reached by nobody", errno);
        TIniFile store(path);
        std::string failures =
            Check(store.ReadInt("Defaults", "Ratio", 32) == (c.readable ? 40 : 32), "read gave a wrong value");
        if (!c.readable) {
            // Its content cannot be checked as nobody; the parent does.
            try {
                store.WriteInt("Defaults", "Measure", 1);
                failures += "the write succeeded; ";
            } catch (const EIniFileException& e) {
                failures += Check(e.Reason() == std::errc::permission_denied, "reason: " + e.Reason().message());
            }
            return failures;
        }
        if (!c.refused) {
            store.WriteInt("Defaults", "Measure", 1);
            return failures + Check(ReadFile(path) == kContent + "Measure=1\n", "not written");
        }
        return failures + ExpectRefusedWrite(path, kContent, std::errc::permission_denied);
    }));
    EXPECT_EQ(c.refused ? kContent : kContent + "Measure=1\n", ReadFile(path));
    EXPECT_EQ(std::vector<std::string>{"MIXER.INI"}, ListDir(dir));
}

INSTANTIATE_TEST_SUITE_P(ReadOnlySettingsFile, RefusedToNobody, ::testing::ValuesIn(kNobodyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneWriteOnAFullDisk, KeepsTheOldFileAndLeavesNoTemporaryFile)
{
    ScratchDir scratch;
    EXPECT_CHILD_PASSED(RunInChild([&] {
        if (::geteuid() != 0)
            return std::string("SKIP: needs root to mount a small tmpfs");
        if (std::string skip = EnterPrivateMountNamespace(); !skip.empty())
            return skip;
        const std::string dir = scratch / "small";
        ::mkdir(dir.c_str(), 0755);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            return Refusal("mount -t tmpfs", errno);
        const std::string path = dir + "/MIXER.INI";
        WriteFile(path, kContent);
        const std::string filler = dir + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        const int fillError = errno;
        ::close(fd);
        if (fillError != ENOSPC)
            return std::string("filling the tmpfs stopped with ") + std::strerror(fillError);

        std::string failures = ExpectRefusedWrite(path, kContent, std::errc::no_space_on_device);
        ::unlink(filler.c_str());
        TIniFile(path).WriteInt("Defaults", "Measure", 1);
        return failures + Check(ReadFile(path) == kContent + "Measure=1\n", "no write after space was freed");
    }));
}

TEST(OneWriteOverTheFileSizeLimit, KeepsTheOldFileAndLeavesNoTemporaryFile)
{
    ScratchDir scratch;
    const std::string path = scratch / "MIXER.INI";
    const std::string before = kContent + "; " + std::string(2000, 'x') + "\n";
    WriteFile(path, before);
    EXPECT_CHILD_PASSED(RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small{1000, limit.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            return Refusal("setrlimit", errno);
        std::string failures = ExpectRefusedWrite(path, before, std::errc::file_too_large);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TIniFile(path).WriteInt("Defaults", "Measure", 1);
        return failures + Check(ReadFile(path) == kContent + "Measure=1\n; " + std::string(2000, 'x') + "\n",
                                "no write after the limit was lifted");
    }));
}

} // namespace
} // namespace brenvix
