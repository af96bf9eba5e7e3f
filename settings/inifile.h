#pragma once

// INI text in memory: finding a key's value and changing it, bytes in and
// bytes out. Nothing here touches a file, so tests and fuzzers feed it memory.
// ReadIniFileValue and SetIniFileValue take a file's whole content in any of
// the encodings of settings/fileencoding.h; the other functions work on 8-bit
// text.
//
// How the text is read:
// - A line ends at "\r\n", at "\n" and at a "\r" not followed by "\n", so
//   CRLF, LF and CR-only files, and files mixing them, read alike. A UTF-8
//   byte order mark at the very start is skipped. There is no escaping or
//   line continuation.
// - Blanks are the space, the tab, a "\r" within a line and Ctrl-Z (0x1A),
//   which `copy /a` and old editors leave at the end of a file.
// - A line whose first character other than a blank is "[" opens a section;
//   its name is the text up to the next "]" (or the line's end) with blanks
//   trimmed. Whatever follows the "]" is ignored.
// - Any other line with a "=" is a key line: the key is the text before the
//   first "=", the value the text after it, each with blanks trimmed at both
//   ends. Lines before the first section belong to none and are never
//   matched.
// - A value that then begins and ends with the same quote, double or single,
//   is the text between them, as written: `Ratio="40"`, `Ratio='40'` and
//   `Ratio= "40" ` are 40, `Ratio=" 40"` is " 40". Only that one pair counts:
//   `Ratio="40` is "\"40" and `Ratio=""40""` is "\"40\"". This is how
//   Windows' own profile functions read a value, and how many people write
//   one.
// - Everything else (comments starting with ";" or "#", blank lines, stray
//   text) is kept but never matched: a commented-out ";Ratio=40" has the key
//   ";Ratio".
// - Section and key names match without regard to ASCII letter case, as the
//   INI files of the program's Windows heritage do.
// - Duplicates: the first section of a name is the section, and its first line
//   of a key is the key. Reads and writes both use that first occurrence, so a
//   read after a write sees the written value; later duplicates are kept as
//   they are and never read.
//
// How the text is changed (SetIniValue):
// - An existing key keeps its line: only the value between the blanks around it
//   (and between its quotes) is replaced, so the key's spelling, the blanks,
//   the quotes and the line ending stay. A value of blanks alone is replaced
//   with its blanks.
// - A missing key is added as "key=value" directly after the last key line of
//   its section, or after the section line when the section has no key line,
//   so that it joins the section's other keys rather than a comment meant for
//   the next section.
// - A missing section is added at the end of the text as "[section]" followed
//   by the key line.
// - A Ctrl-Z (one or more) that ends the text stays at its end: lines that
//   would go at the end go before it, and so does a key added after a last
//   line that it ends, and a blank value's replacement keeps it. Programs
//   that read in text mode stop at it.
// - Added lines end like the text's first line does ("\r\n", "\n" or "\r",
//   and kNewTextLineEnding for a text with no line ending at all). Added
//   at the end of a text without a final line ending, they get the line ending
//   in front instead of behind, so the text still ends without one.
// - Every byte outside the replaced value or the added lines stays as it was.
//   (Lines added with a lone "\r" just before an empty LF line read as ending
//   in "\r\n" together with it; the bytes stay all the same.)

#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

// The longest value text a read gives; longer values are cut to this length,
// as the 2048-character buffer (with its terminating zero) of the private
// profile functions cuts them on the program's reference platform.
inline constexpr std::size_t kMaxIniValueLength = 2047;

// The line ending of lines added to a text that has none yet, such as the
// file that the first close creates: CRLF on Windows, whose Notepad before
// Windows 10 1809 shows a file of LF lines as one line; LF elsewhere.
#ifdef _WIN32
inline constexpr std::string_view kNewTextLineEnding = "\r\n";
#else
inline constexpr std::string_view kNewTextLineEnding = "\n";
#endif

// The value text of `key` in `section` (trimmed, without its pair of quotes,
// whole), or nullopt when the section or the key is missing. The view points
// into `text`.
//   ("[Defaults]\nRatio = 40 \n", "defaults", "RATIO") -> "40"
//   ("[Defaults]\nRatio='40'\x1A", "Defaults", "Ratio") -> "40"
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

// FindIniValue cut to kMaxIniValueLength characters; the empty text when the
// section or the key is missing.
std::string ReadIniValue(std::string_view text, std::string_view section, std::string_view key);

// True when `section`, `key` and `value` can be written so that they read back
// as they are: names not empty and values free of line breaks, no "]" in the
// section, no "=" in the key, a key that does not start with "[", no blank at
// either end of any of the three, and a value that does not begin and end
// with the same quote.
bool IsWritableIniEntry(std::string_view section, std::string_view key, std::string_view value);

// `text` with the value of `key` in `section` set to `value`, the key and the
// section added where missing, by the rules at the top of this file.
// Precondition: IsWritableIniEntry(section, key, value).
//   ("", "Defaults", "Measure", "0")             -> "[Defaults]\nMeasure=0\n"
//                                                   (CRLF on Windows)
//   ("[Defaults]\r\nRatio = 40\r\n", ..., "Ratio", "50")
//                                                -> "[Defaults]\r\nRatio = 50\r\n"
//   ("[Defaults]\nRatio=\"40\"\n", ..., "Ratio", "50") -> "[Defaults]\nRatio=\"50\"\n"
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// ReadIniValue on the file content `file`, decoded from its encoding; the cut
// counts characters of the file (UTF-16 code units). A value holding
// characters outside ASCII comes in its 8-bit form (settings/fileencoding.h).
std::string ReadIniFileValue(std::string_view file, std::string_view section, std::string_view key);

// SetIniValue on the file content `file`, decoded from its encoding and
// encoded back in it: a UTF-16 file stays UTF-16 of the same byte order with
// its byte order mark, and keeps every code unit but the replaced value's.
// nullopt when the file is in an encoding that an edit would damage (not
// editable by DecodeFileText), or is UTF-16 and `section`, `key` or `value`
// holds a byte outside ASCII; the caller then leaves the file as it is.
// Precondition: IsWritableIniEntry(section, key, value).
//   (FF FE "[\0A\0]\0\r\0\n\0", "A", "k", "1")
//        -> FF FE "[\0A\0]\0\r\0\n\0k\0=\0" "1\0\r\0\n\0"
std::optional<std::string> SetIniFileValue(std::string_view file, std::string_view section, std::string_view key,
                                           std::string_view value);

} // namespace brenvix
