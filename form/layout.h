#pragma once

// The one description of the window, for every face of the program: which
// controls there are, in the focus order, where each stands and how large it
// is on a 96-dpi screen, its caption and the most the user may type into it.
// The desktop windows loop over this table into an array indexed by Control
// and scale it by their font with ScaledLength; the page's markup is written
// from it when the page is built (web/pagemarkup.cpp). The rules that place
// the parts the table does not list (an edit's label, the unit items) and the
// list of what must fit (form/layoutfit.h) are here as well.
//
// Plain data and arithmetic: no toolkit.

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace brenvix {

// The window's controls by the names the program gives them, and the one
// numbering of the controls (and so of the five fields) that every face and
// the page's script use. The focus order is not this one but the table's
// (kLayout).
enum class Control : int {
    rgMeasure,
    pRatio,
    stRatio,
    leRatio,
    gbFuel,
    leFuelLit,
    leFuelGal,
    gbOil,
    leOilOz,
    leOilML,
    stxCopyright,
    stxLink,
    stxProduct,
    // The window itself; it is no row of the table.
    Form1,
};
inline constexpr std::size_t kControlCount = 13;

// The name of `control` as the program and its tests know it ("leFuelGal").
std::string_view ControlName(Control control);

// One T for each control of the table, indexed by Control: how a face holds
// its controls. Precondition of the index: a control of the table, not
// Control::Form1.
template <typename T>
class ByControl {
public:
    T& operator[](Control control)
    {
        assert(static_cast<std::size_t>(control) < kControlCount);
        return m_items[static_cast<std::size_t>(control)];
    }
    const T& operator[](Control control) const
    {
        assert(static_cast<std::size_t>(control) < kControlCount);
        return m_items[static_cast<std::size_t>(control)];
    }

private:
    std::array<T, kControlCount> m_items{};
};

enum class ControlKind { RadioGroup, Panel, StaticText, LabeledEdit, GroupBox };

// Where a control stands in its parent's client area, in pixels at 96 dpi.
struct Place {
    int left;
    int top;
    int width;
    int height;

    friend constexpr bool operator==(const Place&, const Place&) = default;
};

// The caption of a static text whose text is a build setting: the maker's
// credit line and the name of the maker's web site (form/site.h).
enum class CaptionSource { Fixed, CreditLine, SiteName };

struct ControlLayout {
    Control control;
    ControlKind kind;
    Control parent;
    // At 96 dpi. A static text sizes itself to its caption (StaticTextSize);
    // its width and height here are those of the caption in the design font.
    Place place;
    // The caption, a group's title or an edit's label; see captionSource.
    std::string_view caption;
    CaptionSource captionSource;
    // An edit's limit on what the user types or pastes, in characters; 0 for
    // none. A longer text that the program writes is shown whole.
    int maxLength;
};

// Every control of the window, one row each, in the window's focus order:
// each control of the window by its tab order, each followed by the controls
// that it contains (a container's row comes before theirs).
extern const std::array<ControlLayout, kControlCount> kLayout;

// The row of `control`. Precondition: control is not Control::Form1.
const ControlLayout& LayoutOf(Control control);

// The text that `row` shows (a static text's caption, a group's title, an
// edit's label): its own, or the build setting that its captionSource names.
//   CaptionOf(LayoutOf(leFuelGal)) = "US GAL."
//   CaptionOf(LayoutOf(stxLink)) = kSiteName ("Web site" by default)
std::string_view CaptionOf(const ControlLayout& row);

// The control whose left edge the static text `staticText` must end before:
// the next control to its right on its line (in the same parent, sharing
// some of its rows), or Control::Form1 for the right edge of its parent's
// client area. A static text sizes itself to its caption, so a
// wider face makes it reach further.
//   StaticTextBound(stRatio) = leRatio, StaticTextBound(stxLink) = Form1
// Precondition: `staticText` is a static text of the layout.
Control StaticTextBound(Control staticText);

// Where `control` stands in the window's own client area at 96 dpi: its
// place with the corners of its containers added, for a window whose
// containers are painted rather than parents.
Place PlaceInWindow(Control control);

// The window's client area and the font it was drawn for: "8 points, text
// height 13 pixels at 96 dpi". The ratio label ":1" uses the same face at
// 10 points.
inline constexpr int kClientWidth = 258;
inline constexpr int kClientHeight = 125;
inline constexpr int kDesignTextHeight = 13;
inline constexpr int kWindowFontPoints = 8;
inline constexpr int kRatioLabelFontPoints = 10;

// The unit selector's items, in order: index 0 and 1 of rgMeasure.
inline constexpr std::array<std::string_view, 2> kMeasureItems = {"US Standard", "Metric"};

// The gap between an edit's right edge and its label.
inline constexpr int kLabelSpacing = 3;
// The margin a static text keeps around its caption, on every side.
inline constexpr int kStaticTextMargin = 2;

// The text height that every position and size of the layout is scaled by
// (ScaledLength): the window font's own `fontTextHeight`, but never less than
// 13, so that a font with a smaller text height (one that fontconfig or wine
// substitutes, say) never shrinks a control below what its text and its
// toolkit need; and from there the first height at which `fitsAt(height)`
// holds, so that a wider face grows the whole layout until no caption is cut.
// `fitsAt` lays the window out at the height it is given and says whether
// everything fits. It is called with rising heights, the last time with the
// result, so the window stands laid out at the result. The layout grows to
// four times what the font alone asks for at most: past that a caption is cut
// rather than the window grown further.
//   LayoutTextHeight(13, fits) = 13, (12, fits) = 13, (19, fits) = 19 where
//     everything fits at once (fits = [](int) { return true; })
//   LayoutTextHeight(12, [](int h) { return h >= 15; }) = 15
//   LayoutTextHeight(12, [](int) { return false; }) = 52
template <typename FitsAt>
int LayoutTextHeight(int fontTextHeight, FitsAt fitsAt)
{
    const int start = fontTextHeight > kDesignTextHeight ? fontTextHeight : kDesignTextHeight;
    const int largest = 4 * start;
    int height = start;
    while (!fitsAt(height) && height < largest)
        ++height;
    return height;
}

// A length of the 96-dpi layout on a screen where the window font's text
// height is `textHeight`: scaled by textHeight / 13, rounded to the nearest
// pixel. A font with a smaller text height (a face substituted for the one
// the layout was drawn for) never shrinks the layout below its 96-dpi size:
// its captions would be cut and its edits fall below what the toolkit can
// show.
//   ScaledLength(258, 13) = 258, ScaledLength(258, 19) = 377,
//   ScaledLength(21, 20) = 32, ScaledLength(258, 12) = 258
constexpr int ScaledLength(int pixels, int textHeight)
{
    if (textHeight <= kDesignTextHeight)
        return pixels;
    return (pixels * textHeight + kDesignTextHeight / 2) / kDesignTextHeight;
}

// The factor ScaledLength multiplies by: 1 at 96 dpi and for every font
// whose text height is 13 or less.
constexpr double LayoutScale(int textHeight)
{
    return textHeight <= kDesignTextHeight ? 1.0 : textHeight / static_cast<double>(kDesignTextHeight);
}

constexpr Place ScaledPlace(Place place, int textHeight)
{
    return {ScaledLength(place.left, textHeight), ScaledLength(place.top, textHeight),
            ScaledLength(place.width, textHeight), ScaledLength(place.height, textHeight)};
}

// A static text's size for a caption `textWidth` wide in a font whose text
// height is `textHeight`: kStaticTextMargin on every side.
//   StaticTextSize(33, 13) = {33 + 4, 17}
struct Size {
    int width;
    int height;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};
constexpr Size StaticTextSize(int textWidth, int textHeight)
{
    return {textWidth + 2 * kStaticTextMargin, textHeight + 2 * kStaticTextMargin};
}

// Where an edit's label stands, the label being `label` large: right of the
// edit, kLabelSpacing away, centred on it vertically (integer division).
//   LabelPlace({6, 18, 90, 21}, {42, 13}) = {99, 22, 42, 13}
constexpr Place LabelPlace(Place edit, Size label)
{
    return {edit.left + edit.width + kLabelSpacing, edit.top + (edit.height - label.height) / 2, label.width,
            label.height};
}

// Where item `index` of `count` stands in a radio group `group` large whose
// font has the text height `textHeight`: one column, every item
// W - 10 wide and r div n high with r = H - h - 5, the first one
// h + 1 + (r mod n) div 2 down, every one 8 from the left.
//   RadioItemPlace({97, 63}, 13, 0, 2) = {8, 14, 87, 22}
//   RadioItemPlace({97, 63}, 13, 1, 2) = {8, 36, 87, 22}
constexpr Place RadioItemPlace(Size group, int textHeight, int index, int count)
{
    const int rest = group.height - textHeight - 5;
    const int itemHeight = rest / count;
    const int top = textHeight + 1 + (rest % count) / 2;
    return {8, top + index * itemHeight, group.width - 10, itemHeight};
}

} // namespace brenvix
