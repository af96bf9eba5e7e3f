#pragma once

// The main window's two lifecycle handlers: FormCreate fills the window from
// the settings file before it is first shown, FormClose writes the settings
// back when it closes.

#include "settings/tinifile.h"
#include "window/tform1.h"

#include <memory>
#include <string>

// The settings store, from FormCreate to the end of the first successful
// FormClose. A close that fails keeps it for the next attempt.
extern std::unique_ptr<brenvix::TIniFile> IniFile;

namespace brenvix {

// Opens the settings store beside the executable and reads the ratio and the
// unit system, copies the product name into the window caption and the
// application title, then runs the calculator's start-up
// (MixCalculator::StartUp): guards lowered, the ratio into the calculator and
// the ratio field, the stored unit system selected and its pair of fields
// shown. Its writes run the calculator's handlers as they would for the user.
// Nothing here fails on ordinary input: reading the settings never fails.
void FormCreate(TForm1& form);

// FormCreate with the settings file at `settingsPath` instead of beside the
// executable: FormCreate is this and nothing more, so tests start a window
// exactly as the program does, on a file of their own.
void FormCreateFrom(TForm1& form, std::string settingsPath);

// Writes "Measure", then "Ratio" (the last committed ratio, not the ratio
// field's text), then releases the store. A failed write raises
// EIniFileException and leaves the store open, so the next close writes both
// again. A close after a successful one writes nothing.
void FormClose(TForm1& form, TCloseAction& action);

} // namespace brenvix
