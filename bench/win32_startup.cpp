// Start-up of brenvix.exe against the bare Win32 window of the same size,
// alternating in one run (under wine: wine bin/win32_startup.exe [runs]):
// milliseconds from CreateProcess to the program's first window being shown,
// then the process is ended. Prints the medians. brenvix.exe runs from a
// private copy in a temporary folder, so no settings file is left behind.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the first visible top-level window of `thread` wider than one pixel, or null while there
// is none. Windows created by the process's other threads are not seen.
HWND ShownWindowOf(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
            RECT rect = {};
            GetWindowRect(window, &rect);
            if (IsWindowVisible(window) && rect.right - rect.left > 1) {
                *reinterpret_cast<HWND*>(data) = window;
                // FALSE ends the enumeration, so `found` keeps the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Milliseconds from CreateProcess to a shown window, or -1.
double StartToShown(const fs::path& program)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Quoted so that a path with spaces stays one argument, and held in a mutable string because
    // CreateProcessW may write into the command line.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    // Taken before CreateProcessW, so that creating the process counts too.
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        program.parent_path().c_str(), &startup, &process))
        return -1;
    double elapsed = -1;
    for (;;) {
        if (ShownWindowOf(process.dwThreadId)) {
            elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
            break;
        // Keeps the polling from occupying a core; a window may be noticed one pause late.
        Sleep(1);
    }
    TerminateProcess(process.hProcess, 0);
    // TerminateProcess does not wait for the end. Waiting here keeps this run from overlapping the
    // next and from holding its executable open when the folder is removed.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

// Sorts its own copy, so the caller's order stays. `values` must not be empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // {10, 20, 40} gives 20; {10, 20, 30, 40} gives (20 + 30) / 2 = 25.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, so Median gets at least one value.
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 15;
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const fs::path bin = fs::path(self).parent_path();
    // The process id keeps simultaneous benchmarks out of each other's folder.
    const fs::path work = fs::temp_directory_path() / (L"brenvix-startup-" + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(work);
    for (const wchar_t* name : {L"brenvix.exe", L"bare_window.exe"})
        fs::copy_file(bin / name, work / name, fs::copy_options::overwrite_existing);

    std::vector<double> bare;
    std::vector<double> brenvix;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(StartToShown(work / L"bare_window.exe"));
        brenvix.push_back(StartToShown(work / L"brenvix.exe"));
    }
    // With an error code, a failed removal does not throw and the results are still printed.
    std::error_code ignored;
    fs::remove_all(work, ignored);

    const double bareMs = Median(bare);
    const double brenvixMs = Median(brenvix);
    std::printf("runs: %d each, alternating\n", runs);
    std::printf("start to window shown (median ms): bare %.1f, brenvix.exe %.1f, ratio %.3f\n", bareMs, brenvixMs,
                brenvixMs / bareMs);
    std::printf("sizes (bytes): brenvix.exe %lld, bare_window.exe %lld\n",
                static_cast<long long>(fs::file_size(bin / L"brenvix.exe")),
                static_cast<long long>(fs::file_size(bin / L"bare_window.exe")));
    return 0;
}
