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

// The syntax of the paths of the system the program runs on.
#ifdef _WIN32
inline constexpr PathSyntax kNativePathSyntax = PathSyntax::Windows;
#else
inline constexpr PathSyntax kNativePathSyntax = PathSyntax::Posix;
#endif

// The settings file's full path for the executable at `executablePath`: the
// final component's extension (from its last ".") replaced by ".INI", in upper
// case exactly as written; a final component without "." gets ".INI"
// appended, and a "." in a directory name is no extension. The empty text
// (no executable known) gives the empty text rather than a ".INI" relative to
// the current directory.
//   "/opt/mixer/mixer.bin"            -> "/opt/mixer/mixer.INI"
//   "/opt/mixer/.mixer"               -> "/opt/mixer/.INI"
//   "C:\Tools\Mixer.2\mixer" (Windows) -> "C:\Tools\Mixer.2\mixer.INI"
std::string SettingsFilePath(std::string_view executablePath, PathSyntax syntax = kNativePathSyntax);

// The full path of the running executable as the system reports it, or the
// empty text when it cannot tell. Linux: /proc/self/exe, symlinks resolved.
// Windows: GetModuleFileNameW, as UTF-8 (settings names are converted to
// UTF-16 again where they reach the system, system/widetext.h).
std::string RunningExecutablePath();

} // namespace brenvix
