// The INI reader and editor on any text: no crash, no leak, and each edit the
// close makes changes nothing but what is ours. Input layout:
//   byte 0      bit 0: the close's order (Measure, then Ratio) or the reverse;
//               bit 1: afterwards also set an entry named by the input
//   bytes 1-8   the two values written, little-endian 32-bit integers
//   then        with bit 1, three length-prefixed texts (section, key,
//               value, one length byte each); the rest is the file's text
//
// What "nothing but ours" means, checked after every single edit:
// - The key was there (FindIniValue found it): the text has the same lines,
//   and exactly the one key line may differ; in it the bytes up to the value
//   (key, blanks, "=", blanks) and after it (blanks, line ending) stay, and
//   only the old value is replaced by the new one. A blank-only value goes
//   with its blanks.
// - The key was missing: the new text is the old one with one block inserted
//   at a line start or at the very end, and the block is our key line, with
//   our section line in front of it when the section was missing, ended by
//   the text's line ending, or led by it when inserted at the end of a text
//   without a final line ending (which then still ends without one). So
//   taking our lines out gives back the old text byte for byte.
// - Either way the value reads back as written, and the integers of the
//   close read back through the ratio rules as the integers written.
#include "calculator/ratiotext.h"
#include "settings/inifile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text after a leading byte order mark cut into lines, each with its
// "\n" (the last one may lack it).
std::vector<std::string_view> Lines(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::size_t length = newline == std::string_view::npos ? text.size() : newline + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// The existing key line `before` edited to `after`: same key, same bytes
// around the value, the old value `old` replaced by `value`.
void CheckValueReplaced(std::string_view before, std::string_view after, std::string_view key,
                        std::string_view old, std::string_view value)
{
    const std::size_t equals = before.find('=');
    Require(equals != std::string_view::npos);
    Require(SameName(Trim(before.substr(0, equals)), key));
    // The line ending ("\n", or "\r\n") is not part of the value's line.
    std::string_view content = before;
    if (content.ends_with('\n')) {
        content.remove_suffix(1);
        if (content.ends_with('\r'))
            content.remove_suffix(1);
    }
    std::size_t begin = equals + 1;
    std::size_t end = content.size();
    while (begin < end && IsBlank(content[begin]))
        ++begin;
    while (end > begin && IsBlank(content[end - 1]))
        --end;
    if (begin == end) // nothing but blanks: they are the value
        begin = equals + 1, end = content.size();
    Require(Trim(before.substr(begin, end - begin)) == old);
    std::string expected(before.substr(0, begin));
    expected.append(value).append(before.substr(end));
    Require(after == expected);
}

// The missing key added: `after` is `before` with one of our blocks inserted.
void CheckLinesAdded(std::string_view before, std::string_view after, std::string_view section,
                     std::string_view key, std::string_view value)
{
    const std::size_t firstNewline = before.find('\n');
    const std::string eol =
        firstNewline != std::string_view::npos && firstNewline > 0 && before[firstNewline - 1] == '\r'
            ? "\r\n"
            : "\n";
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::string sectionLine = "[" + std::string(section) + "]";
    const std::string blocks[] = {
        keyLine + eol,
        eol + keyLine,
        sectionLine + eol + keyLine + eol,
        eol + sectionLine + eol + keyLine,
    };
    const std::size_t bodyStart = before.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const bool bodyUnterminated = before.size() > bodyStart && before.back() != '\n';

    std::size_t prefix = 0;
    while (prefix < before.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    bool found = false;
    for (std::size_t k = before.size() - suffix; k <= prefix && !found; ++k) {
        const bool atLineStart = k == bodyStart || (k > bodyStart && before[k - 1] == '\n');
        const bool atUnterminatedEnd = k == before.size() && bodyUnterminated;
        for (std::size_t form = 0; form < 4 && !found; ++form) {
            const std::string& block = blocks[form];
            const bool ledByLineEnding = form == 1 || form == 3;
            const bool withSection = form >= 2;
            if (ledByLineEnding ? !atUnterminatedEnd : !atLineStart)
                continue;
            // A missing section goes at the end, never before other lines.
            if (withSection && k != before.size())
                continue;
            if (after.size() != before.size() + block.size())
                continue;
            found = after.substr(k, block.size()) == block;
        }
    }
    Require(found);
    // A text without a final line ending keeps ending without one.
    if (before.size() > bodyStart)
        Require(after.ends_with('\n') == before.ends_with('\n'));
}

// One edit, checked as described at the top.
std::string Edit(const std::string& before, std::string_view section, std::string_view key,
                 std::string_view value)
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
    const std::string original(rest);

    // Reading anything is safe, whatever the names.
    (void)brenvix::ReadIniValue(original, "Defaults", "Ratio");
    if (extraEntry)
        (void)brenvix::ReadIniValue(original, names[0], names[1]);

    const std::string measureText = brenvix::FormatRatio(measure);
    const std::string ratioText = brenvix::FormatRatio(ratio);
    std::string text = original;
    if ((mode & 1) == 0) {
        text = Edit(text, "Defaults", "Measure", measureText);
        text = Edit(text, "Defaults", "Ratio", ratioText);
    } else {
        text = Edit(text, "Defaults", "Ratio", ratioText);
        text = Edit(text, "Defaults", "Measure", measureText);
    }
    Require(brenvix::ParseRatio(brenvix::ReadIniValue(text, "Defaults", "Measure")) == measure);
    Require(brenvix::ParseRatio(brenvix::ReadIniValue(text, "Defaults", "Ratio")) == ratio);

    if (extraEntry && brenvix::IsWritableIniEntry(names[0], names[1], names[2])) {
        text = Edit(text, names[0], names[1], names[2]);
        // The close's values survive an edit of any other entry.
        if (!SameName(names[0], "Defaults") || !SameName(names[1], "Measure"))
            Require(brenvix::ReadIniValue(text, "Defaults", "Measure") == measureText);
        if (!SameName(names[0], "Defaults") || !SameName(names[1], "Ratio"))
            Require(brenvix::ReadIniValue(text, "Defaults", "Ratio") == ratioText);
    }
    return 0;
}
