#pragma once

// The link to the maker's web site in the Win32 window: its clicks, and
// opening the address, a build setting (form/site.h) checked to be an http or
// https address when the program was built.

#include "form/form.h"

#include <windows.h>

#include <string_view>

namespace brenvix {

// From now on a click on the static text `link` (the left button pressed and
// released over it) runs form.LinkClicked(); the second press of a
// double-click is no second click. Precondition: `link` has SS_NOTIFY, and
// `form` outlives it.
void ReportLinkClicks(HWND link, Form& form);

// Asks the shell to open `address` in the user's web browser ("open", shown
// normally, `owner` as the owner of anything the shell shows). Whatever the
// shell reports is ignored.
void OpenWebAddress(HWND owner, std::string_view address);

} // namespace brenvix
