// The Qt window on the offscreen platform: what building it gives (controls,
// names, fonts, window properties), and how it hands its widgets' events to
// the shared form: typing into each edit, clicks, the link and closing. How
// the layout looks in each font is window_fonts_test's.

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
    void fonts();
    void windowIsFixedWithCloseButtonOnly();
    void startUpFillsTheWindow();
    void linkLooksLikeALink();
    void accessibleNames();

    void eachAmountEditConvertsIntoItsPartner_data();
    void eachAmountEditConvertsIntoItsPartner();
    void clickingMetricSwitchesThePairs();
    void linkClickOpensTheSite();
    void closeRunsFormClose();
    void failedCloseKeepsTheWindowOpen();

private:
    void Start(std::int32_t ratio, std::int32_t measure);

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<Capture> m_capture;
};

void FormTest::init()
{
    m_capture = std::make_unique<Capture>();
    m_form = std::make_unique<TForm1>();
}

void FormTest::cleanup()
{
    m_form.reset();
    IniFile.reset();
    QCOMPARE(Form1, nullptr);
    m_capture.reset();
}

// Brings the form to the state a user meets: settings read, window exposed. Key and mouse events
// need the shown window. Mind the order of the arguments: SettingsText takes the measure first and
// the ratio second, the reverse of this method.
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
    QVERIFY(m_capture->messages.empty());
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
    // With this hint Qt drops its default title bar buttons and shows those asked for by the other
    // flags, so the close button has to be named explicitly.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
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
    QVERIFY(m_capture->messages.empty());
}

void FormTest::eachAmountEditConvertsIntoItsPartner_data()
{
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("typedInto");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("result");
    // All rows use the ratio 50 and 128 ounces to the gallon: 2 * 128 / 50 = 5.12, and back 2.56 *
    // 50 / 128 = 1. The metric rows use 1000 mL to the liter: 5 * 1000 / 50 = 100, and 125 * 50 /
    // 1000 = 6.25.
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
    QVERIFY(m_capture->messages.empty());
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
    QCOMPARE(m_capture->opened, (std::vector<QUrl>{QUrl(SiteAddress())}));
    QTest::mouseClick(m_form->stxCopyright(), Qt::LeftButton);
    QTest::mouseClick(m_form->stxProduct(), Qt::LeftButton);
    QCOMPARE(m_capture->opened.size(), 1u);
    QVERIFY(m_capture->messages.empty());
}

void FormTest::closeRunsFormClose()
{
    // Every way of closing reaches the form's close; a closed window has
    // saved the settings once.
    Start(40, 1);
    const QString path = m_settingsDir.filePath(QStringLiteral("brenvix.INI"));
    // Removed first, so that the file read below can only have been written by the close. Its
    // bytes must match SettingsText exactly, so the test also fixes the file's format.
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
    QVERIFY(!m_form->close());
    QCOMPARE(m_capture->messages, (Log{"Unable to write to " + missing.toStdString() + " [Close without saving]"}));
    QVERIFY(m_form->isVisible());
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("2"));
    QCOMPARE(m_form->leOilOz()->text(), "8"); // still usable
}

// Creates the QApplication before the FormTest object, as widgets need one. The moc output is
// included below because a Q_OBJECT class defined in a .cpp file needs it in the same file.
QTEST_MAIN(FormTest)
#include "form_test.moc"
