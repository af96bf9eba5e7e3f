#pragma once

// Whether the window's layout, as it stands, gives every caption the room
// its text takes in the window's font and every control at least the size
// that Qt gives as its minimum. The window asks this of each scale it tries
// (brenvix::LayoutTextHeight), so that a font that fontconfig substitutes for
// the one the layout was drawn for never cuts a caption.

class TForm1;

namespace brenvix {

// True when, at the controls' current places:
// - each unit item's text fits beside its indicator, and the item is at
//   least as high as Qt's minimum for a radio button;
// - each group's title fits inside its frame;
// - each edit's label fits inside the edit's container, and each edit is at
//   least as large as Qt's minimum for a line edit;
// - each static text ends before the next control on its line, and inside
//   its container.
// A text may lose the last, anti-aliased column of its last glyph at an
// edge, never more: that is how "US Standard" stands in its item in the font
// the layout was drawn for.
bool CaptionsFit(const TForm1& form);

} // namespace brenvix
