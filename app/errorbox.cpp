#include "app/errorbox.h"

#include "settings/tinifile.h"
#include "window/errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace brenvix {

void ShowErrorBox(const std::exception& error)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    QString::fromStdString(WithFinalPeriod(error.what())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    QAbstractButton* closeWithoutSaving = nullptr;
    if (dynamic_cast<const EIniFileException*>(&error) != nullptr)
        closeWithoutSaving = box.addButton(QStringLiteral("Close without saving"), QMessageBox::DestructiveRole);
    box.exec();
    if (closeWithoutSaving != nullptr && box.clickedButton() == closeWithoutSaving)
        QCoreApplication::exit(0);
}

} // namespace brenvix
