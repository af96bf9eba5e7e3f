// Faults during the close's settings write, injected into a real writer
// process (settings_writer, which writes Measure=1 and Ratio=50 in one write,
// as the close does): a kill at every system call of the write and at random
// moments; EIO, ENOSPC and EACCES at every file call; a full disk at every
// fill level; a file-size limit at every byte; files and directories that may
// not be written, for root and for nobody. In every case the settings file
// holds exactly what it held before the close or both new values, never one
// of them alone; a failure is reported as "Unable to write to <path>", and no
// temporary file is left behind -- except where a kill lands between the
// creation of the temporary file and its rename: no code runs after SIGKILL,
// so that file stays (the next start removes it), and the tests count it.
// Each test prints its figures: what it tried and what each case left.

#include "settings/safefile.h"
#include "tests/settings/testfiles.h"
#include "tests/settings/writerprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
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

namespace fs = std::filesystem;
using testing::Check;
using testing::ChildProcess;
using testing::ListDir;
using testing::ProcessEnd;
using testing::ReadFile;
using testing::RunInChild;
using testing::RunProcess;
using testing::RunUnderStrace;
using testing::ScratchDir;
using testing::SystemCall;
using testing::WriteFile;
using testing::WriterPath;

constexpr uid_t kNobody = 65534;
const std::string kFileName = "MIXER.INI";

std::vector<std::string> CloseCommand(const std::string& path) { return {WriterPath(), path, "1", "50"}; }

std::string ErrorLine(const std::string& path, const std::string& reason)
{
    return "error: Unable to write to " + path + " (" + reason + ")\n";
}

// The writer's answer for the figures: "ok", or "error: <reason>".
std::string Verdict(const ProcessEnd& end)
{
    if (end.output == "ok\n")
        return "ok";
    const std::size_t reason = end.output.rfind(" (");
    if (end.output.rfind("error: Unable to write to ", 0) == 0 && reason != std::string::npos)
        return "error: " + end.output.substr(reason + 2, end.output.size() - reason - 4);
    return end.Describe();
}

std::optional<std::string> ReadIfThere(const std::string& path)
{
    if (!fs::exists(fs::symlink_status(path)))
        return std::nullopt;
    return ReadFile(path);
}

// Prints a table of figures beneath a title, columns padded to their widths.
void PrintTable(const std::string& title, const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::string text = "[ figures  ] " + title + "\n";
    for (const auto& row : rows) {
        std::string line = "[ figures  ]   ";
        for (std::size_t i = 0; i < row.size(); ++i)
            line += row[i] + std::string(widths[i] - row[i].size() + 2, ' ');
        while (line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

std::string EnterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("no private mount namespace (unshare): ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make mounts private: ") + std::strerror(errno);
    return {};
}

// A settings file as it stands before the close, and what the close's write
// makes of it.
struct Scenario {
    const char* name;
    std::optional<std::string> old; // nullopt: no file yet
    std::string updated;            // after the close
    bool throughSymlink;            // MIXER.INI is a link to real.ini beside it
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

const Scenario kScenarios[] = {
    {"ExistingFile", "; Brenvix\r\n[Defaults]\r\nRatio=40\r\n\r\n[Other]\r\nkey=value\r\n",
     "; Brenvix\r\n[Defaults]\r\nRatio=50\r\nMeasure=1\r\n\r\n[Other]\r\nkey=value\r\n", false},
    {"FirstRun", std::nullopt, "[Defaults]\nMeasure=1\nRatio=50\n", false},
    {"ThroughSymlink", "[Defaults]\nMeasure=0\nRatio=40\n", "[Defaults]\nMeasure=1\nRatio=50\n", true},
};

// The directory of a scenario's settings file.
class SettingsDir {
public:
    explicit SettingsDir(const Scenario& scenario) : m_scenario(scenario) {}

    std::string Path() const { return m_dir / kFileName; }
    std::string Target() const { return m_scenario.throughSymlink ? m_dir / "real.ini" : Path(); }

    // Back to the state before the close, nothing else in the directory.
    void Reset()
    {
        for (const std::string& name : ListDir(m_dir.Path().string()))
            fs::remove(m_dir.Path() / name);
        if (m_scenario.throughSymlink)
            fs::create_symlink("real.ini", Path());
        if (m_scenario.old)
            WriteFile(Target(), *m_scenario.old);
    }

    // "old" or "new" for the file's content, or a description of anything
    // else.
    std::string State() const
    {
        if (m_scenario.throughSymlink && !fs::is_symlink(Path()))
            return "the link was replaced";
        const auto content = ReadIfThere(Target());
        if (content == m_scenario.old)
            return "old";
        if (content == m_scenario.updated)
            return "new";
        return content ? "other content: " + *content : "no file";
    }

    // Names in the directory beside the settings file (and the link's target).
    std::vector<std::string> Strays() const
    {
        std::vector<std::string> strays;
        for (const std::string& name : ListDir(m_dir.Path().string())) {
            if (name != kFileName && !(m_scenario.throughSymlink && name == "real.ini"))
                strays.push_back(name);
        }
        return strays;
    }

private:
    const Scenario& m_scenario;
    ScratchDir m_dir;
};

// The file calls that get an error injected; the others (memory, identity,
// the markers) cannot fail in a way the store could meet.
const std::set<std::string> kFileCalls = {"openat", "read",      "write",      "fsync",    "close", "rename",
                                          "fchmod", "fchown",    "lstat",      "fstat",    "stat",  "newfstatat",
                                          "statx",  "faccessat", "faccessat2", "readlink", "unlink"};
const char* const kErrors[] = {"EIO", "ENOSPC", "EACCES"};
// A write that accepts no byte at all (retval=0 for a write) must fail like
// an error: retried, it would return 0 for ever.
const std::string kNoByteWritten = "retval=0";

// Where a run's trace puts the call that the fault hit, counted from the
// "begin" mark, or npos when it cannot tell.
std::size_t HitPosition(const std::string& traceFile, bool injectedError)
{
    const std::vector<SystemCall> calls = testing::ReadTrace(traceFile);
    const std::size_t begin = testing::FindCall(calls, "/brenvix-fault-window/begin");
    if (begin == std::string::npos || calls.empty())
        return std::string::npos;
    const std::size_t hit = injectedError ? testing::FindCall(calls, "(INJECTED)") : calls.size() - 1;
    return hit == std::string::npos || hit < begin ? std::string::npos : hit - begin;
}

class AtEverySystemCall : public ::testing::TestWithParam<Scenario> {};

TEST_P(AtEverySystemCall, KillOrErrorLeavesTheOldOrTheNewFile)
{
    if (const std::string refusal = testing::StraceRefusal(); !refusal.empty())
        GTEST_SKIP() << refusal;
    const Scenario& scenario = GetParam();
    SettingsDir dir(scenario);
    ScratchDir traces;
    const std::string traceFile = traces / "trace";
    const std::string path = dir.Path();

    // The calls of the write, from a run without faults.
    dir.Reset();
    const ProcessEnd clean = RunUnderStrace(traceFile, "", CloseCommand(path));
    ASSERT_TRUE(clean.exited && clean.code == 0 && clean.output == "ok\n") << clean.Describe();
    ASSERT_EQ("new", dir.State());
    const std::vector<SystemCall> calls = testing::ReadTrace(traceFile);
    const std::vector<std::string> described = testing::DescribeCalls(calls);
    const std::size_t begin = testing::FindCall(calls, "/brenvix-fault-window/begin");
    const std::size_t end = testing::FindCall(calls, "/brenvix-fault-window/end");
    ASSERT_TRUE(begin < end && end < calls.size()) << "no marks in " << traceFile;
    // Where its temporary file is created and where it is renamed: once each,
    // the close being one write.
    std::size_t created = 0, renamed = 0, temporaries = 0, renames = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (described[i] == "openat temporary file")
            created = i, ++temporaries;
        if (calls[i].name == "rename")
            renamed = i, ++renames;
    }
    ASSERT_TRUE(temporaries == 1 && renames == 1)
        << temporaries << " temporary files and " << renames << " renames in one close";

    std::vector<std::vector<std::string>> table = {{"system call", "SIGKILL", "EIO", "ENOSPC", "EACCES", "0 bytes"}};
    int kills = 0, leftovers = 0, injections = 0, tolerated = 0;
    // A kill before the "end" mark is a kill after the last call of the write.
    for (std::size_t i = begin + 1; i <= end; ++i) {
        const SystemCall& call = calls[i];
        SCOPED_TRACE("call " + std::to_string(i - begin) + " of the write: " + call.line);
        std::vector<std::string> row = {described[i]};
        const std::string when = ":when=" + std::to_string(call.occurrence);

        dir.Reset();
        const ProcessEnd killed = RunUnderStrace(traceFile, call.name + ":signal=SIGKILL" + when, CloseCommand(path));
        ++kills;
        EXPECT_TRUE(killed.Killed(SIGKILL)) << killed.Describe();
        EXPECT_EQ(i - begin, HitPosition(traceFile, false)) << "the kill landed elsewhere";
        const std::string expected = i <= renamed ? "old" : "new";
        const bool temporaryLeft = created < i && i <= renamed;
        EXPECT_EQ(expected, dir.State());
        EXPECT_EQ(temporaryLeft ? 1u : 0u, dir.Strays().size());
        leftovers += static_cast<int>(dir.Strays().size());
        row.push_back(dir.State() + (dir.Strays().empty() ? "" : "+tmp"));

        if (i == end || kFileCalls.count(call.name) == 0) {
            row.insert(row.end(), {"-", "-", "-", "-"});
            table.push_back(row);
            continue;
        }
        std::vector<std::string> faults(std::begin(kErrors), std::end(kErrors));
        if (call.name == "write")
            faults.push_back(kNoByteWritten);
        for (const std::string& error : faults) {
            SCOPED_TRACE(error);
            dir.Reset();
            const std::string injection = error == kNoByteWritten ? error : "error=" + error;
            const ProcessEnd failed = RunUnderStrace(traceFile, call.name + ":" + injection + when, CloseCommand(path));
            ++injections;
            EXPECT_EQ(i - begin, HitPosition(traceFile, true)) << "the error landed elsewhere";
            // A directory that may not be read cannot be synced, and the
            // store lets that pass: the rename is done, there is nothing
            // left to report.
            if (described[i] == "openat directory" && error == "EACCES") {
                ++tolerated;
                EXPECT_TRUE(failed.exited && failed.code == 0 && failed.output == "ok\n") << failed.Describe();
                EXPECT_EQ("new", dir.State());
                row.push_back("ok " + dir.State());
            } else {
                EXPECT_TRUE(failed.exited && failed.code == 1) << failed.Describe();
                EXPECT_EQ(0u, failed.output.rfind("error: Unable to write to " + path + " (", 0)) << failed.output;
                EXPECT_EQ(i > renamed ? "new" : "old", dir.State());
                row.push_back((failed.code == 1 ? "error " : "? ") + dir.State());
            }
            EXPECT_EQ(std::vector<std::string>(), dir.Strays());
        }
        if (call.name != "write")
            row.push_back("-");
        table.push_back(row);
    }
    PrintTable(std::string(scenario.name) + ": " + std::to_string(kills) + " kill points (" +
                   std::to_string(leftovers) + " left a temporary file), " + std::to_string(injections) +
                   " errors injected (" + std::to_string(tolerated) + " let pass by design)",
               table);
}

INSTANTIATE_TEST_SUITE_P(SettingsClose, AtEverySystemCall, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop writer's file after `writes` closes: it writes Measure=1 and
// Ratio=50, then Measure=0 and Ratio=40, and over again, starting from (0, 40).
std::string LoopFileAfter(long writes)
{
    const bool odd = writes % 2 == 1;
    return "; Brenvix\n[Defaults]\nMeasure=" + std::string(odd ? "1" : "0") + "\nRatio=" + (odd ? "50" : "40") +
           "\n\n[Other]\nkey=value\n";
}

TEST(AtRandomMoments, AKillLeavesTheFileOfALastWrite)
{
    ScratchDir dir;
    const std::string path = dir / kFileName;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    constexpr int kKills = 150;
    long writes = 0, fewest = -1, most = 0;
    int leftovers = 0, afterRename = 0, wrong = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k) + ", seed " + std::to_string(seed));
        WriteFile(path, LoopFileAfter(0));
        ChildProcess writer({WriterPath(), "--loop", path});
        ASSERT_EQ(std::optional<std::string>("ready"), writer.ReadLine(60000));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        writer.Kill(SIGKILL);
        long done = 0;
        while (const auto line = writer.ReadLine(60000)) {
            if (*line == "w")
                ++done;
        }
        const ProcessEnd end = writer.Wait();
        EXPECT_TRUE(end.Killed(SIGKILL)) << end.Describe();
        // Killed after the rename of a close but before it said so, the
        // file is one close further than the writer reported.
        const std::string content = ReadFile(path);
        EXPECT_TRUE(content == LoopFileAfter(done) || content == LoopFileAfter(done + 1))
            << "after " << done << " writes: " << content;
        afterRename += content != LoopFileAfter(done);
        wrong += content != LoopFileAfter(done) && content != LoopFileAfter(done + 1);
        // Leftovers of earlier kills stay, and later writes go on beside them.
        std::vector<std::string> strays = ListDir(dir.Path().string());
        strays.erase(std::find(strays.begin(), strays.end(), kFileName));
        EXPECT_LE(strays.size(), static_cast<std::size_t>(leftovers) + 1);
        leftovers = static_cast<int>(strays.size());
        writes += done;
        fewest = fewest < 0 ? done : std::min(fewest, done);
        most = std::max(most, done);
    }
    // Every leftover is one of the store's temporary files, "MIXER.INI.tmp-"
    // and eight characters, which a start removes once no write can still be
    // using it.
    const std::string content = ReadFile(path);
    for (const std::string& name : ListDir(dir.Path().string())) {
        if (name != kFileName) {
            EXPECT_TRUE(name.rfind(kFileName + ".tmp-", 0) == 0 && name.size() == kFileName.size() + 13) << name;
            fs::last_write_time(dir.Path() / name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
        }
    }
    RemoveStaleTemporaryFiles(path);
    EXPECT_EQ(std::vector<std::string>{kFileName}, ListDir(dir.Path().string()));
    EXPECT_EQ(content, ReadFile(path));
    PrintTable("kills at random moments (0 to 20 ms into a writing loop, seed " + std::to_string(seed) + ")",
               {{"kills", std::to_string(kKills)},
                {"closes finished before them",
                 std::to_string(writes) + " (" + std::to_string(fewest) + " to " + std::to_string(most) + " per kill)"},
                {"killed after a rename, before reporting", std::to_string(afterRename)},
                {"left a temporary file", std::to_string(leftovers)},
                {"file neither the last nor the next state", std::to_string(wrong)}});
}

TEST(CloseOnAFullDisk, EveryFillLevelKeepsTheOldOrTheNewFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    // Sizes around page boundaries: the old file, and the old file with
    // Measure alone, take three pages, the file with both values four, so
    // that a disk with three free pages would take Measure alone; the close
    // writes both at once, and so needs four.
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::string comment = "; " + std::string(static_cast<std::size_t>(3 * page - 15 - 14), 'x') + "\n";
    const std::string old = "[Defaults]\n" + comment;
    const std::string mid = "[Defaults]\nMeasure=1\n" + comment;
    const std::string updated = "[Defaults]\nMeasure=1\nRatio=50\n" + comment;
    ScratchDir scratch;
    const std::string result = RunInChild([&] {
        if (std::string refusal = EnterPrivateMountNamespace(); !refusal.empty())
            return "SKIP: " + refusal;
        const std::string dir = scratch / "small";
        ::mkdir(dir.c_str(), 0755);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            return "SKIP: mount -t tmpfs: " + std::string(std::strerror(errno));
        const std::string path = dir + "/" + kFileName;
        const std::string filler = dir + "/filler";
        std::vector<std::vector<std::string>> table = {{"free pages", "writer", "file", "left"}};
        std::string failures;
        for (long freePages = 0; freePages <= 6; ++freePages) {
            for (const std::string& name : ListDir(dir))
                ::unlink((dir + "/" + name).c_str());
            WriteFile(path, old);
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            const std::string block(static_cast<std::size_t>(page), 'x');
            off_t size = 0;
            ssize_t n;
            while ((n = ::write(fd, block.data(), block.size())) > 0)
                size += n;
            const int fillError = errno;
            if (fillError != ENOSPC || ::ftruncate(fd, size - freePages * page) != 0)
                return "filling the tmpfs stopped with " + std::string(std::strerror(fillError));
            ::close(fd);

            const ProcessEnd end = RunProcess(CloseCommand(path));
            const std::string content = ReadFile(path);
            std::vector<std::string> names = ListDir(dir);
            const std::string state = content == old       ? "old"
                                      : content == updated ? "new"
                                      : content == mid     ? "mid"
                                                           : "other";
            const std::string expected = freePages < 4 ? "old" : "new";
            const std::string what = "with " + std::to_string(freePages) + " free pages: ";
            failures += Check(state == expected, what + "the file is " + state + ", expected " + expected);
            failures += Check(expected == "new" ? end.output == "ok\n"
                                                : end.output == ErrorLine(path, "No space left on device"),
                              what + end.Describe());
            failures += Check(names == std::vector<std::string>{kFileName, "filler"}, what + "files were left");
            table.push_back({std::to_string(freePages), Verdict(end), state,
                             std::to_string(names.size() - 2) + " temporary files"});
        }
        PrintTable("full tmpfs of 64 KiB (" + std::to_string(page) + "-byte pages), files of " +
                       std::to_string(old.size()) + ", " + std::to_string(mid.size()) + " and " +
                       std::to_string(updated.size()) + " bytes",
                   table);
        return failures;
    });
    if (result.rfind("SKIP: ", 0) == 0)
        GTEST_SKIP() << result.substr(6);
    EXPECT_EQ("", result);
}

TEST(CloseUnderAFileSizeLimit, EveryByteOfTheLimitKeepsTheOldOrTheNewFile)
{
    const std::string old = "; Brenvix\n[Defaults]\n";
    const std::string mid = old + "Measure=1\n";
    const std::string updated = mid + "Ratio=50\n";
    ScratchDir dir;
    const std::string path = dir / kFileName;
    // Consecutive limits with the same outcome share a row of the figures.
    std::vector<std::vector<std::string>> table = {{"limit (bytes)", "writer", "file"}};
    rlim_t firstOfRow = 0;
    for (rlim_t limit = 0; limit <= updated.size() + 1; ++limit) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        WriteFile(path, old);
        const ProcessEnd end = RunProcess(CloseCommand(path), [limit] {
            ::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
            rlimit current{};
            ::getrlimit(RLIMIT_FSIZE, &current);
            const rlimit small{limit, current.rlim_max};
            return ::setrlimit(RLIMIT_FSIZE, &small) == 0 ? std::string()
                                                          : "setrlimit: " + std::string(std::strerror(errno));
        });
        if (!end.skip.empty())
            GTEST_SKIP() << end.skip;
        const std::string content = ReadFile(path);
        const std::string state = content == old       ? "old"
                                  : content == updated ? "new"
                                  : content == mid     ? "mid"
                                                       : "other";
        EXPECT_EQ(limit < updated.size() ? "old" : "new", state);
        EXPECT_EQ(limit < updated.size() ? ErrorLine(path, "File too large") : "ok\n", end.output);
        EXPECT_EQ(std::vector<std::string>{kFileName}, ListDir(dir.Path().string()));
        const std::vector<std::string> row = {"", Verdict(end), state};
        if (table.size() == 1 || table.back()[1] != row[1] || table.back()[2] != row[2]) {
            table.push_back(row);
            firstOfRow = limit;
        }
        table.back()[0] = std::to_string(firstOfRow) + (limit == firstOfRow ? "" : " to " + std::to_string(limit));
    }
    PrintTable("file-size limit at every byte from 0 to " + std::to_string(updated.size() + 1) + ", files of " +
                   std::to_string(old.size()) + ", " + std::to_string(mid.size()) + " and " +
                   std::to_string(updated.size()) + " bytes",
               table);
}

struct ReadOnlyCase {
    const char* name;
    bool asNobody;
    mode_t dirMode;
    uid_t fileOwner;
    mode_t fileMode;
    bool immutable;
    bool readOnlyMount;
    const char* reason;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

const ReadOnlyCase kReadOnlyCases[] = {
    {"RootNoWriteBits0444", false, 0755, 0, 0444, false, false, "Permission denied"},
    {"RootMode0000", false, 0755, 0, 0000, false, false, "Permission denied"},
    {"RootImmutable", false, 0755, 0, 0644, true, false, "Operation not permitted"},
    {"RootReadOnlyBindMount", false, 0755, 0, 0644, false, true, "Read-only file system"},
    {"NobodyOnRootsFile", true, 0755, 0, 0644, false, false, "Permission denied"},
    {"NobodyOwn0444File", true, 0755, kNobody, 0444, false, false, "Permission denied"},
    {"NobodyIn0555Directory", true, 0555, kNobody, 0644, false, false, "Permission denied"},
    {"NobodyOnUnreadableFile", true, 0755, 0, 0600, false, false, "Permission denied"},
};

class ReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnly, TheCloseFailsAndKeepsTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up refusals for root and to become nobody";
    const ReadOnlyCase& c = GetParam();
    const std::string old = "; Brenvix\n[Defaults]\nRatio=40\n";
    ScratchDir scratch;
    const std::string dir = scratch / "d";
    const std::string path = dir + "/" + kFileName;
    ASSERT_EQ(0, ::mkdir(dir.c_str(), 0755));
    WriteFile(path, old);
    const uid_t dirOwner = c.asNobody ? kNobody : 0;
    ASSERT_EQ(0, ::chown(dir.c_str(), dirOwner, dirOwner));
    ASSERT_EQ(0, ::chown(path.c_str(), c.fileOwner, c.fileOwner));
    ASSERT_EQ(0, ::chmod(path.c_str(), c.fileMode));
    ASSERT_EQ(0, ::chmod(dir.c_str(), c.dirMode));
    if (c.immutable) {
        if (const int error = testing::SetImmutable(path, true); error != 0)
            GTEST_SKIP() << "the file system refuses chattr +i: " << std::strerror(error);
    }
    const ProcessEnd end = RunProcess(CloseCommand(path), [&]() -> std::string {
        if (c.readOnlyMount) {
            if (std::string refusal = EnterPrivateMountNamespace(); !refusal.empty())
                return refusal;
            if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                return "read-only bind mount: " + std::string(std::strerror(errno));
        }
        if (c.asNobody) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                return "cannot become nobody: " + std::string(std::strerror(errno));
            if (::access(WriterPath().c_str(), X_OK) != 0 || ::access(dir.c_str(), X_OK) != 0)
                return "nobody cannot run the writer or reach the scratch directory: " +
                       std::string(std::strerror(errno));
        }
        return {};
    });
    testing::SetImmutable(path, false);
    if (!end.skip.empty())
        GTEST_SKIP() << end.skip;
    EXPECT_EQ(ErrorLine(path, c.reason), end.output) << end.Describe();
    EXPECT_EQ(old, ReadFile(path));
    EXPECT_EQ(std::vector<std::string>{kFileName}, ListDir(dir));
    PrintTable(c.name, {{"writer", Verdict(end)},
                        {"file", ReadFile(path) == old ? "old" : "changed"},
                        {"left", std::to_string(ListDir(dir).size() - 1) + " temporary files"}});
}

INSTANTIATE_TEST_SUITE_P(SettingsClose, ReadOnly, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brenvix
