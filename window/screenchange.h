#pragma once

// A fixed-size window on screens of different scale.
//
// The window's size is fixed in the layout's pixels, and Qt draws it at each
// screen's scale; but the size hints that tell the window manager the
// window's fixed size are in the screen's own pixels, and Qt sets them only
// when the size changes. Dragged to a screen of another scale, the window
// would keep the old screen's hints: from a x1 screen to a x2 one only the
// top-left quarter of the layout would show, from x2 to x1 the layout would
// sit in a corner of a window twice too big.

class QWidget;

namespace brenvix {

// From now on, each time `window` moves to another screen, fixes its size
// again, as it stands, at the new screen's scale: its size and its size
// hints. Precondition: `window` is a top-level window with a fixed size
// (QWidget::setFixedSize), which it keeps. Call once, before the first show.
void RefitOnScreenChange(QWidget& window);

} // namespace brenvix
