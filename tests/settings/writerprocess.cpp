/*
 * Runs a program as a child with its output on a pipe, and turns the trace strace leaves into a
 * list of described calls. The constructor forks; in the child the setup runs before exec, and a
 * refusal travels back as an exit code and a line of text. ReadLine and Wait both pull the pipe
 * through Fill into m_buffer, so what ReadLine leaves over turns up in Wait's output. m_output is
 * -1 once the output has ended, and m_waited tells that the pid is reaped. A trace is read only
 * after RunUnderStrace has returned, first by ReadTrace, then by DescribeCalls.
 */
#include "tests/settings/writerprocess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvix::testing {

// The child's exit code when its setup was refused.
constexpr int kSetupRefused = 125;

std::string ProcessEnd::Describe() const
{
    std::string text = exited ? "exit " + std::to_string(code) : "signal " + std::to_string(signal);
    if (!output.empty())
        text += ", output: " + output;
    return text;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildSetup& setup)
{
    int channel[2];
    // Close-on-exec shuts both original ends when the program starts. The copies that dup2 makes
    // do not inherit the flag, so standard output and standard error stay open.
    if (::pipe2(channel, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (m_pid == 0) {
        ::setpgid(0, 0);
        ::dup2(channel[1], STDOUT_FILENO);
        ::dup2(channel[1], STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::close(devNull);
        // The setup runs with the output already redirected, so its refusal reaches the parent
        // through the pipe. It changes the child alone.
        if (setup) {
            const std::string refusal = setup();
            if (!refusal.empty()) {
                const std::string line = "SKIP: " + refusal;
                // _exit rather than exit: the exit handlers and unflushed stdio buffers copied
                // from the parent by fork must not run or be written here.
                [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, line.data(), line.size());
                ::_exit(kSetupRefused);
            }
        }
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        const std::string line = "cannot run " + argv[0] + ": " + std::strerror(errno);
        [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, line.data(), line.size());
        ::_exit(127);
    }
    ::close(channel[1]);
    // The parent's own write end had to be closed first, or reading would never reach the end of
    // the output.
    m_output = channel[0];
}

ChildProcess::~ChildProcess()
{
    // After Wait the pid may belong to another process, so it is left alone. SIGKILL cannot be
    // ignored, which lets the wait below finish.
    if (!m_waited) {
        Kill(SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    if (m_output >= 0)
        ::close(m_output);
}

// Makes one attempt to read. True means try again: bytes arrived, or a signal interrupted the
// read. False means a timeout or the end, and only the end sets m_output to -1, which is how Wait
// tells them apart.
bool ChildProcess::Fill(int timeoutMs)
{
    if (m_output < 0)
        return false;
    pollfd ready{m_output, POLLIN, 0};
    const int polled = ::poll(&ready, 1, timeoutMs);
    if (polled <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(m_output, buffer, sizeof buffer);
    if (n <= 0) {
        if (n < 0 && errno == EINTR)
            return true;
        ::close(m_output);
        m_output = -1;
        return false;
    }
    m_buffer.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// The timeout starts afresh at each Fill, so a line arriving in pieces may take longer in all. An
// unfinished line stays in m_buffer when nullopt is returned.
std::optional<std::string> ChildProcess::ReadLine(int timeoutMs)
{
    for (;;) {
        const std::size_t newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return line;
        }
        if (!Fill(timeoutMs))
            return std::nullopt;
    }
}

void ChildProcess::Kill(int signal)
{
    // A negative pid addresses the group, so strace and the command it runs both get the signal.
    if (!m_waited)
        ::kill(-m_pid, signal);
}

ProcessEnd ChildProcess::Wait(int timeoutMs)
{
    ProcessEnd end;
    bool hung = false;
    // The first silence of `timeoutMs` kills the group, and the loop then drains what is left in
    // the pipe. A second silence means that some process outside the group still holds the write
    // end, so the pipe is given up.
    while (m_output >= 0) {
        if (Fill(timeoutMs) || m_output < 0)
            continue;
        if (hung) { // killed, and still the output does not end
            ::close(m_output);
            m_output = -1;
            break;
        }
        hung = true;
        Kill(SIGKILL);
    }
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_waited = true;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end.output = std::move(m_buffer);
    if (hung)
        end.output += " [killed: no end after " + std::to_string(timeoutMs) + " ms]";
    // Both signs are needed, as a program may exit with 125 by itself. Output "SKIP: no ptrace"
    // with code 125 gives the skip text "no ptrace".
    if (end.exited && end.code == kSetupRefused && end.output.rfind("SKIP: ", 0) == 0)
        end.skip = end.output.substr(6);
    return end;
}

ProcessEnd RunProcess(const std::vector<std::string>& argv, const ChildSetup& setup)
{
    return ChildProcess(argv, setup).Wait();
}

std::string WriterPath() { return BRENVIX_SETTINGS_WRITER; }

ProcessEnd RunUnderStrace(const std::string& traceFile, const std::string& injection,
                          const std::vector<std::string>& command, const ChildSetup& setup)
{
    std::vector<std::string> argv = {"strace", "-qq", "-o", traceFile, "-e", "signal=none", "-s", "64"};
    if (!injection.empty()) {
        argv.push_back("-e");
        argv.push_back("inject=" + injection);
    }
    argv.push_back("--");
    argv.insert(argv.end(), command.begin(), command.end());
    // The environment is changed in the child, leaving the test process as it was. The option goes
    // last because a later setting overrides an earlier one.
    return RunProcess(argv, [&] {
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string asan = std::string(options ? options : "") + ":detect_leaks=0";
        ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
        return setup ? setup() : std::string();
    });
}

std::string StraceRefusal()
{
    // A harmless command shows whether strace accepts an injection and may trace. Code 127 is what
    // the constructor's child returns when exec fails.
    const ProcessEnd end = RunUnderStrace("/dev/null", "getpid:error=EIO", {"true"});
    if (end.exited && end.code == 0)
        return {};
    if (end.exited && end.code == 127)
        return "strace is not installed";
    return "strace cannot trace here (" + end.Describe() + ")";
}

std::vector<SystemCall> ReadTrace(const std::string& traceFile)
{
    std::ifstream in(traceFile);
    std::vector<SystemCall> calls;
    std::map<std::string, int> seen;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t paren = line.find('(');
        // Drops what is not a call, such as "+++ killed by SIGABRT (core dumped) +++", which has a
        // parenthesis too. The name check below drops signal lines.
        if (paren == std::string::npos || paren == 0 || line.rfind("+++", 0) == 0)
            continue;
        std::string name = line.substr(0, paren);
        if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            continue;
        // Counted per name: in openat, read, openat the last call gets 2.
        const int occurrence = ++seen[name];
        calls.push_back({std::move(name), line, occurrence});
    }
    return calls;
}

std::size_t FindCall(const std::vector<SystemCall>& calls, std::string_view text)
{
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].line.find(text) != std::string::npos)
            return i;
    }
    return std::string::npos;
}

namespace {

// The first argument of a call, when it is a descriptor.
int FirstDescriptor(const std::string& line)
{
    const std::size_t open = line.find('(');
    return std::atoi(line.c_str() + open + 1);
}

constexpr std::string_view kMark = "/brenvix-fault-window/";

std::string Result(const std::string& line)
{
    // strace pads short calls with spaces before " = ".
    const std::size_t equals = line.rfind(" = ");
    // The last " = " is taken because quoted data earlier in the line may hold one. `read(3, "",
    // 4096) = 0` gives "0".
    return equals == std::string::npos ? std::string() : line.substr(equals + 3);
}

} // namespace

std::vector<std::string> DescribeCalls(const std::vector<SystemCall>& calls)
{
    std::map<int, std::string> files{{0, "stdin"}, {1, "stdout"}, {2, "stderr"}};
    std::vector<std::string> described;
    for (const SystemCall& call : calls) {
        const std::string& line = call.line;
        const auto fileOf = [&](int fd) {
            const auto found = files.find(fd);
            return found == files.end() ? "fd " + std::to_string(fd) : found->second;
        };
        std::string what = call.name;
        if (call.name == "openat") {
            // O_DIRECTORY is looked for first; an open with neither flag counts as the settings
            // file.
            const std::string file = line.find("O_DIRECTORY") != std::string::npos ? "directory"
                                     : line.find("O_CREAT") != std::string::npos   ? "temporary file"
                                                                                   : "settings file";
            what.append(1, ' ').append(file);
            // A failed open returns -1 and names no descriptor. A number the system reuses takes
            // the name of the newer file.
            if (const int fd = std::atoi(Result(line).c_str()); fd > 0)
                files[fd] = file;
        } else if (const std::size_t mark = line.find(kMark); mark != std::string::npos) {
            // A path holding the mark is shown by what follows it up to the closing quote, in
            // parentheses, whatever the call was.
            const std::size_t name = mark + kMark.size();
            what.assign(1, '(').append(line, name, line.find('"', name) - name).append(1, ')');
        } else if (call.name == "close" || call.name == "fsync" || call.name == "write" || call.name == "fchmod" ||
                   call.name == "fchown") {
            what.append(1, ' ').append(fileOf(FirstDescriptor(line)));
        } else if (call.name == "read") {
            what.append(1, ' ').append(fileOf(FirstDescriptor(line)));
            if (Result(line) == "0")
                what.append(" (end)");
        } else if (call.name == "newfstatat") {
            what = "lstat path";
            // With AT_EMPTY_PATH the call asks about the descriptor itself, not a path.
            if (line.find("AT_EMPTY_PATH") != std::string::npos)
                what.assign("fstat ").append(fileOf(FirstDescriptor(line)));
        }
        described.push_back(what);
    }
    return described;
}

} // namespace brenvix::testing
