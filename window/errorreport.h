#pragma once

// The program's one error box in Qt: what the top-level error report
// (form/boundary.h) shows.

#include <exception>
#include <string>

namespace brenvix {

// Releases any mouse grab, then shows a modal box on top of the active
// window: the stop icon, the caption ApplicationTitle() (Qt's application
// name until start-up sets the title), the text WithFinalPeriod(error.what())
// as plain text (never read as markup), and an OK button, which is the
// default. When `alternative` is not empty, a second button carries it.
// Returns true only when the user chose that button; OK, Return, Escape and
// the box's close button all return false. Focus comes back to the control
// that had it when the box is dismissed. Its signature is an ErrorReporter's.
bool ShowErrorBox(const std::exception& error, const std::string& alternative);

} // namespace brenvix
