#pragma once

// Lets GoogleTest show an extended value by its bit pattern, the one form in
// which two different values never look alike.

#include "calculator/extended.h"

#include <cstdio>
#include <ostream>

namespace brenvix::extended {

inline void PrintTo(Extended v, std::ostream* out)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X:%016llX", v.SignExponent(),
                  static_cast<unsigned long long>(v.Significand()));
    *out << text;
}

} // namespace brenvix::extended
