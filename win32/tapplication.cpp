#include "win32/tapplication.h"

#include "form/boundary.h"
#include "system/widetext.h"
#include "win32/controlids.h"

TApplication::TApplication(HINSTANCE instance)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kApplicationClassName;
    RegisterClassExW(&windowClass);
    // No size, in the middle of the screen: it has a task-bar entry and a
    // system menu, and nothing of it shows.
    m_window = CreateWindowExW(0, kApplicationClassName, brenvix::ToWide(brenvix::ApplicationTitle()).c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
                               GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, this);
}

TApplication::~TApplication()
{
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

void TApplication::Show() { ShowWindow(m_window, SW_SHOWNA); }

void TApplication::Minimise()
{
    // The main window goes with the entry, and comes back when the entry is
    // restored, as on a minimise from the entry's menu.
    ShowOwnedPopups(m_window, FALSE);
    ShowWindow(m_window, SW_SHOWMINNOACTIVE);
}

int TApplication::Run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (m_mainForm && IsDialogMessageW(m_mainForm, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* application = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!application)
        return DefWindowProcW(window, message, wParam, lParam);
    application->m_window = window;
    LRESULT result = 0;
    brenvix::RunInBoundary([&] { result = application->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Close from the task-bar entry's menu: the main window's one close,
        // unless a box of the program is open, which then comes forward.
        if (m_mainForm && IsWindowEnabled(m_mainForm))
            SendMessageW(m_mainForm, WM_CLOSE, 0, 0);
        else
            OnSetFocus();
        return 0;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_SETTINGCHANGE: // the same message as WM_WININICHANGE
        if (OnSettingChange)
            OnSettingChange();
        return DefWindowProcW(m_window, message, wParam, lParam);
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

void TApplication::OnSetFocus()
{
    // The task-bar entry was activated: the main window, or the box it has
    // open, takes the activation.
    if (!m_mainForm || IsIconic(m_window))
        return;
    HWND target = GetLastActivePopup(m_mainForm);
    if (target && IsWindowVisible(target) && IsWindowEnabled(target))
        SetActiveWindow(target);
}
