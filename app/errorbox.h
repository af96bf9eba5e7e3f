#pragma once

// The program's error report: the window's standard error box, plus a way out
// when the settings cannot be saved at close.

#include <exception>

namespace brenvix {

// Shows `error` in a modal box captioned with the application title, with
// the stop icon and the message with its final period. For a settings write
// that failed at close, the box also offers "Close without saving", which ends
// the program without writing anything; without it a settings file that can
// never be written would keep the window open for good.
void ShowErrorBox(const std::exception& error);

} // namespace brenvix
