// The program's start-up and close through the Qt window, in-process, as far
// as they are the Qt window's own: the settings file it keeps beside the
// executable, and the error box of a close that cannot write, with its two
// choices. (The lifecycle's rules are tested once, with the shared form, and
// the window's close with its failure in window_form_test.)
//
// The settings file lives beside the running executable, so main() first
// copies this test program into a private temporary directory and runs the
// copy; every test then works on <that directory>/lifecycle_test.INI.

#include "form/boundary.h"
#include "form/lifecycle.h"
#include "settings/settingspath.h"

#include "tests/window/modalwatchdog.h"
#include "tests/window/windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string SettingsPath() { return brenvix::SettingsFilePath(brenvix::RunningExecutablePath()); }

void WriteSettings(const std::string& content) { WriteSettingsFile(SettingsPath(), content); }

std::string ReadSettings()
{
    std::ifstream in(SettingsPath(), std::ios::binary);
    if (!in)
        return "(none)";
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

QString Three(int measure, int ratio) { return QString::fromStdString(SettingsText(measure, ratio)); }

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void settingsLiveBesideTheExecutable();
    void failedCloseBoxOffersToCloseWithoutSaving();
    void closeWithoutSavingEndsWithoutWriting();
    void failedCloseBoxDismissedMeansOk_data();
    void failedCloseBoxDismissedMeansOk();
    void aCloseDuringTheFailedClosesBoxDoesNothing();

private:
    void Create();

    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<ModalWatchdog> m_watchdog;
};

void LifecycleTest::init()
{
    fs::remove(SettingsPath());
    ShowErrorBoxes(); // as the program does
    m_watchdog = std::make_unique<ModalWatchdog>();
}

void LifecycleTest::cleanup()
{
    m_form.reset();
    IniFile.reset();
    QCOMPARE(m_watchdog->Unexpected(), 0);
    m_watchdog.reset();
    chmod(SettingsPath().c_str(), 0644);
    fs::remove(SettingsPath());
    brenvix::SetErrorReporter(nullptr);
}

void LifecycleTest::Create()
{
    m_form = std::make_unique<TForm1>();
    m_form->RunCreate();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void LifecycleTest::settingsLiveBesideTheExecutable()
{
    WriteSettings(Three(1, 40).toStdString());
    Create();
    QCOMPARE(m_form->leRatio()->text(), QStringLiteral("40"));
    QVERIFY(m_form->leFuelLit()->isVisible());
    m_form->rgMeasure()->SetItemIndex(0);
    QVERIFY(m_form->close());
    QCOMPARE(QString::fromStdString(ReadSettings()), Three(0, 40));
}

void LifecycleTest::failedCloseBoxOffersToCloseWithoutSaving()
{
    WriteSettings(Three(0, 50).toStdString());
    chmod(SettingsPath().c_str(), 0444);
    Create();
    m_form->rgMeasure()->SetItemIndex(1);

    QString title, text;
    QStringList buttons;
    m_watchdog->Expect([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text().remove('&');
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(!m_form->close());
    QCOMPARE(m_watchdog->Handled(), 1);
    QCOMPARE(title, QStringLiteral("Brenvix"));
    QCOMPARE(text, QString::fromStdString("Unable to write to " + SettingsPath() + "."));
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Close without saving", "OK"}));
    QVERIFY(m_form->isVisible());
    QCOMPARE(QString::fromStdString(ReadSettings()), Three(0, 50));
}

void LifecycleTest::closeWithoutSavingEndsWithoutWriting()
{
    WriteSettings(Three(0, 50).toStdString());
    chmod(SettingsPath().c_str(), 0444);
    Create();
    m_form->rgMeasure()->SetItemIndex(1);
    m_watchdog->Expect([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove('&') == "Close without saving")
                button->click();
        }
    });
    QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(m_watchdog->Handled(), 1);
    QCOMPARE(QString::fromStdString(ReadSettings()), Three(0, 50));
}

void LifecycleTest::failedCloseBoxDismissedMeansOk_data()
{
    QTest::addColumn<bool>("escape"); // otherwise the box's own close button
    QTest::newRow("Escape") << true;
    QTest::newRow("close button") << false;
}

// Escape and the box's close button on the box of a failed close are OK: the
// window stays open and nothing is written.
void LifecycleTest::failedCloseBoxDismissedMeansOk()
{
    QFETCH(bool, escape);
    WriteSettings(Three(0, 50).toStdString());
    chmod(SettingsPath().c_str(), 0444);
    Create();
    m_form->rgMeasure()->SetItemIndex(1);
    bool closed = false;
    m_watchdog->Expect([&](QWidget* widget) {
        QVERIFY(qobject_cast<QMessageBox*>(widget));
        if (escape)
            QTest::keyClick(widget, Qt::Key_Escape);
        else
            widget->close(); // what the window manager's close button asks
        closed = !widget->isVisible();
        if (!closed)
            widget->hide(); // the box ignored it; let the test go on
    });
    QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(1000);
    QCOMPARE(QCoreApplication::exec(), 3); // still running when the guard ends it
    QCOMPARE(m_watchdog->Handled(), 1);
    QVERIFY(closed);
    QVERIFY(m_form->isVisible());
    QCOMPARE(QString::fromStdString(ReadSettings()), Three(0, 50));
    QVERIFY(IniFile != nullptr);
}

// A second close event while the box of a failed close is open (the window
// manager's close button again, a session's request) closes nothing, writes
// nothing and opens no second box.
void LifecycleTest::aCloseDuringTheFailedClosesBoxDoesNothing()
{
    WriteSettings(Three(0, 50).toStdString());
    chmod(SettingsPath().c_str(), 0444);
    Create();
    m_form->rgMeasure()->SetItemIndex(1);
    bool closedDuringTheBox = true;
    m_watchdog->Expect([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        // Straight to the window's handler: QWidget::close() itself would
        // stop at Qt's own guard.
        QCloseEvent second;
        QApplication::sendEvent(m_form.get(), &second);
        closedDuringTheBox = second.isAccepted();
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(!m_form->close());
    QVERIFY(!closedDuringTheBox);
    QCOMPARE(m_watchdog->Handled(), 1);
    QVERIFY(m_form->isVisible());
    QCOMPARE(QString::fromStdString(ReadSettings()), Three(0, 50));
}

// Runs the tests from a copy of this program in a private directory, so that
// the settings file beside the executable is the test's own.
int main(int argc, char** argv)
{
    if (std::getenv("BRENVIX_LIFECYCLE_TEST_COPY") == nullptr) {
        char pattern[] = "/tmp/brenvix-lifecycle-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (dir == nullptr)
            return 1;
        const fs::path copy = fs::path(dir) / "lifecycle_test";
        fs::copy_file(brenvix::RunningExecutablePath(), copy);
        setenv("BRENVIX_LIFECYCLE_TEST_COPY", dir, 1);
        const std::string command = "'" + copy.string() + "'";
        std::string arguments;
        for (int i = 1; i < argc; ++i)
            arguments += " '" + std::string(argv[i]) + "'";
        const int status = std::system((command + arguments).c_str());
        fs::remove_all(dir);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    QApplication application(argc, argv);
    LifecycleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "lifecycle_test.moc"
