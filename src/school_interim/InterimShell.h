#pragma once
// The school interim editions' main-window start-up and exit. The start-up is the
// school district's reduced: it opens the edition's own data source and titles
// the window with the tax year, but keeps no installation row open (each form
// reads tbl_District itself) and leaves TCAddress as it is. The exit is the
// school district's: the backup offer, then the connection and the backdrop closed.
#include "core/EditionSettings.h"

#include "forms/Forms.h"

namespace school_interim {

// False when the program cannot go on: the collector has been told and the main
// window unloaded.
bool MainWindowLoad(forms::MdiForm &main, const core::EditionSettings &settings);

void MainWindowUnload();

} // namespace school_interim
