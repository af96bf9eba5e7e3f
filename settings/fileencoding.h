#pragma once

// The encodings that settings files come in, and the one 8-bit text that the
// INI rules of settings/inifile.h read and edit for each of them.
//
// - 8-bit text (ASCII, UTF-8 with or without its byte order mark, any ANSI
//   code page) is worked on as it is.
// - UTF-16 starting with its byte order mark, little-endian (FF FE) or
//   big-endian (FE FF), as Windows editors save "Unicode" files and the
//   system's own INI functions then keep them. Each code unit becomes bytes
//   of its own: a unit below 0x80 that byte, any other unit its two- or
//   three-byte UTF-8 form, a lone surrogate too (as WTF-8 does), a pair as two
//   three-byte forms. The byte order mark U+FEFF so becomes the UTF-8 one,
//   which the INI rules skip. ASCII bytes stand only for ASCII code units, so
//   the lines, names and values are exactly those of the UTF-16 text, and a
//   text changed only by ASCII edits between those forms encodes back with
//   every other code unit as it was.
// - Text that neither form can edit without damage is not editable: UTF-32
//   (FF FE 00 00, 00 00 FE FF), UTF-16 of an odd number of bytes (its last
//   byte belongs to no code unit), and UTF-16 without byte order mark (told by
//   a NUL byte beside its first CR or LF where UTF-16 puts it, or beside its
//   first character when it has no line break). It is read as well as it goes
//   (the complete code units of odd-length UTF-16, the bytes otherwise) and
//   never written.
//
//   FF FE 5B 00 41 00 5D 00 0D 00 0A 00   ->  Utf16LE, "\xEF\xBB\xBF[A]\r\n"
//   FE FF 00 E9                           ->  Utf16BE, "\xEF\xBB\xBF\xC3\xA9"

#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

enum class FileEncoding {
    Bytes,   // 8-bit text, worked on as it is
    Utf16LE, // with its byte order mark FF FE
    Utf16BE, // with its byte order mark FE FF
};

struct DecodedFileText {
    FileEncoding encoding = FileEncoding::Bytes;
    // False when an edit of the text could not be written back without
    // damaging the file (see the top of this file).
    bool editable = true;
    // The 8-bit text the INI rules work on.
    std::string text;
};

// The file's content as the INI rules see it. Never fails.
DecodedFileText DecodeFileText(std::string_view file);

// The file content for `text` in `encoding`: the inverse of DecodeFileText for
// editable text. nullopt when `text` is no 8-bit form of UTF-16 (a byte of 0x80
// or more outside a whole two- or three-byte form), which ASCII edits of a
// decoded text never make.
std::optional<std::string> EncodeFileText(FileEncoding encoding, std::string_view text);

// The number of bytes of `text` that hold its first `count` characters: bytes
// for Bytes, code units for UTF-16's 8-bit form; the whole text when it holds
// fewer.
std::size_t PrefixBytes(FileEncoding encoding, std::string_view text, std::size_t count);

} // namespace brenvix
