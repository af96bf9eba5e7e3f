#include "window/sitelink.h"

#include <QDesktopServices>

#include <utility>

#ifndef BRENVIX_CREDIT_LINE
#error "BRENVIX_CREDIT_LINE must be defined by the build"
#endif
#ifndef BRENVIX_SITE_NAME
#error "BRENVIX_SITE_NAME must be defined by the build"
#endif
#ifndef BRENVIX_SITE_ADDRESS
#error "BRENVIX_SITE_ADDRESS must be defined by the build"
#endif

namespace brenvix {
namespace {

std::function<void(const QUrl&)>& OpenerStorage()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}

} // namespace

QString CreditLine() { return QString::fromUtf8(BRENVIX_CREDIT_LINE); }
QString SiteName() { return QString::fromUtf8(BRENVIX_SITE_NAME); }
QString SiteAddress() { return QString::fromUtf8(BRENVIX_SITE_ADDRESS); }

bool IsWebAddress(const QString& address)
{
    if (address.isEmpty() || address != address.trimmed())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void OpenWebAddress(const QString& address)
{
    if (!IsWebAddress(address))
        return;
    const QUrl url(address, QUrl::StrictMode);
    if (const auto& opener = OpenerStorage())
        opener(url);
    else
        QDesktopServices::openUrl(url); // starts the launcher detached; never waits
}

void SetWebOpener(std::function<void(const QUrl&)> opener) { OpenerStorage() = std::move(opener); }

} // namespace brenvix
