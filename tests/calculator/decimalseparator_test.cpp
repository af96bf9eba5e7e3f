/*
 * Checks that one complete UTF-8 sequence, of one byte or two, passes as a single character.
 */
#include "calculator/decimalseparator.h"

#include <gtest/gtest.h>

namespace brenvix {
namespace {

TEST(IsSingleCharacter, TakesOneWellFormedUtf8Character)
{
    EXPECT_TRUE(IsSingleCharacter("."));
    EXPECT_TRUE(IsSingleCharacter(","));
    EXPECT_TRUE(IsSingleCharacter("\u066B"));
    EXPECT_FALSE(IsSingleCharacter(""));
    EXPECT_FALSE(IsSingleCharacter(".."));
    // Lead byte of U+066B (D9 AB) without its continuation.
    EXPECT_FALSE(IsSingleCharacter("\xD9"));
    // Overlong two-byte form of U+0000.
    EXPECT_FALSE(IsSingleCharacter("\xC0\x80"));
}

} // namespace
} // namespace brenvix
