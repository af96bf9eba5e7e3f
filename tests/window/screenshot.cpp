// Shows the main window on the current X display, as a user would see it with
// the ratio 50 and two gallons of fuel typed, and saves a picture of it with
// its window frame: screenshot <file.png> [seconds to stay open afterwards].

#include "tests/window/windowfixture.h"

#include "window/tlabelededit.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <file.png> [seconds]\n", argv[0]);
        return 2;
    }
    const QTemporaryDir settingsDir;
    TForm1 form;
    StartFromSettings(form, settingsDir, SettingsText(0, 50));
    form.show();
    if (!QTest::qWaitForWindowActive(&form, 5000)) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }
    form.leFuelGal()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(form.leFuelGal(), QStringLiteral("2"));
    QTest::qWait(300);

    const QRect frame = form.frameGeometry();
    const QPixmap shot = form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("saved %dx%d (client %dx%d, frame at %d,%d)\n", shot.width(), shot.height(), form.width(),
                form.height(), frame.x(), frame.y());
    std::fflush(stdout);
    if (argc == 3)
        QTest::qWait(static_cast<int>(std::atof(argv[2]) * 1000));
    return 0;
}
