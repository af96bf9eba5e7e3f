/*
 * Checks the conversion between UTF-16 wide text and UTF-8 in both directions, lone surrogates
 * included, and what ToWide makes of malformed bytes.
 */
#include "system/widetext.h"

#include <gtest/gtest.h>

#include <string>

namespace brenvix {
namespace {

TEST(WideText, ConvertsBothWays)
{
    const struct {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"C:\\Tools\\MIXER.INI", "C:\\Tools\\MIXER.INI"},
        {L"J\u00F6rg \u2713", "J\xC3\xB6rg \xE2\x9C\x93"},
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"}, // a surrogate pair: one 4-byte character
        {L"a\xD800"
         L"b",
         "a\xED\xA0\x80"
         "b"}, // a lone surrogate survives the round trip
        {L"\xDC00", "\xED\xB0\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(c.utf8, FromWide(c.wide));
        EXPECT_EQ(c.wide, ToWide(c.utf8));
    }
}

TEST(WideText, MalformedUtf8BecomesReplacementCharacters)
{
    // The literals are split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(L"a\xFFFD"
              L"b",
              ToWide("a\xFF"
                     "b"));
    EXPECT_EQ(L"\xFFFD\xFFFD", ToWide("\xC0\x80"));                     // overlong
    // Each rejected byte gives its own replacement character, so two bytes of a cut three-byte
    // sequence give two.
    EXPECT_EQ(L"\xFFFD\xFFFD", ToWide("\xE2\x9C"));                     // cut short
    EXPECT_EQ(L"\xFFFD\xFFFD\xFFFD\xFFFD", ToWide("\xF4\x90\x80\x80")); // beyond U+10FFFF
}

} // namespace
} // namespace brenvix
