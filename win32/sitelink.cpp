/*
 * Widens a web address for the shell to open.
 */
#include "win32/sitelink.h"

#include "system/widetext.h"

#include <shellapi.h>

namespace brenvix {

void OpenWebAddress(HWND owner, std::string_view address)
{
    // The widened temporary lives until the call returns.
    ShellExecuteW(owner, L"open", ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace brenvix
