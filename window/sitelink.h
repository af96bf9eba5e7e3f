#pragma once

// The maker's web site: the texts of the bottom line and the address the link
// opens. All three are build settings (BRENVIX_CREDIT_LINE, BRENVIX_SITE_NAME,
// BRENVIX_SITE_ADDRESS in window/CMakeLists.txt); the address is checked
// there to be an http or https address, and checked again before it is opened.

#include <QString>
#include <QUrl>

#include <functional>

namespace brenvix {

// The maker's credit line, which the link continues on the same line.
QString CreditLine();
// The site's name, the caption of the link.
QString SiteName();
// The site's address as configured.
QString SiteAddress();

// True when `address` is an absolute http or https URL with a host, and
// nothing that a browser or launcher could take for an option or a local
// file. Examples: "https://brenvix.example/" and "http://host:8080/a?b"
// pass; "file:///etc/passwd", "javascript:x", "-https://x", "https://" and
// "mailto:a@b" do not.
bool IsWebAddress(const QString& address);

// Asks the desktop to open `address` in the user's web browser, if it is a
// web address; anything else is ignored. Returns at once; whatever the
// system reports (no browser, no network) is ignored.
void OpenWebAddress(const QString& address);

// Replaces what actually opens a checked address (the desktop's URL handler
// by default); tests record the request instead of starting a browser. An
// empty function restores the default.
void SetWebOpener(std::function<void(const QUrl&)> opener);

} // namespace brenvix
