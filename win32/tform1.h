#pragma once

// The main window in Win32 controls: the unit selector, the ratio field, the
// fuel and oil fields of both unit systems, and the bottom line with the
// product name, the maker's credit line and the link to the maker's web site.
// A tool window owned by the application window (win32/tapplication.h), which
// carries the program's one task-bar entry.
//
// Building the window runs no handler: every edit is empty, all four amount
// edits are shown, rgMeasure selects nothing (-1), nothing has the focus and
// the window is hidden. The program then calls RunCreate() once and shows it.

#include "calculator/mixcalculator.h"
#include "win32/tlabelededit.h"
#include "win32/tradiogroup.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

// The close action a close request carries through FormClose. It starts as
// caHide and FormClose leaves it so: the program ends whenever FormClose
// returns, and no other value is ever acted on.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm1 {
public:
    // Sets the global Form1 to this window before any control is built.
    // `owner` is the application window.
    TForm1(HINSTANCE instance, HWND owner);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return m_window; }

    std::unique_ptr<TLabeledEdit> leFuelGal;
    std::unique_ptr<TLabeledEdit> leOilOz;
    std::unique_ptr<TLabeledEdit> leFuelLit;
    std::unique_ptr<TLabeledEdit> leOilML;
    std::unique_ptr<TLabeledEdit> leRatio;
    std::unique_ptr<TRadioGroup> rgMeasure;
    HWND stRatio = nullptr;
    // The panel only frames the ratio: a bevel that the window paints here.
    RECT pRatio = {};
    HWND gbFuel = nullptr;
    HWND gbOil = nullptr;
    HWND stxCopyright = nullptr;
    HWND stxLink = nullptr;
    HWND stxProduct = nullptr;

    // Handlers. Each takes the control that raised the event and looks no
    // further at it; errors propagate to the boundary of the window
    // procedure that the system called.
    void FormCreate(HWND sender);
    void FormClose(HWND sender, TCloseAction& action);
    void leRatioEnter(HWND sender);
    void leRatioChange(HWND sender);
    void leRatioExit(HWND sender);
    void leFuelGalEnter(HWND sender);
    void leFuelGalChange(HWND sender);
    void leFuelGalExit(HWND sender);
    void leFuelLitEnter(HWND sender);
    void leFuelLitChange(HWND sender);
    void leFuelLitExit(HWND sender);
    void leOilOzEnter(HWND sender);
    void leOilOzChange(HWND sender);
    void leOilOzExit(HWND sender);
    void leOilMLEnter(HWND sender);
    void leOilMLChange(HWND sender);
    void leOilMLExit(HWND sender);
    void rgMeasureClick(HWND sender);
    void stxLinkClick(HWND sender);

    brenvix::MixCalculator& Calculator() { return *m_calculator; }

    // The work of FormCreate and FormClose, which belongs to the program's
    // lifecycle and is handed in because the window cannot depend on it. The
    // two handlers do nothing while it is unset.
    void SetLifecycleHandlers(std::function<void(TForm1&)> createHandler,
                              std::function<void(TForm1&, TCloseAction&)> closeHandler);

    // Runs FormCreate inside the error boundary. Called once, after
    // construction and before the window is first shown.
    void RunCreate();

    // Shows the window for the first time, centred on the screen by its
    // outer size; SW_SHOWMAXIMIZED maximises it, a request to start
    // minimised shows it without activating it (the application window is
    // minimised after it), anything else shows it normally. It is activated,
    // which gives the focus to the first tab stop.
    void ShowFirstTime(int showCommand);

    // Ends the program without another close step: the message loop ends and
    // no enter, exit or close handler runs any more.
    void EndProgram();

    // The window caption ("Form1" until start-up replaces it), and the caption
    // of the product text.
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    std::string ProductCaption() const;

    // The window font's text height divided by 13: the factor every position
    // and size of the layout was multiplied by (1 at 96 dpi).
    double LayoutScale() const { return m_textHeight / 13.0; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCommand(int id, int code, HWND control);
    void OnActivate(WPARAM wParam);
    void OnClose();
    void OnPaint();
    LRESULT OnCtlColorStatic(HDC dc, HWND control);
    bool OnSetCursor(HWND control);
    void OnSettingChange(const wchar_t* area);

    void CreateFonts();
    void BuildControls(HINSTANCE instance);
    void BindHandlers();
    int Scaled(int pixels) const;
    TLabeledEdit* EditOf(HWND control) const;
    // The focus reached `control`: exit of the edit that had it, then enter
    // of the new one, unless it is the control that had it last (the window
    // was only activated again, or a box of the program closed).
    void FocusArrived(HWND control);
    void RestoreFocus();

    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    HFONT m_ratioLabelFont = nullptr;
    int m_textHeight = 13;
    std::unique_ptr<brenvix::MixCalculator> m_calculator;
    std::function<void(TForm1&)> m_createHandler;
    std::function<void(TForm1&, TCloseAction&)> m_closeHandler;
    HWND m_activeControl = nullptr;
    bool m_closing = false;
};

// The one main window; set at the very start of TForm1's constructor.
extern TForm1* Form1;
