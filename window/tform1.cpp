#include "window/tform1.h"

#include "form/screenreader.h"
#include "form/site.h"
#include "settings/tinifile.h"
#include "window/accessibility.h"
#include "window/announcer.h"
#include "window/layoutfit.h"
#include "window/screencentre.h"
#include "window/screenchange.h"
#include "window/sitelink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>

#include <utility>

TForm1* Form1 = nullptr;

namespace {

using brenvix::ControlKind;
using brenvix::ControlLayout;

// The layout was drawn for a font whose text height is 13 pixels at 96 dpi;
// "DejaVu Sans" 8 pt has exactly those metrics.
QFont WindowFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    return font;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    Form1 = this;
    brenvix::InstallAccessibleRoles();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(WindowFont(brenvix::kWindowFontPoints));

    BuildControls();
    // Laid out at the font's text height, never below the 13 the layout was
    // drawn for, and larger while a caption would be cut: fontconfig may
    // substitute any face for the one asked for.
    m_textHeight = brenvix::LayoutTextHeight(QFontMetrics(font()).height(), [this](int textHeight) {
        m_textHeight = textHeight;
        PlaceControls();
        resize(brenvix::ScaledLength(brenvix::kClientWidth, textHeight),
               brenvix::ScaledLength(brenvix::kClientHeight, textHeight));
        return brenvix::CaptionsFit(*this);
    });
    SetTabOrder();
    BindEdits([this](Control control) -> brenvix::TextField& { return *Edit(control); }, *rgMeasure());

    setFixedSize(brenvix::ScaledLength(brenvix::kClientWidth, m_textHeight),
                 brenvix::ScaledLength(brenvix::kClientHeight, m_textHeight));
    brenvix::RefitOnScreenChange(*this);
    brenvix::CentreWhenFirstShown(*this);
}

TForm1::~TForm1()
{
    // Qt takes the controls down after the form; nothing they report on the
    // way may reach it.
    UnbindControls();
    for (const ControlLayout& row : brenvix::kLayout) {
        if (row.kind == ControlKind::LabeledEdit)
            Edit(row.control)->OnFocusArrived = nullptr;
        else if (row.kind == ControlKind::StaticText)
            StaticText(row.control)->OnClick = nullptr;
    }
    rgMeasure()->OnFocusArrived = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BuildControls()
{
    // Created in the window's focus order, which is the table's, so that
    // Qt's chain of focus follows it.
    for (const ControlLayout& row : brenvix::kLayout) {
        QWidget* widget = BuildControl(row);
        widget->setObjectName(ToQString(brenvix::ControlName(row.control)));
        m_controls[row.control] = widget;
    }

    stRatio()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    leRatio()->EditLabel()->setFont(WindowFont(brenvix::kRatioLabelFontPoints));
    // A screen reader names each edit after the text that introduces it: the
    // ratio after "RATIO", each amount after its unit.
    leRatio()->setAccessibleName(stRatio()->Caption());
    for (TLabeledEdit* edit : {leFuelLit(), leFuelGal(), leOilOz(), leOilML()})
        edit->setAccessibleName(edit->EditLabel()->text());

    // The frames are named by their captions without the padding that
    // sets them into the frame's edge.
    for (const ControlLayout& row : brenvix::kLayout) {
        if (row.kind == ControlKind::RadioGroup || row.kind == ControlKind::GroupBox)
            Widget(row.control)->setAccessibleName(ToQString(brenvix::AccessibleCaption(row.caption)));
    }
    m_announcer = new brenvix::Announcer(this);

    stxLink()->setCursor(Qt::PointingHandCursor);
    stxLink()->setForegroundRole(QPalette::Link);
    stxLink()->setAccessibleDescription(ToQString(brenvix::kSiteAddress));
    stxLink()->OnClick = [this] { LinkClicked(); };
}

QWidget* TForm1::BuildControl(const ControlLayout& row)
{
    QWidget* parent = Widget(row.parent);
    const QString caption = ToQString(brenvix::CaptionOf(row));
    switch (row.kind) {
    case ControlKind::RadioGroup: {
        QStringList items;
        for (const std::string_view item : brenvix::kMeasureItems)
            items << ToQString(item);
        auto* group = new TRadioGroup(caption, items, parent);
        group->OnFocusArrived = [this, control = row.control] { FocusArrived(control); };
        return group;
    }
    case ControlKind::Panel:
        return new TPanel(parent);
    case ControlKind::GroupBox:
        return new TGroupBox(caption, parent);
    case ControlKind::StaticText: {
        auto* text = new TStaticText(parent);
        text->SetCaption(caption);
        return text;
    }
    case ControlKind::LabeledEdit: {
        auto* edit = new TLabeledEdit(parent);
        edit->SetLabelCaption(caption);
        if (row.maxLength > 0)
            edit->SetMaxLength(row.maxLength);
        edit->OnFocusArrived = [this, control = row.control] { FocusArrived(control); };
        return edit;
    }
    }
    return nullptr;
}

QWidget* TForm1::Widget(Control control) const
{
    if (control == Control::Form1)
        return const_cast<TForm1*>(this);
    return m_controls[control];
}

void TForm1::PlaceControls()
{
    for (const ControlLayout& row : brenvix::kLayout) {
        const brenvix::Place place = brenvix::ScaledPlace(row.place, m_textHeight);
        QWidget* widget = Widget(row.control);
        // Static texts size themselves to their captions; only their corner
        // is set.
        if (row.kind == ControlKind::StaticText)
            widget->move(place.left, place.top);
        else
            widget->setGeometry(place.left, place.top, place.width, place.height);
    }
}

void TForm1::SetTabOrder()
{
    // The table's order: both radio items (only the selected one is a tab
    // stop), then each edit (hidden ones are skipped).
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const ControlLayout& row : brenvix::kLayout) {
        if (row.kind == ControlKind::RadioGroup) {
            for (int item = 0; item < rgMeasure()->Count(); ++item)
                chain(rgMeasure()->Item(item));
        } else if (row.kind == ControlKind::LabeledEdit) {
            chain(Edit(row.control));
        }
    }
}

std::string TForm1::ProductCaption() const { return stxProduct()->Caption().toStdString(); }

void TForm1::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

std::unique_ptr<brenvix::SettingsStore> TForm1::OpenSettingsStore() { return brenvix::OpenSettingsBesideExecutable(); }

void TForm1::ShowApplicationTitle(const std::string& /*title*/)
{
    // The window is the program's entry in the task bar and already carries
    // the caption; the error box takes the title from the boundary.
}

void TForm1::Beep() { QApplication::beep(); }

void TForm1::OpenWebAddress(std::string_view address) { brenvix::OpenWebAddress(ToQString(address)); }

void TForm1::AnnounceAmount(const std::string& text) { m_announcer->Announce(QString::fromStdString(text)); }

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close that failed has been reported; unless the user chose to close
    // without saving, the window stays open and usable, as it was.
    if (!RunClose()) {
        event->ignore();
        return;
    }
    event->accept();
}
