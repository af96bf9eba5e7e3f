#pragma once

// Comparing names without regard to letter case, shared by the settings
// file's section and key names and the companion's option values, so that
// both fold the same letters. Only A-Z and a-z fold: the names are ASCII, and
// folding by the locale would make "IMPERIAL" depend on where it is typed.

#include <string_view>

namespace brenvix {

// Whether `a` and `b` are the same bytes but for the letter case of A-Z.
//   ("Settings", "SETTINGS") -> true, ("uk", "UK") -> true
//   ("uk", "ukk") -> false, ("\xC3\x89", "\xC3\xA9") -> false (only ASCII folds)
constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace brenvix
