/*
 * Runs start-up through the shared opening routine, and hands the exit to the school edition.
 */
#include "InterimShell.h"

#include "school/shell/SchoolShell.h"

#include "core/StartUpScreens.h"
#include "distribution/frmRestoreData.h"
#include "ledger/ShellStartup.h"

using core::EditionSettings;
using core::OpenForStartUp;

namespace school_interim {

bool MainWindowLoad(forms::MdiForm &main, const EditionSettings &settings)
{
    if (!OpenForStartUp(main, settings, ledger::OpenDatabaseForStartUp))
        return false;
    // Reached only after a successful opening; a failed one has already returned false.
    distribution::TellUnseenRestore(settings);
    return true;
}

void MainWindowUnload() { school::MainWindowUnload(); }

} // namespace school_interim
