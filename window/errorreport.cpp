#include "window/errorreport.h"

#include "calculator/errors.h"
#include "calculator/extended.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace brenvix {
namespace {

QString& TitleStorage()
{
    static QString title;
    return title;
}

std::function<void(const std::exception&)>& ReporterStorage()
{
    static std::function<void(const std::exception&)> reporter;
    return reporter;
}

void ShowErrorBox(const std::exception& error)
{
    // A press that started a drag or a capture would otherwise keep the
    // pointer away from the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString text = QString::fromStdString(WithFinalPeriod(error.what()));
    QMessageBox::critical(QApplication::activeWindow(), ApplicationTitle(), text);
}

} // namespace

std::string WithFinalPeriod(std::string message)
{
    if (message.empty())
        return message;
    std::size_t lead = message.size() - 1;
    // Continuation bytes of UTF-8 are 10xxxxxx; step back to the lead byte.
    while (lead > 0 && (static_cast<unsigned char>(message[lead]) & 0xC0) == 0x80)
        --lead;
    if (static_cast<unsigned char>(message[lead]) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

void SetErrorReporter(std::function<void(const std::exception&)> reporter)
{
    ReporterStorage() = std::move(reporter);
}

void ReportError(const std::exception& error) noexcept
{
    try {
        if (const auto& reporter = ReporterStorage())
            reporter(error);
        else
            ShowErrorBox(error);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

void RunInBoundary(const std::function<void()>& handler) noexcept
{
    if (!handler)
        return;
    try {
        handler();
        return;
    } catch (const std::exception& error) {
        extended::ResetFloatingPointMode();
        ReportError(error);
    } catch (...) {
        extended::ResetFloatingPointMode();
        try {
            ReportError(Exception("Unknown error"));
        } catch (...) {
            // Not even the message could be made; the program goes on.
        }
    }
}

QString ApplicationTitle()
{
    const QString& title = TitleStorage();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void SetApplicationTitle(const QString& title) { TitleStorage() = title; }

} // namespace brenvix
