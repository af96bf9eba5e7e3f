#pragma once

// The user's decimal symbol, as the operating system keeps it.

#include <string>

namespace brenvix {

// The user's decimal separator, read afresh at each call. Linux: the
// LC_NUMERIC category of the environment (LC_ALL, then LC_NUMERIC, then
// LANG), without touching the process's own locale. Windows: the decimal
// symbol of the user's regional settings (GetLocaleInfoEx), so a window calls
// this again on WM_SETTINGCHANGE. In WebAssembly: what the host that runs the
// program answers. "." when the setting cannot be read or is not exactly one
// character (Windows allows up to three).
std::string ReadLocaleDecimalSeparator();

} // namespace brenvix
