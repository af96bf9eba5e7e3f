#pragma once

// The one top-level error report, and the boundary that every entry point
// from the user runs its handler in.
//
// Debian's Qt libraries carry no exception tables, so an exception must never
// unwind through a Qt frame. Every place where Qt calls into our code because
// the user did something (an edit changed, a focus moved, an item or the link
// was clicked) runs the handler through RunInBoundary(), which catches
// whatever escapes and hands it to the report; the creation hook and the
// close run through the lifecycle's RunFormCreate and RunFormClose
// (app/lifecycle.h), which catch the same way and report here.
// Writes made by the program deliver their notifications from our own code,
// so their errors travel up to that same boundary.

#include "calculator/errors.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace brenvix {

// Runs `handler` (if set) and reports any error that escapes it. Never
// throws.
void RunInBoundary(const std::function<void()>& handler) noexcept;

// Reports `error` through the current reporter: by default the error box,
// ShowErrorBox(error, alternative), whose result it returns. A reporter set
// with SetErrorReporter sees the error alone and never chooses the
// alternative (false). Never throws: a reporter that fails itself is ignored.
bool ReportError(const std::exception& error, const QString& alternative = QString()) noexcept;

// Replaces the reporter (tests catch the errors with it); an empty function
// restores the error box.
void SetErrorReporter(std::function<void(const std::exception&)> reporter);

// The program's one error box. Releases any mouse grab, then shows a modal
// box on top of the active window: the stop icon, the caption
// ApplicationTitle(), the text WithFinalPeriod(error.what()) as plain text
// (never read as markup), and an OK button, which is the default. When
// `alternative` is not empty, a second button carries it. Returns true only
// when the user chose that button; OK, Return, Escape and the box's close
// button all return false. Focus comes back to the control that had it when
// the box is dismissed.
bool ShowErrorBox(const std::exception& error, const QString& alternative = QString());

// The application title: the caption of the error box (and of the task-bar
// entry). Until set it is Qt's application name; start-up sets it to the
// product name.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

} // namespace brenvix
