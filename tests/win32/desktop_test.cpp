// brenvix.exe on a desktop as Windows users have it: a settings file that
// another program holds (at the close, or from before the start), its
// temporary file held by a scanner, close requests that come while the box
// of a failed close is open, a decimal symbol changed while the program is
// minimised, starts minimised and maximised, the task-bar entry's Close,
// log-off and shutdown, a folder deeper than 260 characters, and the small
// things of a native tool window.

#include "tests/settings/heldfile_win32.h"
#include "tests/win32/runningbrenvix.h"

#include "form/site.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Names = std::vector<std::wstring>;
using brenvix::testing::HeldFile;

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Win32Desktop : public ::testing::Test {
protected:
    void Start(const LaunchOptions& options = {}) { brenvix = std::make_unique<RunningBrenvix>(options); }
    void Start(const std::string& settings)
    {
        LaunchOptions options;
        options.settings = settings;
        Start(options);
    }

    std::wstring EventuallyText(ControlId id, const std::wstring& expected)
    {
        return Eventually<std::wstring>([&] { return brenvix->Text(id); }, expected);
    }
    void ExpectFocus(ControlId id)
    {
        EXPECT_EQ(Eventually<HWND>([&] { return brenvix->Focus(); }, brenvix->Control(id)), brenvix->Control(id))
            << "focus on control " << id;
    }
    HWND EventuallyBox()
    {
        HWND box = nullptr;
        WaitUntil([&] { return (box = brenvix->Box()) != nullptr; }, 10s);
        return box;
    }
    void SwitchToMetric()
    {
        brenvix->Key(VK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return brenvix->Checked(idMeasureMetric); }));
    }
    // The gallon edit filled with `gallons`, converted at the ratio 32.
    void TypeGallons(const std::wstring& gallons, const std::wstring& ounces)
    {
        brenvix->Key(VK_TAB);
        brenvix->Key(VK_TAB);
        ExpectFocus(idLeFuelGal);
        brenvix->Type(gallons);
        ASSERT_EQ(EventuallyText(idLeOilOz, ounces), ounces);
    }

    std::unique_ptr<RunningBrenvix> brenvix;
};

const std::string kStored = "[Defaults]\r\nRatio=40\r\nMeasure=0\r\n";

TEST_F(Win32Desktop, AFileHeldForAMomentAcrossTheCloseIsSaved)
{
    Start(kStored);
    SwitchToMetric();
    HeldFile held(brenvix->SettingsPath());
    ASSERT_TRUE(held.Held());
    brenvix->Key(VK_F4, false, true);
    held.LetGoAfter(1s);
    // No box: a box would keep the program open.
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), "[Defaults]\r\nRatio=40\r\nMeasure=1\r\n");
    EXPECT_EQ(brenvix->FolderNames(), (Names{L"brenvix.INI", L"brenvix.exe"})) << "no temporary file left";
}

TEST_F(Win32Desktop, AFileHeldPastTheWaitShowsTheBoxAndTheNextCloseSaves)
{
    Start(kStored);
    SwitchToMetric();
    HeldFile held(brenvix->SettingsPath());
    ASSERT_TRUE(held.Held());
    brenvix->Key(VK_F4, false, true);
    HWND box = EventuallyBox();
    ASSERT_NE(box, nullptr) << "no error box";
    const std::wstring message = L"Unable to write to " + brenvix->SettingsPath().wstring() + L".";
    const auto texts = RunningBrenvix::StaticTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), message), texts.end()) << "no static text reads " << message;
    EXPECT_EQ(Contents(brenvix->SettingsPath()), kStored);
    EXPECT_EQ(brenvix->FolderNames(), (Names{L"brenvix.INI", L"brenvix.exe"})) << "no temporary file left";

    held.LetGo();
    brenvix->Key(VK_RETURN); // OK
    ASSERT_TRUE(WaitUntil([&] { return brenvix->Box() == nullptr; }));
    EXPECT_TRUE(brenvix->Running());
    brenvix->Key(VK_F4, false, true);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), "[Defaults]\r\nRatio=40\r\nMeasure=1\r\n");
    EXPECT_EQ(brenvix->FolderNames(), (Names{L"brenvix.INI", L"brenvix.exe"}));
}

struct HeldAtStart {
    const char* name;
    bool chooseMetric; // the user's one change
    bool letGo;        // the holder lets go before the close
    std::string after; // the file after the close
};

class Win32HeldAtStart : public Win32Desktop, public ::testing::WithParamInterface<HeldAtStart> {};

// A backup or sync client holds brenvix.INI sharing nothing, from before the
// start and past Brenvix's wait: the window shows the defaults, and its close
// writes only what the user set, into the file as it is by then; with nothing
// set it writes nothing and shows no box.
TEST_P(Win32HeldAtStart, TheCloseWritesOnlyWhatTheUserSet)
{
    const HeldAtStart& c = GetParam();
    const std::string stored = "[Defaults]\r\nMeasure=0\r\nRatio=45\r\n";
    std::unique_ptr<HeldFile> held;
    LaunchOptions options;
    options.settings = stored;
    options.beforeStart = [&](const fs::path& settings) { held = std::make_unique<HeldFile>(settings, 0); };
    Start(options);
    ASSERT_TRUE(held && held->Held());
    EXPECT_EQ(brenvix->Text(idLeRatio), L"32");
    EXPECT_TRUE(brenvix->Checked(idMeasureUS));
    if (c.chooseMetric)
        SwitchToMetric();
    if (c.letGo)
        held->LetGo();
    brenvix->Key(VK_F4, false, true);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0)) << "a box would keep the program open";
    held->LetGo();
    EXPECT_EQ(Contents(brenvix->SettingsPath()), c.after);
    EXPECT_EQ(brenvix->FolderNames(), (Names{L"brenvix.INI", L"brenvix.exe"}));
}

INSTANTIATE_TEST_SUITE_P(
    SharingNothing, Win32HeldAtStart,
    ::testing::Values(HeldAtStart{"NothingSetHeldThroughTheClose", false, false,
                                  "[Defaults]\r\nMeasure=0\r\nRatio=45\r\n"},
                      HeldAtStart{"NothingSet", false, true, "[Defaults]\r\nMeasure=0\r\nRatio=45\r\n"},
                      HeldAtStart{"MetricChosen", true, true, "[Defaults]\r\nMeasure=1\r\nRatio=45\r\n"}),
    [](const ::testing::TestParamInfo<HeldAtStart>& info) { return std::string(info.param.name); });

// The visible boxes of brenvix's thread.
int BoxCount(DWORD thread)
{
    int count = 0;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window))
                ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// Runs `command` (a program of wine's own) and waits for it.
void RunAndWait(std::wstring command)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &process));
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// While the box of a failed close is open, more close requests come: a close
// message posted to the window, Close from the task bar, and taskkill without
// /f, which also closes the box (as OK). None of them closes the program or
// writes: one box, and once the file may be written, one write.
TEST_F(Win32Desktop, CloseRequestsWhileTheFailedClosesBoxIsOpenDoNothing)
{
    LaunchOptions options;
    options.settings = kStored;
    options.readOnly = true;
    Start(options);
    SwitchToMetric();
    brenvix->Key(VK_F4, false, true);
    HWND box = EventuallyBox();
    ASSERT_NE(box, nullptr) << "no error box";

    PostMessageW(brenvix->Form(), WM_CLOSE, 0, 0);
    PostMessageW(brenvix->Application(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // A second box would come at once: the file is still read-only.
    Sleep(1000);
    EXPECT_EQ(BoxCount(brenvix->ThreadId()), 1);
    EXPECT_EQ(brenvix->Box(), box);

    RunAndWait(L"taskkill.exe /pid " + std::to_wstring(GetProcessId(brenvix->Process())));
    EXPECT_TRUE(WaitUntil([&] { return brenvix->Box() == nullptr; })) << "taskkill's close message closes the box";
    Sleep(1000);
    EXPECT_EQ(BoxCount(brenvix->ThreadId()), 0) << "and nothing else it sent opens another";
    EXPECT_TRUE(brenvix->Running());
    EXPECT_TRUE(IsWindowVisible(brenvix->Form()));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), kStored);

    SetFileAttributesW(brenvix->SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    brenvix->Key(VK_F4, false, true);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), "[Defaults]\r\nRatio=40\r\nMeasure=1\r\n");
}

// A scanner that opens the new content's temporary file while the settings
// file itself is held: the close waits its three seconds once, shows the box
// and leaves the temporary file, which it could not remove, for the next
// start to remove.
TEST_F(Win32Desktop, AHeldTemporaryFileIsRemovedAtTheNextStart)
{
    Start(kStored);
    SwitchToMetric();
    HeldFile held(brenvix->SettingsPath());
    ASSERT_TRUE(held.Held());
    // The scanner holds the temporary file for 4.5 s from the moment it
    // finds it, longer than the close's one wait: a removal that waited for
    // it again would get it.
    std::atomic<bool> stop = false;
    std::atomic<bool> found = false;
    std::thread scanner([&] {
        const std::wstring pattern = brenvix->SettingsPath().wstring() + L".tmp-*";
        while (!stop) {
            WIN32_FIND_DATAW entry{};
            const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
                const HANDLE temporary = CreateFileW((brenvix->Folder() / entry.cFileName).c_str(), GENERIC_READ, 0,
                                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (temporary != INVALID_HANDLE_VALUE) {
                    found = true;
                    Sleep(4500);
                    CloseHandle(temporary);
                    return;
                }
            }
            Sleep(1);
        }
    });
    const auto closed = std::chrono::steady_clock::now();
    brenvix->Key(VK_F4, false, true);
    HWND box = EventuallyBox();
    const auto boxed = std::chrono::steady_clock::now();
    stop = true;
    scanner.join();
    ASSERT_NE(box, nullptr) << "no error box";
    ASSERT_TRUE(found) << "the scanner found no temporary file";
    std::printf("[ figures  ] Alt+F4 to the box of a close held at the file and its temporary file: %.1f s\n",
                std::chrono::duration<double>(boxed - closed).count());
    EXPECT_EQ(brenvix->FolderNames().size(), 3u) << "the temporary file stays after its scanner let go";

    // The holder lets go; the user gives up on saving.
    held.LetGo();
    brenvix->Key(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return brenvix->Box() == nullptr; }));
    TerminateProcess(brenvix->Process(), 0);
    brenvix->WaitForExit();
    EXPECT_EQ(Contents(brenvix->SettingsPath()), kStored);

    // A start soon after keeps it: it could belong to another instance's
    // write. Once it is older than any write can be, a start removes it.
    LaunchOptions again;
    again.folder = brenvix->Folder();
    std::unique_ptr<RunningBrenvix> next = std::make_unique<RunningBrenvix>(again);
    EXPECT_EQ(brenvix->FolderNames().size(), 3u);
    TerminateProcess(next->Process(), 0);
    next->WaitForExit();
    for (const std::wstring& name : brenvix->FolderNames()) {
        if (name != L"brenvix.INI" && name != L"brenvix.exe")
            fs::last_write_time(brenvix->Folder() / name, fs::file_time_type::clock::now() - 2min);
    }
    next = std::make_unique<RunningBrenvix>(again);
    EXPECT_EQ(brenvix->FolderNames(), (Names{L"brenvix.INI", L"brenvix.exe"}));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), kStored);
}

class Win32SettingChange : public Win32Desktop, public ::testing::WithParamInterface<const wchar_t*> {};

// The user sets "," as the decimal symbol while Brenvix waits minimised.
// Windows announces the change to the task-bar entry's window, naming
// "intl", or a policy, or nothing; any announcement makes the program read
// the symbol again, so the amounts use it once the window is back.
TEST_P(Win32SettingChange, ADecimalSymbolChangedWhileMinimisedIsUsed)
{
    const UserDecimalSymbol restored(L"."); // put back after the change below
    Start();
    HWND application = brenvix->Application();
    SendMessageW(application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(application) && !IsWindowVisible(brenvix->Form()); }));

    ASSERT_TRUE(LoadInto(brenvix->Process(), ProgramFolder() / L"decimalcomma.dll"));
    const wchar_t* area = GetParam();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(application, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area), SMTO_BLOCK, 5000, &ignored);

    SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(brenvix->Form()) != FALSE; }));
    TypeGallons(L"1,5", L"6");
}

INSTANTIATE_TEST_SUITE_P(AnyAnnouncement, Win32SettingChange, ::testing::Values(L"intl", L"Policy", nullptr),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             return std::string(info.param ? (info.param[0] == L'i' ? "Intl" : "Policy") : "None");
                         });

TEST_F(Win32Desktop, StartsMinimisedToTheTaskBarEntryWithoutTakingTheFocus)
{
    LaunchOptions options;
    options.showCommand = SW_SHOWMINNOACTIVE;
    Start(options);
    EXPECT_TRUE(IsIconic(brenvix->Application()));
    EXPECT_FALSE(IsWindowVisible(brenvix->Form()));
    HWND foreground = GetForegroundWindow();
    EXPECT_FALSE(foreground && GetWindowThreadProcessId(foreground, nullptr) == brenvix->ThreadId());

    // Restored from the entry: the window, with the focus on the unit item.
    SendMessageW(brenvix->Application(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(brenvix->Form()) != FALSE; }));
    brenvix->BringToFront();
    ExpectFocus(idMeasureUS);
    TypeGallons(L"2", L"8");
}

TEST_F(Win32Desktop, StartsMaximisedWithTheFocusOnTheUnitItem)
{
    LaunchOptions options;
    options.showCommand = SW_SHOWMAXIMIZED;
    Start(options);
    EXPECT_TRUE(IsZoomed(brenvix->Form()));
    ExpectFocus(idMeasureUS);
    TypeGallons(L"2", L"8");
}

TEST_F(Win32Desktop, CloseFromTheTaskBarEntrySaves)
{
    Start(kStored);
    SwitchToMetric();
    // What the entry's menu sends.
    PostMessageW(brenvix->Application(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), "[Defaults]\r\nRatio=40\r\nMeasure=1\r\n");
}

// While a box of the program is open, Close from the entry brings the box
// forward and closes nothing; the window is usable once the box is gone.
TEST_F(Win32Desktop, CloseFromTheTaskBarEntryWhileABoxIsOpenKeepsTheBox)
{
    Start(kStored);
    brenvix->Key(VK_TAB);
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeFuelGal);
    brenvix->Type(L"x");
    HWND box = EventuallyBox();
    ASSERT_NE(box, nullptr) << "no error box";
    PostMessageW(brenvix->Application(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // A message sent after the posted one returns once it has been handled.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(brenvix->Application(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_TRUE(brenvix->Running());
    EXPECT_EQ(brenvix->Box(), box);
    EXPECT_EQ(Contents(brenvix->SettingsPath()), kStored);

    brenvix->Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return brenvix->Box() == nullptr; }));
    EXPECT_TRUE(brenvix->Running());
    ExpectFocus(idLeFuelGal);
    brenvix->Key(VK_BACK);
    brenvix->Type(L"2");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"6.4"), L"6.4");
}

struct SessionEnd {
    const char* name;
    LPARAM reason;
    bool stored; // a settings file before the start
};

class Win32SessionEnd : public Win32Desktop, public ::testing::WithParamInterface<SessionEnd> {};

// The system asks each top-level window whether the session may end, then
// tells it that it ends: the program agrees and ends, writing nothing.
TEST_P(Win32SessionEnd, EndsWithoutWritingTheSettings)
{
    const SessionEnd& c = GetParam();
    LaunchOptions options;
    if (c.stored)
        options.settings = kStored;
    Start(options);
    SwitchToMetric();
    DWORD_PTR agreed = 0;
    for (HWND window : {brenvix->Application(), brenvix->Form()}) {
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, c.reason, SMTO_BLOCK, 5000, &agreed));
        EXPECT_TRUE(agreed);
    }
    for (HWND window : {brenvix->Application(), brenvix->Form()})
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, c.reason, SMTO_BLOCK, 5000, &agreed);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    if (c.stored)
        EXPECT_EQ(Contents(brenvix->SettingsPath()), kStored);
    else
        EXPECT_FALSE(fs::exists(brenvix->SettingsPath()));
}

INSTANTIATE_TEST_SUITE_P(LogOffAndShutdown, Win32SessionEnd,
                         ::testing::Values(SessionEnd{"LogOff", ENDSESSION_LOGOFF, true},
                                           SessionEnd{"Shutdown", 0, false}),
                         [](const ::testing::TestParamInfo<SessionEnd>& info) { return std::string(info.param.name); });

TEST_F(Win32Desktop, EnteringAFilledAmountEmptiesItAndItsPair)
{
    Start();
    TypeGallons(L"2", L"8");
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeOilOz);
    EXPECT_EQ(EventuallyText(idLeOilOz, L""), L"");
    EXPECT_EQ(EventuallyText(idLeFuelGal, L""), L"");
    brenvix->Type(L"4");
    EXPECT_EQ(EventuallyText(idLeFuelGal, L"1"), L"1");
}

TEST_F(Win32Desktop, AClickOnTheSelectedUnitKeepsTheAmounts)
{
    Start();
    TypeGallons(L"2", L"8");
    brenvix->Click(idMeasureUS);
    ExpectFocus(idMeasureUS);
    EXPECT_TRUE(brenvix->Checked(idMeasureUS));
    EXPECT_EQ(brenvix->Text(idLeFuelGal), L"2");
    EXPECT_EQ(brenvix->Text(idLeOilOz), L"8");
    EXPECT_TRUE(brenvix->Shown(idLeFuelGal) && !brenvix->Shown(idLeFuelLit));
}

// The lines the xdg-open stand-in has recorded so far.
std::string OpenedLinks(const fs::path& log)
{
    std::ifstream file(log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(Win32Desktop, ADoubleClickOnTheLinkOpensTheSiteOnce)
{
    const char* logName = std::getenv("BRENVIX_OPENED_LOG");
    if (!logName)
        GTEST_SKIP() << "BRENVIX_OPENED_LOG names no file for the xdg-open stand-in";
    const fs::path log = fs::path(L"Z:\\") / fs::path(logName).relative_path();
    fs::remove(log);
    Start();
    RECT client = {};
    GetClientRect(brenvix->Control(idStxLink), &client);
    const POINT middle = {client.right / 2, client.bottom / 2};
    brenvix->ClickAt(brenvix->Control(idStxLink), middle);
    brenvix->ClickAt(brenvix->Control(idStxLink), middle); // within the double-click time: WM_LBUTTONDBLCLK
    // Input is taken in order: once Tab has moved the focus, both clicks
    // have been handled, and any request of theirs handed to the shell.
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeRatio);
    const std::string once = std::string(brenvix::kSiteAddress) + "\n";
    EXPECT_TRUE(WaitUntil([&] { return OpenedLinks(log) == once; }, 10s)) << OpenedLinks(log);
    // The shell hands a request on through a process of its own; give a
    // second one the time the first took, and more.
    Sleep(2000);
    EXPECT_EQ(OpenedLinks(log), once);
}

// A folder whose path nearly fills the 260 characters of a classic Windows
// path: the program starts from it, and the temporary file of a write, whose
// name is longer than the settings file's, must still be made there.
TEST_F(Win32Desktop, AFolderNear260CharactersHoldsTheSettings)
{
    LaunchOptions options;
    options.programPathLength = MAX_PATH - 2;
    options.settings = kStored;
    Start(options);
    EXPECT_EQ(brenvix->Text(idLeRatio), L"40");
    SwitchToMetric();
    brenvix->Key(VK_F4, false, true);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), "[Defaults]\r\nRatio=40\r\nMeasure=1\r\n");
    EXPECT_EQ(brenvix->FolderNames(), (Names{L"brenvix.INI", L"brenvix.exe"}));
}

} // namespace
