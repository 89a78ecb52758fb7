#include "SchoolShell.h"

#include "SchoolBackupRestore.h"
#include "SchoolTaxBillForms.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ShellStartup.h"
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
        grsDistrict.Open("Select * from tbl_District", gcnDatabase);
    } catch (const std::exception &) {
        grsDistrict = db::Recordset();
    }
}

std::string InstallationDistrict()
{
    if (!grsDistrict.IsOpen() || grsDistrict.Eof() || grsDistrict.Bof())
        return {};
    return grsDistrict["District"].text();
}

bool IsCouponBillDistrict(const std::string &district) { return district == "06" || district == "11"; }

void UpgradeAddressColumns(db::Connection &connection)
{
    for (const char *statement : kUpgrade) {
        try {
            connection.Execute(statement);
        } catch (const std::exception &) {
        }
    }
}

} // namespace school
