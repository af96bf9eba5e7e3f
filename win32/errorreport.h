#pragma once

// The program's error boxes in Win32: what the top-level error report
// (form/boundary.h) shows, owned by the main window.

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <string>

namespace brenvix {

// The error box: modal to `owner`'s thread, captioned ApplicationTitle(), the
// text WithFinalPeriod of the message (shown as plain text), one OK button
// and the stop icon. Cancels any mouse capture first. When it closes, the
// system activates `owner` again, which gives the focus back.
void ShowErrorBox(HWND owner, const std::exception& error);

// The task dialog of the common controls 6, or null where it cannot be had.
using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
TaskDialogIndirectFunction SystemTaskDialog();

// The same box with a second button carrying `alternative` ("Close without
// saving" for a close whose settings could not be written), shown by
// `taskDialog`. True only for that button; OK (the default), Escape and the
// box's close button give false. Where the task dialog is missing or fails,
// a message box asks the same with Yes (`alternative`) and No (the default,
// as OK).
bool ShowFailedCloseBox(HWND owner, const std::exception& error, const std::wstring& alternative,
                        TaskDialogIndirectFunction taskDialog = SystemTaskDialog());

} // namespace brenvix
