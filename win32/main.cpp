#include "win32/application.h"

#include <windows.h>

namespace {

// A DLL that the program or the system loads by name from here on comes from
// System32, never from the program's own folder: a portable exe is often run
// from Downloads, where another download may have left a DLL of a system
// name. Looked up at run time, as Windows 7 has it only with an update.
void LoadDllsFromSystemOnly()
{
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (found)
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(found))(
            LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    LoadDllsFromSystemOnly();
    return brenvix::RunApplication(instance, showCommand);
}
