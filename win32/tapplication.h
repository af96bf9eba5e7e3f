#pragma once

// The application's own window: never seen itself (it has no size), it owns
// the main window, which as a tool window has no task-bar entry, and carries
// the program's one task-bar entry under the application title. Activating
// the entry activates the main window; closing it closes the main window;
// minimising it hides the main window with it. It is the window that the
// desktop's announcements reach: a changed setting (WM_SETTINGCHANGE, also
// known as WM_WININICHANGE) runs OnSettingChange.

#include <windows.h>

#include <functional>
#include <string>

class TApplication {
public:
    explicit TApplication(HINSTANCE instance);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    HWND Handle() const { return m_window; }

    // Run for every announcement of a changed system setting, whatever
    // section or policy it names.
    std::function<void()> OnSettingChange;

    void SetMainForm(HWND form) { m_mainForm = form; }

    // Shows the task-bar entry.
    void Show();
    // Minimises the program to its task-bar entry, the main window with it.
    void Minimise();

    // Takes and dispatches messages until the quit request; Tab, the arrow
    // keys and the others go through the dialog manager of the main window.
    int Run();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSetFocus();

    HWND m_window = nullptr;
    HWND m_mainForm = nullptr;
};
