/*
 * Hands a web address to a replaceable opener, or to the desktop when none is set.
 */
#include "window/sitelink.h"

#include <QDesktopServices>

#include <utility>

namespace brenvix {
namespace {

std::function<void(const QUrl&)>& OpenerStorage()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}

} // namespace

void OpenWebAddress(const QString& address)
{
    // Strict parsing leaves the URL invalid for a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    if (const auto& opener = OpenerStorage())
        opener(url);
    else
        QDesktopServices::openUrl(url); // starts the launcher detached; never waits
}

void SetWebOpener(std::function<void(const QUrl&)> opener) { OpenerStorage() = std::move(opener); }

} // namespace brenvix
