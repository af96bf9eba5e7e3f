#include "window/tform1.h"

#include "app/layoutscale.h"
#include "app/lifecycle.h"
#include "window/errorreport.h"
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

// The layout was drawn for a font whose text height is 13 pixels at 96 dpi;
// "DejaVu Sans" 8 pt has exactly those metrics.
constexpr int kDesignTextHeight = brenvix::kLayoutTextHeight;

QFont WindowFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    return font;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(WindowFont(8));

    BuildControls();
    // Laid out at the font's text height, never below the 13 the layout was
    // drawn for, and larger while a caption would be cut: fontconfig may
    // substitute any face for the one asked for.
    m_textHeight = brenvix::LayoutTextHeight(QFontMetrics(font()).height(), [this](int textHeight) {
        m_textHeight = textHeight;
        PlaceControls();
        resize(Scaled(258), Scaled(125));
        return brenvix::CaptionsFit(*this);
    });
    SetTabOrder();

    m_calculator = std::make_unique<brenvix::MixCalculator>(
        brenvix::MixFields{*leRatio, *leFuelGal, *leOilOz, *leFuelLit, *leOilML, *rgMeasure},
        [] { QApplication::beep(); });
    BindHandlers();

    setFixedSize(Scaled(258), Scaled(125));
    brenvix::RefitOnScreenChange(*this);
}

TForm1::~TForm1()
{
    // The controls outlive the calculator by a moment while Qt deletes them;
    // nothing they report may reach it then.
    for (TLabeledEdit* edit : {leFuelGal, leOilOz, leFuelLit, leOilML, leRatio}) {
        edit->OnChange = nullptr;
        edit->OnEnter = nullptr;
        edit->OnExit = nullptr;
    }
    rgMeasure->OnClick = nullptr;
    stxLink->OnClick = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BuildControls()
{
    // Created in the window's focus order: the radio items, the ratio field,
    // the fuel group (metric edit first), the oil group, the bottom line.
    rgMeasure = new TRadioGroup(QStringLiteral(" Measurements "),
                                {QStringLiteral("US Standard"), QStringLiteral("Metric")}, this);
    pRatio = new TPanel(this);
    stRatio = new TStaticText(pRatio);
    leRatio = new TLabeledEdit(pRatio);
    gbFuel = new TGroupBox(QStringLiteral(" Fuel Amount "), this);
    leFuelLit = new TLabeledEdit(gbFuel);
    leFuelGal = new TLabeledEdit(gbFuel);
    gbOil = new TGroupBox(QStringLiteral(" Oil Amount "), this);
    leOilOz = new TLabeledEdit(gbOil);
    leOilML = new TLabeledEdit(gbOil);
    stxCopyright = new TStaticText(this);
    stxLink = new TStaticText(this);
    stxProduct = new TStaticText(this);

    rgMeasure->setObjectName(QStringLiteral("rgMeasure"));
    pRatio->setObjectName(QStringLiteral("pRatio"));
    stRatio->setObjectName(QStringLiteral("stRatio"));
    leRatio->setObjectName(QStringLiteral("leRatio"));
    gbFuel->setObjectName(QStringLiteral("gbFuel"));
    leFuelLit->setObjectName(QStringLiteral("leFuelLit"));
    leFuelGal->setObjectName(QStringLiteral("leFuelGal"));
    gbOil->setObjectName(QStringLiteral("gbOil"));
    leOilOz->setObjectName(QStringLiteral("leOilOz"));
    leOilML->setObjectName(QStringLiteral("leOilML"));
    stxCopyright->setObjectName(QStringLiteral("stxCopyright"));
    stxLink->setObjectName(QStringLiteral("stxLink"));
    stxProduct->setObjectName(QStringLiteral("stxProduct"));

    stRatio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stRatio->SetCaption(QStringLiteral("RATIO"));

    leRatio->SetMaxLength(3);
    leRatio->EditLabel()->setFont(WindowFont(10));
    leRatio->SetLabelCaption(QStringLiteral(":1"));
    leRatio->setAccessibleName(QStringLiteral("RATIO"));

    const std::pair<TLabeledEdit*, QString> amountEdits[] = {
        {leFuelLit, QStringLiteral("LITERS")},
        {leFuelGal, QStringLiteral("US GAL.")},
        {leOilOz, QStringLiteral("US OZ.")},
        {leOilML, QStringLiteral("mL / cc")},
    };
    for (const auto& [edit, caption] : amountEdits) {
        edit->SetLabelCaption(caption);
        edit->setAccessibleName(caption);
    }

    stxCopyright->SetCaption(brenvix::CreditLine());
    stxLink->SetCaption(brenvix::SiteName());
    stxLink->setCursor(Qt::PointingHandCursor);
    stxLink->setForegroundRole(QPalette::Link);
    stxLink->setAccessibleDescription(brenvix::SiteAddress());
    stxProduct->SetCaption(QStringLiteral("Brenvix"));
}

void TForm1::PlaceControls()
{
    const auto place = [this](QWidget* control, int left, int top, int width, int height) {
        control->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
    };
    // Static texts size themselves to their captions; only their corner is set.
    const auto corner = [this](QWidget* control, int left, int top) { control->move(Scaled(left), Scaled(top)); };

    place(rgMeasure, 3, 2, 97, 63);
    place(pRatio, 3, 70, 97, 29);
    corner(stRatio, 5, 7);
    place(leRatio, 48, 4, 29, 21);
    place(gbFuel, 105, 2, 149, 46);
    place(leFuelLit, 6, 18, 90, 21);
    place(leFuelGal, 6, 18, 90, 21);
    place(gbOil, 105, 53, 149, 46);
    place(leOilOz, 6, 18, 90, 21);
    place(leOilML, 6, 18, 90, 21);
    corner(stxCopyright, 84, 106);
    corner(stxLink, 173, 106);
    corner(stxProduct, 21, 106);
}

void TForm1::SetTabOrder()
{
    // The cycle: the selected radio item (the other is no tab stop), the
    // ratio, then the shown fuel and oil edits (hidden ones are skipped).
    QWidget* const order[] = {rgMeasure->Item(0), rgMeasure->Item(1), leRatio, leFuelLit, leFuelGal, leOilOz, leOilML};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TForm1::BindEdit(TLabeledEdit* edit, void (TForm1::*enter)(QObject*), void (TForm1::*change)(QObject*),
                      void (TForm1::*exit)(QObject*))
{
    edit->OnChange = [this, edit, change] { (this->*change)(edit); };
    edit->OnEnter = [this, edit, enter] {
        if (!m_closing)
            (this->*enter)(edit);
    };
    edit->OnExit = [this, edit, exit] {
        if (!m_closing)
            (this->*exit)(edit);
    };
}

void TForm1::BindHandlers()
{
    BindEdit(leRatio, &TForm1::leRatioEnter, &TForm1::leRatioChange, &TForm1::leRatioExit);
    BindEdit(leFuelGal, &TForm1::leFuelGalEnter, &TForm1::leFuelGalChange, &TForm1::leFuelGalExit);
    BindEdit(leFuelLit, &TForm1::leFuelLitEnter, &TForm1::leFuelLitChange, &TForm1::leFuelLitExit);
    BindEdit(leOilOz, &TForm1::leOilOzEnter, &TForm1::leOilOzChange, &TForm1::leOilOzExit);
    BindEdit(leOilML, &TForm1::leOilMLEnter, &TForm1::leOilMLChange, &TForm1::leOilMLExit);
    rgMeasure->OnClick = [this] { rgMeasureClick(rgMeasure); };
    stxLink->OnClick = [this] { stxLinkClick(stxLink); };
}

int TForm1::Scaled(int pixels) const
{
    if (m_textHeight == kDesignTextHeight)
        return pixels;
    return (pixels * m_textHeight + kDesignTextHeight / 2) / kDesignTextHeight;
}

void TForm1::SetLifecycleHandlers(std::function<void(TForm1&)> createHandler,
                                  std::function<void(TForm1&, TCloseAction&)> closeHandler)
{
    m_createHandler = std::move(createHandler);
    m_closeHandler = std::move(closeHandler);
}

void TForm1::RunCreate()
{
    brenvix::RunFormCreate(*this, [this] { FormCreate(this); });
}

std::string TForm1::ProductCaption() const { return stxProduct->Caption().toStdString(); }

void TForm1::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TForm1::SetApplicationTitle(const std::string& title)
{
    brenvix::SetApplicationTitle(QString::fromStdString(title));
}

std::int32_t TForm1::MeasureIndex() const { return rgMeasure->ItemIndex(); }

bool TForm1::ReportError(const std::exception& error, const std::string& alternative) noexcept
{
    return brenvix::ReportError(error, QString::fromStdString(alternative));
}

void TForm1::FormCreate(QObject* /*sender*/)
{
    if (m_createHandler)
        m_createHandler(*this);
}

void TForm1::FormClose(QObject* /*sender*/, TCloseAction& action)
{
    if (m_closeHandler)
        m_closeHandler(*this, action);
}

void TForm1::leRatioEnter(QObject* /*sender*/) { Calculator().leRatioEnter(); }
void TForm1::leRatioChange(QObject* /*sender*/) { Calculator().leRatioChange(); }
void TForm1::leRatioExit(QObject* /*sender*/) { Calculator().leRatioExit(); }
void TForm1::leFuelGalEnter(QObject* /*sender*/) { Calculator().leFuelGalEnter(); }
void TForm1::leFuelGalChange(QObject* /*sender*/) { Calculator().leFuelGalChange(); }
void TForm1::leFuelGalExit(QObject* /*sender*/) { Calculator().leFuelGalExit(); }
void TForm1::leFuelLitEnter(QObject* /*sender*/) { Calculator().leFuelLitEnter(); }
void TForm1::leFuelLitChange(QObject* /*sender*/) { Calculator().leFuelLitChange(); }
void TForm1::leFuelLitExit(QObject* /*sender*/) { Calculator().leFuelLitExit(); }
void TForm1::leOilOzEnter(QObject* /*sender*/) { Calculator().leOilOzEnter(); }
void TForm1::leOilOzChange(QObject* /*sender*/) { Calculator().leOilOzChange(); }
void TForm1::leOilOzExit(QObject* /*sender*/) { Calculator().leOilOzExit(); }
void TForm1::leOilMLEnter(QObject* /*sender*/) { Calculator().leOilMLEnter(); }
void TForm1::leOilMLChange(QObject* /*sender*/) { Calculator().leOilMLChange(); }
void TForm1::leOilMLExit(QObject* /*sender*/) { Calculator().leOilMLExit(); }
void TForm1::rgMeasureClick(QObject* /*sender*/) { Calculator().rgMeasureClick(); }

void TForm1::stxLinkClick(QObject* /*sender*/)
{
    // Whatever the desktop makes of the request is its own affair: the window
    // shows nothing and changes nothing.
    brenvix::OpenWebAddress(brenvix::SiteAddress());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close handler that failed has been reported; unless the user chose to
    // close without saving, the window stays open and usable, as it was.
    if (!brenvix::RunFormClose(*this, [this](TCloseAction& action) { FormClose(this, action); })) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_closing = false;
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
