#pragma once

#include <string>

namespace brenvix {

// The user's decimal separator, from the LC_NUMERIC category of the
// environment (LC_ALL, then LC_NUMERIC, then LANG), read afresh at each call
// without touching the process's own locale. "." when the locale cannot be
// loaded or its separator is not exactly one character.
std::string ReadLocaleDecimalSeparator();

// Whether `text` is exactly one well-formed UTF-8 character.
bool IsSingleCharacter(const std::string& text);

} // namespace brenvix
