#include "SchoolBackupRestore.h"

#include "SchoolShell.h"

#include "core/Database.h"
#include "core/ProgramEdition.h"

namespace school {

void AfterReconnect()
{
    // Whatever way the window ended: a refused name, a backup, a restore or its
    // failure path all leave the connection open, and only a lost database
    // leaves it closed (the program is ending then).
    if (!gcnDatabase.IsOpen())
        return;
    // The interim editions keep no installation row and add no columns.
    if (ProgramEdition().EditionId != Edition::School)
        return;
    OpenInstallation();
    UpgradeAddressColumns(gcnDatabase);
}

frmBackupData::frmBackupData()
{
    cmdBackup.Click = [this] { cmdBackup_Click(); };
}

void frmBackupData::cmdBackup_Click()
{
    ::frmBackupData::cmdBackup_Click();
    AfterReconnect();
}

frmRestoreData::frmRestoreData()
{
    cmdRestore.Click = [this] { cmdRestore_Click(); };
}

void frmRestoreData::cmdRestore_Click()
{
    ::frmRestoreData::cmdRestore_Click();
    AfterReconnect();
}

} // namespace school
