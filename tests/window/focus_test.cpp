// Focus, activation and the enter and exit notifications, on a real X display
// with a window manager (run through on-private-display.sh, never on the
// user's own display): the tab cycles of both unit systems, the arrow keys of
// the unit selector, select-all on keyboard focus, the order of exit and
// enter, and every case that must move no focus and notify nothing.

#include "tests/window/modalwatchdog.h"
#include "tests/window/windowfixture.h"

#include "window/errorreport.h"
#include "window/sitelink.h"
#include "window/tgroupbox.h"
#include "window/tlabelededit.h"
#include "window/tpanel.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

class FocusTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstFocusIsTheSelectedItem_data();
    void firstFocusIsTheSelectedItem();
    void tabCycle_data();
    void tabCycle();
    void shiftTabFromRatioEntersNothing();
    void arrowsMoveAndSelectWrapping();
    void tabSelectsAllAndPressDoesNot();
    void exitCompletesBeforeEnter();
    void pressInFocusedEditNotifiesNothing();
    void clicksOnControlsThatTakeNoFocus();
    void linkClickLeavesTheFocus();
    void linkWithoutBrowserShowsNothing();
    void messageBoxOpensAndClosesWithoutEnterOrExit_data();
    void messageBoxOpensAndClosesWithoutEnterOrExit();
    void contextMenuNotifiesOnlyTheFocusMove();
    void switchingWindowsNotifiesNothing();
    void closingRunsNoExit();
    void windowIsCentredAndFixed();

private:
    void Start(std::int32_t measure);
    void Tab(bool forwards = true);
    QWidget* Focus() const { return QApplication::focusWidget(); }

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<ModalWatchdog> m_watchdog;
    Log m_log;
    std::unique_ptr<Capture> m_capture;
};

void FocusTest::init()
{
    m_log.clear();
    m_watchdog = std::make_unique<ModalWatchdog>();
    m_capture = std::make_unique<Capture>();
    m_form = std::make_unique<TForm1>();
}

void FocusTest::cleanup()
{
    m_form.reset();
    IniFile.reset();
    QCOMPARE(m_watchdog->Unexpected(), 0);
    m_watchdog.reset();
    m_capture.reset();
}

// Starts the window with the ratio 50 and the given unit system, logs every
// enter, exit and click notification that reaches a handler, shows the window
// and waits until it is active.
void FocusTest::Start(std::int32_t measure)
{
    TForm1& form = *m_form;
    StartFromSettings(form, m_settingsDir, SettingsText(measure, 50));
    // Installed after the settings are loaded, so notifications caused by loading do not reach the
    // log.
    form.SetEventObserver([this](Control control, brenvix::Event event) {
        // Indexed by the value of the event, so the names must stay in the order of
        // brenvix::Event.
        static constexpr const char* kEventNames[] = {"Change", "Enter", "Exit", "Click"};
        // Changes are left out because typing would flood the log. The link is left out too, so a
        // test has to prove a click on it by the address that was opened.
        if (event != brenvix::Event::OnChange && control != Control::stxLink)
            m_log.push_back(std::string(brenvix::ControlName(control)) + kEventNames[static_cast<int>(event)]);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

void FocusTest::Tab(bool forwards)
{
    // Only an active window has a focus widget, which is why Start() waits for activation before
    // any key is sent.
    QWidget* focus = Focus();
    QVERIFY(focus);
    // Qt delivers Shift+Tab as the separate key Backtab with the Shift modifier still set.
    if (forwards)
        QTest::keyClick(focus, Qt::Key_Tab);
    else
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
}

void FocusTest::firstFocusIsTheSelectedItem_data()
{
    QTest::addColumn<int>("measure");
    QTest::newRow("US Standard") << 0;
    QTest::newRow("Metric") << 1;
}

void FocusTest::firstFocusIsTheSelectedItem()
{
    QFETCH(int, measure);
    Start(measure);
    QTRY_COMPARE(Focus(), m_form->rgMeasure()->Item(measure));
    QVERIFY(m_log.empty());
}

// Four steps lead once round: three edits and back to the unit selector, which is a single stop.
// The edits of the other unit system are skipped. The selector has no enter or exit entries, so
// only the three edits contribute, two entries each.
void FocusTest::tabCycle_data()
{
    QTest::addColumn<int>("measure");
    QTest::addColumn<bool>("forwards");
    QTest::addColumn<QStringList>("focusAfterEachTab");
    QTest::addColumn<Log>("log");
    QTest::newRow("US, Tab") << 0 << true << QStringList{"leRatio", "leFuelGal", "leOilOz", "US Standard"}
                             << Log{"leRatioEnter",  "leRatioExit",  "leFuelGalEnter",
                                    "leFuelGalExit", "leOilOzEnter", "leOilOzExit"};
    QTest::newRow("US, Shift+Tab") << 0 << false << QStringList{"leOilOz", "leFuelGal", "leRatio", "US Standard"}
                                   << Log{"leOilOzEnter",  "leOilOzExit",  "leFuelGalEnter",
                                          "leFuelGalExit", "leRatioEnter", "leRatioExit"};
    QTest::newRow("Metric, Tab") << 1 << true << QStringList{"leRatio", "leFuelLit", "leOilML", "Metric"}
                                 << Log{"leRatioEnter",  "leRatioExit",  "leFuelLitEnter",
                                        "leFuelLitExit", "leOilMLEnter", "leOilMLExit"};
    QTest::newRow("Metric, Shift+Tab") << 1 << false << QStringList{"leOilML", "leFuelLit", "leRatio", "Metric"}
                                       << Log{"leOilMLEnter",  "leOilMLExit",  "leFuelLitEnter",
                                              "leFuelLitExit", "leRatioEnter", "leRatioExit"};
}

void FocusTest::tabCycle()
{
    QFETCH(int, measure);
    QFETCH(bool, forwards);
    QFETCH(QStringList, focusAfterEachTab);
    QFETCH(Log, log);
    Start(measure);
    QTRY_COMPARE(Focus(), m_form->rgMeasure()->Item(measure));
    for (const QString& expected : focusAfterEachTab) {
        Tab(forwards);
        QWidget* focus = Focus();
        QVERIFY(focus);
        const auto* item = qobject_cast<QRadioButton*>(focus);
        QCOMPARE(item ? item->text() : focus->objectName(), expected);
    }
    QCOMPARE(m_log, log);
}

void FocusTest::shiftTabFromRatioEntersNothing()
{
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    m_log.clear();
    Tab(false);
    QCOMPARE(Focus(), m_form->rgMeasure()->Item(0));
    QCOMPARE(m_log, Log{"leRatioExit"});
}

void FocusTest::arrowsMoveAndSelectWrapping()
{
    Start(0);
    QTRY_COMPARE(Focus(), m_form->rgMeasure()->Item(0));
    const std::pair<Qt::Key, int> presses[] = {{Qt::Key_Down, 1},  {Qt::Key_Down, 0}, {Qt::Key_Right, 1},
                                               {Qt::Key_Right, 0}, {Qt::Key_Up, 1},   {Qt::Key_Left, 0}};
    for (const auto& [key, index] : presses) {
        QTest::keyClick(Focus(), key);
        QCOMPARE(Focus(), m_form->rgMeasure()->Item(index));
        QCOMPARE(m_form->rgMeasure()->ItemIndex(), index);
        QCOMPARE(m_form->leFuelGal()->isVisible(), index == 0);
    }
    QCOMPARE(m_log, Log(std::size(presses), "rgMeasureClick"));
    // The Tab cycle follows the selection.
    QTest::keyClick(Focus(), Qt::Key_Down);
    Tab(false);
    QCOMPARE(Focus(), m_form->leOilML());
}

void FocusTest::tabSelectsAllAndPressDoesNot()
{
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    QCOMPARE(Focus(), m_form->leRatio());
    QCOMPARE(m_form->leRatio()->selectedText(), "50");
    QTest::keyClicks(m_form->leRatio(), QStringLiteral("4"));
    QCOMPARE(m_form->leRatio()->text(), "4"); // typing replaced the whole text

    QTest::keyClicks(m_form->leRatio(), QStringLiteral("0"));
    QTest::mouseClick(m_form->leOilOz(), Qt::LeftButton);
    QCOMPARE(m_form->Calculator().CurrentRatio, 40); // committed by leaving the field
    QTest::mouseClick(m_form->leRatio(), Qt::LeftButton, {}, QPoint(3, m_form->leRatio()->height() / 2));
    QCOMPARE(Focus(), m_form->leRatio());
    QVERIFY(!m_form->leRatio()->hasSelectedText());
    QCOMPARE(m_form->leRatio()->cursorPosition(), 0); // where the press fell
}

void FocusTest::exitCompletesBeforeEnter()
{
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    QTest::keyClicks(m_form->leRatio(), QStringLiteral("x")); // rejected when committed
    m_log.clear();
    QTest::mouseClick(m_form->leFuelGal(), Qt::LeftButton);
    QCOMPARE(m_log, (Log{"leRatioExit", "leFuelGalEnter"}));
    QCOMPARE(m_form->leRatio()->text(), "50"); // the default ratio restored

    Tab(false);
    Tab(false);
    QCOMPARE(Focus(), m_form->rgMeasure()->Item(0));
    Tab();
    m_log.clear();
    QTest::mouseClick(m_form->rgMeasure()->Item(1), Qt::LeftButton);
    QCOMPARE(m_log, (Log{"leRatioExit", "rgMeasureClick"}));
    QCOMPARE(Focus(), m_form->rgMeasure()->Item(1));
}

void FocusTest::pressInFocusedEditNotifiesNothing()
{
    Start(0);
    QTRY_VERIFY(Focus());
    QTest::mouseClick(m_form->leFuelGal(), Qt::LeftButton);
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("2"));
    m_log.clear();
    QTest::mouseClick(m_form->leFuelGal(), Qt::LeftButton);
    QVERIFY(m_log.empty());
    QCOMPARE(m_form->leOilOz()->text(), "5.12");
}

void FocusTest::clicksOnControlsThatTakeNoFocus()
{
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    m_log.clear();
    TForm1& form = *m_form;
    QWidget* const targets[] = {form.stRatio(),
                                form.pRatio(),
                                form.gbFuel(),
                                form.gbOil(),
                                form.rgMeasure(),
                                form.leFuelGal()->EditLabel(),
                                form.leRatio()->EditLabel(),
                                form.stxCopyright(),
                                form.stxProduct()};
    for (QWidget* target : targets) {
        // The frame's top left corner is no item, no edit.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(Focus(), form.leRatio());
    }
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(1, form.height() - 2));
    QCOMPARE(Focus(), form.leRatio());
    QVERIFY(m_log.empty());
    QCOMPARE(form.rgMeasure()->ItemIndex(), 0);
}

void FocusTest::linkClickLeavesTheFocus()
{
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    QTest::keyClicks(m_form->leRatio(), QStringLiteral("40"));
    m_log.clear();
    QTest::mouseClick(m_form->stxLink(), Qt::LeftButton);
    QCOMPARE(m_capture->opened, (std::vector<QUrl>{QUrl(SiteAddress())}));
    QCOMPARE(Focus(), m_form->leRatio());
    QVERIFY(m_log.empty());
    QCOMPARE(m_form->Calculator().CurrentRatio, 50); // no exit ran
}

void FocusTest::linkWithoutBrowserShowsNothing()
{
    // The desktop's own URL handler, with nothing on the PATH but an xdg-open
    // that notes the address it is handed and then fails the way xdg-open
    // fails when it finds no browser (exit code 3). The address must reach
    // it, and its failure must show nothing and change nothing.
    const QTemporaryDir binDir;
    QVERIFY(binDir.isValid());
    const QString handed = binDir.filePath(QStringLiteral("xdg-open.handed"));
    QFile launcher(binDir.filePath(QStringLiteral("xdg-open")));
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$0.handed\"\necho $$ > \"$0.pid\"\nexit 3\n");
    launcher.close();
    QVERIFY(launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const auto handedText = [&handed] {
        QFile file(handed);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(binDir.path()));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    brenvix::SetWebOpener(nullptr);
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    m_log.clear();
    QTest::mouseClick(m_form->stxLink(), Qt::LeftButton);
    QTRY_COMPARE(handedText(), SiteAddress() + QLatin1Char('\n'));
    // Whatever its failure could bring about has happened once it has ended.
    const auto launcherEnded = [&binDir] {
        QFile pidFile(binDir.filePath(QStringLiteral("xdg-open.pid")));
        if (!pidFile.open(QIODevice::ReadOnly))
            return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pidFile.readAll().trimmed())));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    QTRY_VERIFY(launcherEnded());
    QCoreApplication::processEvents();
    qputenv("PATH", path);
    QCOMPARE(handedText(), SiteAddress() + QLatin1Char('\n')); // asked once
    QCOMPARE(Focus(), m_form->leRatio());
    QVERIFY(m_form->isActiveWindow());
    QVERIFY(m_log.empty());
    QVERIFY(m_capture->messages.empty());
}

void FocusTest::messageBoxOpensAndClosesWithoutEnterOrExit_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("OK by Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void FocusTest::messageBoxOpensAndClosesWithoutEnterOrExit()
{
    QFETCH(int, key);
    ShowErrorBoxes();
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    Tab();
    QCOMPARE(Focus(), m_form->leFuelGal());
    m_log.clear();

    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    m_watchdog->Expect([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowActive(box)); // the window has lost the activation to it
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        text = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))->text(QAccessible::Name);
        title = box->windowTitle();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        QTest::keyClick(box, Qt::Key(key));
    });
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("x"));
    QCOMPARE(m_watchdog->Handled(), 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(text, "'x' is not a valid floating point value.");
    QCOMPARE(title, "Brenvix");
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);

    QTRY_COMPARE(Focus(), m_form->leFuelGal());
    QTRY_VERIFY(m_form->isActiveWindow());
    QVERIFY(m_log.empty());
    QCOMPARE(m_form->leFuelGal()->text(), "x");
    QTest::keyClick(m_form->leFuelGal(), Qt::Key_Backspace); // usable again, converts again
    QTest::keyClicks(m_form->leFuelGal(), QStringLiteral("2"));
    QCOMPARE(m_form->leOilOz()->text(), "5.12");
}

void FocusTest::contextMenuNotifiesOnlyTheFocusMove()
{
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    m_log.clear();
    TLabeledEdit* edit = m_form->leFuelGal();
    QTest::mousePress(edit, Qt::RightButton);
    QTest::mouseRelease(edit, Qt::RightButton);
    QCOMPARE(m_log, (Log{"leRatioExit", "leFuelGalEnter"}));
    bool sawMenu = false;
    m_watchdog->Expect([&](QWidget* widget) {
        sawMenu = qobject_cast<QMenu*>(widget) != nullptr;
        widget->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    QTRY_COMPARE(m_watchdog->Handled(), 1);
    QVERIFY(sawMenu);
    QTRY_COMPARE(Focus(), edit);
    QCOMPARE(m_log, (Log{"leRatioExit", "leFuelGalEnter"}));
}

void FocusTest::switchingWindowsNotifiesNothing()
{
    Start(0);
    QTRY_VERIFY(Focus());
    QTest::mouseClick(m_form->leOilOz(), Qt::LeftButton);
    QTest::keyClicks(m_form->leOilOz(), QStringLiteral("2.56"));
    m_log.clear();

    QWidget other;
    other.setWindowTitle(QStringLiteral("another application"));
    other.resize(100, 50);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_COMPARE(Focus(), m_form->leOilOz());
    QVERIFY(m_log.empty());
    QCOMPARE(m_form->leOilOz()->text(), "2.56");
    QCOMPARE(m_form->leFuelGal()->text(), "1");
}

void FocusTest::closingRunsNoExit()
{
    Start(0);
    QTRY_VERIFY(Focus());
    Tab();
    QTest::keyClicks(m_form->leRatio(), QStringLiteral("40"));
    m_log.clear();
    QVERIFY(m_form->close());
    QTRY_VERIFY(!m_form->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(m_log.empty());
    QCOMPARE(m_form->Calculator().CurrentRatio, 50);
    QFile saved(m_settingsDir.filePath(QStringLiteral("brenvix.INI")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toStdString(), SettingsText(0, 50)); // the ratio confirmed last
}

void FocusTest::windowIsCentredAndFixed()
{
    Start(0);
    const QRect screen = m_form->screen()->geometry();
    // Computed anew at each call, since the margins are known only once the window manager has
    // framed the window.
    const auto outer = [this] { return m_form->geometry().marginsAdded(m_form->windowHandle()->frameMargins()); };
    QTRY_VERIFY(!m_form->windowHandle()->frameMargins().isNull()); // framed by the window manager
    // The frame is centred, not just the client area, and on the full screen rather than the part
    // left free by panels.
    QTRY_COMPARE(outer().topLeft(),
                 QPoint((screen.width() - outer().width()) / 2, (screen.height() - outer().height()) / 2));
    QCOMPARE(m_form->size(), QSize(258, 125) * m_form->LayoutScale());
}

int main(int argc, char** argv) { return RunOnPrivateDisplay<FocusTest>(argc, argv); }

#include "focus_test.moc"
