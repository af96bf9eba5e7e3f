#include "win32/announcer.h"

#include <oleauto.h>
#include <unknwn.h>

namespace brenvix {
namespace {

// The values of NotificationKind_Other and NotificationProcessing_MostRecent
// in UI Automation's headers of Windows 10 1709, which mingw-w64's lack.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingMostRecent = 3;
// Notifications of one activity replace each other while they wait.
constexpr const wchar_t* kActivity = L"Brenvix.OtherAmount";

// The provider only passes through, as the IUnknown it derives from.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND window, IUnknown** provider);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown* provider, int kind, int processing, BSTR text, BSTR activity);

struct Notifications {
    HostProviderFromHwnd hostProvider = nullptr;
    RaiseNotificationEvent raise = nullptr;
};

template <typename Function>
Function Lookup(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

Notifications LoadNotifications()
{
    // From the system's folder only, never from the program's.
    HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        return {};
    return {Lookup<HostProviderFromHwnd>(module, "UiaHostProviderFromHwnd"),
            Lookup<RaiseNotificationEvent>(module, "UiaRaiseNotificationEvent")};
}

} // namespace

bool RaiseScreenReaderNotification(HWND source, std::wstring_view text)
{
    static const Notifications notifications = LoadNotifications();
    if (!notifications.hostProvider || !notifications.raise || !source)
        return false;
    IUnknown* provider = nullptr;
    if (FAILED(notifications.hostProvider(source, &provider)) || !provider)
        return false;
    BSTR said = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(kActivity);
    const bool raised = said && activity &&
                        SUCCEEDED(notifications.raise(provider, kNotificationKindOther,
                                                      kNotificationProcessingMostRecent, said, activity));
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
    return raised;
}

} // namespace brenvix
