#pragma once

// The main window in Win32 controls: the controls of the shared layout
// (form/layout.h) over the shared form (form/form.h). A tool window owned by
// the application window (win32/tapplication.h), which carries the program's
// one task-bar entry. It builds the controls, translates the messages they
// send into the form's entry points and shows what the form sets.
//
// Building the window runs no handler: every edit is empty, all four amount
// edits are shown, rgMeasure selects nothing (-1), nothing has the focus and
// the window is hidden. The program then calls RunCreate() once and shows it.

#include "form/form.h"
#include "win32/tlabelededit.h"
#include "win32/tradiogroup.h"
#include "win32/windowlayout.h"

#include <windows.h>

#include <memory>
#include <string>

using brenvix::Control;
using brenvix::TCloseAction;

class TForm1 : public brenvix::Form {
public:
    // Sets the global Form1 to this window before any control is built.
    // `owner` is the application window.
    TForm1(HINSTANCE instance, HWND owner);
    ~TForm1() override;

    HWND Handle() const { return m_window; }

    // The window of the control that the layout calls `control`: null for a
    // panel, which only frames its controls with a bevel that the window
    // paints.
    HWND ControlHandle(Control control) const { return m_children.controls[control]; }
    // The edit `control` (null for any other control, and for the window),
    // and the unit selector.
    TLabeledEdit* Edit(Control control) const { return control == Control::Form1 ? nullptr : m_edits[control].get(); }
    TRadioGroup& rgMeasure() const { return *m_rgMeasure; }

    // brenvix::Form
    std::string ProductCaption() const override;
    void SetCaption(const std::string& caption) override;

    // The program's error box, owned by this window: the system's message
    // box, or with an alternative a box with a second button carrying it.
    // Its signature is an ErrorReporter's.
    bool ShowErrorBox(const std::exception& error, const std::string& alternative) noexcept;

    // Shows the window for the first time, centred on the screen by its
    // outer size; SW_SHOWMAXIMIZED maximises it, a request to start
    // minimised shows it without activating it (the application window is
    // minimised after it), anything else shows it normally. It is activated,
    // which gives the focus to the first tab stop.
    void ShowFirstTime(int showCommand);

    // Ends the program without another close step: the message loop ends and
    // no enter, exit or close handler runs any more.
    void EndProgram();

    // The window caption ("Form1" until start-up replaces it).
    std::string Caption() const;

protected:
    // brenvix::Form
    std::unique_ptr<brenvix::SettingsStore> OpenSettingsStore() override;
    // Also the caption of the application window, the task-bar entry.
    void ShowApplicationTitle(const std::string& title) override;
    void Beep() override;
    void OpenWebAddress(std::string_view address) override;
    // A notification from the control the user is typing in.
    void AnnounceAmount(const std::string& text) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCommand(int id, int code, HWND control);
    void OnActivate(WPARAM wParam);
    void OnClose();
    void OnPaint();
    LRESULT OnCtlColorStatic(HDC dc, HWND control);
    bool OnSetCursor(HWND control);
    void OnSize(WPARAM kind);

    void BuildControls(HINSTANCE instance);
    // The focus reached `control`, which is `name` of the layout.
    void FocusReached(HWND control, Control name);
    void RestoreFocus();

    HWND m_window = nullptr;
    // Every child window, and the fields over the edits and the unit items.
    brenvix::WindowControls m_children;
    brenvix::ByControl<std::unique_ptr<TLabeledEdit>> m_edits;
    std::unique_ptr<TRadioGroup> m_rgMeasure;
    // Their places on the screen the window stands on.
    std::unique_ptr<brenvix::WindowLayout> m_layout;
    // The control that had the focus last, which activation gives it back.
    HWND m_activeControl = nullptr;
};

// The one main window; set at the very start of TForm1's constructor.
extern TForm1* Form1;
