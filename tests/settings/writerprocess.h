#pragma once

// Running a program (settings_writer, or strace around it) as a child process
// for the fault tests, and reading the trace that strace leaves.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace brenvix::testing {

// How a child process ended.
struct ProcessEnd {
    bool exited = false; // by exit, with `code`; otherwise killed by `signal`
    int code = 0;
    int signal = 0;
    std::string output; // standard output and standard error together
    std::string skip;   // why the machine refused the child's setup, if it did

    bool Killed(int by) const { return !exited && signal == by; }
    std::string Describe() const;
};

// Runs in the child after fork and before exec: returns the empty text, or
// why the machine refuses the setup (the child then ends at once and the
// reason comes back in ProcessEnd::skip).
using ChildSetup = std::function<std::string()>;

// A running child, in a process group of its own, whose output comes through
// a pipe. `argv[0]` is looked up in PATH.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv, const ChildSetup& setup = {});
    ~ChildProcess(); // kills and reaps a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next whole line of output without its "\n", or nullopt at the end of
    // the output or after `timeoutMs`.
    std::optional<std::string> ReadLine(int timeoutMs);
    // Sends `signal` to the child's whole process group.
    void Kill(int signal);
    // Reads the rest of the output and reaps the child; a child still running
    // after `timeoutMs` is killed and reported as a failure in the output.
    ProcessEnd Wait(int timeoutMs = 60000);

private:
    bool Fill(int timeoutMs);

    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_buffer;
    bool m_waited = false;
};

ProcessEnd RunProcess(const std::vector<std::string>& argv, const ChildSetup& setup = {});

// The settings_writer built beside the tests.
std::string WriterPath();

// Runs `command` under strace, which writes every system call the command
// makes into `traceFile` and applies `injection` (an "-e inject=" expression;
// none when empty). The leak checker of a sanitizer build is switched off in
// the command: it needs ptrace itself, which strace already holds.
ProcessEnd RunUnderStrace(const std::string& traceFile, const std::string& injection,
                          const std::vector<std::string>& command, const ChildSetup& setup = {});

// The empty text when strace can trace and inject here, else why not.
std::string StraceRefusal();

struct SystemCall {
    std::string name;
    std::string line;   // as strace printed it
    int occurrence = 0; // 1 for the process's first call of this name, and so on
};

// The system calls in a trace written by RunUnderStrace, in order.
std::vector<SystemCall> ReadTrace(const std::string& traceFile);

// The index of the first call whose line holds `text`, or npos.
std::size_t FindCall(const std::vector<SystemCall>& calls, std::string_view text);

// A short description of what each call does for a settings write, naming
// the file its descriptor belongs to: "openat temporary file", "fsync
// directory", "read settings file (end)", "rename", ...
std::vector<std::string> DescribeCalls(const std::vector<SystemCall>& calls);

} // namespace brenvix::testing
