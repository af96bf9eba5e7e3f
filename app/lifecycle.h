#pragma once

// The program's start-up and close, written once for every face of the
// program over the MainWindow seam (app/mainwindow.h): FormCreate fills the
// window from the settings file before it is first shown, FormClose writes the
// settings back when it closes, and RunFormCreate and RunFormClose are what
// the toolkit's creation hook and close operation run. Plain C++.

#include "app/mainwindow.h"
#include "settings/tinifile.h"

#include <functional>
#include <memory>
#include <string>

// The settings store, from FormCreate to the end of the first successful
// FormClose. A close that fails keeps it for the next attempt.
extern std::unique_ptr<brenvix::TIniFile> IniFile;

namespace brenvix {

// Opens the settings store beside the executable and reads "Ratio" and
// "Measure" (section "Defaults"; kStoredRatioDefault and
// kStoredMeasureDefault when missing), copies the product caption into the
// window caption and the application title, then runs the calculator's
// start-up (MixCalculator::StartUp): guards lowered, the ratio into the
// calculator and the ratio field, the stored unit system selected and its
// pair of fields shown. Its writes run the calculator's handlers as they
// would for the user. Nothing here fails on ordinary input: reading the
// settings never fails.
void FormCreate(MainWindow& window);

// FormCreate with the settings file at `settingsPath` instead of beside the
// executable: FormCreate is this and nothing more, so tests start a window
// exactly as the program does, on a file of their own.
void FormCreateFrom(MainWindow& window, std::string settingsPath);

// Writes "Measure", then "Ratio" (the last committed ratio, not the ratio
// field's text), then releases the store. A failed write raises
// EIniFileException and leaves the store open, so the next close writes both
// again. A close after a successful one writes nothing. Leaves `action` as it
// is.
void FormClose(MainWindow& window, TCloseAction& action);

// The label of the failed close's second button, which ends the program
// without saving.
inline constexpr const char* kCloseWithoutSaving = "Close without saving";

// The creation hook: runs `formCreate` (the window's FormCreate handler) once
// the window is built and before it is first shown. An error that escapes it
// goes to window.ReportError; the rest of FormCreate is skipped and start-up
// goes on, so the window is shown as far as it was filled. Never throws.
void RunFormCreate(MainWindow& window, const std::function<void()>& formCreate) noexcept;

// The close operation that every way of closing the main window reaches:
// runs `formClose` (the window's FormClose handler) with the close action
// caHide. Returns true when the window is to close and the program to end:
// FormClose returned, or it failed to write the settings and the user chose
// kCloseWithoutSaving in the error box (a "Measure" written before a failed
// "Ratio" stays written). Otherwise the error has been reported and the
// window stays open, shown and usable, with the store kept for the next
// close. Without that choice a settings file that can never be written would
// keep the window open for good. Never throws.
bool RunFormClose(MainWindow& window, const std::function<void(TCloseAction&)>& formClose) noexcept;

} // namespace brenvix
