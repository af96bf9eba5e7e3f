#include "window/tform1.h"

#include "form/screenreader.h"
#include "form/site.h"
#include "settings/tinifile.h"
#include "window/accessibility.h"
#include "window/announcer.h"
#include "window/layoutfit.h"
#include "window/screenchange.h"
#include "window/sitelink.h"
#include "window/tgroupbox.h"
#include "window/tlabelededit.h"
#include "window/tpanel.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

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

QString CaptionOf(const ControlLayout& row)
{
    switch (row.captionSource) {
    case brenvix::CaptionSource::CreditLine:
        return ToQString(brenvix::kCreditLine);
    case brenvix::CaptionSource::SiteName:
        return ToQString(brenvix::kSiteName);
    case brenvix::CaptionSource::Fixed:
        break;
    }
    return ToQString(row.caption);
}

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
    BindControls(brenvix::MixFields{*leRatio, *leFuelGal, *leOilOz, *leFuelLit, *leOilML, *rgMeasure});

    setFixedSize(brenvix::ScaledLength(brenvix::kClientWidth, m_textHeight),
                 brenvix::ScaledLength(brenvix::kClientHeight, m_textHeight));
    brenvix::RefitOnScreenChange(*this);
}

TForm1::~TForm1()
{
    // Qt takes the controls down after the form; nothing they report on the
    // way may reach it.
    UnbindControls();
    for (TLabeledEdit* edit : {leFuelGal, leOilOz, leFuelLit, leOilML, leRatio})
        edit->OnFocusArrived = nullptr;
    rgMeasure->OnFocusArrived = nullptr;
    stxLink->OnClick = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BuildControls()
{
    // Created in the window's focus order, which is the table's, so that
    // Qt's chain of focus follows it.
    for (const ControlLayout& row : brenvix::kLayout) {
        QWidget* parent = row.parent == Control::Form1 ? this : Widget(row.parent);
        const QString caption = CaptionOf(row);
        QWidget* widget = nullptr;
        switch (row.kind) {
        case ControlKind::RadioGroup:
            widget = rgMeasure = new TRadioGroup(
                caption, {ToQString(brenvix::kMeasureItems[0]), ToQString(brenvix::kMeasureItems[1])}, parent);
            rgMeasure->OnFocusArrived = [this] { FocusArrived(Control::rgMeasure); };
            break;
        case ControlKind::Panel:
            widget = pRatio = new TPanel(parent);
            break;
        case ControlKind::GroupBox:
            widget = new TGroupBox(caption, parent);
            (row.control == Control::gbFuel ? gbFuel : gbOil) = static_cast<TGroupBox*>(widget);
            break;
        case ControlKind::StaticText: {
            auto* text = new TStaticText(parent);
            text->SetCaption(caption);
            widget = text;
            if (row.control == Control::stRatio)
                stRatio = text;
            else if (row.control == Control::stxCopyright)
                stxCopyright = text;
            else if (row.control == Control::stxLink)
                stxLink = text;
            else
                stxProduct = text;
            break;
        }
        case ControlKind::LabeledEdit: {
            auto* edit = new TLabeledEdit(parent);
            edit->SetLabelCaption(caption);
            edit->OnFocusArrived = [this, control = row.control] { FocusArrived(control); };
            widget = edit;
            switch (row.control) {
            case Control::leRatio:
                leRatio = edit;
                break;
            case Control::leFuelLit:
                leFuelLit = edit;
                break;
            case Control::leFuelGal:
                leFuelGal = edit;
                break;
            case Control::leOilOz:
                leOilOz = edit;
                break;
            default:
                leOilML = edit;
                break;
            }
            break;
        }
        }
        widget->setObjectName(ToQString(brenvix::ControlName(row.control)));
    }

    stRatio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    leRatio->SetMaxLength(3);
    leRatio->EditLabel()->setFont(WindowFont(brenvix::kRatioLabelFontPoints));
    // A screen reader names each edit after the text that introduces it: the
    // ratio after "RATIO", each amount after its unit.
    leRatio->setAccessibleName(stRatio->Caption());
    for (TLabeledEdit* edit : {leFuelLit, leFuelGal, leOilOz, leOilML})
        edit->setAccessibleName(edit->EditLabel()->text());

    // The frames are named by their captions without the padding that
    // sets them into the frame's edge.
    for (const ControlLayout& row : brenvix::kLayout) {
        if (row.kind == ControlKind::RadioGroup || row.kind == ControlKind::GroupBox)
            Widget(row.control)->setAccessibleName(ToQString(brenvix::AccessibleCaption(row.caption)));
    }
    m_announcer = new brenvix::Announcer(this);

    stxLink->setCursor(Qt::PointingHandCursor);
    stxLink->setForegroundRole(QPalette::Link);
    stxLink->setAccessibleDescription(ToQString(brenvix::kSiteAddress));
    stxLink->OnClick = [this] { LinkClicked(); };
}

QWidget* TForm1::Widget(Control control) const
{
    switch (control) {
    case Control::rgMeasure:
        return rgMeasure;
    case Control::pRatio:
        return pRatio;
    case Control::stRatio:
        return stRatio;
    case Control::leRatio:
        return leRatio;
    case Control::gbFuel:
        return gbFuel;
    case Control::leFuelLit:
        return leFuelLit;
    case Control::leFuelGal:
        return leFuelGal;
    case Control::gbOil:
        return gbOil;
    case Control::leOilOz:
        return leOilOz;
    case Control::leOilML:
        return leOilML;
    case Control::stxCopyright:
        return stxCopyright;
    case Control::stxLink:
        return stxLink;
    case Control::stxProduct:
        return stxProduct;
    case Control::Form1:
        break;
    }
    return const_cast<TForm1*>(this);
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
    // The cycle: the selected radio item (the other is no tab stop), the
    // ratio, then the shown fuel and oil edits (hidden ones are skipped).
    QWidget* const order[] = {rgMeasure->Item(0), rgMeasure->Item(1), leRatio, leFuelLit, leFuelGal, leOilOz, leOilML};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

std::string TForm1::ProductCaption() const { return stxProduct->Caption().toStdString(); }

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

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        CentreOnScreen();
        // The frame the window manager adds is known only once the window is
        // mapped; centre again then, by the outer size.
        m_centrePending = true;
    }
}

bool TForm1::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    if (m_centrePending && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move) &&
        !FrameMargins().isNull()) {
        m_centrePending = false;
        CentreOnScreen();
    }
    return result;
}

QMargins TForm1::FrameMargins() const
{
    // Asked of the window system each time: QWidget's own copy is refreshed
    // only by the next move or resize, and may still hold the empty frame of
    // the moment before the window manager framed the window.
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void TForm1::CentreOnScreen()
{
    const QScreen* target = screen();
    if (!target)
        return;
    const QRect area = target->geometry();
    const QMargins frame = FrameMargins();
    const QSize outer = size().grownBy(frame);
    const int left = std::max(0, (area.width() - outer.width()) / 2);
    const int top = std::max(0, (area.height() - outer.height()) / 2);
    // Placed by its client area: how a frame position is read depends on
    // what Qt believes of the frame at the moment, which may lag behind.
    setGeometry(QRect(area.topLeft() + QPoint(left + frame.left(), top + frame.top()), size()));
}
