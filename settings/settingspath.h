#pragma once

// Where the settings file lives: beside the executable, named after it with
// the extension ".INI".

#include <string>
#include <string_view>

namespace brenvix {

// Which characters end a directory name in a path.
enum class PathSyntax {
    Posix,   // "/" only: a backslash or a colon is part of a file name
    Windows, // "\", "/" and the drive colon ":"
};

// The settings file's full path for the executable at `executablePath`: the
// final component's extension (from its last ".") replaced by ".INI", in upper
// case exactly as written; a final component without "." gets ".INI"
// appended, and a "." in a directory name is no extension. The empty text
// (no executable known) gives the empty text rather than a ".INI" relative to
// the current directory.
//   "/opt/mixer/mixer.bin"            -> "/opt/mixer/mixer.INI"
//   "/opt/mixer/.mixer"               -> "/opt/mixer/.INI"
//   "C:\Tools\Mixer.2\mixer" (Windows) -> "C:\Tools\Mixer.2\mixer.INI"
std::string SettingsFilePath(std::string_view executablePath, PathSyntax syntax = PathSyntax::Posix);

// The full path of the running executable as the kernel reports it
// (/proc/self/exe, symlinks resolved), or the empty text when /proc cannot
// tell.
std::string RunningExecutablePath();

} // namespace brenvix
