#pragma once

// An amount as its raw 80-bit pattern, for tests that pin values to the last
// bit: the sign with the 15-bit biased exponent, then the 64-bit significand
// with its explicit leading bit. 1 is {0x3FFF, 0x8000000000000000}, -2 is
// {0xC000, 0x8000000000000000}. This header is the only place where the tests
// look inside the amount type.

#include <cstdint>
#include <cstring>
#include <ostream>

namespace brenvix::testing {

struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;

    bool operator==(const ExtendedBits&) const = default;
};

inline ExtendedBits BitsOf(long double value)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    ExtendedBits bits{};
    std::memcpy(&bits.significand, bytes, 8);
    bits.signExponent = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
    return bits;
}

inline long double FromBits(ExtendedBits bits)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.significand, 8);
    bytes[8] = static_cast<unsigned char>(bits.signExponent & 0xFF);
    bytes[9] = static_cast<unsigned char>(bits.signExponent >> 8);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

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
