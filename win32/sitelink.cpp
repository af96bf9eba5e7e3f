#include "win32/sitelink.h"

#include "calculator/asciicase.h"
#include "calculator/widetext.h"

#include <shellapi.h>

#include <algorithm>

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

std::string CreditLine() { return BRENVIX_CREDIT_LINE; }
std::string SiteName() { return BRENVIX_SITE_NAME; }
std::string SiteAddress() { return BRENVIX_SITE_ADDRESS; }

bool IsWebAddress(std::string_view address)
{
    std::string_view rest;
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (address.size() >= scheme.size() && EqualIgnoringAsciiCase(address.substr(0, scheme.size()), scheme))
            rest = address.substr(scheme.size());
    }
    if (rest.empty() || rest.front() == '/')
        return false;
    return std::none_of(rest.begin(), rest.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code <= 32 || code == 127 || c == '"' || c == '<' || c == '>' || c == '\\';
    });
}

void OpenWebAddress(HWND owner, std::string_view address)
{
    if (!IsWebAddress(address))
        return;
    ShellExecuteW(owner, L"open", ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace brenvix
