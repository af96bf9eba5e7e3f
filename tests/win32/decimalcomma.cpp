// decimalcomma.dll: loaded into a running brenvix.exe by a test, it makes ","
// the user's decimal symbol as that process sees it. On Windows a symbol
// changed in the regional settings reaches every running program at once;
// wine keeps the one each process read first, so a test changes it inside
// brenvix's process itself, then announces the change as Windows does.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*self*/, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH)
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",");
    return TRUE;
}
