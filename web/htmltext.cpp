#include "web/htmltext.h"

#include <optional>

namespace brenvix::web {
namespace {

// The text with every character beyond ASCII as a character reference;
// nothing when it is not well-formed UTF-8.
std::optional<std::string> AsciiOnly(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            result += text[i++];
            continue;
        }
        std::size_t following = 0;
        unsigned code = 0;
        if (lead >= 0xF0 && lead < 0xF5) {
            following = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            following = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            following = 1;
            code = lead & 0x1F;
        }
        if (following == 0 || i + following >= text.size())
            return std::nullopt;
        for (std::size_t k = 1; k <= following; ++k) {
            const auto continuation = static_cast<unsigned char>(text[i + k]);
            if ((continuation & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (continuation & 0x3F);
        }
        result += "&#" + std::to_string(code) + ";";
        i += following + 1;
    }
    return result;
}

} // namespace

std::string HtmlText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return AsciiOnly(escaped).value_or(escaped);
}

} // namespace brenvix::web
