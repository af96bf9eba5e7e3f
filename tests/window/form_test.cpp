// The Qt window on the offscreen platform: what building it gives (controls,
// names, layout, fonts, window properties), and how it hands its widgets'
// events to the shared form: typing, clicks, the link and closing.

#include "tests/window/windowfixture.h"

#include "window/tgroupbox.h"
#include "window/tlabelededit.h"
#include "window/tpanel.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

class FormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buildingGivesTheEmptyWindow();
    void controlsCarryTheirNames();
    void layout_data();
    void layout();
    void fonts();
    void windowIsFixedWithCloseButtonOnly();
    void startUpFillsTheWindow();
    void linkLooksLikeALink();
    void accessibleNames();

    void eachAmountEditConvertsIntoItsPartner_data();
    void eachAmountEditConvertsIntoItsPartner();
    void unreadableAmountIsReported();
    void mathErrorIsReportedAndPartnerConvertsBack();
    void clickingMetricSwitchesThePairs();
    void linkClickOpensTheSite();
    void closeRunsFormClose();
    void failedCloseKeepsTheWindowOpen();

private:
    void Start(std::int32_t ratio, std::int32_t measure);

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TForm1> m_form;
    Log m_reported;
    std::vector<QUrl> m_opened;
};

void FormTest::init()
{
    CaptureReportsAndOpens(m_reported, m_opened);
    m_form = std::make_unique<TForm1>();
}

void FormTest::cleanup()
{
    m_form.reset();
    IniFile.reset();
    QCOMPARE(Form1, nullptr);
    StopCapturing();
}

void FormTest::Start(std::int32_t ratio, std::int32_t measure)
{
    StartFromSettings(*m_form, m_settingsDir, SettingsText(measure, ratio));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void FormTest::buildingGivesTheEmptyWindow()
{
    TForm1& form = *m_form;
    QCOMPARE(Form1, &form);
    QCOMPARE(form.Caption(), "Form1");
    for (TLabeledEdit* edit : {form.leRatio(), form.leFuelGal(), form.leOilOz(), form.leFuelLit(), form.leOilML()}) {
        QCOMPARE(edit->text(), "");
        QVERIFY(edit->isVisibleTo(&form));
    }
    QCOMPARE(form.rgMeasure()->ItemIndex(), -1);
    QVERIFY(!form.rgMeasure()->Item(0)->isChecked() && !form.rgMeasure()->Item(1)->isChecked());
    QCOMPARE(form.leRatio()->MaxLength(), 3);
    QCOMPARE(form.leFuelGal()->MaxLength(), 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.focusWidget(), nullptr);
    QVERIFY(m_reported.empty());
}

void FormTest::controlsCarryTheirNames()
{
    TForm1& form = *m_form;
    const std::pair<QWidget*, const char*> controls[] = {
        {form.leFuelGal(), "leFuelGal"},
        {form.leOilOz(), "leOilOz"},
        {form.leFuelLit(), "leFuelLit"},
        {form.leOilML(), "leOilML"},
        {form.leRatio(), "leRatio"},
        {form.rgMeasure(), "rgMeasure"},
        {form.stRatio(), "stRatio"},
        {form.pRatio(), "pRatio"},
        {form.gbFuel(), "gbFuel"},
        {form.gbOil(), "gbOil"},
        {form.stxCopyright(), "stxCopyright"},
        {form.stxLink(), "stxLink"},
        {form.stxProduct(), "stxProduct"},
    };
    for (const auto& [control, name] : controls) {
        QCOMPARE(control->objectName(), QString::fromLatin1(name));
        QCOMPARE(form.findChild<QWidget*>(QString::fromLatin1(name)), control);
    }
    QCOMPARE(form.objectName(), "Form1");
    // Parents as the layout nests them.
    QCOMPARE(form.stRatio()->parentWidget(), form.pRatio());
    QCOMPARE(form.leRatio()->parentWidget(), form.pRatio());
    QCOMPARE(form.leFuelGal()->parentWidget(), form.gbFuel());
    QCOMPARE(form.leFuelLit()->parentWidget(), form.gbFuel());
    QCOMPARE(form.leOilOz()->parentWidget(), form.gbOil());
    QCOMPARE(form.leOilML()->parentWidget(), form.gbOil());
}

namespace {

std::optional<brenvix::Control> ControlNamed(const QString& name)
{
    for (const brenvix::ControlLayout& row : brenvix::kLayout) {
        if (name.toStdString() == brenvix::ControlName(row.control))
            return row.control;
    }
    return std::nullopt;
}

} // namespace

void FormTest::layout_data()
{
    // At 96 dpi (text height 13) each control stands where the shared layout
    // puts it, a static text sized to its caption in DejaVu Sans (at96 gives
    // those); at 144 dpi (text height 19, the scaled run) everything as
    // measured. An edit's label beside it. The sizes of stxCopyright and
    // stxLink hold for the default captions only, since both are build
    // settings.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("at96");
    QTest::addColumn<QRect>("label96");
    QTest::addColumn<QRect>("at144");
    QTest::addColumn<QRect>("label144");
    const QRect none;
    QTest::newRow("rgMeasure") << "rgMeasure" << none << none << QRect(4, 3, 142, 92) << none;
    QTest::newRow("pRatio") << "pRatio" << none << none << QRect(4, 102, 142, 42) << none;
    QTest::newRow("stRatio") << "stRatio" << QRect(5, 7, 36, 17) << none << QRect(7, 10, 51, 23) << none;
    QTest::newRow("leRatio") << "leRatio" << none << QRect(80, 7, 13, 15) << QRect(70, 6, 42, 31)
                             << QRect(115, 9, 19, 24);
    QTest::newRow("gbFuel") << "gbFuel" << none << none << QRect(153, 3, 218, 67) << none;
    QTest::newRow("leFuelLit") << "leFuelLit" << none << QRect(99, 22, 38, 13) << QRect(9, 26, 132, 31)
                               << QRect(144, 32, 55, 19);
    QTest::newRow("leFuelGal") << "leFuelGal" << none << QRect(99, 22, 44, 13) << QRect(9, 26, 132, 31)
                               << QRect(144, 32, 64, 19);
    QTest::newRow("gbOil") << "gbOil" << none << none << QRect(153, 77, 218, 67) << none;
    QTest::newRow("leOilOz") << "leOilOz" << none << QRect(99, 22, 38, 13) << QRect(9, 26, 132, 31)
                             << QRect(144, 32, 56, 19);
    QTest::newRow("leOilML") << "leOilML" << none << QRect(99, 22, 40, 13) << QRect(9, 26, 132, 31)
                             << QRect(144, 32, 58, 19);
    QTest::newRow("stxCopyright") << "stxCopyright" << QRect(84, 106, 86, 17) << none << QRect(123, 155, 124, 23)
                                  << none;
    QTest::newRow("stxLink") << "stxLink" << QRect(173, 106, 51, 17) << none << QRect(253, 155, 73, 23) << none;
    QTest::newRow("stxProduct") << "stxProduct" << QRect(21, 106, 46, 17) << none << QRect(31, 155, 65, 23) << none;
}

void FormTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, at96);
    QFETCH(QRect, label96);
    QFETCH(QRect, at144);
    QFETCH(QRect, label144);
    if (qEnvironmentVariableIsSet("BRENVIX_EXPECT_SCALED"))
        QVERIFY2(m_form->LayoutScale() > 1.0, "this run is meant to test a scaled layout");
    m_form->show(); // hidden widgets hear of their sizes only when shown
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const int textHeight = QFontMetrics(m_form->font()).height();
    if (textHeight != 13 && textHeight != 19)
        QSKIP(qPrintable(QStringLiteral("no places measured for the text height %1").arg(textHeight)));
    const bool at96Dpi = textHeight == 13;
    QCOMPARE(m_form->size(), at96Dpi ? QSize(258, 125) : QSize(377, 183));

    auto* control = m_form->findChild<QWidget*>(name);
    QVERIFY(control);
    QRect expected = at144;
    if (at96Dpi) {
        const brenvix::Place place = brenvix::LayoutOf(*ControlNamed(name)).place;
        expected = at96.isNull() ? QRect(place.left, place.top, place.width, place.height) : at96;
    }
    const bool customCaption =
        (control == m_form->stxCopyright() && m_form->stxCopyright()->Caption() != "© The makers,") ||
        (control == m_form->stxLink() && m_form->stxLink()->Caption() != "Web site");
    if (customCaption)
        expected.setSize(control->size());
    QCOMPARE(control->geometry(), expected);

    if (auto* edit = qobject_cast<TLabeledEdit*>(control))
        QCOMPARE(edit->EditLabel()->geometry(), at96Dpi ? label96 : label144);
    if (name == "rgMeasure") {
        QCOMPARE(m_form->rgMeasure()->Item(0)->geometry(), at96Dpi ? QRect(8, 14, 87, 22) : QRect(8, 20, 132, 34));
        QCOMPARE(m_form->rgMeasure()->Item(1)->geometry(), at96Dpi ? QRect(8, 36, 87, 22) : QRect(8, 54, 132, 34));
    }
}

void FormTest::fonts()
{
    TForm1& form = *m_form;
    QCOMPARE(QFontInfo(form.font()).family(), "DejaVu Sans");
    QCOMPARE(form.font().pointSize(), 8);
    QCOMPARE(form.leFuelGal()->font(), form.font());
    QCOMPARE(form.leRatio()->EditLabel()->font().pointSize(), 10);
    QVERIFY(form.stRatio()->alignment() & Qt::AlignHCenter);
}

void FormTest::windowIsFixedWithCloseButtonOnly()
{
    TForm1& form = *m_form;
    QVERIFY(form.isWindow());
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.size(), form.minimumSize());
}

void FormTest::linkLooksLikeALink()
{
    TForm1& form = *m_form;
    QCOMPARE(form.stxLink()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(form.stxLink()->foregroundRole(), QPalette::Link);
    QVERIFY(!form.stxLink()->font().underline());
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.stxLink(), form.stxCopyright(), form.stxProduct(), form.stRatio(),
                                         form.pRatio(), form.gbFuel(), form.gbOil(), form.rgMeasure()})
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

void FormTest::accessibleNames()
{
    TForm1& form = *m_form;
    QCOMPARE(form.leFuelGal()->accessibleName(), "US GAL.");
    QCOMPARE(form.leOilOz()->accessibleName(), "US OZ.");
    QCOMPARE(form.leFuelLit()->accessibleName(), "LITERS");
    QCOMPARE(form.leOilML()->accessibleName(), "mL / cc");
    QCOMPARE(form.leRatio()->accessibleName(), "RATIO");
}

void FormTest::startUpFillsTheWindow()
{
    // What the form's start-up sets, as the widgets show it.
    StartFromSettings(*m_form, m_settingsDir, SettingsText(1, 1000));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    TForm1& form = *m_form;
    QCOMPARE(form.Caption(), "Brenvix");
    QCOMPARE(form.leRatio()->text(), "1000"); // longer than a user may type
    QVERIFY(form.rgMeasure()->Item(1)->isChecked() && !form.rgMeasure()->Item(0)->isChecked());
    QVERIFY(!form.leFuelGal()->isVisibleTo(&form) && !form.leOilOz()->isVisibleTo(&form));
    QVERIFY(form.leFuelLit()->isVisibleTo(&form) && form.leOilML()->isVisibleTo(&form));
    QVERIFY(!form.leFuelGal()->EditLabel()->isVisible() && form.leOilML()->EditLabel()->isVisible());
    QVERIFY(m_reported.empty());
}

void FormTest::eachAmountEditConvertsIntoItsPartner_data()
{
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("typedInto");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("result");
    QTest::newRow("gallons to ounces") << 0 << "leFuelGal"
                                       << "2"
                                       << "leOilOz"
                                       << "5.12";
    QTest::newRow("ounces to gallons") << 0 << "leOilOz"
                                       << "2.56"
                                       << "leFuelGal"
                                       << "1";
    QTest::newRow("liters to millilitres") << 1 << "leFuelLit"
                                           << "5"
                                           << "leOilML"
                                           << "100";
    QTest::newRow("millilitres to liters") << 1 << "leOilML"
                                           << "125"
                                           << "leFuelLit"
                                           << "6.25";
}

void FormTest::eachAmountEditConvertsIntoItsPartner()
{
    QFETCH(int, measure);
    QFETCH(QString, typedInto);
    QFETCH(QString, typed);
    QFETCH(QString, partner);
    QFETCH(QString, result);
    Start(50, measure);
    auto* edit = m_form->findChild<TLabeledEdit*>(typedInto);
    QTest::keyClicks(edit, typed);
    QCOMPARE(m_form->findChild<TLabeledEdit*>(partner)->text(), result);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(m_form->findChild<TLabeledEdit*>(partner)->text(), "");
    QVERIFY(m_reported.empty());
}

void FormTest::unreadableAmountIsReported()
{
    Start(50, 0);
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("2"));
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("x"));
    QCOMPARE(m_reported, (Log{"'2x' is not a valid floating point value"}));
    QCOMPARE(m_form->leFuelGal()->text(), "2x");
    QCOMPARE(m_form->leOilOz()->text(), "5.12");
    QTest::keyClick(m_form->leFuelGal(), Qt::Key_Backspace);
    QCOMPARE(m_form->leOilOz()->text(), "5.12");
    QCOMPARE(m_reported.size(), 1u);
}

void FormTest::mathErrorIsReportedAndPartnerConvertsBack()
{
    Start(0, 0);
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("1"));
    QCOMPARE(m_reported, (Log{"Floating point division by zero"}));
    QTest::keyClicks(m_form->leOilOz(), QStringLiteral("3"));
    QCOMPARE(m_form->leFuelGal()->text(), "0");
    QCOMPARE(m_reported.size(), 1u);
}

void FormTest::clickingMetricSwitchesThePairs()
{
    Start(50, 0);
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("2"));
    QTest::mouseClick(m_form->rgMeasure()->Item(1), Qt::LeftButton);
    QCOMPARE(m_form->rgMeasure()->ItemIndex(), 1);
    QVERIFY(!m_form->leFuelGal()->isVisible() && !m_form->leFuelGal()->EditLabel()->isVisible());
    QVERIFY(m_form->leFuelLit()->isVisible() && m_form->leOilML()->EditLabel()->isVisible());
    QTest::mouseClick(m_form->rgMeasure()->Item(0), Qt::LeftButton);
    QCOMPARE(m_form->leFuelGal()->text(), "");
    QCOMPARE(m_form->leOilOz()->text(), "");
    QVERIFY(m_form->leOilOz()->isVisible() && !m_form->leOilML()->isVisible());
}

void FormTest::linkClickOpensTheSite()
{
    Start(50, 0);
    QTest::mouseClick(m_form->stxLink(), Qt::LeftButton);
    QCOMPARE(m_opened, (std::vector<QUrl>{QUrl(SiteAddress())}));
    QTest::mouseClick(m_form->stxCopyright(), Qt::LeftButton);
    QTest::mouseClick(m_form->stxProduct(), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1u);
    QVERIFY(m_reported.empty());
}

void FormTest::closeRunsFormClose()
{
    // Every way of closing reaches the form's close; a closed window has
    // saved the settings once.
    Start(40, 1);
    const QString path = m_settingsDir.filePath(QStringLiteral("brenvix.INI"));
    QFile::remove(path);
    QVERIFY(m_form->close());
    QVERIFY(!m_form->isVisible());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), SettingsText(1, 40));
}

void FormTest::failedCloseKeepsTheWindowOpen()
{
    // A folder that does not exist: the close cannot write.
    const QString missing = m_settingsDir.filePath(QStringLiteral("missing/brenvix.INI"));
    m_form->SetSettingsOpener([missing] { return std::make_unique<brenvix::IniFileStore>(missing.toStdString()); });
    m_form->RunCreate();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("2"));
    QVERIFY(!m_form->close());
    QCOMPARE(m_reported, (Log{"Unable to write to " + missing.toStdString()}));
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->leOilOz()->text(), "8");
    QDir(m_settingsDir.path()).mkdir(QStringLiteral("missing"));
    QVERIFY(m_form->close()); // the next close writes both values again
    QVERIFY(QFile::exists(missing));
}

QTEST_MAIN(FormTest)
#include "form_test.moc"
