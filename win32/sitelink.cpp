#include "win32/sitelink.h"

#include "system/widetext.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

namespace brenvix {
namespace {

// A static text on its own reports the press alone: the link reports a click
// when the left button is pressed and released over it.
LRESULT CALLBACK LinkProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // Not on WM_LBUTTONDBLCLK: the second press of a double-click opens
        // the site no second time.
        SetCapture(link);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != link)
            return 0;
        ReleaseCapture();
        RECT area = {};
        GetClientRect(link, &area);
        if (PtInRect(&area, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            reinterpret_cast<Form*>(data)->LinkClicked();
        return 0;
    }
    default:
        return DefSubclassProc(link, message, wParam, lParam);
    }
}

} // namespace

void ReportLinkClicks(HWND link, Form& form)
{
    SetWindowSubclass(link, LinkProc, 0, reinterpret_cast<DWORD_PTR>(&form));
}

void OpenWebAddress(HWND owner, std::string_view address)
{
    // The widened temporary lives until the call returns.
    ShellExecuteW(owner, L"open", ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace brenvix
