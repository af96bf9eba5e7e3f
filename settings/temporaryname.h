#pragma once

// The names of the temporary files that a replace of a settings file writes
// beside it (settings/safefile.h): made by the replace, and found again by a
// later start when a crash or a holder left one behind. Plain C++, one naming
// for every system.

#include <cstdint>
#include <string>
#include <string_view>

namespace brenvix {

// A temporary file's name for the file named `fileName` (its last path
// component): the name cut to 200 bytes (never inside a UTF-8 character), so
// that the whole stays within the usual 255-byte limit, then ".tmp-" and eight characters of "0-9a-z" drawn
// from `entropy`, a value the caller mixes from a clock, the process and a
// counter.
//   ("MIXER.INI", ...) -> "MIXER.INI.tmp-3kq0z81a"
std::string TemporaryFileName(std::string_view fileName, std::uint64_t entropy);

// Whether `name` is a name that TemporaryFileName gives for `fileName`, and
// so one of our own temporary files; nothing else ever is.
bool IsTemporaryFileName(std::string_view name, std::string_view fileName);

} // namespace brenvix
