#include "settings/inifile.h"

#include "calculator/asciicase.h"
#include "settings/fileencoding.h"

#include <algorithm>
#include <cassert>

namespace brenvix {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without a leading byte order mark.
std::string_view Body(std::string_view text)
{
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? text.substr(kByteOrderMark.size()) : text;
}

// Ctrl-Z ends many files that old DOS tools and editors wrote.
constexpr char kCtrlZ = '\x1A';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == kCtrlZ; }

// Where the text ends for what is added to it: before the Ctrl-Z (one or more)
// that ends it, which programs reading in text mode take as the end of the
// file and would otherwise stop short of anything added after it.
std::size_t TextEnd(std::string_view text)
{
    const std::size_t bodyStart = text.size() - Body(text).size();
    std::size_t end = text.size();
    while (end > bodyStart && text[end - 1] == kCtrlZ)
        --end;
    return end;
}

// A text that begins and ends with the same quote: the quotes are not part of
// the value.
bool IsQuoted(std::string_view text)
{
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One line of the text: [begin, contentEnd) is what is parsed, [contentEnd,
// end) its line ending ("\n", "\r\n", "\r" or nothing for a last line
// without one).
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

// The line ending that starts at `lineBreak`, a "\r" or "\n" of `text`.
std::string_view LineEndingAt(std::string_view text, std::size_t lineBreak)
{
    if (text[lineBreak] == '\n')
        return "\n";
    return lineBreak + 1 < text.size() && text[lineBreak + 1] == '\n' ? "\r\n" : "\r";
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text), m_position(text.size() - Body(text).size()) {}

    bool Next(Line& line)
    {
        if (m_position >= m_text.size())
            return false;
        line.begin = m_position;
        const std::size_t lineBreak = m_text.find_first_of("\r\n", m_position);
        if (lineBreak == std::string_view::npos) {
            line.contentEnd = line.end = m_text.size();
        } else {
            line.contentEnd = lineBreak;
            line.end = lineBreak + LineEndingAt(m_text, lineBreak).size();
        }
        m_position = line.end;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_position;
};

// The section name if the line opens a section.
std::optional<std::string_view> SectionName(std::string_view content)
{
    const std::string_view rest = Trim(content);
    if (rest.empty() || rest.front() != '[')
        return std::nullopt;
    const std::string_view inside = rest.substr(1);
    return Trim(inside.substr(0, inside.find(']')));
}

// A key line's key, its value, and the part of the whole text that a new
// value replaces: the value itself, or the blanks of a blank value.
struct KeyLine {
    std::string_view key;
    std::string_view value;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

std::optional<KeyLine> ParseKeyLine(std::string_view text, const Line& line)
{
    const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    KeyLine parsed;
    parsed.key = Trim(content.substr(0, equals));
    std::size_t begin = equals + 1;
    std::size_t end = content.size();
    while (begin < end && IsBlank(content[begin]))
        ++begin;
    while (end > begin && IsBlank(content[end - 1]))
        --end;
    if (begin == end) { // an empty value is replaced together with its blanks
        begin = equals + 1, end = content.size();
    } else if (IsQuoted(content.substr(begin, end - begin))) {
        ++begin, --end; // the quotes stay around a new value
        parsed.value = content.substr(begin, end - begin);
    } else {
        parsed.value = content.substr(begin, end - begin);
    }
    parsed.valueBegin = line.begin + begin;
    // A Ctrl-Z that ends the text stays after a blank value's replacement.
    parsed.valueEnd = std::max(parsed.valueBegin, std::min(line.begin + end, TextEnd(text)));
    return parsed;
}

// What a scan for a key in a section found.
struct Location {
    bool sectionFound = false;
    std::optional<KeyLine> key; // the first line of the key in the first section
    std::size_t insertAt = 0;   // where a missing key's line goes
};

Location Locate(std::string_view text, std::string_view section, std::string_view key)
{
    Location found;
    LineReader reader(text);
    Line line;
    bool inSection = false;
    while (reader.Next(line)) {
        const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
        if (const auto name = SectionName(content)) {
            if (inSection)
                break; // the first section of the name ends here
            if (EqualIgnoringAsciiCase(*name, section)) {
                inSection = found.sectionFound = true;
                found.insertAt = line.end;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (const auto parsed = ParseKeyLine(text, line)) {
            if (EqualIgnoringAsciiCase(parsed->key, key)) {
                found.key = parsed;
                return found;
            }
            found.insertAt = line.end;
        }
    }
    return found;
}

// The ending of the text's first line, which added lines take;
// kNewTextLineEnding for a text without any.
std::string_view LineEndingOf(std::string_view text)
{
    const std::size_t lineBreak = text.find_first_of("\r\n");
    return lineBreak == std::string_view::npos ? kNewTextLineEnding : LineEndingAt(text, lineBreak);
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool HasOuterBlank(std::string_view text) { return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back())); }

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section, std::string_view key)
{
    const Location found = Locate(text, section, key);
    if (!found.key)
        return std::nullopt;
    return found.key->value;
}

std::string ReadIniValue(std::string_view text, std::string_view section, std::string_view key)
{
    const auto value = FindIniValue(text, section, key);
    if (!value)
        return {};
    return std::string(value->substr(0, kMaxIniValueLength));
}

bool IsWritableIniEntry(std::string_view section, std::string_view key, std::string_view value)
{
    if (section.empty() || key.empty())
        return false;
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    if (HasOuterBlank(section) || HasOuterBlank(key) || HasOuterBlank(value) || IsQuoted(value))
        return false;
    return section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos && key.front() != '[';
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value)
{
    assert(IsWritableIniEntry(section, key, value));
    const Location found = Locate(text, section, key);
    std::string result;
    result.reserve(text.size() + section.size() + key.size() + value.size() + 8);

    if (found.key) {
        result.append(text.substr(0, found.key->valueBegin));
        result.append(value);
        result.append(text.substr(found.key->valueEnd));
        return result;
    }

    const std::string_view eol = LineEndingOf(text);
    const std::size_t end = TextEnd(text);
    const std::size_t insertAt = std::min(found.sectionFound ? found.insertAt : text.size(), end);
    // At the end of a last line without a line ending, the added lines carry
    // theirs in front, so that the text keeps ending without one.
    const std::size_t bodyStart = text.size() - Body(text).size();
    const bool unterminated = insertAt > bodyStart && text[insertAt - 1] != '\n' && text[insertAt - 1] != '\r';
    result.append(text.substr(0, insertAt));
    if (unterminated)
        result.append(eol);
    if (!found.sectionFound)
        result.append("[").append(section).append("]").append(eol);
    result.append(key).append("=").append(value);
    if (!unterminated)
        result.append(eol);
    result.append(text.substr(insertAt));
    return result;
}

std::string ReadIniFileValue(std::string_view file, std::string_view section, std::string_view key)
{
    const DecodedFileText decoded = DecodeFileText(file);
    const auto value = FindIniValue(decoded.text, section, key);
    if (!value)
        return {};
    return std::string(value->substr(0, PrefixBytes(decoded.encoding, *value, kMaxIniValueLength)));
}

std::optional<std::string> SetIniFileValue(std::string_view file, std::string_view section, std::string_view key,
                                           std::string_view value)
{
    const DecodedFileText decoded = DecodeFileText(file);
    if (!decoded.editable)
        return std::nullopt;
    if (decoded.encoding != FileEncoding::Bytes && !(IsAscii(section) && IsAscii(key) && IsAscii(value)))
        return std::nullopt; // 8-bit text beyond ASCII has no one UTF-16 form
    return EncodeFileText(decoded.encoding, SetIniValue(decoded.text, section, key, value));
}

} // namespace brenvix
