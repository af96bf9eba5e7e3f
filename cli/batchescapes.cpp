/*
 * Resolves backslash escapes into bytes and writes bytes back as escapes, so a text holding tabs
 * or line ends fits a line that is split on them. Reading is strict and raises UsageError at the
 * first bad escape, while writing accepts every byte.
 */
#include "cli/batchescapes.h"

#include "calculator/hexdigit.h"
#include "cli/clierrors.h"

namespace brenvix::cli {

void UnescapeBatchText(std::string_view text, std::string& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t backslash = text.find('\\', i);
        if (backslash == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, backslash - i));
        // Tested before the byte after the backslash is read, which would lie past the end.
        if (backslash + 1 == text.size())
            throw UsageError("a backslash ends the text (write \\\\ for a backslash)");
        const char kind = text[backslash + 1];
        i = backslash + 2;
        switch (kind) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            // A missing digit counts as -1, like a wrong one, so nothing past the end is read. For
            // \x41 the sum is 4 * 16 + 1 = 65, an A.
            const int high = i < text.size() ? HexValue(text[i]) : -1;
            const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            if (high < 0 || low < 0)
                throw UsageError("\\x needs two hexadecimal digits");
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            throw UsageError(std::string("unknown escape \\").append(1, kind));
        }
    }
}

void AppendEscapedBatchText(std::string& out, std::string_view text)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Unsigned, because a negative char from UTF-8 would pass the test below 32 and be
        // escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 32 || byte == 127) {
                out += "\\x";
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 15];
            } else {
                out += c;
            }
        }
    }
}

} // namespace brenvix::cli
