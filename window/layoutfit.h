#pragma once

// Whether the window's layout, as it stands, shows every caption whole in the
// window's font (brenvix::EverythingFits, form/layoutfit.h, measured in Qt).
// The window asks this of each scale it tries (brenvix::LayoutTextHeight), so
// that a font that fontconfig substitutes for the one the layout was drawn
// for never cuts a caption.

class TForm1;

namespace brenvix {

// True when, at the controls' current places, everything fits, as Qt draws
// it: a text beside an item's indicator or in a group's title from where the
// style puts it; an edit and an item at least as large as Qt's minimum; a
// label within its container's frame (a group's line, a panel's two bevels).
// A text may lose the last, anti-aliased column of its last glyph at an
// edge, never more: that is how "US Standard" stands in its item in the font
// the layout was drawn for.
bool CaptionsFit(const TForm1& form);

} // namespace brenvix
