#include "settings/settingspath.h"

#include "system/widetext.h"

#include <windows.h>

namespace brenvix {

std::string RunningExecutablePath()
{
    // GetModuleFileNameW cuts a path that does not fit and says so only by
    // filling the buffer; the buffer grows until the whole path fits, up to
    // the longest path Windows has.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return FromWide(path);
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

} // namespace brenvix
