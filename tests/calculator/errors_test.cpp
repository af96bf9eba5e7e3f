#include "calculator/errors.h"

#include <gtest/gtest.h>

namespace brenvix {
namespace {

TEST(Errors, APeriodFollowsALastCharacterAbove46)
{
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"abc", "abc."},
        {"abc7", "abc7."},
        {"abc/", "abc/."},
        {"abc?", "abc?."},
        {"Unable to write to /opt/mixer/mixer.INI", "Unable to write to /opt/mixer/mixer.INI."},
        {"abc.", "abc."},
        {"abc!", "abc!"},
        {"abc)", "abc)"},
        {"abc,", "abc,"},
        {"abc ", "abc "},
        {"abc\n", "abc\n"},
        {"", ""},
        // Outside ASCII every character gets the period: two, three and four
        // bytes.
        {"x\u00e9", "x\u00e9."},
        {"abc\u20ac", "abc\u20ac."},
        {"abc\U0001F600", "abc\U0001F600."},
        // A stray continuation byte is a character of its own; the "!"
        // before it does not decide.
        {"abc!\x80", "abc!\x80."},
        {"\x80", "\x80."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, WithFinalPeriod(c.message)) << c.message;
}

} // namespace
} // namespace brenvix
