// The helpers of the settings tests that need Linux: file attributes and a
// forked child.

#include "tests/settings/testfiles.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvix::testing {

int SetImmutable(const std::string& path, bool immutable)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes a symbolic link fail
    // instead of changing its target.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        // Saved at once, because close may overwrite errno.
        error = errno;
    } else {
        // Starting from the flags just read keeps the file's other attributes.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            error = errno;
    }
    ::close(fd);
    return error;
}

// The child has its own copy of memory, so its result comes back through a pipe, whose end of file
// tells the parent that the text is complete.
std::string RunInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(30);
        std::string result;
        // No exception may leave this block, or the child would unwind into its copy of the test
        // runner.
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("unexpected exception: ") + e.what();
        } catch (...) {
            result = "unexpected exception";
        }
        std::size_t written = 0;
        while (written < result.size()) {
            const ssize_t n = ::write(channel[1], result.data() + written, result.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    // Reading to the end comes before waitpid: a child with more text than the pipe holds would
    // otherwise block in write while the parent waits for it.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A body that hangs is ended by SIGALRM after 30 seconds and reported here as signal 14,
    // behind whatever text had arrived.
    if (WIFSIGNALED(status))
        return result + "child died by signal " + std::to_string(WTERMSIG(status));
    return result;
}

} // namespace brenvix::testing
