#include "settings/safefile.h"

#include "settings/temporaryname.h"
#include "settings/writeall_posix.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvix {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }
std::error_code Error(std::errc e) { return std::make_error_code(e); }

// A descriptor closed on every path out; Close() reports what close says.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Takes ownership of `fd`; the descriptor must not hold one yet.
    void Adopt(int fd) { m_fd = fd; }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

    // Linux releases the descriptor even when close fails, so it is never
    // closed twice.
    std::error_code Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? std::error_code() : LastError();
    }

private:
    int m_fd;
};

int OpenForReading(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

std::error_code ReadAll(int fd, std::string& content)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        if (n == 0)
            return {};
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

// Follows a chain of symlinks at `path` to the path it ends in, which need not
// exist (a dangling link names the file to create).
std::error_code ResolveLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0)
            return errno == ENOENT ? std::error_code() : LastError();
        if (!S_ISLNK(info.st_mode))
            return {};
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        ssize_t n;
        while ((n = ::readlink(target.c_str(), link.data(), link.size())) >= static_cast<ssize_t>(link.size()))
            link.resize(link.size() * 2);
        if (n < 0)
            return LastError();
        link.resize(static_cast<std::size_t>(n));
        if (link.empty())
            return Error(std::errc::no_such_file_or_directory);
        if (link.front() == '/') {
            target = link;
        } else {
            const std::size_t slash = target.rfind('/');
            target = slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
        }
    }
    return Error(std::errc::too_many_symbolic_link_levels);
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A value for TemporaryFileName: the clock, the process and a counter.
std::uint64_t Entropy()
{
    static std::atomic<std::uint64_t> counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
           (static_cast<std::uint64_t>(::getpid()) << 20) ^ (++counter * 0x9E3779B97F4A7C15ULL);
}

// Creates a new temporary file beside `target` (settings/temporaryname.h).
std::error_code CreateTemporary(const std::string& target, mode_t mode, std::string& temporary, FileDescriptor& fd)
{
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(directory.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory + TemporaryFileName(name, Entropy());
        const int handle =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, mode);
        if (handle >= 0) {
            fd.Adopt(handle);
            return {};
        }
        if (errno != EEXIST)
            return LastError();
    }
    return Error(std::errc::file_exists);
}

// Makes the rename durable. A directory that cannot be opened for reading
// (write and search permission only) or a file system that cannot sync
// directories leaves nothing to do.
std::error_code SyncDirectory(const std::string& directory)
{
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen())
        return errno == EACCES ? std::error_code() : LastError();
    if (::fsync(fd.Get()) != 0 && errno != EINVAL)
        return LastError();
    return fd.Close();
}

// The state of the file about to be replaced.
struct OldFile {
    bool exists = false;
    struct stat info {};
    std::string content;
};

std::error_code ReadOldFile(const std::string& target, OldFile& old)
{
    FileDescriptor fd(OpenForReading(target));
    if (!fd.IsOpen()) {
        if (errno == ENOENT)
            return {};
        return LastError();
    }
    if (::fstat(fd.Get(), &old.info) != 0)
        return LastError();
    if (S_ISDIR(old.info.st_mode))
        return Error(std::errc::is_a_directory);
    if (!S_ISREG(old.info.st_mode))
        return Error(std::errc::invalid_argument);
    if ((old.info.st_mode & 0222) == 0)
        return Error(std::errc::permission_denied);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return LastError();
    old.exists = true;
    if (const std::error_code error = ReadAll(fd.Get(), old.content))
        return error;
    return fd.Close();
}

// Gives the temporary file the old file's owner (root only: nobody else may
// give a file away) and then its mode, since a change of owner clears the
// set-user-ID and set-group-ID bits.
std::error_code CopyOwnerAndMode(int fd, const struct stat& old)
{
    if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return LastError();
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return LastError();
    return {};
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, std::error_code& why)
{
    FileDescriptor fd(OpenForReading(path));
    if (!fd.IsOpen()) {
        // A path through something that is not a directory names no file
        // either.
        why = errno == ENOTDIR ? Error(std::errc::no_such_file_or_directory) : LastError();
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        why = LastError();
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = Error(S_ISDIR(info.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
        return std::nullopt;
    }
    std::string content;
    if (const std::error_code error = ReadAll(fd.Get(), content)) {
        why = error;
        return std::nullopt;
    }
    why.clear();
    return content;
}

std::error_code ReplaceFileContent(const std::string& path,
                                   const std::function<std::optional<std::string>(const std::string&)>& edit)
{
    if (path.empty()) // would put the temporary file in the current directory
        return Error(std::errc::no_such_file_or_directory);
    std::string target;
    if (const std::error_code error = ResolveLinks(path, target))
        return error;
    OldFile old;
    if (const std::error_code error = ReadOldFile(target, old))
        return error;
    const std::optional<std::string> content = edit(old.content);
    if (!content)
        return Error(std::errc::illegal_byte_sequence);

    std::string temporary;
    FileDescriptor fd;
    if (const std::error_code error = CreateTemporary(target, old.exists ? 0600 : 0666, temporary, fd))
        return error;
    std::error_code error = WriteAll(fd.Get(), *content);
    if (!error && old.exists)
        error = CopyOwnerAndMode(fd.Get(), old.info);
    if (!error && ::fsync(fd.Get()) != 0)
        error = LastError();
    if (const std::error_code closed = fd.Close(); !error)
        error = closed;
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = LastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return SyncDirectory(DirectoryOf(target));
}

void RemoveStaleTemporaryFiles(const std::string& path) noexcept
{
    try {
        std::string target;
        if (path.empty() || ResolveLinks(path, target))
            return;
        const std::string directory = DirectoryOf(target);
        const std::size_t slash = target.rfind('/');
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return;
        DIR* entries = ::fdopendir(folder); // owns the descriptor from now on
        if (entries == nullptr) {
            ::close(folder);
            return;
        }
        const int dirFd = ::dirfd(entries);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        while (const dirent* entry = ::readdir(entries)) {
            if (!IsTemporaryFileName(entry->d_name, name))
                continue;
            struct stat info {};
            if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
                continue;
            if (now.tv_sec - info.st_mtim.tv_sec > kStaleTemporaryFileSeconds)
                ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::closedir(entries);
    } catch (const std::bad_alloc&) {
        // Left for the next start.
    }
}

} // namespace brenvix
