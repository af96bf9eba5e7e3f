#pragma once

// What must fit for the window to show every caption whole, listed once for
// every desktop window: each face lays its controls out at a scale it tries
// (LayoutTextHeight, form/layout.h) and measures them in its own toolkit;
// this walks the control table and asks it about each part that shows a
// text. A text may lose what shows nothing at an edge (a trailing blank, the
// last anti-aliased column of its last glyph): the face says how much.

#include "form/layout.h"

namespace brenvix {

// A face's measures of its controls as they stand laid out.
class LayoutMeasure {
public:
    virtual ~LayoutMeasure() = default;

    // Unit item `index` of rgMeasure shows its whole text beside its
    // indicator, and is as large as the toolkit needs an item to be.
    virtual bool UnitItemFits(int index) const = 0;
    // The title of `group` (a radio group or a group box) ends inside its
    // frame.
    virtual bool TitleFits(Control group) const = 0;
    // The label of the edit `edit`, right of it, ends inside the frame of the
    // edit's container, and the edit is as large as the toolkit needs an
    // edit to be.
    virtual bool EditFits(Control edit) const = 0;
    // The static text `text`, sized to its caption, ends before the left
    // edge of `bound` (StaticTextBound), or inside its container when
    // `bound` is Control::Form1.
    virtual bool StaticTextFits(Control text, Control bound) const = 0;
};

// True when every part of the window that shows a text fits, as `measure`
// finds them: both unit items and the selector's title, each group's title,
// each edit with its label, each static text.
bool EverythingFits(const LayoutMeasure& measure);

} // namespace brenvix
