#include "window/errorreport.h"

#include "calculator/errors.h"
#include "form/boundary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace brenvix {

bool ShowErrorBox(const std::exception& error, const std::string& alternative)
{
    // A press that started a drag or a capture would otherwise keep the
    // pointer away from the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QString title =
        ApplicationTitle().empty() ? QCoreApplication::applicationName() : QString::fromStdString(ApplicationTitle());
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(WithFinalPeriod(error.what())),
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
    if (!alternative.empty())
        other = box.addButton(QString::fromStdString(alternative), QMessageBox::DestructiveRole);
    box.exec();
    return other != nullptr && box.clickedButton() == other;
}

} // namespace brenvix
