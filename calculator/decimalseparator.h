#pragma once

// What a decimal separator may be: one character of UTF-8 text.

#include <string>

namespace brenvix {

// Whether `text` is exactly one well-formed UTF-8 character.
bool IsSingleCharacter(const std::string& text);

} // namespace brenvix
