#include "SchoolShell.h"
#include "ledger/Installation.h"

#include "SchoolBackupRestore.h"
#include "SchoolTaxBillForms.h"

#include "core/Database.h"
#include "db/Connection.h"
#include "core/Globals.h"
#include "ledger/ShellStartup.h"
#include "core/ShowForm.h"

#include <exception>

using namespace forms;

namespace school {

namespace {

const char *const kUpgrade[] = {
    "Alter Table TCAddress ADD Column Addr3 varchar(75) null",
    "Alter Table TCAddress ADD Column Addr4 varchar(75) null",
    "Update TCAddress set Addr3 = '' where Addr3 is null",
    "Update TCAddress set Addr4 = '' where Addr4 is null",
};

} // namespace

bool MainWindowLoad(MdiForm &main, const EditionSettings &settings)
{
    if (!OpenForStartUp(main, settings))
        return false;
    OpenInstallation();
    UpgradeAddressColumns(gcnDatabase);
    return true;
}

void MainWindowUnload()
{
    CloseAtExit([] { Instance<school::frmBackupData>().Show(vbModal); });
}

void mnuReportsPrintTaxBill_Click()
{
    if (IsCouponBillDistrict(InstallationDistrict()))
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
        grsDistrict = db::Recordset();
    }
}

std::string InstallationDistrict()
{
    return ledger::InstallationOf(grsDistrict).District;
}

bool IsCouponBillDistrict(const std::string &district) { return district == "06" || district == "11"; }

void UpgradeAddressColumns(db::Connection &connection)
{
    // The columns are added and filled together or not at all: a start that
    // fails part-way leaves the table as it was, and the next start tries again.
    // A column that is there already is no failure; nothing here stops the start.
    try {
        db::Transaction upgrade(connection);
        for (const char *statement : kUpgrade) {
            const std::string text = statement;
            const std::size_t column = text.find("ADD Column ");
            if (column != std::string::npos) {
                const std::string name = text.substr(column + 11, text.find(' ', column + 11) - column - 11);
                try {
                    connection.Execute("Select " + name + " from TCAddress where 1 = 0");
                    continue;
                } catch (const std::exception &) {
                    // Not there yet: added below.
                }
            }
            connection.Execute(statement);
        }
        upgrade.Commit();
    } catch (const std::exception &) {
    }
}

} // namespace school
