#pragma once

// The window's geometry on a screen of one resolution: its fonts there, where
// every child control stands, and the text height that the layout is scaled
// by there (brenvix::LayoutTextHeight: the font's, never below 13, and more
// while a caption would be cut). Worked out without a window, so that the
// window can also tell the size it would take on a screen it is moving to.

#include "form/layout.h"

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

namespace brenvix {

// The text that `row` shows: a static text's caption, a group's title or an
// edit's label.
std::wstring CaptionOf(const ControlLayout& row);

// The window's two fonts on a screen of `dpi` dots per inch (the window font
// and the larger one of the ratio label ":1"), and a device context to
// measure texts in them.
class WindowFonts {
public:
    explicit WindowFonts(int dpi);
    ~WindowFonts();
    WindowFonts(const WindowFonts&) = delete;
    WindowFonts& operator=(const WindowFonts&) = delete;

    int Dpi() const { return m_dpi; }
    HFONT Font() const { return m_font; }
    HFONT RatioLabelFont() const { return m_ratioLabelFont; }
    // The window font's text height.
    int TextHeight() const { return m_textHeight; }

    // How large `text` is in `font`, one of the two: its advance, and the
    // font's text height.
    Size Extent(HFONT font, std::wstring_view text) const;

private:
    int m_dpi;
    HFONT m_font;
    HFONT m_ratioLabelFont;
    HDC m_dc;
    int m_textHeight = kDesignTextHeight;
};

// Where every child control stands in the window's client area, in pixels of
// the screen, by control id (the controls', the edits' labels', the unit
// items').
struct WindowPlan {
    static constexpr int kFirstId = idRgMeasure;
    static constexpr int kIdCount = idStxProduct - idRgMeasure + 1;

    // The text height that the layout was scaled by.
    int textHeight = kDesignTextHeight;
    Size client = {kClientWidth, kClientHeight};
    // The ratio panel, a bevel that the window paints.
    RECT ratioPanel = {};
    std::array<Place, kIdCount> places = {};

    Place& operator[](int id) { return places[static_cast<std::size_t>(id - kFirstId)]; }
    const Place& operator[](int id) const { return places[static_cast<std::size_t>(id - kFirstId)]; }
};

// The layout scaled by `textHeight`, with the static texts and the edits'
// labels sized to their captions in `fonts`.
WindowPlan PlanWindow(const WindowFonts& fonts, int textHeight);

// Whether `plan` shows every caption whole in `fonts`:
// - each unit item's text beside its indicator, within the item;
// - each group's title, from where the group draws it, within its frame;
// - each edit's label within the edit's container;
// - each static text's caption before the next control on its line, or
//   within its container.
// What shows nothing may be cut: a caption's trailing blanks, and the margin
// of a static text beside the control drawn over it.
bool CaptionsFit(const WindowPlan& plan, const WindowFonts& fonts);

// The plan for `fonts` at the smallest text height, from the font's own and
// never below 13, at which every caption fits.
WindowPlan FittedPlan(const WindowFonts& fonts);

} // namespace brenvix
