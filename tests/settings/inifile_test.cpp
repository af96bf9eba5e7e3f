#include "settings/inifile.h"

#include "settings/fileencoding.h"
#include "tests/settings/testfiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace brenvix {
namespace {

using testing::Utf16File;

struct FindCase {
    const char* what;
    std::string text;
    std::optional<std::string> value; // of "Ratio" in "Defaults"
};

TEST(FindIniValue, MatchesTheFirstKeyOfTheFirstSectionOfTheName)
{
    const FindCase cases[] = {
        {"plain", "[Defaults]\nRatio=40\n", "40"},
        {"blanks around key and value, CRLF", "[Defaults]\r\n  Ratio \t=  40 \t\r\n", "40"},
        {"letter case of names ignored", "[DEFAULTS]\nratio=40\n", "40"},
        {"blanks inside the section line", "  [ Defaults ] ; ours\nRatio=40\n", "40"},
        {"section line without ]", "[Defaults\nRatio=40\n", "40"},
        {"no final newline", "[Defaults]\nRatio=40", "40"},
        {"final CR without LF", "[Defaults]\nRatio=40\r", "40"},
        {"byte order mark", "\xEF\xBB\xBF[Defaults]\nRatio=40\n", "40"},
        {"value holding =", "[Defaults]\nRatio=4=0\n", "4=0"},
        {"empty value", "[Defaults]\nRatio=\n", ""},
        {"inner blanks kept", "[Defaults]\nRatio= 4 0 \n", "4 0"},
        {"first of duplicate keys", "[Defaults]\nRatio=1\nRatio=2\n", "1"},
        {"later sections of the name not read", "[Defaults]\nMeasure=1\n[Defaults]\nRatio=2\n", std::nullopt},
        {"first section of the name read", "[Defaults]\nRatio=1\n[Defaults]\nRatio=2\n", "1"},
        {"other section", "[Other]\nRatio=40\n", std::nullopt},
        {"key before any section", "Ratio=40\n[Defaults]\n", std::nullopt},
        {"key in a later section", "[Defaults]\n[Other]\nRatio=40\n", std::nullopt},
        {"commented out", "[Defaults]\n;Ratio=40\n# Ratio=41\n", std::nullopt},
        {"key without =", "[Defaults]\nRatio\n", std::nullopt},
        {"CR-only line ends", "; comment\r[Other]\rk=v\r[Defaults]\rRatio=40\rMeasure=1\r", "40"},
        {"CR, LF and CRLF mixed", "; a\r\n[Other]\rRatio=1\n[Defaults]\rk=v\r\nRatio=40\n", "40"},
        {"a lone CR ends the value's line", "[Defaults]\nRatio=40\r5\n", "40"},
        {"CR CR LF is two line ends", "[Defaults]\r\r\nRatio=40\r\r\n", "40"},
        {"a lone CR ends a section line", "[Other]\r[Defaults]\nRatio=40\n", "40"},
        {"empty text", "", std::nullopt},
        {"double quotes", "[Defaults]\nRatio=\"40\"\n", "40"},
        {"single quotes", "[Defaults]\nRatio='40'\n", "40"},
        {"blanks outside the quotes trimmed", "[Defaults]\nRatio = \"40\" \t\n", "40"},
        {"blanks inside the quotes kept", "[Defaults]\nRatio=\" 40 \"\n", " 40 "},
        {"empty quotes", "[Defaults]\nRatio=\"\"\n", ""},
        {"only one pair of quotes", "[Defaults]\nRatio=\"\"40\"\"\n", "\"40\""},
        {"quotes that do not match", "[Defaults]\nRatio=\"40'\n", "\"40'"},
        {"a lone quote", "[Defaults]\nRatio=\"\n", "\""},
        {"a quote at one end only", "[Defaults]\nRatio=\"40\n", "\"40"},
        {"quotes then more", "[Defaults]\nRatio=\"40\" ; forty\n", "\"40\" ; forty"},
        {"Ctrl-Z after the last value", "[Defaults]\nMeasure=1\nRatio=40\x1A", "40"},
        {"a line of Ctrl-Z at the end", "[Defaults]\r\nRatio=40\r\n\x1A", "40"},
        {"Ctrl-Z around names", "\x1A[\x1A Defaults]\n\x1ARatio\x1A=\x1A'40'\x1A\n", "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto value = FindIniValue(c.text, "Defaults", "Ratio");
        ASSERT_EQ(c.value.has_value(), value.has_value());
        if (c.value) {
            EXPECT_EQ(*c.value, *value);
        }
    }
}

TEST(ReadIniValue, CutsAt2047CharactersAndGivesEmptyForMissing)
{
    const std::string longValue(3000, '7');
    EXPECT_EQ(std::string(2047, '7'), ReadIniValue("[Defaults]\nRatio=" + longValue + "\n", "Defaults", "Ratio"));
    EXPECT_EQ(std::string(2047, '7'),
              ReadIniValue("[Defaults]\nRatio=" + longValue.substr(0, 2047), "Defaults", "Ratio"));
    EXPECT_EQ("", ReadIniValue("[Defaults]\n", "Defaults", "Ratio"));
}

struct EditCase {
    const char* what;
    std::string text;
    const char* key;
    const char* value;
    std::string expected;
};

TEST(SetIniValue, ChangesOnlyTheValueOrAddsWholeLines)
{
    // A text without any line ending gets the system's: CRLF on Windows.
    const std::string nl(kNewTextLineEnding);
    const EditCase cases[] = {
        {"new file", "", "Measure", "0", "[Defaults]" + nl + "Measure=0" + nl},
        {"second key of a new file", "[Defaults]\nMeasure=0\n", "Ratio", "32", "[Defaults]\nMeasure=0\nRatio=32\n"},
        {"blanks, spelling and CRLF kept", "[defaults]\r\n ratio = 40 \r\n", "Ratio", "50",
         "[defaults]\r\n ratio = 50 \r\n"},
        {"whole value replaced", "[Defaults]\nRatio=\t7\t; note\n", "Ratio", "5", "[Defaults]\nRatio=\t5\n"},
        {"empty value", "[Defaults]\nRatio=\n", "Ratio", "5", "[Defaults]\nRatio=5\n"},
        {"blank value", "[Defaults]\nRatio=   \n", "Ratio", "5", "[Defaults]\nRatio=5\n"},
        {"value at the end without newline", "[Defaults]\nRatio=40", "Ratio", "5", "[Defaults]\nRatio=5"},
        {"only the first duplicate", "[Defaults]\nRatio=1\nRatio=2\n[Defaults]\nRatio=3\n", "Ratio", "5",
         "[Defaults]\nRatio=5\nRatio=2\n[Defaults]\nRatio=3\n"},
        {"added after the section's last key line", "[Defaults]\nA=1\n\n; about Other\n[Other]\nB=2\n", "Ratio", "5",
         "[Defaults]\nA=1\nRatio=5\n\n; about Other\n[Other]\nB=2\n"},
        {"added after the section line", "[Defaults]\n; nothing yet\n\n[Other]\n", "Ratio", "5",
         "[Defaults]\nRatio=5\n; nothing yet\n\n[Other]\n"},
        {"added to the first section of the name", "[Defaults]\nA=1\n[Defaults]\nB=2\n", "Ratio", "5",
         "[Defaults]\nA=1\nRatio=5\n[Defaults]\nB=2\n"},
        {"added to a last line without newline", "[Defaults]\r\nMeasure=0", "Ratio", "5",
         "[Defaults]\r\nMeasure=0\r\nRatio=5"},
        {"added to a section line without newline", "[Defaults]", "Ratio", "5", "[Defaults]" + nl + "Ratio=5"},
        {"section added with the text's CRLF", "[Other]\r\nx=1\r\n", "Ratio", "5",
         "[Other]\r\nx=1\r\n[Defaults]\r\nRatio=5\r\n"},
        {"section added to a text without newline", "x=1", "Ratio", "5", "x=1" + nl + "[Defaults]" + nl + "Ratio=5"},
        {"a key before any section is not ours", "Ratio=1\n", "Ratio", "5", "Ratio=1\n[Defaults]\nRatio=5\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[Defaults]\nRatio=1\n", "Ratio", "5",
         "\xEF\xBB\xBF[Defaults]\nRatio=5\n"},
        {"byte order mark alone", "\xEF\xBB\xBF", "Ratio", "5", "\xEF\xBB\xBF[Defaults]" + nl + "Ratio=5" + nl},
        {"CR-only kept", "; comment\r[Other]\rk=v\r[Defaults]\rRatio=40\rMeasure=1\r", "Ratio", "5",
         "; comment\r[Other]\rk=v\r[Defaults]\rRatio=5\rMeasure=1\r"},
        {"key added with CR", "[Defaults]\rMeasure=1\r[Other]\r", "Ratio", "5",
         "[Defaults]\rMeasure=1\rRatio=5\r[Other]\r"},
        {"section added with CR", "[Other]\rk=v\r", "Ratio", "5", "[Other]\rk=v\r[Defaults]\rRatio=5\r"},
        {"added to a CR-only text without a last line end", "[Defaults]\rMeasure=1", "Ratio", "5",
         "[Defaults]\rMeasure=1\rRatio=5"},
        {"mixed: added lines end like the first line", "; a\n[Defaults]\r\nMeasure=1\r[Other]\r\n", "Ratio", "5",
         "; a\n[Defaults]\r\nMeasure=1\rRatio=5\n[Other]\r\n"},
        {"mixed: a section added with the first line's CRLF", "; a\r\nb\rc\n", "Ratio", "5",
         "; a\r\nb\rc\n[Defaults]\r\nRatio=5\r\n"},
        {"value before a lone CR replaced", "[Defaults]\nRatio=40\r5\n", "Ratio", "6", "[Defaults]\nRatio=6\r5\n"},
        {"NUL and high bytes elsewhere kept", std::string("[A]\nk=\0\xff\n", 9), "Ratio", "5",
         std::string("[A]\nk=\0\xff\n[Defaults]\nRatio=5\n", 28)},
        {"double quotes kept around the new value", "[Defaults]\nRatio = \"40\" \n", "Ratio", "5",
         "[Defaults]\nRatio = \"5\" \n"},
        {"single quotes kept", "[Defaults]\r\nRatio='40'\r\n", "Ratio", "5", "[Defaults]\r\nRatio='5'\r\n"},
        {"empty quotes filled", "[Defaults]\nRatio=''\n", "Ratio", "5", "[Defaults]\nRatio='5'\n"},
        {"a quote at one end only replaced", "[Defaults]\nRatio=\"40\n", "Ratio", "5", "[Defaults]\nRatio=5\n"},
        {"a final Ctrl-Z stays", "[Defaults]\r\nRatio=40\x1A", "Ratio", "5", "[Defaults]\r\nRatio=5\x1A"},
        {"added before a last line of Ctrl-Z", "[Defaults]\r\nMeasure=1\r\n\x1A", "Ratio", "5",
         "[Defaults]\r\nMeasure=1\r\nRatio=5\r\n\x1A"},
        // Programs that read in text mode stop at a Ctrl-Z: what is added
        // goes before the one that ends the file, and a blank value's
        // replacement keeps it.
        {"section added before a final Ctrl-Z", "[Other]\r\nx=1\r\n\x1A", "Measure", "0",
         "[Other]\r\nx=1\r\n[Defaults]\r\nMeasure=0\r\n\x1A"},
        {"section added before Ctrl-Z ending the last line", "[Other]\r\nx=1\x1A\x1A", "Measure", "0",
         "[Other]\r\nx=1\r\n[Defaults]\r\nMeasure=0\x1A\x1A"},
        {"key added before Ctrl-Z ending its section's last line", "[Defaults]\r\nRatio=40\x1A", "Measure", "0",
         "[Defaults]\r\nRatio=40\r\nMeasure=0\x1A"},
        {"key added before Ctrl-Z ending the section line", "[Defaults]\x1A", "Measure", "0",
         "[Defaults]" + nl + "Measure=0\x1A"},
        {"an empty value before the final Ctrl-Z", "[Defaults]\r\nRatio=\x1A", "Ratio", "5",
         "[Defaults]\r\nRatio=5\x1A"},
        {"a blank value before the final Ctrl-Z", "[Defaults]\nRatio= \x1A", "Ratio", "5", "[Defaults]\nRatio=5\x1A"},
        {"a Ctrl-Z inside the file is a blank like any", "[Defaults]\nRatio=\x1A\nMeasure=1\n", "Ratio", "5",
         "[Defaults]\nRatio=5\nMeasure=1\n"},
        {"a file of Ctrl-Z alone", "\x1A", "Measure", "0", "[Defaults]" + nl + "Measure=0" + nl + "\x1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string edited = SetIniValue(c.text, "Defaults", c.key, c.value);
        EXPECT_EQ(c.expected, edited);
        EXPECT_EQ(c.value, ReadIniValue(edited, "Defaults", c.key));
    }
}

struct Utf16EditCase {
    const char* what;
    std::u16string text;
    const char* key;
    const char* value;
    std::u16string expected;
};

// Code units whose bytes hold a CR, LF, "[", "]" or "=" in one byte order or
// the other, beside characters outside the basic plane and a lone surrogate:
// a byte-wise editor would find line ends and names among them.
const std::u16string kTrickyUnits = u"\u0A0D\u0D0A\u5B00\u005D\u3D00\u0A00 \u00E9\u71C3\U0001F6E2\xDC00";

TEST(SetIniFileValue, EditsUtf16InItsEncodingChangingOnlyOurCodeUnits)
{
    const std::u16string t = kTrickyUnits;
    const std::u16string nl(kNewTextLineEnding.begin(), kNewTextLineEnding.end());
    const Utf16EditCase cases[] = {
        {"a Windows editor's Unicode file", u"[Defaults]\r\nRatio=40\r\nMeasure=1\r\n", "Ratio", "50",
         u"[Defaults]\r\nRatio=50\r\nMeasure=1\r\n"},
        {"other characters kept", u"; " + t + u"\r\n[Defaults]\r\n" + t + u"=" + t + u"\r\nRatio = 40 \r\n", "Ratio",
         "7", u"; " + t + u"\r\n[Defaults]\r\n" + t + u"=" + t + u"\r\nRatio = 7 \r\n"},
        {"key added with CRLF", u"[Defaults]\r\nMeasure=1\r\n[" + t + u"]\r\n", "Ratio", "5",
         u"[Defaults]\r\nMeasure=1\r\nRatio=5\r\n[" + t + u"]\r\n"},
        {"section added with CRLF", u"[" + t + u"]\r\nk=" + t + u"\r\n", "Ratio", "5",
         u"[" + t + u"]\r\nk=" + t + u"\r\n[Defaults]\r\nRatio=5\r\n"},
        {"CR-only", u"; " + t + u"\r[Defaults]\rMeasure=1\r", "Ratio", "5",
         u"; " + t + u"\r[Defaults]\rMeasure=1\rRatio=5\r"},
        {"no final line end", u"[Defaults]\r\nMeasure=1", "Ratio", "5", u"[Defaults]\r\nMeasure=1\r\nRatio=5"},
        {"a key of other characters is not ours", u"[Defaults]\r\nＲatio=40\r\n", "Ratio", "5",
         u"[Defaults]\r\nＲatio=40\r\nRatio=5\r\n"},
        {"byte order mark alone", u"", "Ratio", "5", u"[Defaults]" + nl + u"Ratio=5" + nl},
        {"quoted values", u"[Defaults]\r\nRatio=\"" + t + u"\"\r\n", "Ratio", "5", u"[Defaults]\r\nRatio=\"5\"\r\n"},
    };
    for (const bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (bigEndian ? ", big-endian" : ", little-endian"));
            const std::string file = Utf16File(c.text, bigEndian);
            const auto edited = SetIniFileValue(file, "Defaults", c.key, c.value);
            ASSERT_TRUE(edited.has_value());
            EXPECT_EQ(Utf16File(c.expected, bigEndian), *edited);
            EXPECT_EQ(c.value, ReadIniFileValue(*edited, "Defaults", c.key));
        }
    }
}

TEST(ReadIniFileValue, ReadsUtf16AndCutsAt2047CodeUnits)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string file = Utf16File(
            u"[Other]\r\nRatio=1\r\n[Defaults]\r\n" + kTrickyUnits + u"\r\nRatio=40\r\nMeasure=1\r\n", bigEndian);
        EXPECT_EQ("40", ReadIniFileValue(file, "Defaults", "Ratio"));
        EXPECT_EQ("1", ReadIniFileValue(file, "Defaults", "Measure"));
        // 2047 code units are 2048 bytes here: the cut keeps the whole é.
        const std::u16string value = std::u16string(2046, u'0') + u"\u00E9" + u"1";
        EXPECT_EQ(std::string(2046, '0') + "\xC3\xA9",
                  ReadIniFileValue(Utf16File(u"[Defaults]\nRatio=" + value, bigEndian), "Defaults", "Ratio"));
    }
}

TEST(SetIniFileValue, RefusesFilesThatAnEditWouldDamage)
{
    const std::string utf16 = Utf16File(u"[Defaults]\r\nRatio=40\r\n", false);
    const struct {
        const char* what;
        std::string file;
        const char* ratio; // what a read gives
    } refused[] = {
        {"UTF-32 little-endian", std::string("\xFF\xFE\0\0[\0\0\0", 8), ""},
        {"UTF-32 big-endian", std::string("\0\0\xFE\xFF\0\0\0[", 8), ""},
        {"UTF-16 of an odd length: its whole code units read", utf16 + "\n", "40"},
        {"UTF-16 LE without byte order mark", utf16.substr(2), ""},
        {"UTF-16 BE without byte order mark", Utf16File(u"[Defaults]\r\nRatio=40\r\n", true).substr(2), ""},
        {"UTF-16 LE without byte order mark or line break", std::string("[\0A\0]\0", 6), ""},
        {"UTF-16 BE without byte order mark, one line", std::string("\0[\0A\0]\0\n", 8), ""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(SetIniFileValue(r.file, "Defaults", "Ratio", "5").has_value());
        EXPECT_EQ(r.ratio, ReadIniFileValue(r.file, "Defaults", "Ratio"));
    }
    // 8-bit files with NUL bytes elsewhere are still edited, and the close's
    // first write never makes a file look like UTF-16 to its second.
    for (const std::string& file :
         {std::string("[A]\nk=\0\n", 8), std::string("\0", 1), std::string("x\0\n", 3), std::string("\0\0x", 3)}) {
        SCOPED_TRACE(file);
        const auto measured = SetIniFileValue(file, "Defaults", "Measure", "0");
        ASSERT_TRUE(measured.has_value());
        EXPECT_TRUE(SetIniFileValue(*measured, "Defaults", "Ratio", "5").has_value());
    }
}

TEST(FileEncoding, Utf16RoundTripsEveryCodeUnit)
{
    std::mt19937 random(16);
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    std::uniform_int_distribution<int> ascii(0, 0x7F);
    for (int i = 0; i < 2000; ++i) {
        std::u16string text(i % 40, u'\0');
        for (char16_t& u : text)
            u = static_cast<char16_t>(i % 2 ? unit(random) : ascii(random));
        if (!text.empty() && text[0] == u'\0')
            text[0] = u'\1'; // FF FE 00 00 opens UTF-32
        for (const bool bigEndian : {false, true}) {
            const std::string file = Utf16File(text, bigEndian);
            const DecodedFileText decoded = DecodeFileText(file);
            ASSERT_TRUE(decoded.editable);
            EXPECT_EQ(file, EncodeFileText(decoded.encoding, decoded.text));
        }
    }
    // Bytes that no code unit decodes to are no UTF-16.
    for (const char* malformed : {"\x80", "\xC3", "\xC0\x80", "\xE0\x80\x80", "\xF0\x90\x80\x80",
                                  "a\xFF"
                                  "b"}) {
        SCOPED_TRACE(malformed);
        EXPECT_FALSE(EncodeFileText(FileEncoding::Utf16LE, malformed).has_value());
    }
}

TEST(IsWritableIniEntry, RefusesNamesThatWouldNotReadBack)
{
    EXPECT_TRUE(IsWritableIniEntry("Defaults", "Ratio", "-2147483648"));
    EXPECT_TRUE(IsWritableIniEntry("Defaults", "Ratio", ""));
    // A quote at one end only, or two different ones, reads back as written.
    for (const char* value : {"\"", "\"1", "1'", "\"1'"})
        EXPECT_TRUE(IsWritableIniEntry("Defaults", "Ratio", value)) << value;
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"", "Ratio", "1"},
        {"Defaults", "", "1"},
        {"De]faults", "Ratio", "1"},
        {"Defaults", "Ra=tio", "1"},
        {"Defaults", "[Ratio", "1"},
        {"Defaults", "Ratio", "1\n2"},
        {"Defaults", "Ratio\r", "1"},
        {"Def\naults", "Ratio", "1"},
        {" Defaults", "Ratio", "1"},
        {"Defaults", "Ratio ", "1"},
        {"Defaults", "Ratio", " 1"},
        {"Defaults", "Ratio", "1\t"},
        {"Defaults", "Ratio", "1\x1A"},
        {"\x1A"
         "Defaults",
         "Ratio", "1"},
        {"Defaults", "Ratio", "\"1\""},
        {"Defaults", "Ratio", "''"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.section) + "|" + r.key + "|" + r.value);
        EXPECT_FALSE(IsWritableIniEntry(r.section, r.key, r.value));
    }
}

} // namespace
} // namespace brenvix
