/*
 * Works on the path's text alone and never looks at the disk.
 */
#include "settings/settingspath.h"

namespace brenvix {

std::string SettingsFilePath(std::string_view executablePath, PathSyntax syntax)
{
    if (executablePath.empty())
        return {};
    const std::string_view separators = syntax == PathSyntax::Windows ? "\\/:" : "/";
    const std::size_t lastSeparator = executablePath.find_last_of(separators);
    const std::size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
    const std::size_t dot = executablePath.rfind('.');
    // A dot before the name belongs to a folder: in "/opt/a.b/mixer" it is at 6 and the name
    // starts at 9, so nothing is cut.
    const std::size_t cut = dot != std::string_view::npos && dot >= nameStart ? dot : executablePath.size();
    std::string path(executablePath.substr(0, cut));
    path += ".INI";
    return path;
}

} // namespace brenvix
