#pragma once

// The maker's web site: the texts of the window's bottom line and the address
// its link opens. All three are the build settings that the Qt window and the
// web page use (cmake/brenvixsite.cmake), which checks there that the address
// is an http or https one; it is checked again before it is opened.

#include <windows.h>

#include <string>
#include <string_view>

namespace brenvix {

// The maker's credit line, which the link continues on the same line.
std::string CreditLine();
// The site's name, the caption of the link.
std::string SiteName();
// The site's address as configured.
std::string SiteAddress();

// True for an http:// or https:// address (any letter case) with a host
// and no blank, control character or quote that the shell could split on.
//   "https://brenvix.example/" -> true, "HTTP://host:8080/a?b" -> true,
//   "file:///c:/x" -> false, "https://" -> false, "https://a b" -> false
bool IsWebAddress(std::string_view address);

// Asks the shell to open `address` in the user's web browser ("open", shown
// normally, `owner` as the owner of anything the shell shows), if it is a web
// address; anything else is ignored. Whatever the shell reports is ignored.
void OpenWebAddress(HWND owner, std::string_view address);

} // namespace brenvix
