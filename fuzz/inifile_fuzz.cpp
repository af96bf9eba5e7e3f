// The INI reader and editor on any text: no crash, no leak, and every read
// and edit gives what a second reader of the same rules expects. Input
// layout:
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
// The file is decoded (settings/fileencoding.h) and every read and edit is
// checked on the decoded 8-bit text against ReferenceIni below; the
// file-level edit must then be exactly that edit encoded back, or a refusal
// for a file that is not editable. For UTF-16 the decoded text's ASCII bytes
// must be the file's ASCII code units, in order, and an editable file must
// decode and encode back byte for byte. After every edit the value reads back
// as written, and the integers of the close read back through the ratio rules
// as the integers written.
//
// ReferenceIni reads the text as settings/inifile.h describes it, written
// apart from settings/inifile.cpp and in another way (one pass of a state
// machine over the bytes, keeping each line's parts as offsets), so that a
// slip in the one is not repeated by the other.
#include "calculator/asciicase.h"
#include "calculator/ratiotext.h"
#include "settings/fileencoding.h"
#include "settings/inifile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using brenvix::EqualIgnoringAsciiCase;

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

class ReferenceIni {
public:
    explicit ReferenceIni(std::string_view text) : m_text(text) { Scan(); }
    ReferenceIni(std::string&&) = delete; // keeps views into the text

    // The value of `key` in `section`, as FindIniValue must find it.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const
    {
        const Lookup found = Look(section, key);
        if (!found.key)
            return std::nullopt;
        return found.key->value;
    }

    // The whole text after setting `key` in `section` to `value`, as
    // SetIniValue must write it.
    std::string Set(std::string_view section, std::string_view key, std::string_view value) const
    {
        const Lookup found = Look(section, key);
        std::string out(m_text);
        if (found.key)
            return out.replace(found.key->valueBegin, found.key->valueEnd - found.key->valueBegin, value);

        const std::string eol(m_firstLineEnding.value_or(brenvix::kNewTextLineEnding));
        std::size_t at = found.section ? found.after->end : m_text.size();
        bool led = found.section ? !found.after->terminated
                                 : m_bodyStart < m_text.size() && m_text.back() != '\n' && m_text.back() != '\r';
        // Never after the Ctrl-Z that ends the text: before it, where the
        // added lines need a line ending in front unless one is there.
        if (at > m_end) {
            at = m_end;
            led = at > m_bodyStart && m_text[at - 1] != '\n' && m_text[at - 1] != '\r';
        }
        std::string block;
        if (led)
            block += eol;
        if (!found.section)
            block.append("[").append(section).append("]").append(eol);
        block.append(key).append("=").append(value);
        if (!led)
            block += eol;
        return out.insert(at, block);
    }

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        std::string_view name; // the section's, or the key's
        std::string_view value;
        std::size_t valueBegin = 0, valueEnd = 0; // what a new value replaces
        std::size_t end = 0;                      // after the line ending
        bool terminated = false;                  // has a line ending
    };
    struct Lookup {
        const Line* section = nullptr; // the first section line of the name
        const Line* after = nullptr;   // the line that a missing key follows
        const Line* key = nullptr;
    };

    static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\x1A'; }

    static char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

    static bool SameName(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (Folded(a[i]) != Folded(b[i]))
                return false;
        }
        return true;
    }

    Lookup Look(std::string_view section, std::string_view key) const
    {
        Lookup found;
        for (const Line& line : m_lines) {
            if (line.kind == Kind::Section) {
                if (found.section)
                    break;
                if (SameName(line.name, section))
                    found.section = found.after = &line;
            } else if (found.section && line.kind == Kind::Key) {
                if (SameName(line.name, key)) {
                    found.key = &line;
                    break;
                }
                found.after = &line;
            }
        }
        return found;
    }

    // States of a line, left to right. A section line is one whose first
    // byte other than a blank is "["; any other line becomes a key line at
    // its first "=".
    enum class State { Lead, SectionName, SectionTail, KeyName, Value };

    void Scan()
    {
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        m_bodyStart = m_text.substr(0, 3) == bom ? 3 : 0;
        State state = State::Lead;
        // First and last bytes that are not blanks, of the name or the value.
        std::size_t first = 0, last = 0;
        bool any = false;
        std::size_t equals = 0;
        const auto take = [&](std::size_t i) {
            if (!any)
                first = i;
            last = i;
            any = true;
        };
        const auto finish = [&](std::size_t contentEnd, std::size_t endingLength) {
            Line line;
            line.end = contentEnd + endingLength;
            line.terminated = endingLength != 0;
            if (state == State::SectionName || state == State::SectionTail) {
                line.kind = Kind::Section;
                line.name = any ? m_text.substr(first, last + 1 - first) : std::string_view();
            } else if (state == State::Value) {
                line.kind = Kind::Key;
                line.name = m_keyName;
                if (!any) {
                    line.valueBegin = equals + 1, line.valueEnd = contentEnd;
                } else {
                    line.valueBegin = first, line.valueEnd = last + 1;
                    const char open = m_text[first];
                    if (last > first && (open == '"' || open == '\'') && m_text[last] == open)
                        ++line.valueBegin, --line.valueEnd;
                    line.value = m_text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
                }
            }
            m_lines.push_back(line);
            state = State::Lead;
            any = false;
        };

        std::size_t i = m_bodyStart;
        for (; i < m_text.size(); ++i) {
            const char c = m_text[i];
            if (c == '\n' || c == '\r') {
                const std::size_t length = c == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n' ? 2 : 1;
                if (!m_firstLineEnding)
                    m_firstLineEnding = m_text.substr(i, length);
                finish(i, length);
                i += length - 1;
                continue;
            }
            switch (state) {
            case State::Lead:
                if (Blank(c))
                    break;
                if (c == '[') {
                    state = State::SectionName;
                } else if (c == '=') {
                    m_keyName = {};
                    state = State::Value, equals = i;
                } else {
                    state = State::KeyName;
                    take(i);
                }
                break;
            case State::SectionName:
                if (c == ']')
                    state = State::SectionTail;
                else if (!Blank(c))
                    take(i);
                break;
            case State::SectionTail:
                break;
            case State::KeyName:
                if (c == '=') {
                    m_keyName = m_text.substr(first, last + 1 - first);
                    any = false;
                    state = State::Value, equals = i;
                } else if (!Blank(c)) {
                    take(i);
                }
                break;
            case State::Value:
                if (!Blank(c))
                    take(i);
                break;
            }
        }
        if (i > m_bodyStart && (m_lines.empty() || m_lines.back().end < m_text.size()))
            finish(m_text.size(), 0);

        // The Ctrl-Z (one or more) that ends the text stays at its end, also
        // after a blank value's replacement.
        m_end = m_text.size();
        while (m_end > m_bodyStart && m_text[m_end - 1] == '\x1A')
            --m_end;
        for (Line& line : m_lines) {
            if (line.kind == Kind::Key && line.valueEnd > m_end)
                line.valueEnd = std::max(line.valueBegin, m_end);
        }
    }

    std::string_view m_text;
    std::size_t m_bodyStart = 0;
    std::size_t m_end = 0; // before the Ctrl-Z that ends the text
    std::optional<std::string_view> m_firstLineEnding;
    std::vector<Line> m_lines;
    std::string_view m_keyName; // of the key line being read
};

// One edit, checked against the reference reader.
std::string Edit(const std::string& before, std::string_view section, std::string_view key, std::string_view value)
{
    const ReferenceIni reference(before);
    Require(brenvix::FindIniValue(before, section, key) == reference.Find(section, key));
    const std::string after = brenvix::SetIniValue(before, section, key, value);
    Require(after == reference.Set(section, key, value));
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
    if (extraEntry) {
        (void)brenvix::ReadIniFileValue(file, names[0], names[1]);
        Require(brenvix::FindIniValue(decoded.text, names[0], names[1]) ==
                ReferenceIni(decoded.text).Find(names[0], names[1]));
    }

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
