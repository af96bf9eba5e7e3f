#pragma once

// The window's geometry on a screen of one resolution: its fonts there, where
// every child control stands, and the text height that the layout is scaled
// by there (brenvix::LayoutTextHeight: the font's, never below 13, and more
// while a caption would be cut). Worked out without a window, so that the
// window can also tell the size it would take on a screen it is moving to;
// and the resolution of the screen a window stands on.

#include "form/layout.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string_view>

namespace brenvix {

// The main window's styles, by which the system draws its frame.
inline constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
inline constexpr DWORD kFormExStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// The resolution of the screen that `window` stands on.
int WindowDpi(HWND window);

// The outer size of the main window whose client area is `client`, its frame
// as the system draws it on a screen of `dpi`.
SIZE OuterSize(Size client, int dpi);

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
// the screen. The containers are painted frames, so every control is a child
// of the window itself.
struct WindowPlan {
    // The text height that the layout was scaled by.
    int textHeight = kDesignTextHeight;
    Size client = {kClientWidth, kClientHeight};
    // Each control; a panel's is the bevel that the window paints.
    ByControl<Place> controls;
    // Each edit's label.
    ByControl<Place> labels;
    // The unit items.
    std::array<Place, kMeasureItems.size()> items = {};
};

// The layout scaled by `textHeight`, with the static texts and the edits'
// labels sized to their captions in `fonts`.
WindowPlan PlanWindow(const WindowFonts& fonts, int textHeight);

// Whether `plan` shows every caption whole in `fonts` (brenvix::
// EverythingFits, form/layoutfit.h, as Windows draws it):
// - a unit item's text half a digit right of its indicator;
// - a group's title from 7 pixels in (at 96 dpi);
// - every container's frame 2 pixels wide (at 96 dpi).
// What shows nothing may be cut: a caption's trailing blanks, and the margin
// of a static text beside the control drawn over it.
bool CaptionsFit(const WindowPlan& plan, const WindowFonts& fonts);

// The plan for `fonts` at the smallest text height, from the font's own and
// never below 13, at which every caption fits.
WindowPlan FittedPlan(const WindowFonts& fonts);

// The child windows that a plan places: each control's (null for a panel),
// each edit's label's and the unit items'.
struct WindowControls {
    ByControl<HWND> controls;
    ByControl<HWND> labels;
    std::array<HWND, kMeasureItems.size()> items = {};
};

// The main window laid out for the screen it stands on, and kept there: its
// fonts on that screen, the plan of its controls in them, and its outer size
// such that its client area is the plan's.
class WindowLayout {
public:
    // Lays `controls` out for the screen that `window` stands on and sizes
    // the window to the layout. Both must outlive this.
    WindowLayout(HWND window, const WindowControls& controls);

    const WindowPlan& Plan() const { return m_plan; }

    // The window now stands on a screen of `dpi` (WM_DPICHANGED), where the
    // system suggests the place `suggested`: laid out anew there, the
    // controls keeping their texts, selections and the focus.
    void MovedToDpi(int dpi, const RECT& suggested);
    // The outer size the window takes on a screen of `dpi`
    // (WM_GETDPISCALEDSIZE).
    SIZE OuterSizeAt(int dpi) const;
    // The window was restored from maximised (WM_SIZE): after the resolution
    // changed while it was maximised, it takes the new layout's size.
    void Restored();

private:
    // Lays the controls out in `fonts`, which are kept from now on.
    void Apply(std::unique_ptr<WindowFonts> fonts);
    // Sizes the window so that its client area is the plan's, and moves its
    // top-left corner to `corner` if there is one.
    void FitWindow(const POINT* corner);

    HWND m_window;
    const WindowControls& m_controls;
    std::unique_ptr<WindowFonts> m_fonts;
    WindowPlan m_plan;
    bool m_fitting = false;
};

} // namespace brenvix
