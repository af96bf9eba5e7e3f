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
#include "window/tgroupbox.h"
#include "window/tlabelededit.h"
#include "window/tpanel.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"

#include <QWidget>

#include <memory>

namespace brenvix {
class Announcer;
}
using brenvix::Control;
using brenvix::TCloseAction;

class TForm1 : public QWidget, public brenvix::Form {
    Q_OBJECT
public:
    // Sets the global Form1 to this window before any control is built.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls by the names the program gives them; each is the widget
    // of that object name.
    TLabeledEdit* leFuelGal() const { return Edit(Control::leFuelGal); }
    TLabeledEdit* leOilOz() const { return Edit(Control::leOilOz); }
    TLabeledEdit* leFuelLit() const { return Edit(Control::leFuelLit); }
    TLabeledEdit* leOilML() const { return Edit(Control::leOilML); }
    TLabeledEdit* leRatio() const { return Edit(Control::leRatio); }
    TRadioGroup* rgMeasure() const { return As<TRadioGroup>(Control::rgMeasure); }
    TStaticText* stRatio() const { return StaticText(Control::stRatio); }
    TPanel* pRatio() const { return As<TPanel>(Control::pRatio); }
    TGroupBox* gbFuel() const { return As<TGroupBox>(Control::gbFuel); }
    TGroupBox* gbOil() const { return As<TGroupBox>(Control::gbOil); }
    TStaticText* stxCopyright() const { return StaticText(Control::stxCopyright); }
    TStaticText* stxLink() const { return StaticText(Control::stxLink); }
    TStaticText* stxProduct() const { return StaticText(Control::stxProduct); }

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
    // The edit or static text `control`. Precondition: the table makes it one.
    TLabeledEdit* Edit(Control control) const { return As<TLabeledEdit>(control); }
    TStaticText* StaticText(Control control) const { return As<TStaticText>(control); }

protected:
    void closeEvent(QCloseEvent* event) override;

    // brenvix::Form
    std::unique_ptr<brenvix::SettingsStore> OpenSettingsStore() override;
    void ShowApplicationTitle(const std::string& title) override;
    void Beep() override;
    void OpenWebAddress(std::string_view address) override;
    void AnnounceAmount(const std::string& text) override;

private:
    // The control `control` as the class the table's kind makes it.
    template <class T>
    T* As(Control control) const
    {
        return static_cast<T*>(m_controls[control]);
    }

    void BuildControls();
    QWidget* BuildControl(const brenvix::ControlLayout& row);
    void PlaceControls();
    void SetTabOrder();

    // Each control of the table, built from its row.
    brenvix::ByControl<QWidget*> m_controls;
    brenvix::Announcer* m_announcer = nullptr;
    int m_textHeight = brenvix::kDesignTextHeight;
};

// The one main window; set at the very start of TForm1's constructor.
extern TForm1* Form1;
