// The scale of the window's layout, for every desktop window: the font's text
// height, never below the 13 pixels the layout was drawn for, then as far as
// the window's captions need.

#include "form/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace brenvix {
namespace {

TEST(LayoutTextHeight, StartsAtTheFontNeverBelow13AndGrowsUntilItFits)
{
    struct Case {
        int fontTextHeight;
        int firstFittingHeight; // the window fits from this text height on
        int expected;
        std::vector<int> tried; // empty: not checked
    };
    const Case cases[] = {
        // The font the layout was drawn for, and larger ones that fit.
        {13, 0, 13, {13}},
        {16, 0, 16, {16}},
        {19, 0, 19, {19}},
        // A smaller text height keeps the layout as drawn.
        {12, 0, 13, {13}},
        {1, 0, 13, {13}},
        // A face whose captions need more room than its text height gives.
        {12, 15, 15, {13, 14, 15}},
        {16, 17, 17, {16, 17}},
        // Nothing fits: four times what the font asks for at most, laid out last.
        {13, 1000, 52, {}},
        {20, 1000, 80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font text height " << c.fontTextHeight << ", fits from "
                                        << c.firstFittingHeight);
        std::vector<int> tried;
        const int height = LayoutTextHeight(c.fontTextHeight, [&](int h) {
            tried.push_back(h);
            return h >= c.firstFittingHeight;
        });
        EXPECT_EQ(c.expected, height);
        if (!c.tried.empty()) {
            EXPECT_EQ(c.tried, tried);
        }
    }
}

TEST(LayoutTextHeight, StopsAtFourTimesTheStartAndLaysOutTheResultLast)
{
    std::vector<int> tried;
    EXPECT_EQ(52, LayoutTextHeight(12, [&](int h) {
                  tried.push_back(h);
                  return false;
              }));
    ASSERT_EQ(40u, tried.size());
    EXPECT_EQ(13, tried.front());
    EXPECT_EQ(52, tried.back());
}

} // namespace
} // namespace brenvix
