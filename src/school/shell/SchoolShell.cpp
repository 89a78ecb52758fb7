#include "SchoolShell.h"

#include "SchoolBackupRestore.h"
#include "SchoolTaxBillForms.h"

#include "core/Database.h"
#include "db/Connection.h"
#include "core/Globals.h"
#include "core/ShellStartup.h"
#include "core/frmZendral.h"
#include "distribution/DatabaseFile.h"

#include "printing/Printer.h"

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

template <class T>
void ShowForm()
{
    T &form = Instance<T>();
    form.Show();
    form.Refresh();
}

} // namespace

bool MainWindowLoad(MdiForm &main, const EditionSettings &settings)
{
    main.Show();
    frmZendral &backdrop = Instance<frmZendral>();
    backdrop.Show();
    backdrop.Refresh();
    gbFromQuery = false;

    try {
        gcnDatabase.Open(settings.DataSourceName, "", "");
    } catch (const std::exception &) {
        MsgBox("Tax Collector Database Not Available", vbOKOnly, "Tax Collector System");
        main.Unload();
        return false;
    }

    // Without its tax year the program has nothing to title itself with, and no
    // form could work on this database.
    std::string problem;
    TitleRows rows;
    try {
        rows = ReadTitleRows(gcnDatabase, settings, settings.TaxYearQuery);
        problem = MissingRowMessage(rows, settings.TaxYearQuery);
    } catch (const std::exception &e) {
        problem = std::string("The database cannot be read: ") + e.what();
    }
    if (!problem.empty()) {
        MsgBox(problem, vbOKOnly | vbCritical, "Tax Collector System");
        gcnDatabase.Close();
        main.Unload();
        return false;
    }
    ApplyTitle(settings, rows);

    OpenInstallation();
    UpgradeAddressColumns(gcnDatabase);
    // PDF printouts go beside the database, in the program folder.
    printing::SetPrintoutsFolder(LocationOf(gcnDatabase.DefaultDatabase()).Folder + "Printouts");
    return true;
}

void MainWindowUnload()
{
    if (gcnDatabase.IsOpen() &&
        MsgBox(kBackupQuestion, vbYesNo | vbQuestion, "Backup Data") == vbYes)
        Instance<school::frmBackupData>().Show(vbModal);
    try {
        grsDistrict.Close();
    } catch (...) {
    }
    try {
        gcnDatabase.Close();
    } catch (...) {
    }
    try {
        Instance<frmZendral>().Unload();
    } catch (...) {
    }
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
