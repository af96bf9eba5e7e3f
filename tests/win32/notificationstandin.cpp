// uiautomationcore.dll as a screen reader's side of it: loaded into a running
// brenvix.exe by a test before the program first tells anything, it stands
// in for the system's UI Automation (which wine lacks the notifications of)
// and writes every notification down instead of speaking it, one UTF-8 line
// each in the file that BRENVIX_NOTIFICATIONS_LOG names:
//
//     control id|kind|processing|text|activity
//
// with the control id of the window the notification was raised for.

#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

#include <string>

namespace {

// A provider for one window: only ever passed back and released.
class WindowProvider : public IUnknown {
public:
    explicit WindowProvider(HWND window) : m_window(window) {}
    virtual ~WindowProvider() = default;

    HWND Window() const { return m_window; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    HWND m_window;
    ULONG m_references = 1;
};

std::string Utf8(const wchar_t* text, int length)
{
    std::string bytes(static_cast<std::size_t>(length) * 3, '\0');
    bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

std::string Utf8(BSTR text) { return text ? Utf8(text, static_cast<int>(SysStringLen(text))) : std::string(); }

} // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IUnknown** provider)
{
    if (!provider)
        return E_INVALIDARG;
    *provider = new WindowProvider(window);
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IUnknown* provider, int kind, int processing, BSTR text, BSTR activity)
{
    if (!provider)
        return E_INVALIDARG;
    wchar_t log[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"BRENVIX_NOTIFICATIONS_LOG", log, MAX_PATH) == 0)
        return E_FAIL;
    const std::string line = std::to_string(GetDlgCtrlID(static_cast<WindowProvider*>(provider)->Window())) + "|" +
                             std::to_string(kind) + "|" + std::to_string(processing) + "|" + Utf8(text) + "|" +
                             Utf8(activity) + "\n";
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return E_FAIL;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return S_OK;
}
