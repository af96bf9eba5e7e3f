#include "system/decimalseparator.h"

#include "calculator/decimalseparator.h"

#include "system/widetext.h"

#include <windows.h>

namespace brenvix {

std::string ReadLocaleDecimalSeparator()
{
    // Windows lets a user type up to three characters as the decimal symbol;
    // the number rules take exactly one, so anything else falls back to "."
    // as an unreadable locale does on Linux.
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, LOCALE_NAME_MAX_LENGTH);
    if (length <= 1) // the count includes the terminating zero; 0 is a failure
        return ".";
    const std::string separator = FromWide(std::wstring_view(symbol, static_cast<std::size_t>(length - 1)));
    return IsSingleCharacter(separator) ? separator : ".";
}

} // namespace brenvix
