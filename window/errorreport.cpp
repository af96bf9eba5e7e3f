#include "window/errorreport.h"

#include "calculator/errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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

} // namespace

bool ShowErrorBox(const std::exception& error, const QString& alternative)
{
    // A press that started a drag or a capture would otherwise keep the
    // pointer away from the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), QString::fromStdString(WithFinalPeriod(error.what())),
                    QMessageBox::Ok, QApplication::activeWindow());
    // The message quotes what the user typed or pasted; shown as markup, a
    // pasted "<b>1</b>" would lose its tags and read as another text.
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape and the box's own close button mean OK, also when a second
    // button leaves Qt unable to tell which one cancels.
    box.setEscapeButton(ok);
    QPushButton* other = nullptr;
    if (!alternative.isEmpty())
        other = box.addButton(alternative, QMessageBox::DestructiveRole);
    box.exec();
    return other != nullptr && box.clickedButton() == other;
}

void SetErrorReporter(std::function<void(const std::exception&)> reporter) { ReporterStorage() = std::move(reporter); }

bool ReportError(const std::exception& error, const QString& alternative) noexcept
{
    try {
        if (const auto& reporter = ReporterStorage()) {
            reporter(error);
            return false;
        }
        return ShowErrorBox(error, alternative);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
        return false;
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
        ReportError(error);
    } catch (...) {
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
