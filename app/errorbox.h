#pragma once

// The program's error report: the window's error box, plus a way out when the
// settings cannot be saved at close.

#include <exception>

namespace brenvix {

// Shows `error` in the window's error box (ShowErrorBox). For a settings
// write that failed at close, the box also offers "Close without saving",
// which ends the program without writing anything more (a "Measure" that the
// close wrote before a failed "Ratio" stays written); without it a settings file
// that can never be written would keep the window open for good. OK, Escape
// and the box's close button keep the window open.
void ReportProgramError(const std::exception& error);

} // namespace brenvix
