#pragma once

// An amount as its raw 80-bit pattern, for tests that pin values to the last
// bit: the sign with the 15-bit biased exponent, then the 64-bit significand
// with its explicit leading bit. 1 is {0x3FFF, 0x8000000000000000}, -2 is
// {0xC000, 0x8000000000000000}. This header is the only place where the tests
// look inside the amount type.

#include "calculator/extended.h"

#include <cstdint>
#include <ostream>

namespace brenvix::testing {

struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;

    bool operator==(const ExtendedBits&) const = default;
};

inline ExtendedBits BitsOf(Extended value) { return {value.SignExponent(), value.Significand()}; }

inline Extended FromBits(ExtendedBits bits) { return Extended::FromBits(bits.signExponent, bits.significand); }

// Printed as 0x5214'D593EB1A14C3DB4B in test failures.
inline std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits)
{
    const auto flags = out.flags();
    const auto fill = out.fill('0');
    out << "0x" << std::hex << std::uppercase;
    out.width(4);
    out << bits.signExponent << '\'';
    out.width(16);
    out << bits.significand;
    out.flags(flags);
    out.fill(fill);
    return out;
}

} // namespace brenvix::testing
