#include "win32/tform1.h"

#include "form/boundary.h"
#include "form/screenreader.h"
#include "settings/tinifile.h"
#include "system/widetext.h"
#include "win32/accessibleoverride.h"
#include "win32/announcer.h"
#include "win32/controlids.h"
#include "win32/errorreport.h"
#include "win32/sitelink.h"

#include <array>
#include <utility>
#include <vector>

#include <oleacc.h>

TForm1* Form1 = nullptr;

namespace {

using brenvix::ControlKind;
using brenvix::ControlLayout;
using brenvix::Place;

constexpr DWORD kStaticStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
// BS_NOTIFY: the items report receiving the focus, which the focus rules need.
constexpr DWORD kItemStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_NOTIFY;

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// Removes the close requests still queued for this thread's windows: taskkill
// closes the box and posts one to each window at once, the task bar posts
// its close command, and the box's answer was the answer to them. Other
// system commands are posted again, in their order.
void DropQueuedCloseRequests()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
    std::vector<MSG> others;
    while (PeekMessageW(&message, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
        if ((message.wParam & 0xFFF0) != SC_CLOSE)
            others.push_back(message);
    for (const MSG& other : others)
        PostMessageW(other.hwnd, other.message, other.wParam, other.lParam);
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

    m_window = CreateWindowExW(brenvix::kFormExStyle, kFormClassName, L"Form1", brenvix::kFormStyle, 0, 0, 0, 0, owner,
                               nullptr, instance, this);
    BuildControls(instance);
    m_layout = std::make_unique<brenvix::WindowLayout>(m_window, m_children);
    BindEdits([this](Control control) -> brenvix::TextField& { return *Edit(control); }, rgMeasure());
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
    // the layout places them all. The controls are created in the table's
    // order, which is the order Tab follows.
    auto create = [this, instance](const wchar_t* className, int id, DWORD style, const std::wstring& text,
                                   DWORD exStyle = 0) {
        return CreateWindowExW(exStyle, className, text.c_str(), style, 0, 0, 0, 0, m_window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    auto caption = [](const ControlLayout& row) { return brenvix::ToWide(brenvix::CaptionOf(row)); };
    auto label = [&](const ControlLayout& row) {
        return create(L"STATIC", brenvix::IdOf(row.control) + 1, kStaticStyle, caption(row));
    };

    // A screen reader names an edit after the static text just before it:
    // an edit introduced by a static text ("RATIO") has its own label
    // created before that text; every other edit's label comes right before
    // the edit.
    HWND pendingLabel = nullptr;
    for (std::size_t i = 0; i < brenvix::kLayout.size(); ++i) {
        const ControlLayout& row = brenvix::kLayout[i];
        const ControlLayout* next = i + 1 < brenvix::kLayout.size() ? &brenvix::kLayout[i + 1] : nullptr;
        const int id = brenvix::IdOf(row.control);
        HWND& control = m_children.controls[row.control];
        switch (row.kind) {
        case ControlKind::RadioGroup: {
            control = create(L"BUTTON", id, kFrameStyle | WS_GROUP, caption(row));
            std::array<HWND, 2>& items = m_children.items;
            for (std::size_t item = 0; item < items.size(); ++item)
                items[item] =
                    create(L"BUTTON", id + 1 + static_cast<int>(item), kItemStyle | (item == 0 ? WS_GROUP : 0),
                           brenvix::ToWide(brenvix::kMeasureItems[item]));
            m_rgMeasure = std::make_unique<TRadioGroup>(control, items);
            break;
        }
        case ControlKind::Panel:
            break; // painted by the window (OnPaint)
        case ControlKind::GroupBox:
            control = create(L"BUTTON", id, kFrameStyle, caption(row));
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
            control = create(L"STATIC", id, kStaticStyle | style, caption(row));
            break;
        }
        case ControlKind::LabeledEdit: {
            HWND& labelControl = m_children.labels[row.control];
            labelControl = pendingLabel ? pendingLabel : label(row);
            pendingLabel = nullptr;
            control = create(L"EDIT", id, kEditStyle, L"", WS_EX_CLIENTEDGE);
            m_edits[row.control] = std::make_unique<TLabeledEdit>(control, labelControl);
            if (row.maxLength > 0)
                m_edits[row.control]->SetMaxLength(row.maxLength);
            break;
        }
        }
    }
    brenvix::ReportLinkClicks(ControlHandle(Control::stxLink), *this);

    // A screen reader meets the frames by their captions without the padding
    // that sets them into the frame's edge, and the link as a link.
    for (const ControlLayout& row : brenvix::kLayout) {
        if (row.kind != ControlKind::RadioGroup && row.kind != ControlKind::GroupBox)
            continue;
        brenvix::AccessibleOverrides frame;
        frame.name = brenvix::ToWide(brenvix::AccessibleCaption(row.caption));
        brenvix::OverrideAccessible(ControlHandle(row.control), std::move(frame));
    }
    brenvix::AccessibleOverrides link;
    link.role = ROLE_SYSTEM_LINK;
    link.addedStates = STATE_SYSTEM_LINKED;
    link.removedStates = STATE_SYSTEM_FOCUSABLE;
    link.defaultAction = L"Jump";
    link.doDefaultAction = [this] { LinkClicked(); };
    brenvix::OverrideAccessible(ControlHandle(Control::stxLink), std::move(link));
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

std::string TForm1::ProductCaption() const { return brenvix::FromWide(WindowText(ControlHandle(Control::stxProduct))); }

std::unique_ptr<brenvix::SettingsStore> TForm1::OpenSettingsStore() { return brenvix::OpenSettingsBesideExecutable(); }

void TForm1::ShowApplicationTitle(const std::string& title)
{
    if (HWND application = GetWindow(m_window, GW_OWNER))
        SetWindowTextW(application, brenvix::ToWide(title).c_str());
}

void TForm1::Beep() { MessageBeep(0); }

void TForm1::OpenWebAddress(std::string_view address) { brenvix::OpenWebAddress(m_window, address); }

void TForm1::AnnounceAmount(const std::string& text)
{
    // A notification is only ever spoken: one taken back needs nothing.
    if (text.empty())
        return;
    HWND source = GetFocus();
    brenvix::RaiseScreenReaderNotification(source && IsChild(m_window, source) ? source : m_window,
                                           brenvix::ToWide(text));
}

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
        m_layout->MovedToDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_GETDPISCALEDSIZE:
        *reinterpret_cast<SIZE*>(lParam) = m_layout->OuterSizeAt(static_cast<int>(wParam));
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
    if (!control || !m_rgMeasure)
        return; // Return and Escape, which the dialog manager turns into IDOK and IDCANCEL: no keys of ours
    const Control name = brenvix::ControlOfId(id);
    if (TLabeledEdit* edit = Edit(name); edit && control == edit->Handle()) {
        if (code == EN_CHANGE)
            edit->ControlTextChanged();
        else if (code == EN_SETFOCUS)
            FocusReached(control, name);
    } else if (name == Control::rgMeasure && m_rgMeasure->IndexOf(control) >= 0) {
        if (code == BN_SETFOCUS) {
            FocusReached(control, name);
        } else if (code == BN_CLICKED) {
            // A click or an arrow key has checked the item; the selector
            // notifies only when it was not the selected one.
            m_rgMeasure->ItemClicked(control);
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
    // A close step that failed has been reported; unless the user chose to
    // close without saving, the window stays open and usable, as it was. A
    // close request made while its box was open (a close message, taskkill,
    // which closes the box too, or the task bar) does nothing: while the box
    // is open the close is still running, and what is left of them in the
    // queue once it has gone is dropped. One that comes later, as a user's
    // own Alt+F4 does, is a close of its own.
    if (RunClose())
        EndProgram();
    else
        DropQueuedCloseRequests();
}

void TForm1::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    // The panels: outer bevel raised, inner lowered, one pixel each.
    for (const ControlLayout& row : brenvix::kLayout) {
        if (row.kind != ControlKind::Panel)
            continue;
        const Place& panel = m_layout->Plan().controls[row.control];
        RECT bevel = {panel.left, panel.top, panel.left + panel.width, panel.top + panel.height};
        DrawEdge(dc, &bevel, EDGE_BUMP, BF_RECT);
    }
    EndPaint(m_window, &paint);
}

LRESULT TForm1::OnCtlColorStatic(HDC dc, HWND control)
{
    const LRESULT brush =
        DefWindowProcW(m_window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    if (control == ControlHandle(Control::stxLink))
        SetTextColor(dc, GetSysColor(COLOR_HOTLIGHT));
    return brush;
}

bool TForm1::OnSetCursor(HWND control)
{
    if (control != ControlHandle(Control::stxLink))
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

void TForm1::OnSize(WPARAM kind)
{
    if (kind == SIZE_RESTORED && m_layout)
        m_layout->Restored();
}
