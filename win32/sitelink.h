#pragma once

// Opening the maker's web site from the Win32 window: the address is a build
// setting (form/site.h), checked to be an http or https address when the
// program was built.

#include <windows.h>

#include <string_view>

namespace brenvix {

// Asks the shell to open `address` in the user's web browser ("open", shown
// normally, `owner` as the owner of anything the shell shows). Whatever the
// shell reports is ignored.
void OpenWebAddress(HWND owner, std::string_view address);

} // namespace brenvix
