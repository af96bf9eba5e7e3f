#pragma once

// Ratio texts: the N of the mix ratio N:1 as typed into the ratio field, and
// the integers of the settings file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

// Reads a ratio. After leading spaces (character 32 only), exactly one of:
//   [+|-]digits               decimal, within -2147483648..2147483647
//   ($|x|X|0x|0X)hexdigits    the 32 bits of the value, at most 8 significant
//                             digits, no sign in front
// and nothing after it, not even a space. Anything else, the empty text
// included, is rejected (nullopt); that is not an error.
//   " 5" -> 5, "007" -> 7, "$20" -> 32, "x1F" -> 31, "$FFFFFFFF" -> -1
//   "5 ", "-", "4a", "1.5", "$", "0x", "-$10", "$100000000" -> rejected
std::optional<std::int32_t> ParseRatio(std::string_view text);

// The decimal digits of the value without leading zeros, "-" in front of a
// negative value, no "+" and no spaces.
std::string FormatRatio(std::int32_t value);

} // namespace brenvix
