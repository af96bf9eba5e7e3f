#include "settings/safefile.h"

#include "settings/temporaryname.h"
#include "system/widetext.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include <windows.h>

namespace brenvix {
namespace {

// The reasons that the callers and the POSIX layer name alike become the
// portable codes; any other stays a Windows code.
std::error_code LastError()
{
    const DWORD error = ::GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    default:
        return {static_cast<int>(error), std::system_category()};
    }
}
std::error_code Error(std::errc e) { return std::make_error_code(e); }

// Another program may hold the settings file for a moment: a virus scanner or
// an indexer opens a freshly written file, a sync client or a viewer keeps it
// open longer. Windows then refuses to open or replace it, with a sharing or
// a lock violation, or with "access denied" for a file that is not read-only
// (a replace onto a file held open without delete sharing). Such a refusal
// is tried again, with growing pauses, until about three seconds have passed
// since the first try; then it is reported as it is. Three seconds cover the
// scanners and indexers and stay well below the five after which Windows
// calls a window that pumps no messages "Not Responding".
class HeldFileRetry {
public:
    static constexpr ULONGLONG kPatienceMs = 3000;

    // After `error` from a step on the file at `path`: false when the error
    // is not one of a holder's (`accessDenied` says whether "access denied"
    // can be one here) or the patience is spent; otherwise pauses and gives
    // true, for the step to be tried again.
    bool PauseIfHeld(const std::error_code& error, const std::wstring& path, bool accessDenied = true)
    {
        if (!IsHolders(error, path, accessDenied))
            return false;
        const ULONGLONG now = ::GetTickCount64();
        if (now - m_start >= kPatienceMs)
            return false;
        ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(m_pauseMs, kPatienceMs - (now - m_start))));
        m_pauseMs = std::min<DWORD>(m_pauseMs * 2, 250);
        return true;
    }

private:
    static bool IsHolders(const std::error_code& error, const std::wstring& path, bool accessDenied)
    {
        if (error == std::errc::device_or_resource_busy) // a sharing or a lock violation
            return true;
        if (!accessDenied || error != std::errc::permission_denied)
            return false;
        // A read-only file, or a folder, refuses for good: the user's say.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    }

    ULONGLONG m_start = ::GetTickCount64();
    DWORD m_pauseMs = 25;
};

// A handle closed on every path out; Close() reports what CloseHandle says.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (IsOpen())
            ::CloseHandle(m_handle);
    }

    void Adopt(HANDLE handle) { m_handle = handle; }
    HANDLE Get() const { return m_handle; }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

    std::error_code Close()
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) ? std::error_code() : LastError();
    }

private:
    HANDLE m_handle;
};

// Other programs may go on reading, writing, renaming or deleting the file
// while it is open here: the settings file is never locked against an editor.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenExisting(const std::wstring& path, DWORD access)
{
    return ::CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::error_code ReadAll(HANDLE file, std::string& content)
{
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr))
            return LastError();
        if (n == 0)
            return {};
        content.append(buffer, n);
    }
}

std::error_code WriteAllTo(HANDLE file, std::string_view data)
{
    while (!data.empty()) {
        const DWORD chunk = data.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(data.size());
        DWORD n = 0;
        if (!::WriteFile(file, data.data(), chunk, &n, nullptr))
            return LastError();
        if (n == 0)
            return Error(std::errc::io_error);
        data.remove_prefix(n);
    }
    return {};
}

// A value for TemporaryFileName: the clock, the process and a counter.
std::uint64_t Entropy()
{
    static std::atomic<std::uint64_t> counter = 0;
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart) ^ (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
           (++counter * 0x9E3779B97F4A7C15ULL);
}

// `path` as the system calls take it. A long path (the folder of a portable
// program can be deep) gets the "\\?\" form, which lifts the limit of 260
// characters on every Windows, whatever the manifest and the registry say,
// and leaves room for the temporary file's longer name beside the file.
std::wstring SystemPath(const std::string& path)
{
    std::wstring wide = ToWide(path);
    constexpr std::size_t kRoomForTemporaryName = 16; // ".tmp-" and 8 characters, with some to spare
    if (wide.size() + kRoomForTemporaryName < MAX_PATH || wide.starts_with(L"\\\\?\\"))
        return wide;
    std::wstring full(wide.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return wide; // the calls then report what is wrong with it
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    if (full.starts_with(L"\\\\.\\")) // a device: no other form
        return wide;
    if (full.starts_with(L"\\\\")) // a share: \\server\share\... becomes \\?\UNC\server\share\...
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The file a path names, through a symbolic link when there is one: the link
// stays, its target is replaced. Only a link needs the lookup, which gives the
// long "\\?\" form of the path.
std::error_code ResolveLink(const std::wstring& path, DWORD attributes, std::wstring& target)
{
    target = path;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return {};
    FileHandle file(OpenExisting(path, 0));
    if (!file.IsOpen())
        return LastError();
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(file.Get(), final.data(), static_cast<DWORD>(final.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return LastError();
        if (n < final.size()) {
            final.resize(n);
            target = final;
            return {};
        }
        final.resize(n);
    }
}

// The state of the file about to be replaced.
struct OldFile {
    bool exists = false;
    DWORD attributes = 0;
    std::string content;
};

std::error_code ReadOldFile(const std::wstring& target, OldFile& old)
{
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        // A missing folder is a failure: only the file itself may be new.
        return error == ERROR_FILE_NOT_FOUND ? std::error_code() : LastError();
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Error(std::errc::is_a_directory);
    // MoveFileExW replaces a read-only file without a word, so the attribute
    // the user set is honoured here.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return Error(std::errc::permission_denied);
    // Opened for writing too, to learn now whether the user may change it.
    FileHandle file(OpenExisting(target, GENERIC_READ | GENERIC_WRITE));
    if (!file.IsOpen())
        return LastError();
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Error(std::errc::invalid_argument);
    old.exists = true;
    old.attributes = attributes;
    if (const std::error_code error = ReadAll(file.Get(), old.content))
        return error;
    return file.Close();
}

// The position in `path` where its last component starts.
std::size_t NameStart(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

// Creates a new temporary file beside `target` (settings/temporaryname.h). It
// takes the attributes of the old file that describe it (hidden, say).
std::error_code CreateTemporary(const std::wstring& target, DWORD attributes, std::wstring& temporary, FileHandle& file)
{
    const std::size_t nameStart = NameStart(target);
    const std::string name = FromWide(std::wstring_view(target).substr(nameStart));
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.substr(0, nameStart) + ToWide(TemporaryFileName(name, Entropy()));
        const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file.Adopt(handle);
            return {};
        }
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return LastError();
    }
    return Error(std::errc::file_exists);
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, std::error_code& why)
{
    why = Error(std::errc::no_such_file_or_directory);
    if (path.empty())
        return std::nullopt;
    const std::wstring widePath = SystemPath(path);
    // A program that holds the file against reading for a moment would
    // otherwise make the stored settings look unreadable. Only the
    // violations count here: "access denied" on reading is the file's
    // permissions.
    HeldFileRetry retry;
    for (;;) {
        // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it
        // fails here (access denied, as Windows reports a folder); a device
        // or a pipe is refused by its type.
        FileHandle file(OpenExisting(widePath, GENERIC_READ));
        std::error_code error = file.IsOpen() ? std::error_code() : LastError();
        if (!error && ::GetFileType(file.Get()) != FILE_TYPE_DISK) {
            why = Error(std::errc::invalid_argument);
            return std::nullopt;
        }
        std::string content;
        if (!error)
            error = ReadAll(file.Get(), content);
        if (!error) {
            why.clear();
            return content;
        }
        if (!retry.PauseIfHeld(error, widePath, false)) {
            why = error;
            return std::nullopt;
        }
    }
}

std::error_code ReplaceFileContent(const std::string& path,
                                   const std::function<std::optional<std::string>(const std::string&)>& edit)
{
    if (path.empty()) // would put the temporary file in the current folder
        return Error(std::errc::no_such_file_or_directory);
    const std::wstring widePath = SystemPath(path);
    std::wstring target;
    if (const std::error_code error = ResolveLink(widePath, ::GetFileAttributesW(widePath.c_str()), target))
        return error;
    // One patience for the whole write: the reading and the replace together
    // wait for a holder about three seconds at most.
    HeldFileRetry retry;
    OldFile old;
    for (;;) {
        old = OldFile();
        const std::error_code error = ReadOldFile(target, old);
        if (!error)
            break;
        // Access denied on opening the old file is the user's permissions
        // (a file or folder the user may not write), not a holder's.
        if (!retry.PauseIfHeld(error, target, false))
            return error;
    }
    const std::optional<std::string> content = edit(old.content);
    if (!content)
        return Error(std::errc::illegal_byte_sequence);

    std::wstring temporary;
    FileHandle file;
    if (const std::error_code error = CreateTemporary(target, old.attributes, temporary, file))
        return error;
    std::error_code error = WriteAllTo(file.Get(), *content);
    if (!error && !::FlushFileBuffers(file.Get()))
        error = LastError();
    if (const std::error_code closed = file.Close(); !error)
        error = closed;
    // The holder may be another program's on the file (held open without
    // delete sharing) or on the temporary file (a scanner that opened it
    // the moment it was closed).
    while (!error &&
           !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = LastError();
        if (retry.PauseIfHeld(error, target))
            error.clear();
    }
    // One try: a scanner that holds the temporary file now may hold it for
    // long, and the close has waited its time already. What stays is
    // removed at the next start (RemoveStaleTemporaryFiles).
    if (error)
        ::DeleteFileW(temporary.c_str());
    return error;
}

void RemoveStaleTemporaryFiles(const std::string& path) noexcept
{
    try {
        if (path.empty())
            return;
        const std::wstring widePath = SystemPath(path);
        std::wstring target;
        if (ResolveLink(widePath, ::GetFileAttributesW(widePath.c_str()), target))
            return;
        const std::size_t nameStart = NameStart(target);
        const std::wstring folder = target.substr(0, nameStart);
        const std::string name = FromWide(std::wstring_view(target).substr(nameStart));
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((target + L".tmp-*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        struct SearchEnd {
            HANDLE search;
            ~SearchEnd() { ::FindClose(search); }
        } end{search};
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        const auto ticks = [](const FILETIME& time) {
            return static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
        };
        constexpr ULONGLONG kTicksPerSecond = 10'000'000; // FILETIME counts 100 ns
        do {
            if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
                !IsTemporaryFileName(FromWide(found.cFileName), name))
                continue;
            const ULONGLONG written = ticks(found.ftLastWriteTime);
            if (ticks(now) > written && ticks(now) - written > kStaleTemporaryFileSeconds * kTicksPerSecond) {
                // Our temporary files never have the read-only attribute;
                // one that has it now was made so by someone, and stays.
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0)
                    ::DeleteFileW((folder + found.cFileName).c_str());
            }
        } while (::FindNextFileW(search, &found));
    } catch (const std::bad_alloc&) {
        // Left for the next start.
    }
}

} // namespace brenvix
