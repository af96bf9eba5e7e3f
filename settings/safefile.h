#pragma once

// Reading a small text file without ever blocking, and rewriting it so that it
// holds either its old or its new content at every moment, whatever fails.
// One implementation per system: safefile_posix.cpp and safefile_win32.cpp.
// Paths are UTF-8; on Windows they become UTF-16 at the system call
// (system/widetext.h), so any name the system allows works.

#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace brenvix {

// The whole content of the regular file at `path` (symlinks followed), or
// nullopt when there is none to read, with `why` saying why: ENOENT when the
// file is not there (a missing file or folder, a dangling link, the empty
// path), otherwise the reason that a file that is there could not be read
// (EACCES, EISDIR for a directory, EINVAL for a FIFO, a device or a socket,
// EBUSY for a file that another program holds against reading, or a read
// error). Never blocks: the file is opened non-blocking and checked to be a
// regular file before a byte is read. Creates and changes nothing. On Windows
// a file that another program holds against reading (a sharing or lock
// violation) is tried again for up to about three seconds before it counts
// as unreadable.
std::optional<std::string> ReadRegularFile(const std::string& path, std::error_code& why);

// Replaces the content of the file at `path` with `edit(current content)`,
// where the current content is read at the time of the call (the empty text
// when the file does not exist yet). Returns an empty error code on success,
// otherwise the reason. An `edit` that gives nullopt declares that it cannot
// change the content without damaging it: nothing is touched, and the reason
// is EILSEQ.
//
// A symlink at `path` is followed to its final target, which is replaced; the
// link stays a link. The new content goes to a temporary file in the target's
// directory, which receives the old file's mode (and its owner and group when
// running as root), is synced and closed, every call checked, and is then
// renamed over the target; the directory is synced last. On a failure before
// the rename the temporary file is removed and the old file stays byte for
// byte. A failure of the final directory sync is reported, although the new
// content is already in place.
//
// Refused without touching anything (the reasons given):
// - the empty path (ENOENT), which names no file;
// - a directory at the path (EISDIR), any other non-regular file (EINVAL);
// - an existing file whose mode has no write bit at all (EACCES), for root too,
//   since root passes every permission check and such a file is the closest
//   thing this system has to a read-only file;
// - an existing file the caller may not write (the reason from the kernel:
//   EACCES, EPERM for an immutable file, EROFS);
// - an existing file that cannot be read (its content must be kept).
// A new file gets the mode 0666 less the umask.
//
// On Windows the file is read with every sharing mode (another program may go
// on using it); the new content goes to a temporary file in the same folder,
// is flushed (FlushFileBuffers) and closed, and then replaces the file
// through MoveFileExW (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
// Refused there without touching anything, besides the empty path and a
// folder or device at the path: a file with the read-only attribute
// (EACCES: MoveFileExW would replace it) and a file the user may not open for
// writing. A missing folder gives ENOENT, access denied EACCES, a sharing
// violation EBUSY; other Windows errors keep their system code. A failure at
// any step removes the temporary file and leaves the old one byte for byte.
// Another program that holds the file for a moment (a scanner, an indexer, a
// sync client) is waited for: reading the old file while it is held against
// reading, and the final replace, are tried again while they fail with a
// sharing or lock violation, or (the replace only) with access denied on a
// file without the read-only attribute, for up to about three seconds in all;
// only then is the failure reported. Access denied when the old file is
// opened is the user's permissions and is reported at once. A temporary file
// that cannot be removed at once (a scanner holds it) is left behind, for
// RemoveStaleTemporaryFiles at the next start, rather than waited for. There
// is no fallback that rewrites the file in place, which a crash could leave
// torn.
//
// Exceptions from `edit` (std::bad_alloc) propagate; nothing is left behind.
[[nodiscard]] std::error_code
ReplaceFileContent(const std::string& path, const std::function<std::optional<std::string>(const std::string&)>& edit);

// How old a temporary file must be before RemoveStaleTemporaryFiles takes it:
// older than any replace can be that another instance of the program is
// running at that moment (the wait for a holder and the write together take
// seconds).
inline constexpr int kStaleTemporaryFileSeconds = 60;

// Removes what earlier replaces of the file at `path` left beside it (the
// file a symlink at `path` ends in): the regular files whose names are our
// temporary files' for it (settings/temporaryname.h) and that were last
// written more than kStaleTemporaryFileSeconds ago. A kill between the write
// of a temporary file and its rename leaves one, and so does, on Windows, a
// scanner that holds one when the replace fails. Touches no other file,
// fails silently and never blocks for long.
void RemoveStaleTemporaryFiles(const std::string& path) noexcept;

} // namespace brenvix
