#pragma once

// The program's start-up and close, written once for every face of the
// program over the Form (form/form.h) and its settings store: FormCreate
// fills the window from the stored settings before it is first shown,
// FormClose writes them back when it closes.

#include "form/form.h"
#include "settings/settingsstore.h"

#include <memory>

// The settings store, from FormCreate to the end of the first successful
// FormClose. A close that fails keeps it for the next attempt.
extern std::unique_ptr<brenvix::SettingsStore> IniFile;

namespace brenvix {

// Opens the settings store (form.OpenSettings()), copies the product caption
// into the window caption and the application title, reads "Ratio" and
// "Measure" (section "Defaults"; kStoredRatioDefault and
// kStoredMeasureDefault when missing) in one read, then runs the calculator's
// start-up (MixCalculator::StartUp): guards lowered, the ratio into the
// calculator and the ratio field, the stored unit system selected and its
// pair of fields shown. Its writes run the calculator's handlers as they would
// for the user. Nothing here fails on ordinary input: reading never fails. It
// keeps what the read found (form.StoredSettings()) for the close.
void FormCreate(Form& form);

// Writes "Measure" and "Ratio" (the last committed ratio, not the ratio
// field's text) in one write, then releases the store. When the store was
// there but could not be read at start-up, only the values that the user set
// meanwhile (a ratio committed with a new value, a unit item chosen) are
// written, merged into the store as it is now; with none, nothing is written.
// A failed write raises EIniFileException, writes nothing and leaves the
// store open, so the next close writes again. A close after a successful one
// writes nothing.
void FormClose(Form& form);

// A store again after a successful close, for a window that goes on after
// it (Form::Resume); nothing when the store is still open.
void ReopenSettingsStore(Form& form);

// Reads the store again while the window runs (another instance may have
// stored other values: a page's other tab, or the page itself coming back)
// and takes each value that the user has not set since the form last read or
// saved it, as start-up would show it (MixCalculator::TakeStoredRatio and
// TakeStoredMeasure). A store that cannot be read changes nothing; with the
// store closed, nothing is read.
void TakeStoredSettings(Form& form);

} // namespace brenvix
