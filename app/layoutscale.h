#pragma once

// How far the window's layout, drawn for a font whose text height is 13
// pixels at 96 dpi, is scaled, for every desktop window. Each window measures
// its own captions and controls in its own toolkit; the rule that turns that
// into one scale is this. Plain C++.

namespace brenvix {

// The text height the layout was drawn for.
inline constexpr int kLayoutTextHeight = 13;

// The text height that every position and size of the layout is scaled by,
// as length * result / 13: the window font's own `fontTextHeight`, but never
// less than 13, so that a font with a smaller text height (one that
// fontconfig substitutes, say) never shrinks a control below what its text
// and its toolkit need; and from there the first height at which
// `fitsAt(height)` holds, so that a wider face grows the whole layout until
// no caption is cut. `fitsAt` lays the window out at the height it is given
// and says whether everything fits. It is called with rising heights, the
// last time with the result, so the window stands laid out at the result.
// The layout grows to four times what the font alone asks for at most: past
// that a caption is cut rather than the window grown further.
//   LayoutTextHeight(13, fits) = 13, (12, fits) = 13, (19, fits) = 19 where
//     everything fits at once (fits = [](int) { return true; })
//   LayoutTextHeight(12, [](int h) { return h >= 15; }) = 15
//   LayoutTextHeight(12, [](int) { return false; }) = 52
template <typename FitsAt>
int LayoutTextHeight(int fontTextHeight, FitsAt fitsAt)
{
    const int start = fontTextHeight > kLayoutTextHeight ? fontTextHeight : kLayoutTextHeight;
    const int largest = 4 * start;
    int height = start;
    while (!fitsAt(height) && height < largest)
        ++height;
    return height;
}

} // namespace brenvix
