#include "settings/settingspath.h"

#include <unistd.h>

namespace brenvix {

std::string SettingsFilePath(std::string_view executablePath, PathSyntax syntax)
{
    if (executablePath.empty())
        return {};
    const std::string_view separators = syntax == PathSyntax::Windows ? "\\/:" : "/";
    const std::size_t lastSeparator = executablePath.find_last_of(separators);
    const std::size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
    const std::size_t dot = executablePath.rfind('.');
    const std::size_t cut = dot != std::string_view::npos && dot >= nameStart ? dot : executablePath.size();
    std::string path(executablePath.substr(0, cut));
    path += ".INI";
    return path;
}

std::string RunningExecutablePath()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace brenvix
