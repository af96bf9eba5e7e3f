#pragma once

// The window classes, which the tests find the windows by, and the ids of
// the window's child controls (the shared layout's, form/layout.h).

#include "form/layout.h"

using brenvix::ControlId;
using enum brenvix::ControlId;

inline constexpr wchar_t kFormClassName[] = L"TForm1";
inline constexpr wchar_t kApplicationClassName[] = L"TApplication";
