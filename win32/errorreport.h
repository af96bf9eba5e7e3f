#pragma once

// The program's one error report and the boundary around every place where
// the system calls into the program. No exception may unwind through a frame
// of the system's (a window procedure called by DispatchMessage, SendMessage
// or a control): each such entry runs its work through RunInBoundary, which
// catches whatever escapes and reports it, and the program goes on.

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <functional>
#include <string>

namespace brenvix {

// Runs `work` and reports any error that escapes it. Never throws.
void RunInBoundary(const std::function<void()>& work) noexcept;

// Reports `error` through the current reporter (by default ShowErrorBox on
// the active window). Never throws.
void ReportError(const std::exception& error) noexcept;

// Replaces the reporter; an empty function restores the default.
void SetErrorReporter(std::function<void(const std::exception&)> reporter);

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

// The program's name towards the desktop: the caption of every box and of
// the task-bar entry. "Brenvix" from start-up on.
const std::wstring& ApplicationTitle();
void SetApplicationTitle(std::wstring title);

} // namespace brenvix
