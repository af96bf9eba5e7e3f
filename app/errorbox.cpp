/*
 * Chooses the error box's second button by the error's dynamic type; ShowErrorBox returning true
 * ends the event loop with code 0.
 */
#include "app/errorbox.h"

#include "settings/tinifile.h"
#include "window/errorreport.h"

#include <QCoreApplication>
#include <QString>

namespace brenvix {

void ReportProgramError(const std::exception& error)
{
    const bool failedSave = dynamic_cast<const EIniFileException*>(&error) != nullptr;
    if (ShowErrorBox(error, failedSave ? QStringLiteral("Close without saving") : QString()))
        QCoreApplication::exit(0);
}

} // namespace brenvix
