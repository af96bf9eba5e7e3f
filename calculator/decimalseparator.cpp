/*
 * Accepts a text when its first byte announces a UTF-8 length equal to the text's size and the
 * remaining bytes are continuation bytes.
 */
#include "calculator/decimalseparator.h"

namespace brenvix {

bool IsSingleCharacter(const std::string& text)
{
    if (text.empty())
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // Length is still 0 for first bytes 0x80 to 0xC1 and above 0xF4.
    if (length == 0 || text.size() != length)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

} // namespace brenvix
