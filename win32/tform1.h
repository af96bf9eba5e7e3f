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

#include "app/mainwindow.h"
#include "calculator/mixcalculator.h"
#include "win32/tlabelededit.h"
#include "win32/tradiogroup.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

using brenvix::TCloseAction;

class TForm1 : public brenvix::MainWindow {
public:
    // Sets the global Form1 to this window before any control is built.
    // `owner` is the application window.
    TForm1(HINSTANCE instance, HWND owner);
    ~TForm1() override;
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
    // procedure that the system called. FormCreate and FormClose are the
    // program's lifecycle (app/lifecycle.h), shared with every window.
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

    // What the lifecycle needs of the window.
    brenvix::MixCalculator& Calculator() override { return *m_calculator; }
    std::string ProductCaption() const override;
    void SetCaption(const std::string& caption) override;
    // Also the caption of the application window, the task-bar entry.
    void SetApplicationTitle(const std::string& title) override;
    std::int32_t MeasureIndex() const override { return rgMeasure->ItemIndex(); }
    // The system's message box; with an alternative, a box with a second
    // button carrying it.
    bool ReportError(const std::exception& error, const std::string& alternative) noexcept override;

    // Runs FormCreate as the lifecycle's creation hook: an error is reported
    // and start-up goes on. Called once, after construction and before the
    // window is first shown.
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

    // The window caption ("Form1" until start-up replaces it).
    std::string Caption() const;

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
    HWND m_activeControl = nullptr;
    bool m_closing = false;
};

// The one main window; set at the very start of TForm1's constructor.
extern TForm1* Form1;
