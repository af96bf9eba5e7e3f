#pragma once

// What the window and app tests share: settings files of their own, a window
// started from one the way the program starts, and the error reports and web
// addresses caught instead of shown or opened.

#include "form/boundary.h"
#include "form/lifecycle.h"
#include "form/site.h"
#include "settings/tinifile.h"
#include "tests/form/reportlog.h"
#include "window/errorreport.h"
#include "window/sitelink.h"
#include "window/tform1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The address the link opens: the build's own setting.
inline QString SiteAddress()
{
    return QString::fromUtf8(brenvix::kSiteAddress.data(), static_cast<qsizetype>(brenvix::kSiteAddress.size()));
}

// The settings file that holds `measure` and `ratio`, in the order and form
// in which FormClose writes a new file.
inline std::string SettingsText(std::int32_t measure, std::int32_t ratio)
{
    return "[Defaults]\nMeasure=" + std::to_string(measure) + "\nRatio=" + std::to_string(ratio) + "\n";
}

// Replaces the file at `path` with exactly `content`.
inline void WriteSettingsFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Writes `settings` to a file in `dir` (no file at all when it is empty, as
// at a first start) and runs the program's own creation hook on that file.
// The store that FormCreate opens stays in IniFile until the test resets it.
inline void StartFromSettings(TForm1& form, const QTemporaryDir& dir, const std::string& settings)
{
    const std::string path = dir.filePath(QStringLiteral("brenvix.INI")).toStdString();
    std::remove(path.c_str());
    if (!settings.empty())
        WriteSettingsFile(path, settings);
    form.SetSettingsOpener([path] { return std::make_unique<brenvix::IniFileStore>(path); });
    form.RunCreate();
}

// Instead of error boxes and a browser, while it lives: every error that
// reaches the error boundary recorded in `messages` (tests/form/reportlog.h)
// and every address the link opens appended to `opened`.
class Capture : public brenvix::ReportLog {
public:
    Capture()
    {
        brenvix::SetWebOpener([this](const QUrl& url) { opened.push_back(url); });
    }
    ~Capture() { brenvix::SetWebOpener(nullptr); }

    std::vector<QUrl> opened;
};

// The program's own error box, as the program sets it, until the test sets
// no report again (brenvix::SetErrorReporter(nullptr)) in its cleanup.
inline void ShowErrorBoxes() { brenvix::SetErrorReporter(brenvix::ShowErrorBox); }

// The main of a test that needs a real X server with a window manager
// (activation, focus, frames). It runs on a private one
// (tests/window/on-private-display.sh) and never on the user's own display:
// without one it skips, or fails under CI.
template <class Test>
int RunOnPrivateDisplay(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("SKIP: no X display; run through tests/window/on-private-display.sh");
        return qEnvironmentVariableIsEmpty("CI") ? 77 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
