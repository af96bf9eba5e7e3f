#include "tests/win32/runningbrenvix.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path FreshTemporaryFolder()
{
    std::wstring temp(MAX_PATH, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    // The process id keeps test programs running side by side apart, the serial number the
    // launches within one of them. An id can come round again, so whatever an earlier process left
    // under the same name is removed first.
    static unsigned serial = 0;
    const fs::path folder =
        fs::path(temp) / (L"brenvix-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// MSAA's objects are COM objects. Under wine, starting COM costs seconds per
// process, so only the tests that ask a screen reader's questions pay it.
void StartComOnce()
{
    static const HRESULT started = CoInitialize(nullptr);
    (void)started;
}

// The caller owns the reference it gets and must Release it; null when the control gives no
// object.
IAccessible* AccessibleOf(HWND control)
{
    StartComOnce();
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return nullptr;
    return accessible;
}

// EnumChildWindows also visits children of children, so controls nested deeper in a box are found.
// Class names are compared without regard to case, as Windows itself treats them.
std::vector<HWND> ChildrenOfClass(HWND parent, std::wstring_view className)
{
    struct Search {
        std::wstring_view className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            if (_wcsicmp(ClassName(child).c_str(), std::wstring(search->className).c_str()) == 0)
                search->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

void PauseAndPump()
{
    // With no handles to wait for, this returns when a message or input arrives, or after 10 ms.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The condition is tested before the clock, so even a timeout of zero tests it once, and a
// condition that comes true during the last pause still counts.
bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PauseAndPump();
    }
    return true;
}

std::optional<std::filesystem::path> FreshOpenedLog()
{
    const char* log = std::getenv("BRENVIX_OPENED_LOG");
    if (!log)
        return std::nullopt;
    const std::filesystem::path opened = std::filesystem::path(L"Z:\\") / std::filesystem::path(log).relative_path();
    std::filesystem::remove(opened);
    return opened;
}

std::string WaitForOpenedLine(const std::filesystem::path& log)
{
    std::string line;
    WaitUntil(
        [&] {
            std::ifstream file(log, std::ios::binary);
            line.assign(std::istreambuf_iterator<char>(file), {});
            return !line.empty() && line.back() == '\n';
        },
        std::chrono::seconds(10));
    return line;
}

RunningBrenvix::RunningBrenvix(const LaunchOptions& options)
{
    if (options.folder.empty()) {
        m_root = FreshTemporaryFolder();
        m_folder = m_root / options.folderName;
        if (options.programPathLength) {
            const std::size_t length = (m_folder / L"brenvix.exe").wstring().size();
            if (*options.programPathLength > length)
                m_folder += std::wstring(*options.programPathLength - length, L'x');
        }
        fs::create_directories(m_folder);
        fs::copy_file(ProgramFolder() / L"brenvix.exe", m_folder / L"brenvix.exe");
    } else {
        m_folder = options.folder; // the earlier run's, which removes it
    }
    const fs::path program = m_folder / L"brenvix.exe";
    if (options.settings) {
        std::ofstream file(SettingsPath(), std::ios::binary);
        file << *options.settings;
    }
    if (options.readOnly)
        SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY);
    if (options.beforeStart)
        options.beforeStart(SettingsPath());

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (options.showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *options.showCommand;
    }
    const bool minimised = options.showCommand == SW_SHOWMINNOACTIVE || options.showCommand == SW_SHOWMINIMIZED;
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    // Started in its folder, as from Explorer, unless that is too deep for a
    // current folder, which Windows limits to 260 characters.
    const fs::path current = m_folder.wstring().size() < MAX_PATH ? m_folder
                             : m_root.empty()                     ? m_folder.parent_path()
                                                                  : m_root;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, current.c_str(),
                        &startup, &m_process))
        throw std::runtime_error("brenvix.exe did not start: error " + std::to_string(GetLastError()));
    m_thread = m_process.dwThreadId;

    const bool shown = WaitUntil(
        [this, minimised] {
            EnumThreadWindows(
                m_thread,
                [](HWND window, LPARAM data) -> BOOL {
                    if (ClassName(window) == kFormClassName) {
                        *reinterpret_cast<HWND*>(data) = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&m_form));
            if (!m_form)
                return false;
            return minimised ? IsIconic(Application()) != FALSE : IsWindowVisible(m_form) != FALSE;
        },
        std::chrono::seconds(30));
    if (!shown)
        throw std::runtime_error("brenvix.exe showed no window");
    // Input goes to the foreground window; sharing brenvix's input state lets
    // this program put it there.
    AttachThreadInput(GetCurrentThreadId(), m_thread, TRUE);
    if (!minimised)
        WaitUntil([this] { return Focus() != nullptr; });
}

std::vector<std::wstring> RunningBrenvix::FolderNames() const
{
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(m_folder))
        names.push_back(entry.path().filename().wstring());
    // The order of a directory iterator is unspecified; sorting lets a test compare the whole
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

RunningBrenvix::~RunningBrenvix()
{
    AttachThreadInput(GetCurrentThreadId(), m_thread, FALSE);
    if (Running()) {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
    if (m_root.empty())
        return; // the folder of an earlier run, which removes it
    std::error_code ignored;
    fs::permissions(SettingsPath(), fs::perms::owner_write, fs::perm_options::add, ignored);
    SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(m_root, ignored);
}

// The system carries the buffer of WM_GETTEXT across the process boundary. The time limit keeps a
// hung brenvix from hanging the test: after 5 seconds the text is a marker that matches no
// expected one. Texts are cut at 1023 characters.
std::wstring RunningBrenvix::Text(HWND window)
{
    wchar_t buffer[1024] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 5000,
                             &length))
        return L"<no answer>";
    return std::wstring(buffer, length);
}

bool RunningBrenvix::Checked(ControlId id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Asks for the focus of brenvix's thread, which is null while none of its windows has it.
HWND RunningBrenvix::Focus() const
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(m_thread, &info))
        return nullptr;
    return info.hwndFocus;
}

// Start and end count characters, the end being one past the last: a selected "32" gives 0 and 2,
// a bare caret two equal numbers.
std::pair<int, int> RunningBrenvix::Selection(ControlId id) const
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Control(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

IAccessible* RunningBrenvix::Accessible(HWND control) { return AccessibleOf(control); }

std::wstring RunningBrenvix::AccessibleName(HWND control)
{
    IAccessible* accessible = AccessibleOf(control);
    if (!accessible)
        return L"<no accessible object>";
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"<no name>";
    // A call can succeed and still give no name, so the pointer is tested too. The string belongs
    // to the caller, who frees it.
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        result = name;
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

// Gives -1 when there is no accessible object or its role is not a number.
long RunningBrenvix::AccessibleRole(HWND control)
{
    IAccessible* accessible = AccessibleOf(control);
    if (!accessible)
        return -1;
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role = {};
    long result = -1;
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4)
        result = role.lVal;
    accessible->Release();
    return result;
}

void RunningBrenvix::BringToFront()
{
    HWND foreground = GetForegroundWindow();
    if (foreground && GetWindowThreadProcessId(foreground, nullptr) == m_thread)
        return;
    // While a modal box is up the form is disabled, so the box is what must come to the front.
    HWND target = Box();
    SetForegroundWindow(target ? target : m_form);
    WaitUntil([this] {
        HWND now = GetForegroundWindow();
        return now && GetWindowThreadProcessId(now, nullptr) == m_thread;
    });
}

void RunningBrenvix::SendInputs(std::vector<INPUT> inputs)
{
    BringToFront();
    // Handed over in one call, so that no other input gets in between these events.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void RunningBrenvix::Type(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        // With KEYEVENTF_UNICODE the scan code field holds the character, whatever the keyboard
        // layout. Each one is pressed and released: "4a" makes four events.
        for (const DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    SendInputs(std::move(inputs));
}

// Modifiers are pressed around the key and released in reverse order: Alt+F4 is Alt down, F4 down,
// F4 up, Alt up. Without the releases they would stay down for later input.
void RunningBrenvix::Key(WORD virtualKey, bool shift, bool alt)
{
    auto key = [](WORD code, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return input;
    };
    std::vector<INPUT> inputs;
    if (shift)
        inputs.push_back(key(VK_SHIFT, false));
    if (alt)
        inputs.push_back(key(VK_MENU, false));
    inputs.push_back(key(virtualKey, false));
    inputs.push_back(key(virtualKey, true));
    if (alt)
        inputs.push_back(key(VK_MENU, true));
    if (shift)
        inputs.push_back(key(VK_SHIFT, true));
    SendInputs(std::move(inputs));
}

void RunningBrenvix::ClickAt(HWND control, POINT clientPoint)
{
    ClientToScreen(control, &clientPoint);
    // Absolute coordinates run from 0 to 65535 over the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs;
    for (const DWORD flags : {DWORD{MOUSEEVENTF_MOVE}, DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // Adding half the divisor rounds to the nearest step: on a screen 1000 wide, x = 11 gives
        // 721396 / 1000 = 721, where plain division of 720896 would give 720.
        input.mi.dx = (clientPoint.x * 65536 + width / 2) / width;
        input.mi.dy = (clientPoint.y * 65536 + height / 2) / height;
        input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(input);
    }
    SendInputs(std::move(inputs));
}

void RunningBrenvix::Click(ControlId id)
{
    RECT client = {};
    GetClientRect(Control(id), &client);
    ClickAt(Control(id), {client.right / 2, client.bottom / 2});
}

HWND RunningBrenvix::Box() const
{
    HWND box = nullptr;
    EnumThreadWindows(
        m_thread,
        [](HWND window, LPARAM data) -> BOOL {
            // Message boxes and task dialogs share the system's dialog class, so both are found
            // here. Hidden ones are passed over.
            if (ClassName(window) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box;
}

std::vector<std::wstring> RunningBrenvix::StaticTexts(HWND box)
{
    std::vector<std::wstring> texts;
    for (HWND control : ChildrenOfClass(box, L"Static")) {
        // Statics without text, such as one that carries an icon, are left out, so a test can
        // compare the list with the message alone.
        if (std::wstring text = Text(control); !text.empty())
            texts.push_back(text);
    }
    return texts;
}

std::vector<std::wstring> RunningBrenvix::ButtonTexts(HWND box)
{
    std::vector<std::wstring> texts;
    for (HWND control : ChildrenOfClass(box, L"Button")) {
        // A dialog can hold buttons that it keeps hidden; the user does not see those, so they are
        // not listed.
        if (IsWindowVisible(control))
            texts.push_back(Text(control));
    }
    return texts;
}

std::optional<DWORD> RunningBrenvix::WaitForExit(std::chrono::milliseconds timeout)
{
    if (WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

// A wait of zero returns at once: a time-out means that the process has not ended yet.
bool RunningBrenvix::Running() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }

namespace {
constexpr wchar_t kInternationalKey[] = L"Control Panel\\International";
} // namespace

UserDecimalSymbol::UserDecimalSymbol(const std::wstring& symbol)
{
    wchar_t old[16] = {};
    DWORD size = sizeof old;
    // The size is in bytes, here 32 for 16 characters. Without a stored value m_old stays empty,
    // which tells the destructor to delete the value rather than write one back.
    if (RegGetValueW(HKEY_CURRENT_USER, kInternationalKey, L"sDecimal", RRF_RT_REG_SZ, nullptr, old, &size) ==
        ERROR_SUCCESS)
        m_old = old;
    Set(symbol);
}

UserDecimalSymbol::~UserDecimalSymbol()
{
    if (m_old)
        Set(*m_old);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kInternationalKey, L"sDecimal");
}

void UserDecimalSymbol::Set(const std::wstring& symbol)
{
    // The size counts bytes and includes the terminating null: "," takes (1 + 1) * 2 = 4.
    RegSetKeyValueW(HKEY_CURRENT_USER, kInternationalKey, L"sDecimal", REG_SZ, symbol.c_str(),
                    static_cast<DWORD>((symbol.size() + 1) * sizeof(wchar_t)));
}

// The folder of the running test program itself; brenvix.exe has to lie beside it, as the
// constructor copies it from here.
fs::path ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the length without the terminating null, so resizing to it cuts off the
    // unused rest of the buffer.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return fs::path(path).parent_path();
}

// Runs LoadLibraryW in `process` on `dll`; kernel32 lies at the same address
// in every process of a session.
bool LoadInto(HANDLE process, const fs::path& dll)
{
    const std::wstring name = dll.wstring();
    const SIZE_T size = (name.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(process, remote, name.c_str(), size, nullptr))
        return false;
    const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, loadLibrary, remote, 0, nullptr);
    if (!thread)
        return false;
    WaitForSingleObject(thread, 10000);
    DWORD loaded = 0;
    GetExitCodeThread(thread, &loaded);
    CloseHandle(thread);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return loaded != 0;
}
