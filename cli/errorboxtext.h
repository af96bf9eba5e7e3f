#pragma once

#include <string>
#include <string_view>

namespace brenvix::cli {

// An error message as the window's error box shows it: a non-empty message
// whose last byte, read unsigned, is above 46 (".") gets a final ".";
// one ending in a control character, a space or "!" … "." keeps its end.
//   "abc" -> "abc.", "abc." -> "abc.", "abc!" -> "abc!", "abc?" -> "abc?.",
//   "abc7" -> "abc7.", "" -> ""
std::string WithErrorBoxPeriod(std::string_view message);

} // namespace brenvix::cli
