#pragma once

#include <string>

namespace brenvix {

// The user's decimal separator, read afresh at each call. Linux: the
// LC_NUMERIC category of the environment (LC_ALL, then LC_NUMERIC, then
// LANG), without touching the process's own locale. Windows: the decimal
// symbol of the user's regional settings (GetLocaleInfoEx), so a window calls
// this again on WM_SETTINGCHANGE. "." when the setting cannot be read or is
// not exactly one character (Windows allows up to three).
std::string ReadLocaleDecimalSeparator();

// Whether `text` is exactly one well-formed UTF-8 character.
bool IsSingleCharacter(const std::string& text);

} // namespace brenvix
