/*
 * Checks from a table that WithErrorBoxPeriod decides by the code of the last character alone.
 */
#include "cli/errorboxtext.h"

#include <gtest/gtest.h>

namespace brenvix::cli {
namespace {

TEST(ErrorBoxText, APeriodFollowsALastCharacterAbove46)
{
    // '/' is 47 and gains a period, '.' is 46 and does not; empty text stays empty.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"abc", "abc."},   {"abc.", "abc."},   {"abc!", "abc!"}, {"abc)", "abc)"},
        {"abc,", "abc,"},  {"abc?", "abc?."},  {"abc7", "abc7."}, {"abc/", "abc/."},
        {"", ""},          {"abc ", "abc "},   {"x\u00e9", "x\u00e9."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, WithErrorBoxPeriod(c.message)) << c.message;
}

} // namespace
} // namespace brenvix::cli
