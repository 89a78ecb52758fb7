#include "SchoolBackupRestore.h"

#include "SchoolShell.h"

#include "core/Database.h"
#include "core/ProgramEdition.h"

using core::ProgramEdition;
using core::gcnDatabase;
using distribution::frmRestoreData;

namespace school {

void AfterReconnect()
{
    // A restore or its failure path leaves the connection open; only a lost
    // database leaves it closed (the program is ending then).
    if (!gcnDatabase.IsOpen())
        return;
    // The interim editions keep no installation row.
    if (ProgramEdition().EditionId != Edition::School)
        return;
    OpenInstallation();
}

frmRestoreData::frmRestoreData()
{
    cmdRestore.Click = [this] { cmdRestore_Click(); };
}

void frmRestoreData::cmdRestore_Click()
{
    ::distribution::frmRestoreData::cmdRestore_Click();
    // A refused restore left the connection, and the installation row on it, alone.
    if (Reconnected())
        AfterReconnect();
}

} // namespace school
