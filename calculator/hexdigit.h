#pragma once

// The value of one hexadecimal digit, shared by every reader of hexadecimal
// text (ratios, batch escapes) so that they accept the same digits.

namespace brenvix {

// The value 0..15 of `c` when it is one of 0-9, A-F or a-f (either letter
// case); -1 for any other byte.
//   '7' -> 7, 'A' -> 10, 'f' -> 15, 'g' -> -1, ' ' -> -1
constexpr int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace brenvix
