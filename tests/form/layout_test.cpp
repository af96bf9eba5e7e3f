// The rules that place what the control table does not list, for every
// face: an edit's label, the unit items, a static text sized to its caption,
// the control a static text must end before, and the list of what must fit
// for no caption to be cut.

#include "form/layout.h"
#include "form/layoutfit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvix {
namespace {

TEST(LayoutPlaces, LabelStandsRightOfTheEditCentredRoundingDown)
{
    struct Case {
        const char* name;
        Place edit;
        Size label;
        Place expected;
    };
    const Case cases[] = {
        {"an amount's label", {6, 18, 90, 21}, {44, 13}, {99, 22, 44, 13}},
        {"the ratio's larger label", {48, 4, 29, 21}, {13, 15}, {80, 7, 13, 15}},
        {"an odd difference rounds down", {48, 4, 29, 22}, {13, 15}, {80, 7, 13, 15}},
        {"a label higher than its edit", {10, 30, 50, 10}, {13, 15}, {63, 28, 13, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, LabelPlace(c.edit, c.label)) << c.name;
}

TEST(LayoutPlaces, UnitItemsShareTheGroupBelowItsTitle)
{
    // r = H - 13 - 5 of the group's height is shared by the items; half of
    // what is left over goes above the first.
    struct Case {
        Size group;
        int index;
        int count;
        Place expected;
    };
    const Case cases[] = {
        {{97, 63}, 0, 2, {8, 14, 87, 22}}, // r = 45: the remainder 1 adds nothing after div 2
        {{97, 63}, 1, 2, {8, 36, 87, 22}}, {{97, 64}, 0, 2, {8, 14, 87, 23}}, // r = 46
        {{97, 66}, 1, 2, {8, 38, 87, 24}},                                    // r = 48
        {{97, 65}, 0, 3, {8, 15, 87, 15}},                                    // r = 47: the remainder 2 puts 1 above
        {{97, 65}, 2, 3, {8, 45, 87, 15}}, {{120, 63}, 1, 2, {8, 36, 110, 22}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RadioItemPlace(c.group, 13, c.index, c.count))
            << c.group.width << "x" << c.group.height << ", item " << c.index << " of " << c.count;
}

TEST(LayoutPlaces, StaticTextKeepsAMarginAroundItsCaption)
{
    EXPECT_EQ((Size{46, 17}), StaticTextSize(42, 13));
    EXPECT_EQ((Size{4, 23}), StaticTextSize(0, 19));
}

TEST(LayoutPlaces, StaticTextEndsBeforeTheNextControlOnItsLine)
{
    EXPECT_EQ(Control::leRatio, StaticTextBound(Control::stRatio));
    EXPECT_EQ(Control::stxCopyright, StaticTextBound(Control::stxProduct));
    EXPECT_EQ(Control::stxLink, StaticTextBound(Control::stxCopyright));
    EXPECT_EQ(Control::Form1, StaticTextBound(Control::stxLink));
}

TEST(LayoutPlaces, LengthsScaleByTheTextHeightNeverBelowTheDrawing)
{
    EXPECT_EQ(258, ScaledLength(258, 13));
    EXPECT_EQ(377, ScaledLength(258, 19));
    EXPECT_EQ(32, ScaledLength(21, 20));
    EXPECT_EQ(258, ScaledLength(258, 12));
}

// A face's measures that fit everything but the one part named `cut`, and
// note each part asked about.
class OneCut : public LayoutMeasure {
public:
    explicit OneCut(std::string cut) : m_cut(std::move(cut)) {}

    bool UnitItemFits(int index) const override { return Ask("item " + std::to_string(index)); }
    bool TitleFits(Control group) const override { return Ask("title " + std::string(ControlName(group))); }
    bool EditFits(Control edit) const override { return Ask("edit " + std::string(ControlName(edit))); }
    bool StaticTextFits(Control text, Control bound) const override
    {
        return Ask("text " + std::string(ControlName(text)) + " before " + std::string(ControlName(bound)));
    }

    mutable std::vector<std::string> asked;

private:
    bool Ask(const std::string& part) const
    {
        asked.push_back(part);
        return part != m_cut;
    }

    std::string m_cut;
};

TEST(LayoutFits, EveryPartThatShowsATextMustFit)
{
    OneCut none("");
    EXPECT_TRUE(EverythingFits(none));
    const std::vector<std::string> parts = {
        "item 0",
        "item 1",
        "title rgMeasure",
        "text stRatio before leRatio",
        "edit leRatio",
        "title gbFuel",
        "edit leFuelLit",
        "edit leFuelGal",
        "title gbOil",
        "edit leOilOz",
        "edit leOilML",
        "text stxCopyright before stxLink",
        "text stxLink before Form1",
        "text stxProduct before stxCopyright",
    };
    EXPECT_EQ(parts, none.asked);
    for (const std::string& part : parts) {
        OneCut cut(part);
        EXPECT_FALSE(EverythingFits(cut)) << part;
    }
}

} // namespace
} // namespace brenvix
