// The failed close's box where the task dialog cannot be shown (no common
// controls 6, or too little memory): the system's message box then asks the
// same question, with both ways out. Shown in this process, answered from a
// second thread as a user would.

#include "calculator/errors.h"
#include "form/boundary.h"
#include "tests/win32/runningbrenvix.h"
#include "win32/errorreport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

HRESULT WINAPI FailingTaskDialog(const TASKDIALOGCONFIG*, int*, int*, BOOL*) { return E_OUTOFMEMORY; }

HWND BoxOf(DWORD thread)
{
    HWND box = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box;
}

struct Fallback {
    const char* name;
    brenvix::TaskDialogIndirectFunction taskDialog;
    int button;        // what the user presses
    bool closeWithout; // what the box gives
};

class FailedCloseFallback : public ::testing::TestWithParam<Fallback> {};

TEST_P(FailedCloseFallback, AsksWithBothChoices)
{
    const Fallback& c = GetParam();
    brenvix::SetApplicationTitleText("Brenvix"); // as start-up sets it
    const DWORD thread = GetCurrentThreadId();
    std::wstring caption;
    std::vector<std::wstring> texts;
    std::vector<std::wstring> buttons;
    std::thread user([&] {
        HWND box = nullptr;
        if (!WaitUntil([&] { return (box = BoxOf(thread)) != nullptr; }, std::chrono::seconds(10)))
            return;
        caption = RunningBrenvix::Text(box);
        texts = RunningBrenvix::StaticTexts(box);
        buttons = RunningBrenvix::ButtonTexts(box);
        PostMessageW(GetDlgItem(box, c.button), BM_CLICK, 0, 0);
    });
    const bool closeWithout =
        brenvix::ShowFailedCloseBox(nullptr, brenvix::Exception("Unable to write to C:\\Brenvix\\brenvix.INI"),
                                    L"Close without saving", c.taskDialog);
    user.join();
    EXPECT_EQ(closeWithout, c.closeWithout);
    EXPECT_EQ(caption, L"Brenvix");
    EXPECT_EQ(texts,
              std::vector<std::wstring>{L"Unable to write to C:\\Brenvix\\brenvix.INI.\n\nClose without saving?"});
    EXPECT_EQ(buttons, (std::vector<std::wstring>{L"&Yes", L"&No"}));
}

INSTANTIATE_TEST_SUITE_P(NoTaskDialog, FailedCloseFallback,
                         ::testing::Values(Fallback{"MissingYes", nullptr, IDYES, true},
                                           Fallback{"MissingNo", nullptr, IDNO, false},
                                           Fallback{"FailingYes", FailingTaskDialog, IDYES, true},
                                           Fallback{"FailingNo", FailingTaskDialog, IDNO, false}),
                         [](const ::testing::TestParamInfo<Fallback>& info) { return std::string(info.param.name); });

} // namespace
