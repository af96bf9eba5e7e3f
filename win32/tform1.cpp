#include "win32/tform1.h"

#include "form/boundary.h"
#include "form/site.h"
#include "settings/tinifile.h"
#include "system/widetext.h"
#include "win32/controlids.h"
#include "win32/errorreport.h"
#include "win32/sitelink.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

using brenvix::ControlKind;
using brenvix::ControlLayout;
using brenvix::Place;

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kFormExStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

constexpr DWORD kStaticStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
// BS_NOTIFY: the items report receiving the focus, which the focus rules need.
constexpr DWORD kItemStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_NOTIFY;

// The functions of Windows 10 1607 and later that tell a window's own
// resolution, looked up so that the program still starts on older systems.
template <typename Function>
Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The resolution of the screen that `window` stands on.
int WindowDpi(HWND window)
{
    static const auto forWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (forWindow) {
        if (const UINT dpi = forWindow(window))
            return static_cast<int>(dpi);
    }
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi;
}

// The outer size of the window whose client area is `client`, its frame as
// the system draws it on a screen of `dpi`.
SIZE OuterSize(brenvix::Size client, int dpi)
{
    static const auto forDpi =
        User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT frame = {0, 0, client.width, client.height};
    if (!forDpi || !forDpi(&frame, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// The link reports a click when the left button is pressed and released over
// it: a static text on its own reports the press alone.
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
            reinterpret_cast<TForm1*>(data)->LinkClicked();
        return 0;
    }
    default:
        return DefSubclassProc(link, message, wParam, lParam);
    }
}

} // namespace

TForm1::TForm1(HINSTANCE instance, HWND owner)
{
    Form1 = this;

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClassName;
    RegisterClassExW(&windowClass);

    m_window =
        CreateWindowExW(kFormExStyle, kFormClassName, L"Form1", kFormStyle, 0, 0, 0, 0, owner, nullptr, instance, this);
    BuildControls(instance);
    // Laid out for the screen the window opens on: the primary one, on which
    // it is centred when first shown, and where it stands now.
    ApplyLayout(std::make_unique<brenvix::WindowFonts>(WindowDpi(m_window)));
    FitWindowToLayout(nullptr);
    BindControls(brenvix::MixFields{*leRatio, *leFuelGal, *leOilOz, *leFuelLit, *leOilML, *rgMeasure});
}

TForm1::~TForm1()
{
    UnbindControls();
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BuildControls(HINSTANCE instance)
{
    // The containers (the radio group, the panel and the two group boxes)
    // are painted frames, so every control is a child of the window itself;
    // ApplyLayout places them all. The controls are created in the layout's
    // order, which is the order Tab follows.
    auto create = [this, instance](const wchar_t* className, int id, DWORD style, const std::wstring& text,
                                   DWORD exStyle = 0) {
        return CreateWindowExW(exStyle, className, text.c_str(), style, 0, 0, 0, 0, m_window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    auto label = [&](const ControlLayout& row) {
        return create(L"STATIC", row.labelId, kStaticStyle, brenvix::CaptionOf(row));
    };

    // A screen reader names an edit after the static text just before it:
    // an edit introduced by a static text ("RATIO") has its own label
    // created before that text; every other edit's label comes right before
    // the edit.
    HWND pendingLabel = nullptr;
    for (std::size_t i = 0; i < brenvix::kLayout.size(); ++i) {
        const ControlLayout& row = brenvix::kLayout[i];
        const ControlLayout* next = i + 1 < brenvix::kLayout.size() ? &brenvix::kLayout[i + 1] : nullptr;
        switch (row.kind) {
        case ControlKind::RadioGroup: {
            HWND frame = create(L"BUTTON", row.id, kFrameStyle | WS_GROUP, brenvix::CaptionOf(row));
            std::array<HWND, 2> items = {};
            for (std::size_t item = 0; item < items.size(); ++item)
                items[item] = create(L"BUTTON", brenvix::kMeasureItemIds[item], kItemStyle | (item == 0 ? WS_GROUP : 0),
                                     brenvix::ToWide(brenvix::kMeasureItems[item]));
            rgMeasure = std::make_unique<TRadioGroup>(frame, items);
            break;
        }
        case ControlKind::Panel:
            break; // painted by the window (OnPaint)
        case ControlKind::GroupBox:
            (row.control == Control::gbFuel ? gbFuel : gbOil) =
                create(L"BUTTON", row.id, kFrameStyle, brenvix::CaptionOf(row));
            break;
        case ControlKind::StaticText: {
            if (next && next->kind == ControlKind::LabeledEdit && next->parent == row.parent) {
                pendingLabel = label(*next);
                // The label starts a new group, so that the arrow keys stay
                // between the two unit items.
                SetWindowLongPtrW(pendingLabel, GWL_STYLE, GetWindowLongPtrW(pendingLabel, GWL_STYLE) | WS_GROUP);
            }
            // SS_NOTIFY: the link alone takes the mouse; the other texts let
            // it through to the window, which moves no focus for it.
            const DWORD style = row.control == Control::stxLink   ? SS_NOTIFY
                                : row.control == Control::stRatio ? SS_CENTER
                                                                  : 0;
            HWND text = create(L"STATIC", row.id, kStaticStyle | style, brenvix::CaptionOf(row));
            switch (row.control) {
            case Control::stRatio:
                stRatio = text;
                break;
            case Control::stxCopyright:
                stxCopyright = text;
                break;
            case Control::stxLink:
                stxLink = text;
                break;
            default:
                stxProduct = text;
                break;
            }
            break;
        }
        case ControlKind::LabeledEdit: {
            HWND labelControl = pendingLabel ? pendingLabel : label(row);
            pendingLabel = nullptr;
            HWND edit = create(L"EDIT", row.id, kEditStyle, L"", WS_EX_CLIENTEDGE);
            auto labelled = std::make_unique<TLabeledEdit>(edit, labelControl);
            switch (row.control) {
            case Control::leRatio:
                leRatio = std::move(labelled);
                leRatio->SetMaxLength(3);
                break;
            case Control::leFuelLit:
                leFuelLit = std::move(labelled);
                break;
            case Control::leFuelGal:
                leFuelGal = std::move(labelled);
                break;
            case Control::leOilOz:
                leOilOz = std::move(labelled);
                break;
            default:
                leOilML = std::move(labelled);
                break;
            }
            break;
        }
        }
    }
    SetWindowSubclass(stxLink, LinkProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TForm1::ApplyLayout(std::unique_ptr<brenvix::WindowFonts> fonts)
{
    m_plan = brenvix::FittedPlan(*fonts);
    for (int id = brenvix::WindowPlan::kFirstId; id < brenvix::WindowPlan::kFirstId + brenvix::WindowPlan::kIdCount;
         ++id) {
        HWND control = GetDlgItem(m_window, id);
        if (!control)
            continue; // the panel, which the window paints
        const HFONT font = id == brenvix::idLeRatioLabel ? fonts->RatioLabelFont() : fonts->Font();
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const Place& place = m_plan[id];
        SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pRatio = m_plan.ratioPanel;
    // The fonts of the old layout go now that no control uses them.
    m_fonts = std::move(fonts);
    RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TForm1::FitWindowToLayout(const POINT* corner)
{
    const bool wasFitting = std::exchange(m_fitting, true);
    const SIZE outer = OuterSize(m_plan.client, m_fonts->Dpi());
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (corner ? 0 : SWP_NOMOVE);
    SetWindowPos(m_window, nullptr, corner ? corner->x : 0, corner ? corner->y : 0, outer.cx, outer.cy, flags);
    // Where the frame is not what the system predicts for the window's
    // resolution (wine draws every frame at the resolution it started with),
    // the frame takes the difference, so that the client area is the
    // layout's.
    RECT client = {};
    GetClientRect(m_window, &client);
    const int wider = m_plan.client.width - client.right;
    const int higher = m_plan.client.height - client.bottom;
    if (wider != 0 || higher != 0)
        SetWindowPos(m_window, nullptr, 0, 0, outer.cx + wider, outer.cy + higher,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_fitting = wasFitting;
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested)
{
    ApplyLayout(std::make_unique<brenvix::WindowFonts>(dpi));
    if (IsZoomed(m_window)) {
        // Maximised on the new screen where the system puts it; OnSize gives
        // it the new layout's size when it is restored.
        SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Where the system suggests, at the size of the new layout, which the
    // system has asked for first where it can (OnGetDpiScaledSize).
    const POINT corner = {suggested.left, suggested.top};
    FitWindowToLayout(&corner);
}

void TForm1::OnGetDpiScaledSize(int dpi, SIZE& size) const
{
    const brenvix::WindowFonts fonts(dpi);
    size = OuterSize(brenvix::FittedPlan(fonts).client, dpi);
}

void TForm1::OnSize(WPARAM kind)
{
    // Restored after the resolution changed while it was maximised.
    if (kind != SIZE_RESTORED || !m_fonts || m_fitting)
        return;
    RECT client = {};
    GetClientRect(m_window, &client);
    if (client.right != m_plan.client.width || client.bottom != m_plan.client.height)
        FitWindowToLayout(nullptr);
}

TLabeledEdit* TForm1::Edit(Control control) const
{
    switch (control) {
    case Control::leRatio:
        return leRatio.get();
    case Control::leFuelGal:
        return leFuelGal.get();
    case Control::leOilOz:
        return leOilOz.get();
    case Control::leFuelLit:
        return leFuelLit.get();
    case Control::leOilML:
        return leOilML.get();
    default:
        return nullptr;
    }
}

void TForm1::ShowFirstTime(int showCommand)
{
    // poScreenCenter: by the outer size, on the primary screen, never off
    // its top or left edge.
    RECT outer = {};
    GetWindowRect(m_window, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE) {
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
        return;
    }
    ShowWindow(m_window, showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(m_window);
}

void TForm1::EndProgram()
{
    UnbindControls();
    PostQuitMessage(0);
}

std::string TForm1::Caption() const { return brenvix::FromWide(WindowText(m_window)); }

void TForm1::SetCaption(const std::string& caption) { SetWindowTextW(m_window, brenvix::ToWide(caption).c_str()); }

std::string TForm1::ProductCaption() const { return brenvix::FromWide(WindowText(stxProduct)); }

std::unique_ptr<brenvix::SettingsStore> TForm1::OpenSettingsStore() { return brenvix::OpenSettingsBesideExecutable(); }

void TForm1::ShowApplicationTitle(const std::string& title)
{
    if (HWND application = GetWindow(m_window, GW_OWNER))
        SetWindowTextW(application, brenvix::ToWide(title).c_str());
}

void TForm1::Beep() { MessageBeep(0); }

void TForm1::OpenWebAddress(std::string_view address) { brenvix::OpenWebAddress(m_window, address); }

bool TForm1::ShowErrorBox(const std::exception& error, const std::string& alternative) noexcept
{
    try {
        if (alternative.empty()) {
            brenvix::ShowErrorBox(m_window, error);
            return false;
        }
        return brenvix::ShowFailedCloseBox(m_window, error, brenvix::ToWide(alternative));
    } catch (...) {
        return false; // nothing is left to tell the user with
    }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* form = static_cast<TForm1*>(create->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    // The system called in here: nothing may unwind back into it.
    LRESULT result = 0;
    if (!brenvix::RunInBoundary([&] { result = form->HandleMessage(message, wParam, lParam); }))
        return 0;
    return result;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam)))
            return TRUE;
        break;
    case WM_DPICHANGED:
        // Both halves carry the new resolution; Y is the one that font
        // sizes follow.
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_GETDPISCALEDSIZE:
        OnGetDpiScaledSize(static_cast<int>(wParam), *reinterpret_cast<SIZE*>(lParam));
        return TRUE;
    case WM_SIZE:
        OnSize(wParam);
        return 0;
    case WM_ENDSESSION:
        // Log-off or shutdown: the program ends without a close step, so
        // nothing is written.
        if (wParam)
            EndProgram();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TForm1::OnCommand(int id, int code, HWND control)
{
    if (!control || !rgMeasure)
        return; // Return and Escape, which the dialog manager turns into IDOK and IDCANCEL: no keys of ours
    const Control name = brenvix::ControlOfId(id);
    if (TLabeledEdit* edit = Edit(name); edit && control == edit->Handle()) {
        if (code == EN_CHANGE)
            edit->ControlTextChanged();
        else if (code == EN_SETFOCUS)
            FocusReached(control, name);
    } else if (name == Control::rgMeasure && rgMeasure->IndexOf(control) >= 0) {
        if (code == BN_SETFOCUS) {
            FocusReached(control, name);
        } else if (code == BN_CLICKED) {
            // A click or an arrow key has checked the item; the selector
            // notifies only when it was not the selected one.
            rgMeasure->ItemClicked(control);
        }
    }
}

void TForm1::FocusReached(HWND control, Control name)
{
    m_activeControl = control;
    FocusArrived(name);
}

void TForm1::RestoreFocus()
{
    HWND target = m_activeControl;
    if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(m_window, nullptr, FALSE);
    if (target)
        SetFocus(target);
}

void TForm1::OnActivate(WPARAM wParam)
{
    // Activation comes back to the control that had the focus, without
    // enter or exit: switching to another program and back, or a box of the
    // program closing, changes nothing in the window.
    if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
        RestoreFocus();
}

void TForm1::OnClose()
{
    if (Closing())
        return;
    // A close request made while the box of a failed close was open (a
    // close message or taskkill, which closes the box too, or the task bar)
    // does nothing, also when it is handled only once the box has gone: the
    // box's answer was the answer to it.
    if (m_failedCloseEnded && static_cast<LONG>(GetMessageTime() - *m_failedCloseEnded) <= 0)
        return;
    // A close step that failed has been reported; unless the user chose to
    // close without saving, the window stays open and usable, as it was.
    if (RunClose())
        EndProgram();
    else
        m_failedCloseEnded = GetTickCount();
}

void TForm1::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    // The ratio panel: outer bevel raised, inner lowered, one pixel each.
    RECT bevel = pRatio;
    DrawEdge(dc, &bevel, EDGE_BUMP, BF_RECT);
    EndPaint(m_window, &paint);
}

LRESULT TForm1::OnCtlColorStatic(HDC dc, HWND control)
{
    const LRESULT brush =
        DefWindowProcW(m_window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    if (control == stxLink)
        SetTextColor(dc, GetSysColor(COLOR_HOTLIGHT));
    return brush;
}

bool TForm1::OnSetCursor(HWND control)
{
    if (control != stxLink)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}
