#pragma once

// Which of Qt's focus changes the user made by moving between the window's
// controls. Window activation (another application, a message box) and
// popups (an edit's context menu) take the focus away and give it back to the
// same control; they are no move.

#include <Qt>

inline bool IsUserFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
