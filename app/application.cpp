#include "app/application.h"

#include "app/terminationsignals.h"
#include "form/boundary.h"
#include "system/decimalseparator.h"
#include "window/errorreport.h"
#include "window/tform1.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

#include <fontconfig/fontconfig.h>
#include <system_error>
#include <thread>

namespace brenvix {
namespace {

// Re-reads the decimal separator when the desktop announces a change of the
// locale settings.
class LocaleWatcher : public QObject {
public:
    explicit LocaleWatcher(TForm1& form) : m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange && watched == qApp)
            m_form.Calculator().SetDecimalSeparator(ReadLocaleDecimalSeparator());
        return false;
    }

private:
    TForm1& m_form;
};

// The end of the desktop's session (log-out, shutdown) ends the program
// without a close request: nothing is written, nothing is asked of the user,
// and the settings file keeps what it held. A session manager (XSMP: the
// desktops on Xorg, and xsm) tells the program to die, which Qt turns into a
// Quit sent to the application while the window is still open; Qt's own
// answer would be to close every window the normal way, which saves, and
// which meets the error box when the file cannot be written, holding up the
// log-out. So a Quit that arrives while the window is open ends the event
// loop here instead, and any loop nested in it (an open error box) with it.
// A Quit after the user's own close, which has hidden the window, goes on as
// usual.
class SessionEndWatcher : public QObject {
public:
    explicit SessionEndWatcher(const QWidget& window) : m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Quit || watched != qApp || !m_window.isVisible())
            return false;
        QCoreApplication::exit(0);
        return true;
    }

private:
    const QWidget& m_window;
};

// The window's layout depends on its text metrics, so the first font is
// resolved while the window is built, before it can be shown; that is when
// Qt loads fontconfig's configuration and font caches, the largest single
// piece of work between exec and the window. None of it needs Qt, so it
// starts here, on a thread of its own, beside the application object's own
// start (the display connection, the plugins) on another core; Qt's FcInit
// then finds it loaded. If no thread can be started, Qt loads it itself, as
// it always has.
std::jthread StartLoadingFontConfiguration()
{
    try {
        return std::jthread([] { FcInit(); });
    } catch (const std::system_error&) {
        return {};
    }
}

// The project's icon, the artwork of the desktop entry (packaging/icons),
// built into the program so that every build carries it, the portable folder
// too. Task bars, docks and window switchers on X11 read the window's own
// icon (_NET_WM_ICON), each in the size it shows, so every rendered size up
// to 128 pixels goes in; a switcher that shows it larger scales it up.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/brenvix-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int RunApplication(char* programName)
{
    std::jthread fontConfiguration = StartLoadingFontConfiguration();
    const std::string separator = ReadLocaleDecimalSeparator();

    int argc = 1;
    char* argv[] = {programName, nullptr};
    QApplication application(argc, argv);
    // Done before Qt resolves a font, so that Qt takes this load rather than
    // racing it (fontconfig survives the race by loading twice).
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    // The id of the installed desktop entry: a Wayland compositor (and its
    // dock or task bar) takes the window's icon and name from that entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRENVIX_DESKTOP_ID));
    // The window and the error box both carry it.
    QApplication::setWindowIcon(ProgramIcon());
    EndOnTerminationSignals(&application);

    SetErrorReporter(ShowErrorBox);
    TForm1 form;
    form.Calculator().SetDecimalSeparator(separator);
    LocaleWatcher localeWatcher(form);
    application.installEventFilter(&localeWatcher);
    SessionEndWatcher sessionEndWatcher(form);
    application.installEventFilter(&sessionEndWatcher);
    form.RunCreate();

    form.show();
    application.exec();
    return 0;
}

} // namespace brenvix
