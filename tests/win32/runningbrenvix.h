#pragma once

// The real brenvix.exe, started in a folder of its own and driven as a person
// and a screen reader meet it: keys through SendInput, texts by WM_GETTEXT,
// check marks, visibility, the focused control, and the names that MSAA
// gives the edits.

#include "win32/controlids.h"

#include <windows.h>

#include <oleacc.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    // The folder brenvix.exe is copied into, under a fresh temporary one
    // (folders within folders, separated by backslashes, are made too).
    std::wstring folderName = L"brenvix";
    // Makes the folder's name longer, so that the full path of brenvix.exe
    // has this many characters.
    std::optional<std::size_t> programPathLength;
    // The launch request in STARTUPINFO (SW_SHOWMINNOACTIVE,
    // SW_SHOWMAXIMIZED), if any. Started minimised, the program is ready
    // once its task-bar entry is; its window is hidden and has no focus.
    std::optional<WORD> showCommand;
    // The settings file written beside it before the start, if any.
    std::optional<std::string> settings;
    // Whether the settings file has the read-only attribute.
    bool readOnly = false;
    // Runs once the folder is ready, just before the start, with the
    // settings file's path: another program that holds the file from before
    // the start takes its hold here.
    std::function<void(const std::filesystem::path& settings)> beforeStart;
    // Starts the brenvix.exe already in this folder (an earlier run's, which
    // keeps the folder) instead of a copy in a fresh one.
    std::filesystem::path folder;
};

class RunningBrenvix {
public:
    explicit RunningBrenvix(const LaunchOptions& options = {});
    ~RunningBrenvix();
    RunningBrenvix(const RunningBrenvix&) = delete;
    RunningBrenvix& operator=(const RunningBrenvix&) = delete;

    HWND Form() const { return m_form; }
    // The application window, which carries the task-bar entry.
    HWND Application() const { return GetWindow(m_form, GW_OWNER); }
    // The names in the program's folder, sorted.
    std::vector<std::wstring> FolderNames() const;
    HWND Control(ControlId id) const { return GetDlgItem(m_form, id); }
    std::filesystem::path SettingsPath() const { return m_folder / L"brenvix.INI"; }
    const std::filesystem::path& Folder() const { return m_folder; }

    // What the user sees of a window or control.
    static std::wstring Text(HWND window);
    std::wstring Text(ControlId id) const { return Text(Control(id)); }
    bool Checked(ControlId id) const;
    bool Shown(ControlId id) const { return IsWindowVisible(Control(id)) != FALSE; }
    // The control with the keyboard focus in brenvix's thread.
    HWND Focus() const;
    // The selection of an edit, start and end.
    std::pair<int, int> Selection(ControlId id) const;

    // The name and role that a screen reader gets through MSAA.
    static std::wstring AccessibleName(HWND control);
    static long AccessibleRole(HWND control);
    // The whole MSAA object of a control's client area, for the caller to
    // release; null if there is none.
    static IAccessible* Accessible(HWND control);

    // Input, as from the keyboard and the mouse; brenvix is brought to the
    // foreground first if it is not there.
    void Type(std::wstring_view text);
    void Key(WORD virtualKey, bool shift = false, bool alt = false);
    void ClickAt(HWND control, POINT clientPoint);
    void Click(ControlId id);
    void BringToFront();

    // The modal box of brenvix's thread that is shown now, if any.
    HWND Box() const;
    // The texts of a box's static texts and buttons.
    static std::vector<std::wstring> StaticTexts(HWND box);
    static std::vector<std::wstring> ButtonTexts(HWND box);

    // Waits for the process to end; its exit code, or nullopt on time-out.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool Running() const;

    DWORD ThreadId() const { return m_thread; }
    HANDLE Process() const { return m_process.hProcess; }

private:
    void SendInputs(std::vector<INPUT> inputs);

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    PROCESS_INFORMATION m_process = {};
    DWORD m_thread = 0;
    HWND m_form = nullptr;
};

// Waits up to 10 ms, handling this thread's messages meanwhile: a window of
// the test's own, and the input state it shares with brenvix, need them.
void PauseAndPump();

// Polls `read` until it gives `expected` or `timeout` passes; returns what it
// read last, for the test to compare and report.
template <typename T>
T Eventually(const std::function<T()>& read, const T& expected,
             std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    T value = read();
    while (!(value == expected) && std::chrono::steady_clock::now() < end) {
        PauseAndPump();
        value = read();
    }
    return value;
}

// Polls until `ready` holds; false on time-out.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The file where the tests' stand-in for xdg-open writes the address the
// shell hands it (BRENVIX_OPENED_LOG, a Unix path, seen through wine's Z:),
// removed so that only this test's address lands in it; nullopt when the
// run names none.
std::optional<std::filesystem::path> FreshOpenedLog();

// The line the stand-in wrote, once its line feed is in (it may still be
// writing), or what it had after 10 s; empty when nothing came.
std::string WaitForOpenedLine(const std::filesystem::path& log);

// The folder of the test's own executable, where brenvix.exe and the DLLs
// that tests load into it are built.
std::filesystem::path ProgramFolder();

// Loads `dll` into `process` (LoadLibraryW in a thread of its own there), as
// a tool that hooks into a program does; false when it did not load.
bool LoadInto(HANDLE process, const std::filesystem::path& dll);

// The user's decimal symbol, as Windows' regional settings keep it; put back
// when the object ends. Wine reads it once per process, so it is set before
// brenvix starts.
class UserDecimalSymbol {
public:
    explicit UserDecimalSymbol(const std::wstring& symbol);
    ~UserDecimalSymbol();
    UserDecimalSymbol(const UserDecimalSymbol&) = delete;
    UserDecimalSymbol& operator=(const UserDecimalSymbol&) = delete;

private:
    static void Set(const std::wstring& symbol);
    std::optional<std::wstring> m_old;
};
