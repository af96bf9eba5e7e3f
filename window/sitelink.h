#pragma once

// Opening the maker's web site from the Qt window: the address is a build
// setting (form/site.h), checked to be an http or https address when the
// program was built.

#include <QString>
#include <QUrl>

#include <functional>

namespace brenvix {

// Asks the desktop to open `address` in the user's web browser. Returns at
// once; whatever the system reports (no browser, no network) is ignored.
void OpenWebAddress(const QString& address);

// Replaces what opens the address (the desktop's URL handler by default);
// tests record the request instead of starting a browser. An empty function
// restores the default.
void SetWebOpener(std::function<void(const QUrl&)> opener);

} // namespace brenvix
