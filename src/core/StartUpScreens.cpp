#include "core/StartUpScreens.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/frmZendral.h"

#include "forms/Application.h"
#include "printing/Printer.h"

#include <filesystem>

void ApplyTitle(const EditionSettings &settings, const TitleRows &rows)
{
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->SetCaption(MainWindowTitle(settings, rows.TaxYear, rows.Borough));
    gstrTaxYear = rows.TaxYear;
}

void SayDatabaseNotAvailable(const std::string &reason)
{
    forms::MsgBox("Tax Collector Database Not Available\r\n" + reason, forms::vbOKOnly, "Tax Collector System");
}

bool OpenForStartUp(forms::MdiForm &main, const EditionSettings &settings,
                    StartUpFindings (*open)(const EditionSettings &))
{
    main.Show();
    frmZendral &backdrop = forms::Instance<frmZendral>();
    backdrop.Show();
    backdrop.Refresh();
    gbFromQuery = false;

    const StartUpFindings found = open(settings);
    if (!found.unavailable.empty() || found.unreadable) {
        SayDatabaseNotAvailable(found.unavailable.empty() ? found.problem : found.unavailable);
        main.Unload();
        return false;
    }
    // Without the rows of its title the program cannot work on this database at all.
    if (!found.problem.empty()) {
        forms::MsgBox(found.problem, forms::vbOKOnly | forms::vbCritical, "Tax Collector System");
        main.Unload();
        return false;
    }
    ApplyTitle(settings, found.rows);
    // PDF printouts go beside the database, in the program folder.
    printing::SetPrintoutsFolder(
        (std::filesystem::path(gcnDatabase.DatabasePath()).parent_path() / "Printouts").string());
    return true;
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
