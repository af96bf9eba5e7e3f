#pragma once

// The main window in Qt Widgets: the controls of the shared layout
// (form/layout.h) over the shared form (form/form.h). It builds the controls,
// hands them to the form, translates Qt's events into the form's entry points
// and shows what the form sets.
//
// Building the window runs no handler: every edit is empty, all four amount
// edits are shown, rgMeasure selects nothing (-1) and no control has the
// focus. The program then calls RunCreate() once, before showing it.

#include "form/form.h"

#include <QMargins>
#include <QWidget>

#include <memory>

namespace brenvix {
class Announcer;
}
class TLabeledEdit;
class TRadioGroup;
class TStaticText;
class TPanel;
class TGroupBox;

using brenvix::Control;
using brenvix::TCloseAction;

class TForm1 : public QWidget, public brenvix::Form {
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

    // brenvix::Form
    std::string ProductCaption() const override;
    void SetCaption(const std::string& caption) override;

    // The window caption ("Form1" until start-up replaces it).
    QString Caption() const { return windowTitle(); }

    // The factor every position and size of the layout was multiplied by:
    // the window font's text height divided by 13 (1 at 96 dpi), never less
    // than 1, and more where a caption needs it (brenvix::LayoutTextHeight).
    double LayoutScale() const { return brenvix::LayoutScale(m_textHeight); }

    // The control that the layout calls `control`; the window itself for
    // Control::Form1.
    QWidget* Widget(Control control) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

    // brenvix::Form
    std::unique_ptr<brenvix::SettingsStore> OpenSettingsStore() override;
    void ShowApplicationTitle(const std::string& title) override;
    void Beep() override;
    void OpenWebAddress(std::string_view address) override;
    void AnnounceAmount(const std::string& text) override;

private:
    void BuildControls();
    void PlaceControls();
    void SetTabOrder();
    void CentreOnScreen();
    QMargins FrameMargins() const;

    brenvix::Announcer* m_announcer = nullptr;
    int m_textHeight = brenvix::kDesignTextHeight;
    bool m_placed = false;
    bool m_centrePending = false;
};

// The one main window; set at the very start of TForm1's constructor.
extern TForm1* Form1;
