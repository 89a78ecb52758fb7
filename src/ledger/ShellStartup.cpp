#include "ledger/ShellStartup.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/frmZendral.h"
#include "ledger/Installation.h"
#include "ledger/Leftovers.h"

#include "printing/Printer.h"

#include "db/Recordset.h"
#include "forms/Application.h"
#include "shell/Shell.h"
#include "vb/SystemError.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

#include <unistd.h>

namespace {

// Every save writes its journal beside the database: a folder that takes no new
// file would fail each one.
std::string FolderProblem(const std::filesystem::path &database)
{
    std::filesystem::path folder = database.parent_path();
    if (folder.empty())
        folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "The folder " + folder.string() + " cannot be written: " + vb::SystemErrorText(errno);
    return {};
}

} // namespace

TitleRows ReadTitleRows(db::Connection &connection, const EditionSettings &settings, const std::string &taxYearQuery)
{
    TitleRows rows;
    db::Recordset rsMill, rsTwpboro;
    rsMill.Open(taxYearQuery, connection);
    if (rsMill.Eof()) {
        rows.missing = MissingRow::Millfile;
        return rows;
    }
    rows.TaxYear = rsMill["TaxYear"].text();
    rsMill.Close();
    if (!settings.ReadsBTFlag)
        return rows;

    const ledger::Installation inst = ledger::ReadInstallation(connection);
    if (!inst.found) {
        rows.missing = MissingRow::District;
        return rows;
    }
    rows.District = inst.District;
    rows.Ward = inst.Ward;

    rsTwpboro.Open("Select * from tbl_Twpboro where District+Ward = ?", connection, {rows.District + rows.Ward});
    if (rsTwpboro.Eof()) {
        rows.missing = MissingRow::Twpboro;
        return rows;
    }
    rows.Borough = IsBoroughFlag(rsTwpboro["BTFlag"].text());
    rsTwpboro.Close();
    return rows;
}

std::string MissingRowMessage(const TitleRows &rows, const std::string &taxYearQuery)
{
    switch (rows.missing) {
    case MissingRow::None:
        return {};
    case MissingRow::Millfile:
        if (taxYearQuery.find("'000'") != std::string::npos)
            return "The database has no county-wide Millfile row (District 00, Ward 0).";
        return "The database has no Millfile row.";
    case MissingRow::District:
        return "The database has no installation row in tbl_District.";
    case MissingRow::Twpboro:
        return "The database has no tbl_Twpboro row for District " + rows.District + ", Ward " + rows.Ward + ".";
    }
    return {};
}

void ApplyTitle(const EditionSettings &settings, const TitleRows &rows)
{
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->SetCaption(MainWindowTitle(settings, rows.TaxYear, rows.Borough));
    gstrTaxYear = rows.TaxYear;
}

bool OpenForStartUp(forms::MdiForm &main, const EditionSettings &settings)
{
    main.Show();
    frmZendral &backdrop = forms::Instance<frmZendral>();
    backdrop.Show();
    backdrop.Refresh();
    gbFromQuery = false;

    std::string unavailable;
    try {
        gcnDatabase.Open(settings.DataSourceName, "", "");
        unavailable = FolderProblem(gcnDatabase.DatabasePath());
    } catch (const std::exception &e) {
        unavailable = e.what();
    }
    if (!unavailable.empty()) {
        gcnDatabase.Close();
        SayDatabaseNotAvailable(unavailable);
        main.Unload();
        return false;
    }

    // PDF printouts go beside the database, in the program folder.
    const std::filesystem::path printouts = std::filesystem::path(gcnDatabase.DatabasePath()).parent_path() / "Printouts";
    ledger::RemoveLeftovers(settings, gcnDatabase.DatabasePath(), printouts,
                            shell::SpecialFolderPath(shell::SpecialFolder::Desktop));

    // Without the rows of its title the program cannot work on this database at all.
    std::string problem;
    bool unreadable = false;
    TitleRows rows;
    try {
        rows = ReadTitleRows(gcnDatabase, settings, settings.TaxYearQuery);
        problem = MissingRowMessage(rows, settings.TaxYearQuery);
    } catch (const std::exception &e) {
        // An empty or foreign file opens but is no collector's database at all.
        problem = std::string("The database cannot be read: ") + e.what();
        unreadable = true;
    }
    if (!problem.empty()) {
        if (unreadable)
            SayDatabaseNotAvailable(problem);
        else
            forms::MsgBox(problem, forms::vbOKOnly | forms::vbCritical, "Tax Collector System");
        gcnDatabase.Close();
        main.Unload();
        return false;
    }
    ApplyTitle(settings, rows);
    printing::SetPrintoutsFolder(printouts.string());
    return true;
}

void SayDatabaseNotAvailable(const std::string &reason)
{
    forms::MsgBox("Tax Collector Database Not Available\r\n" + reason, forms::vbOKOnly, "Tax Collector System");
}

void CloseAtExit(void (*showBackup)())
{
    if (gcnDatabase.IsOpen() &&
        forms::MsgBox(kBackupQuestion, forms::vbYesNo | forms::vbQuestion, "Backup Data") == forms::vbYes)
        showBackup();
    try {
        grsDistrict.Close();
    } catch (...) {
    }
    try {
        gcnDatabase.Close();
    } catch (...) {
    }
    try {
        forms::Instance<frmZendral>().Unload();
    } catch (...) {
    }
}
