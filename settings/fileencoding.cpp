#include "settings/fileencoding.h"

#include <algorithm>
#include <cstdint>

namespace brenvix {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsAsciiCharacter(unsigned char c) { return c != 0 && c < 0x80; }

// UTF-16 without its byte order mark, where an 8-bit edit would put 8-bit
// text between its code units. It is told by its first line break, a CR or LF
// code unit: in LE a CR or LF byte at an even offset with a NUL after it, in
// BE one at an odd offset with a NUL before it and a NUL or the end after it.
// A text without any line break is told by its first character, an ASCII
// character with a NUL after it (LE) or before it (BE). Edits of the program's
// own entries never make an 8-bit text look like this: they leave the first
// line break and the bytes around it as they are, or add the first line break
// at the end of the text followed by a name, never by a NUL.
bool LooksLikeUtf16WithoutMark(std::string_view file)
{
    const std::size_t lineBreak = file.find_first_of("\r\n");
    if (lineBreak == std::string_view::npos) {
        if (file.size() < 2)
            return false;
        const auto first = static_cast<unsigned char>(file[0]);
        const auto second = static_cast<unsigned char>(file[1]);
        return (IsAsciiCharacter(first) && second == 0) || (first == 0 && IsAsciiCharacter(second));
    }
    const bool nulBefore = lineBreak > 0 && file[lineBreak - 1] == '\0';
    const bool nulAfter = lineBreak + 1 < file.size() && file[lineBreak + 1] == '\0';
    if (lineBreak % 2 == 0)
        return nulAfter;
    return nulBefore && (nulAfter || lineBreak + 1 == file.size());
}

void AppendUnit(std::string& text, std::uint16_t unit)
{
    if (unit < 0x80) {
        text += static_cast<char>(unit);
    } else if (unit < 0x800) {
        text += static_cast<char>(0xC0 | unit >> 6);
        text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | unit >> 12);
        text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// The code units of `file` from its first byte on (the byte order mark
// included), a trailing odd byte left out.
std::string DecodeUtf16(std::string_view file, bool bigEndian)
{
    std::string text;
    text.reserve(file.size() / 2 + file.size() / 8);
    for (std::size_t i = 0; i + 1 < file.size(); i += 2) {
        const auto first = static_cast<unsigned char>(file[i]);
        const auto second = static_cast<unsigned char>(file[i + 1]);
        AppendUnit(text, static_cast<std::uint16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return text;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::optional<std::string> EncodeUtf16(std::string_view text, bool bigEndian)
{
    std::string file;
    file.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t unit = 0;
        if (lead < 0x80) {
            unit = lead;
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
                   IsContinuation(static_cast<unsigned char>(text[i + 1]))) {
            unit = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && i + 2 < text.size() &&
                   IsContinuation(static_cast<unsigned char>(text[i + 1])) &&
                   IsContinuation(static_cast<unsigned char>(text[i + 2]))) {
            unit = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            if (unit < 0x800) // a longer form than the decoder writes
                return std::nullopt;
            i += 3;
        } else {
            return std::nullopt;
        }
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        file += bigEndian ? high : low;
        file += bigEndian ? low : high;
    }
    return file;
}

} // namespace

DecodedFileText DecodeFileText(std::string_view file)
{
    DecodedFileText decoded;
    if (StartsWith(file, std::string_view("\xFF\xFE\0\0", 4)) ||
        StartsWith(file, std::string_view("\0\0\xFE\xFF", 4))) {
        decoded.editable = false; // UTF-32
    } else if (StartsWith(file, "\xFF\xFE") || StartsWith(file, "\xFE\xFF")) {
        const bool bigEndian = file[0] == '\xFE';
        decoded.encoding = bigEndian ? FileEncoding::Utf16BE : FileEncoding::Utf16LE;
        decoded.editable = file.size() % 2 == 0;
        decoded.text = DecodeUtf16(file, bigEndian);
        return decoded;
    } else if (LooksLikeUtf16WithoutMark(file)) {
        decoded.editable = false;
    }
    decoded.text = file;
    return decoded;
}

std::optional<std::string> EncodeFileText(FileEncoding encoding, std::string_view text)
{
    switch (encoding) {
    case FileEncoding::Utf16LE:
        return EncodeUtf16(text, false);
    case FileEncoding::Utf16BE:
        return EncodeUtf16(text, true);
    case FileEncoding::Bytes:
        break;
    }
    return std::string(text);
}

std::size_t PrefixBytes(FileEncoding encoding, std::string_view text, std::size_t count)
{
    if (encoding == FileEncoding::Bytes)
        return std::min(count, text.size());
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i])))
            continue;
        if (characters == count)
            return i;
        ++characters;
    }
    return text.size();
}

} // namespace brenvix
