/*
 * Runs the school edition's start-up and exit around one shared recordset, grsDistrict. Start-up
 * opens the database first, then the installation row; the tax bill menu item later reads the
 * District from that row to pick its form. The exit offers a backup.
 */
#include "SchoolShell.h"
#include "ledger/Installation.h"

#include "SchoolBackupRestore.h"
#include "SchoolTaxBillForms.h"

#include "core/Database.h"
#include "db/Connection.h"
#include "core/Globals.h"
#include "core/StartUpScreens.h"
#include "distribution/frmRestoreData.h"
#include "ledger/ShellStartup.h"
#include "core/ShowForm.h"

#include <exception>

using core::CloseAtExit;
using core::EditionSettings;
using core::OpenForStartUp;
using core::ShowForm;
using core::grsDistrict;

using namespace forms;

namespace school {

bool MainWindowLoad(MdiForm &main, const EditionSettings &settings)
{
    // The address columns come with the file's upgrade, as the database is opened.
    if (!OpenForStartUp(main, settings, ledger::OpenDatabaseForStartUp))
        return false;
    distribution::TellUnseenRestore(settings);
    OpenInstallation();
    return true;
}

void MainWindowUnload()
{
    CloseAtExit([] { Instance<school::frmBackupData>().Show(vbModal); });
}

void mnuReportsPrintTaxBill_Click()
{
    // Looked up at each click, so a row reopened after a restore decides the form without a
    // restart.
    if (ledger::IsInstallmentDistrict(InstallationDistrict()))
        ShowForm<frmPrintTaxBillKV>();
    else
        ShowForm<frmPrintTaxBill>();
}

void OpenInstallation()
{
    grsDistrict.Close();
    grsDistrict = db::Recordset();
    try {
        ledger::OpenInstallationRow(grsDistrict);
    } catch (const std::exception &) {
        // Drops whatever the failed open left behind, so InstallationDistrict reads a fresh
        // recordset; the error goes no further and start-up still succeeds.
        grsDistrict = db::Recordset();
    }
}

std::string InstallationDistrict()
{
    return ledger::InstallationOf(grsDistrict).District;
}

} // namespace school
