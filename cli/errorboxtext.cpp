/*
 * Adds the closing period, also after a non-ASCII last byte, which reads above 127.
 */
#include "cli/errorboxtext.h"

namespace brenvix::cli {

std::string WithErrorBoxPeriod(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace brenvix::cli
