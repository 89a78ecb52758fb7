#include "InterimShell.h"

#include "school/shell/SchoolShell.h"

#include "core/StartUpScreens.h"
#include "ledger/ShellStartup.h"

using core::EditionSettings;
using core::OpenForStartUp;

namespace school_interim {

bool MainWindowLoad(forms::MdiForm &main, const EditionSettings &settings)
{
    return OpenForStartUp(main, settings, ledger::OpenDatabaseForStartUp);
}

void MainWindowUnload() { school::MainWindowUnload(); }

} // namespace school_interim
