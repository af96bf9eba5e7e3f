#pragma once

// The main window: the unit selector, the ratio field, the fuel and oil
// fields of both unit systems, and the bottom line with the product name, the
// maker's credit line and the link to the maker's web site. It binds its
// controls' notifications to its handlers, which drive the mix calculator.
//
// Building the window runs no handler: every edit is empty, all four amount
// edits are shown, rgMeasure selects nothing (-1) and no control has the
// focus. The application then calls RunCreate() once, before showing it.

#include "app/mainwindow.h"
#include "calculator/mixcalculator.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <memory>

class TLabeledEdit;
class TRadioGroup;
class TStaticText;
class TPanel;
class TGroupBox;

using brenvix::TCloseAction;

// The program's main window, and the lifecycle's MainWindow.
class TForm1 : public QWidget, public brenvix::MainWindow {
    Q_OBJECT
public:
    // Sets the global Form1 to this window before any control is built.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TLabeledEdit* leFuelGal;
    TLabeledEdit* leOilOz;
    TLabeledEdit* leFuelLit;
    TLabeledEdit* leOilML;
    TLabeledEdit* leRatio;
    TRadioGroup* rgMeasure;
    TStaticText* stRatio;
    TPanel* pRatio;
    TGroupBox* gbFuel;
    TGroupBox* gbOil;
    TStaticText* stxCopyright;
    TStaticText* stxLink;
    TStaticText* stxProduct;

    // Handlers. Each takes the control that raised the event and looks no
    // further at it; errors propagate to the boundary of the entry point.
    void FormCreate(QObject* sender);
    void FormClose(QObject* sender, TCloseAction& action);
    void leRatioEnter(QObject* sender);
    void leRatioChange(QObject* sender);
    void leRatioExit(QObject* sender);
    void leFuelGalEnter(QObject* sender);
    void leFuelGalChange(QObject* sender);
    void leFuelGalExit(QObject* sender);
    void leFuelLitEnter(QObject* sender);
    void leFuelLitChange(QObject* sender);
    void leFuelLitExit(QObject* sender);
    void leOilOzEnter(QObject* sender);
    void leOilOzChange(QObject* sender);
    void leOilOzExit(QObject* sender);
    void leOilMLEnter(QObject* sender);
    void leOilMLChange(QObject* sender);
    void leOilMLExit(QObject* sender);
    void rgMeasureClick(QObject* sender);
    void stxLinkClick(QObject* sender);

    // brenvix::MainWindow. The calculator is driven by the five edits and
    // rgMeasure; its beep is the system's. The application title is the error
    // report's (window/errorreport.h).
    brenvix::MixCalculator& Calculator() override { return *m_calculator; }
    std::string ProductCaption() const override;
    void SetCaption(const std::string& caption) override;
    void SetApplicationTitle(const std::string& title) override;
    std::int32_t MeasureIndex() const override;
    bool ReportError(const std::exception& error, const std::string& alternative) noexcept override;

    // The work of FormCreate and FormClose, which belongs to the program's
    // lifecycle (brenvix::FormCreate and brenvix::FormClose) and is bound by
    // the program, or by a test. The two handlers do nothing while it is
    // unset.
    void SetLifecycleHandlers(std::function<void(TForm1&)> createHandler,
                              std::function<void(TForm1&, TCloseAction&)> closeHandler);

    // The creation hook: runs FormCreate as the lifecycle runs it
    // (brenvix::RunFormCreate). Called once, after construction and before the
    // window is first shown.
    void RunCreate();

    // The window caption ("Form1" until start-up replaces it).
    QString Caption() const { return windowTitle(); }

    // The factor every position and size of the layout was multiplied by:
    // the window font's text height divided by 13 (1 at 96 dpi), never less
    // than 1, and more where a caption needs it (brenvix::LayoutTextHeight).
    double LayoutScale() const { return m_textHeight / 13.0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void PlaceControls();
    void BindHandlers();
    void SetTabOrder();
    int Scaled(int pixels) const;
    void CentreOnScreen();
    QMargins FrameMargins() const;
    // Enter and exit notifications stop once a close is under way: closing
    // runs no exit handler of the focused edit.
    void BindEdit(TLabeledEdit* edit, void (TForm1::*enter)(QObject*), void (TForm1::*change)(QObject*),
                  void (TForm1::*exit)(QObject*));

    std::unique_ptr<brenvix::MixCalculator> m_calculator;
    std::function<void(TForm1&)> m_createHandler;
    std::function<void(TForm1&, TCloseAction&)> m_closeHandler;
    int m_textHeight = 13;
    bool m_closing = false;
    bool m_placed = false;
    bool m_centrePending = false;
};

// The one main window; set at the very start of TForm1's constructor.
extern TForm1* Form1;
