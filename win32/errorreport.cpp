#include "win32/errorreport.h"

#include "calculator/errors.h"
#include "form/boundary.h"
#include "system/widetext.h"

#include <commctrl.h>

namespace brenvix {
namespace {

std::wstring BoxText(const std::exception& error) { return ToWide(WithFinalPeriod(error.what())); }

std::wstring BoxTitle() { return ToWide(ApplicationTitle()); }

// A press that began a capture would otherwise keep the mouse from the box.
void CancelMouseCapture()
{
    if (GetCapture())
        ReleaseCapture();
}

constexpr int kAlternative = 100;

} // namespace

void ShowErrorBox(HWND owner, const std::exception& error)
{
    CancelMouseCapture();
    MessageBoxW(owner, BoxText(error).c_str(), BoxTitle().c_str(), MB_OK | MB_ICONSTOP);
}

bool ShowFailedCloseBox(HWND owner, const std::exception& error, const std::wstring& alternative,
                        TaskDialogIndirectFunction taskDialog)
{
    CancelMouseCapture();
    const std::wstring text = BoxText(error);
    const std::wstring title = BoxTitle();
    // OK carries the id of Cancel: Escape and the box's close button then
    // choose it too, as they do a Cancel button, and keep the window open.
    const TASKDIALOG_BUTTON buttons[] = {{kAlternative, alternative.c_str()}, {IDCANCEL, L"OK"}};
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = IDCANCEL;
    int chosen = IDCANCEL;
    if (taskDialog && SUCCEEDED(taskDialog(&config, &chosen, nullptr, nullptr)))
        return chosen == kAlternative;
    // No task dialog (the common controls 6 missing, or out of memory): the
    // system's message box, which still offers both ways. No keeps the window
    // open, as OK does.
    const std::wstring question = text + L"\n\n" + alternative + L"?";
    return MessageBoxW(owner, question.c_str(), title.c_str(), MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDYES;
}

TaskDialogIndirectFunction SystemTaskDialog()
{
    // Looked up rather than imported: a program that imports it does not
    // start at all where only the common controls 5 are active.
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "TaskDialogIndirect");
    return found ? reinterpret_cast<TaskDialogIndirectFunction>(reinterpret_cast<void (*)()>(found)) : nullptr;
}

} // namespace brenvix
