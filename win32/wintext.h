#pragma once

// The one edge between the program's UTF-8 text and the UTF-16 that the
// system's wide functions take and give.

#include <string>
#include <string_view>

namespace brenvix {

// UTF-8 to UTF-16. An ill-formed byte becomes U+FFFD.
std::wstring Widen(std::string_view text);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view text);

} // namespace brenvix
