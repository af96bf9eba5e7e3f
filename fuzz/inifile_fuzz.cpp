// The INI reader and editor on any text: no crash, no leak, and each edit the
// close makes changes nothing but what is ours. Input layout:
//   byte 0      bit 0: the close's order (Measure, then Ratio) or the reverse;
//               bit 1: afterwards also set an entry named by the input;
//               bits 2-3: the file's form made of the rest: 0 the bytes
//               themselves, 1 UTF-16 LE and 2 UTF-16 BE with the byte order
//               mark in front of the rest's byte pairs, 3 the same with each
//               byte of the rest widened to a code unit (BE when bit 4 is set)
//   bytes 1-8   the two values written, little-endian 32-bit integers
//   then        with bit 1, three length-prefixed texts (section, key,
//               value, one length byte each); the rest is the file's text
//
// The file is decoded (settings/fileencoding.h) and every edit is checked on
// the decoded 8-bit text as below; the file-level edit must then be exactly
// that edit encoded back, or a refusal for a file that is not editable. For
// UTF-16 the decoded text's ASCII bytes must be the file's ASCII code units,
// in order, and an editable file must decode and encode back byte for byte.
//
// What "nothing but ours" means, checked after every single edit:
// - The key was there (FindIniValue found it): the text has the same lines,
//   and exactly the one key line may differ; in it the bytes up to the value
//   (key, blanks, "=", blanks, an opening quote) and after it (its closing
//   quote, blanks, line ending) stay, and only the old value is replaced by
//   the new one. A blank-only value goes with its blanks, but for a Ctrl-Z
//   that ends the text.
// - The key was missing: the new text is the old one with one block inserted
//   at a line start or at the very end (before a Ctrl-Z, one or more, that
//   ends the text), and the block is our key line, with
//   our section line in front of it when the section was missing, ended by
//   the text's line ending, or led by it when inserted at the end of a text
//   without a final line ending (which then still ends without one). So
//   taking our lines out gives back the old text byte for byte.
// - Either way the value reads back as written, and the integers of the
//   close read back through the ratio rules as the integers written.
#include "calculator/asciicase.h"
#include "calculator/ratiotext.h"
#include "settings/fileencoding.h"
#include "settings/inifile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using brenvix::EqualIgnoringAsciiCase;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\x1A'; }

bool IsQuoted(std::string_view s)
{
    return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The length of the line ending at the start of `text`: 2 for "\r\n", 1 for
// "\n" or another "\r", 0 for none.
std::size_t LineEndingLength(std::string_view text)
{
    if (text.starts_with("\r\n"))
        return 2;
    return text.starts_with('\n') || text.starts_with('\r') ? 1 : 0;
}

// The text after a leading byte order mark cut into lines, each with its
// line ending (the last one may lack it).
std::vector<std::string_view> Lines(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t length = 0;
        while (length < text.size() && LineEndingLength(text.substr(length)) == 0)
            ++length;
        length += LineEndingLength(text.substr(length));
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// Whether position `k` of `text` starts a line: the text's start or just
// after a whole line ending (not between the CR and LF of a CRLF).
bool IsLineStart(std::string_view text, std::size_t k, std::size_t bodyStart)
{
    if (k == bodyStart)
        return true;
    if (k < bodyStart)
        return false;
    if (text[k - 1] == '\n')
        return true;
    return text[k - 1] == '\r' && (k == text.size() || text[k] != '\n');
}

// The existing key line `before` edited to `after`: same key, same bytes
// around the value, the old value `old` replaced by `value`.
void CheckValueReplaced(std::string_view before, std::string_view after, std::string_view key, std::string_view old,
                        std::string_view value)
{
    const std::size_t equals = before.find('=');
    Require(equals != std::string_view::npos);
    Require(EqualIgnoringAsciiCase(Trim(before.substr(0, equals)), key));
    // The line ending ("\n", "\r\n" or "\r") is not part of the value's line.
    std::string_view content = before;
    if (content.ends_with('\n'))
        content.remove_suffix(1);
    if (content.ends_with('\r'))
        content.remove_suffix(1);
    Require(content.find_first_of("\r\n") == std::string_view::npos);
    std::size_t begin = equals + 1;
    std::size_t end = content.size();
    while (begin < end && IsBlank(content[begin]))
        ++begin;
    while (end > begin && IsBlank(content[end - 1]))
        --end;
    if (begin == end) { // nothing but blanks: they are the value
        begin = equals + 1, end = content.size();
        // On the text's last line, a Ctrl-Z that ends the text stays.
        while (content.size() == before.size() && end > begin && before[end - 1] == '\x1A')
            --end;
        Require(old.empty());
    } else {
        if (IsQuoted(content.substr(begin, end - begin)))
            ++begin, --end; // the quotes stay
        Require(before.substr(begin, end - begin) == old);
    }
    std::string expected(before.substr(0, begin));
    expected.append(value).append(before.substr(end));
    Require(after == expected);
}

// The missing key added: `after` is `before` with one of our blocks inserted.
void CheckLinesAdded(std::string_view before, std::string_view after, std::string_view section, std::string_view key,
                     std::string_view value)
{
    const std::size_t firstBreak = before.find_first_of("\r\n");
    const std::string eol = firstBreak == std::string_view::npos
                                ? std::string(brenvix::kNewTextLineEnding)
                                : std::string(before.substr(firstBreak, LineEndingLength(before.substr(firstBreak))));
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::string sectionLine = "[" + std::string(section) + "]";
    const std::string blocks[] = {
        keyLine + eol,
        eol + keyLine,
        sectionLine + eol + keyLine + eol,
        eol + sectionLine + eol + keyLine,
    };
    const std::size_t bodyStart = before.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The end for added lines: before a Ctrl-Z that ends the text.
    std::size_t textEnd = before.size();
    while (textEnd > bodyStart && before[textEnd - 1] == '\x1A')
        --textEnd;
    const bool bodyUnterminated = textEnd > bodyStart && before[textEnd - 1] != '\n' && before[textEnd - 1] != '\r';

    std::size_t prefix = 0;
    while (prefix < before.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    bool found = false;
    for (std::size_t k = before.size() - suffix; k <= prefix && !found; ++k) {
        const bool atLineStart = IsLineStart(before, k, bodyStart);
        const bool atUnterminatedEnd = k == textEnd && bodyUnterminated;
        for (std::size_t form = 0; form < 4 && !found; ++form) {
            const std::string& block = blocks[form];
            const bool ledByLineEnding = form == 1 || form == 3;
            const bool withSection = form >= 2;
            if (ledByLineEnding ? !atUnterminatedEnd : !atLineStart)
                continue;
            // A missing section goes at the end, never before other lines.
            if (withSection && k != textEnd)
                continue;
            if (after.size() != before.size() + block.size())
                continue;
            found = after.substr(k, block.size()) == block;
        }
    }
    Require(found);
    // A text without a final line ending keeps ending without one.
    const std::size_t afterEnd = after.size() - (before.size() - textEnd);
    if (textEnd > bodyStart)
        Require(!bodyUnterminated == (after[afterEnd - 1] == '\n' || after[afterEnd - 1] == '\r'));
}

// One edit, checked as described at the top.
std::string Edit(const std::string& before, std::string_view section, std::string_view key, std::string_view value)
{
    const auto old = brenvix::FindIniValue(before, section, key);
    const std::string after = brenvix::SetIniValue(before, section, key, value);
    if (old) {
        const std::vector<std::string_view> linesBefore = Lines(before);
        const std::vector<std::string_view> linesAfter = Lines(after);
        Require(linesBefore.size() == linesAfter.size());
        Require(before.starts_with(kByteOrderMark) == after.starts_with(kByteOrderMark));
        std::size_t changed = 0;
        for (std::size_t i = 0; i < linesBefore.size(); ++i) {
            if (linesBefore[i] == linesAfter[i])
                continue;
            ++changed;
            CheckValueReplaced(linesBefore[i], linesAfter[i], key, *old, value);
        }
        Require(changed <= 1);
    } else {
        CheckLinesAdded(before, after, section, key, value);
    }
    Require(brenvix::FindIniValue(after, section, key) == value);
    Require(brenvix::ReadIniValue(after, section, key) == value);
    return after;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The file of the form that `mode` chooses, made of `rest`.
std::string FileOf(std::uint8_t mode, std::string_view rest)
{
    const int form = mode >> 2 & 3;
    if (form == 0)
        return std::string(rest);
    const bool bigEndian = form == 2 || (form == 3 && (mode & 16) != 0);
    std::string file = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    if (form != 3)
        return file.append(rest);
    for (const char c : rest) {
        file += bigEndian ? '\0' : c;
        file += bigEndian ? c : '\0';
    }
    return file;
}

// The decoded text's ASCII bytes are the UTF-16 file's ASCII code units.
void CheckAsciiUnits(std::string_view file, bool bigEndian, std::string_view text)
{
    std::string fromFile;
    for (std::size_t i = 0; i + 1 < file.size(); i += 2) {
        const auto first = static_cast<unsigned char>(file[i]);
        const auto second = static_cast<unsigned char>(file[i + 1]);
        const unsigned unit = bigEndian ? first << 8 | second : second << 8 | first;
        if (unit < 0x80)
            fromFile += static_cast<char>(unit);
    }
    std::string fromText;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80)
            fromText += c;
    }
    Require(fromFile == fromText);
}

std::int32_t Int32At(const std::uint8_t* p)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | p[i];
    return static_cast<std::int32_t>(bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    const std::uint8_t mode = data[0];
    const std::int32_t measure = Int32At(data + 1);
    const std::int32_t ratio = Int32At(data + 5);
    std::string_view rest(reinterpret_cast<const char*>(data + 9), size - 9);

    std::string_view names[3];
    const bool extraEntry = (mode & 2) != 0;
    if (extraEntry) {
        for (std::string_view& name : names) {
            if (rest.empty())
                return 0;
            const std::size_t length = static_cast<std::uint8_t>(rest.front());
            rest.remove_prefix(1);
            if (length > rest.size())
                return 0;
            name = rest.substr(0, length);
            rest.remove_prefix(length);
        }
    }
    const std::string file = FileOf(mode, rest);
    const brenvix::DecodedFileText decoded = brenvix::DecodeFileText(file);
    const bool utf16 = decoded.encoding != brenvix::FileEncoding::Bytes;
    if (utf16)
        CheckAsciiUnits(file, decoded.encoding == brenvix::FileEncoding::Utf16BE, decoded.text);
    if (decoded.editable)
        Require(brenvix::EncodeFileText(decoded.encoding, decoded.text) == file);

    // Reading anything is safe, whatever the names, and reads the decoded text.
    const std::string ratioRead = brenvix::ReadIniFileValue(file, "Defaults", "Ratio");
    const auto ratioFound = brenvix::FindIniValue(decoded.text, "Defaults", "Ratio");
    Require(ratioFound ? ratioFound->starts_with(ratioRead) : ratioRead.empty());
    if (!utf16)
        Require(ratioRead == brenvix::ReadIniValue(file, "Defaults", "Ratio"));
    if (extraEntry)
        (void)brenvix::ReadIniFileValue(file, names[0], names[1]);

    // Each edit on the decoded text, and the same edit on the file.
    std::string text = decoded.text;
    std::string current = file;
    const auto step = [&](std::string_view section, std::string_view key, std::string_view value) {
        const std::string after = Edit(text, section, key, value);
        const auto edited = brenvix::SetIniFileValue(current, section, key, value);
        if (decoded.editable && (!utf16 || (IsAscii(section) && IsAscii(key) && IsAscii(value)))) {
            Require(edited.has_value());
            Require(edited == brenvix::EncodeFileText(decoded.encoding, after));
            Require(brenvix::ReadIniFileValue(*edited, section, key) == value);
            current = *edited;
        } else {
            Require(!edited.has_value());
        }
        text = after;
    };

    const std::string measureText = brenvix::FormatRatio(measure);
    const std::string ratioText = brenvix::FormatRatio(ratio);
    if ((mode & 1) == 0) {
        step("Defaults", "Measure", measureText);
        step("Defaults", "Ratio", ratioText);
    } else {
        step("Defaults", "Ratio", ratioText);
        step("Defaults", "Measure", measureText);
    }
    Require(brenvix::ParseRatio(brenvix::ReadIniValue(text, "Defaults", "Measure")) == measure);
    Require(brenvix::ParseRatio(brenvix::ReadIniValue(text, "Defaults", "Ratio")) == ratio);

    if (extraEntry && brenvix::IsWritableIniEntry(names[0], names[1], names[2])) {
        step(names[0], names[1], names[2]);
        // The close's values survive an edit of any other entry.
        if (!EqualIgnoringAsciiCase(names[0], "Defaults") || !EqualIgnoringAsciiCase(names[1], "Measure"))
            Require(brenvix::ReadIniValue(text, "Defaults", "Measure") == measureText);
        if (!EqualIgnoringAsciiCase(names[0], "Defaults") || !EqualIgnoringAsciiCase(names[1], "Ratio"))
            Require(brenvix::ReadIniValue(text, "Defaults", "Ratio") == ratioText);
    }
    return 0;
}
