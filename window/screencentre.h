#pragma once

// A window centred on its screen when it is first shown, by its outer size
// (the frame the window manager adds included); later showings leave it where
// it is.

class QWidget;

namespace brenvix {

// From now on, the first time `window` is shown it is centred on its screen:
// its left edge at (screen width - outer width) div 2 and its top edge at
// (screen height - outer height) div 2, each at least 0. The frame is known
// only once the window manager has framed the window, so it is centred again
// then. Precondition: `window` is a top-level window. Call once, before the
// first show.
void CentreWhenFirstShown(QWidget& window);

} // namespace brenvix
