#pragma once

// Windows takes and gives text as UTF-16 (wchar_t); the program's own text is
// UTF-8. The conversion happens here and nowhere else, right where a text
// crosses into or out of a system call.

#include <string>
#include <string_view>

namespace brenvix {

// UTF-16 to UTF-8. A lone surrogate, which a Windows file name may hold, is
// kept as the three bytes that encode its value (the "WTF-8" form), so that
// ToWide gives the same name back and the file can still be opened.
//   L"J\u00F6rg \u2713" -> "J\xC3\xB6rg \xE2\x9C\x93"
std::string FromWide(std::wstring_view text);

// UTF-8 to UTF-16, the inverse of FromWide. A byte that begins no well-formed
// sequence becomes U+FFFD, one for each such byte.
std::wstring ToWide(std::string_view text);

} // namespace brenvix
