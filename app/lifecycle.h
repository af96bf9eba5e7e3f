#pragma once

// The main window's two lifecycle handlers: FormCreate fills the window from
// the settings file before it is first shown, FormClose writes the settings
// back when it closes.

#include "settings/tinifile.h"
#include "window/tform1.h"

#include <memory>

// The settings store, from FormCreate to the end of the first successful
// FormClose. A close that fails keeps it for the next attempt.
extern std::unique_ptr<brenvix::TIniFile> IniFile;

namespace brenvix {

// Lowers the guards, opens the settings store beside the executable, copies
// the product name into the window caption and the application title, loads
// the ratio into the calculator and the ratio field, selects the stored unit
// system and shows its pair of fields. Its writes run the calculator's
// handlers as they would for the user. Nothing here fails on ordinary input:
// reading the settings never fails.
void FormCreate(TForm1& form);

// Writes "Measure", then "Ratio" (the last committed ratio, not the ratio
// field's text), then releases the store. A failed write raises
// EIniFileException and leaves the store open, so the next close writes both
// again. A close after a successful one writes nothing.
void FormClose(TForm1& form, TCloseAction& action);

} // namespace brenvix
