// The main window on the offscreen platform: what building it gives (controls,
// names, layout, captions, fonts, window properties), the bindings of its
// handlers to the calculator, start-up through the application's own
// FormCreate, errors reaching the report, the link and closing.

#include "tests/window/windowfixture.h"

#include "window/errorreport.h"
#include "window/sitelink.h"
#include "window/tgroupbox.h"
#include "window/tlabelededit.h"
#include "window/tpanel.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"

#include <QApplication>
#include <QCloseEvent>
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
    void layout_data();
    void layout();
    void captionsAndFonts();
    void windowIsFixedWithCloseButtonOnly();
    void linkLooksLikeALink();
    void accessibleNames();

    void startUp_data();
    void startUp();
    void createErrorIsReported();
    void eachAmountEditConvertsIntoItsPartner_data();
    void eachAmountEditConvertsIntoItsPartner();
    void unreadableAmountIsReported();
    void mathErrorIsReportedAndPartnerConvertsBack();
    void typingARatioEmptiesTheAmounts();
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
    for (TLabeledEdit* edit : {form.leRatio, form.leFuelGal, form.leOilOz, form.leFuelLit, form.leOilML}) {
        QCOMPARE(edit->text(), "");
        QVERIFY(edit->isVisibleTo(&form));
    }
    QCOMPARE(form.rgMeasure->ItemIndex(), -1);
    QVERIFY(!form.rgMeasure->Item(0)->isChecked() && !form.rgMeasure->Item(1)->isChecked());
    QCOMPARE(form.leRatio->MaxLength(), 3);
    QCOMPARE(form.leFuelGal->MaxLength(), 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.focusWidget(), nullptr);
    QVERIFY(m_reported.empty());
}

void FormTest::controlsCarryTheirNames()
{
    TForm1& form = *m_form;
    const std::pair<QWidget*, const char*> controls[] = {
        {form.leFuelGal, "leFuelGal"},
        {form.leOilOz, "leOilOz"},
        {form.leFuelLit, "leFuelLit"},
        {form.leOilML, "leOilML"},
        {form.leRatio, "leRatio"},
        {form.rgMeasure, "rgMeasure"},
        {form.stRatio, "stRatio"},
        {form.pRatio, "pRatio"},
        {form.gbFuel, "gbFuel"},
        {form.gbOil, "gbOil"},
        {form.stxCopyright, "stxCopyright"},
        {form.stxLink, "stxLink"},
        {form.stxProduct, "stxProduct"},
    };
    for (const auto& [control, name] : controls) {
        QCOMPARE(control->objectName(), QString::fromLatin1(name));
        QCOMPARE(form.findChild<QWidget*>(QString::fromLatin1(name)), control);
    }
    QCOMPARE(form.objectName(), "Form1");
    // Parents as the layout nests them.
    QCOMPARE(form.stRatio->parentWidget(), form.pRatio);
    QCOMPARE(form.leRatio->parentWidget(), form.pRatio);
    QCOMPARE(form.leFuelGal->parentWidget(), form.gbFuel);
    QCOMPARE(form.leFuelLit->parentWidget(), form.gbFuel);
    QCOMPARE(form.leOilOz->parentWidget(), form.gbOil);
    QCOMPARE(form.leOilML->parentWidget(), form.gbOil);
}

void FormTest::layout_data()
{
    // Fixed places at 96 dpi (text height 13) and at 144 dpi (text height 19,
    // the scaled run), measured with DejaVu Sans; an edit's label beside it.
    // The sizes of stxCopyright and stxLink hold for the default captions
    // only, since both are build settings.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("at96");
    QTest::addColumn<QRect>("label96");
    QTest::addColumn<QRect>("at144");
    QTest::addColumn<QRect>("label144");
    const QRect none;
    QTest::newRow("rgMeasure") << "rgMeasure" << QRect(3, 2, 97, 63) << none << QRect(4, 3, 142, 92) << none;
    QTest::newRow("pRatio") << "pRatio" << QRect(3, 70, 97, 29) << none << QRect(4, 102, 142, 42) << none;
    QTest::newRow("stRatio") << "stRatio" << QRect(5, 7, 36, 17) << none << QRect(7, 10, 51, 23) << none;
    QTest::newRow("leRatio") << "leRatio" << QRect(48, 4, 29, 21) << QRect(80, 7, 13, 15) << QRect(70, 6, 42, 31)
                             << QRect(115, 9, 19, 24);
    QTest::newRow("gbFuel") << "gbFuel" << QRect(105, 2, 149, 46) << none << QRect(153, 3, 218, 67) << none;
    QTest::newRow("leFuelLit") << "leFuelLit" << QRect(6, 18, 90, 21) << QRect(99, 22, 38, 13) << QRect(9, 26, 132, 31)
                               << QRect(144, 32, 55, 19);
    QTest::newRow("leFuelGal") << "leFuelGal" << QRect(6, 18, 90, 21) << QRect(99, 22, 44, 13) << QRect(9, 26, 132, 31)
                               << QRect(144, 32, 64, 19);
    QTest::newRow("gbOil") << "gbOil" << QRect(105, 53, 149, 46) << none << QRect(153, 77, 218, 67) << none;
    QTest::newRow("leOilOz") << "leOilOz" << QRect(6, 18, 90, 21) << QRect(99, 22, 38, 13) << QRect(9, 26, 132, 31)
                             << QRect(144, 32, 56, 19);
    QTest::newRow("leOilML") << "leOilML" << QRect(6, 18, 90, 21) << QRect(99, 22, 40, 13) << QRect(9, 26, 132, 31)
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
    QRect expected = at96Dpi ? at96 : at144;
    const bool customCaption =
        (control == m_form->stxCopyright && m_form->stxCopyright->Caption() != "© The makers,") ||
        (control == m_form->stxLink && m_form->stxLink->Caption() != "Web site");
    if (customCaption)
        expected.setSize(control->size());
    QCOMPARE(control->geometry(), expected);

    if (auto* edit = qobject_cast<TLabeledEdit*>(control))
        QCOMPARE(edit->EditLabel()->geometry(), at96Dpi ? label96 : label144);
    if (name == "rgMeasure") {
        QCOMPARE(m_form->rgMeasure->Item(0)->geometry(), at96Dpi ? QRect(8, 14, 87, 22) : QRect(8, 20, 132, 34));
        QCOMPARE(m_form->rgMeasure->Item(1)->geometry(), at96Dpi ? QRect(8, 36, 87, 22) : QRect(8, 54, 132, 34));
    }
}

void FormTest::captionsAndFonts()
{
    TForm1& form = *m_form;
    QCOMPARE(form.rgMeasure->title(), " Measurements ");
    QCOMPARE(form.rgMeasure->Item(0)->text(), "US Standard");
    QCOMPARE(form.rgMeasure->Item(1)->text(), "Metric");
    QCOMPARE(form.gbFuel->title(), " Fuel Amount ");
    QCOMPARE(form.gbOil->title(), " Oil Amount ");
    QCOMPARE(form.stRatio->Caption(), "RATIO");
    QVERIFY(form.stRatio->alignment() & Qt::AlignHCenter);
    QCOMPARE(form.leRatio->EditLabel()->text(), ":1");
    QCOMPARE(form.leFuelGal->EditLabel()->text(), "US GAL.");
    QCOMPARE(form.leFuelLit->EditLabel()->text(), "LITERS");
    QCOMPARE(form.leOilOz->EditLabel()->text(), "US OZ.");
    QCOMPARE(form.leOilML->EditLabel()->text(), "mL / cc");
    QCOMPARE(form.stxProduct->Caption(), "Brenvix");
    QCOMPARE(form.stxCopyright->Caption(), brenvix::CreditLine());
    QCOMPARE(form.stxLink->Caption(), brenvix::SiteName());

    QCOMPARE(QFontInfo(form.font()).family(), "DejaVu Sans");
    QCOMPARE(form.font().pointSize(), 8);
    QCOMPARE(form.leFuelGal->font(), form.font());
    QCOMPARE(form.leRatio->EditLabel()->font().pointSize(), 10);
    QCOMPARE(QFontMetrics(form.font()).height() / 13.0, form.LayoutScale());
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
    QCOMPARE(form.stxLink->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(form.stxLink->foregroundRole(), QPalette::Link);
    QVERIFY(!form.stxLink->font().underline());
    for (QWidget* w : std::initializer_list<QWidget*>{form.stxLink, form.stxCopyright, form.stxProduct, form.stRatio,
                                                      form.pRatio, form.gbFuel, form.gbOil, form.rgMeasure})
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

void FormTest::accessibleNames()
{
    TForm1& form = *m_form;
    QCOMPARE(form.leFuelGal->accessibleName(), "US GAL.");
    QCOMPARE(form.leOilOz->accessibleName(), "US OZ.");
    QCOMPARE(form.leFuelLit->accessibleName(), "LITERS");
    QCOMPARE(form.leOilML->accessibleName(), "mL / cc");
    QCOMPARE(form.leRatio->accessibleName(), "RATIO");
}

void FormTest::startUp_data()
{
    QTest::addColumn<QString>("settings"); // the settings file, none when empty
    QTest::addColumn<QString>("ratioText");
    QTest::addColumn<int>("index");
    QTest::newRow("first start") << ""
                                 << "32" << 0;
    QTest::newRow("metric") << QString::fromStdString(SettingsText(1, 40)) << "40" << 1;
    QTest::newRow("measure above range") << QString::fromStdString(SettingsText(5, 40)) << "40" << 1;
    QTest::newRow("measure -1") << QString::fromStdString(SettingsText(-1, 40)) << "40" << 1;
    QTest::newRow("measure far below") << QString::fromStdString(SettingsText(-7, 40)) << "40" << 1;
    QTest::newRow("four-digit ratio shown whole") << QString::fromStdString(SettingsText(0, 1000)) << "1000" << 0;
    QTest::newRow("negative ratio") << QString::fromStdString(SettingsText(0, -50)) << "-50" << 0;
}

void FormTest::startUp()
{
    QFETCH(QString, settings);
    QFETCH(QString, ratioText);
    QFETCH(int, index);
    StartFromSettings(*m_form, m_settingsDir, settings.toStdString());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    TForm1& form = *m_form;
    QCOMPARE(form.Caption(), "Brenvix");
    QCOMPARE(form.leRatio->text(), ratioText);
    QCOMPARE(form.rgMeasure->ItemIndex(), index);
    QCOMPARE(form.leFuelGal->isVisibleTo(&form), index == 0);
    QCOMPARE(form.leOilOz->isVisibleTo(&form), index == 0);
    QCOMPARE(form.leFuelLit->isVisibleTo(&form), index == 1);
    QCOMPARE(form.leOilML->isVisibleTo(&form), index == 1);
    QCOMPARE(form.leFuelGal->EditLabel()->isVisible(), index == 0);
    QCOMPARE(form.leOilML->EditLabel()->isVisible(), index == 1);
    for (TLabeledEdit* edit : {form.leFuelGal, form.leOilOz, form.leFuelLit, form.leOilML})
        QCOMPARE(edit->text(), "");
    QVERIFY(m_reported.empty());
}

void FormTest::createErrorIsReported()
{
    m_form->SetLifecycleHandlers(
        [](TForm1& form) {
            form.leRatio->SetText("32");
            throw std::runtime_error("creation failed");
        },
        nullptr);
    m_form->RunCreate();
    QCOMPARE(m_reported, (Log{"creation failed"}));
    QCOMPARE(m_form->leRatio->text(), "32"); // what it did before stays done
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
    QTest::keyClicks(m_form->leFuelGal, QStringLiteral("2"));
    QTest::keyClicks(m_form->leFuelGal, QStringLiteral("x"));
    QCOMPARE(m_reported, (Log{"'2x' is not a valid floating point value"}));
    QCOMPARE(m_form->leFuelGal->text(), "2x");
    QCOMPARE(m_form->leOilOz->text(), "5.12");
    QTest::keyClick(m_form->leFuelGal, Qt::Key_Backspace);
    QCOMPARE(m_form->leOilOz->text(), "5.12");
    QCOMPARE(m_reported.size(), 1u);
}

void FormTest::mathErrorIsReportedAndPartnerConvertsBack()
{
    Start(0, 0);
    QTest::keyClicks(m_form->leFuelGal, QStringLiteral("1"));
    QCOMPARE(m_reported, (Log{"Floating point division by zero"}));
    QTest::keyClicks(m_form->leOilOz, QStringLiteral("3"));
    QCOMPARE(m_form->leFuelGal->text(), "0");
    QCOMPARE(m_reported.size(), 1u);
}

void FormTest::typingARatioEmptiesTheAmounts()
{
    Start(50, 0);
    QTest::keyClicks(m_form->leFuelGal, QStringLiteral("2"));
    m_form->leRatio->selectAll();
    QTest::keyClicks(m_form->leRatio, QStringLiteral("4"));
    QCOMPARE(m_form->leFuelGal->text(), "");
    QCOMPARE(m_form->leOilOz->text(), "");
    QTest::keyClicks(m_form->leRatio, QStringLiteral("000"));
    QCOMPARE(m_form->leRatio->text(), "400");
    QCOMPARE(m_form->Calculator().CurrentRatio, 50); // committed only on leaving the field
}

void FormTest::clickingMetricSwitchesThePairs()
{
    Start(50, 0);
    QTest::keyClicks(m_form->leFuelGal, QStringLiteral("2"));
    QTest::mouseClick(m_form->rgMeasure->Item(1), Qt::LeftButton);
    QCOMPARE(m_form->rgMeasure->ItemIndex(), 1);
    QVERIFY(!m_form->leFuelGal->isVisible() && !m_form->leFuelGal->EditLabel()->isVisible());
    QVERIFY(m_form->leFuelLit->isVisible() && m_form->leOilML->EditLabel()->isVisible());
    QTest::mouseClick(m_form->rgMeasure->Item(0), Qt::LeftButton);
    QCOMPARE(m_form->leFuelGal->text(), "");
    QCOMPARE(m_form->leOilOz->text(), "");
    QVERIFY(m_form->leOilOz->isVisible() && !m_form->leOilML->isVisible());
}

void FormTest::linkClickOpensTheSite()
{
    Start(50, 0);
    QTest::mouseClick(m_form->stxLink, Qt::LeftButton);
    QCOMPARE(m_opened, (std::vector<QUrl>{QUrl(brenvix::SiteAddress())}));
    QTest::mouseClick(m_form->stxCopyright, Qt::LeftButton);
    QTest::mouseClick(m_form->stxProduct, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1u);
    QVERIFY(m_reported.empty());
}

void FormTest::closeRunsFormClose()
{
    std::vector<TCloseAction> seen;
    m_form->SetLifecycleHandlers(nullptr, [&](TForm1&, TCloseAction& action) { seen.push_back(action); });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(m_form->close());
    QCOMPARE(seen, std::vector<TCloseAction>{TCloseAction::caHide});
    QVERIFY(!m_form->isVisible());
}

void FormTest::failedCloseKeepsTheWindowOpen()
{
    Start(50, 0);
    int attempts = 0;
    m_form->SetLifecycleHandlers(nullptr, [&](TForm1&, TCloseAction&) {
        if (++attempts == 1)
            throw std::runtime_error("Unable to write to /x/brenvix.INI");
    });
    QTest::keyClicks(m_form->leFuelGal, QStringLiteral("2"));
    QVERIFY(!m_form->close());
    QCOMPARE(m_reported, (Log{"Unable to write to /x/brenvix.INI"}));
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->leOilOz->text(), "5.12");
    QVERIFY(m_form->close()); // the next close runs the whole handler again
    QCOMPARE(attempts, 2);
}

QTEST_MAIN(FormTest)
#include "form_test.moc"
