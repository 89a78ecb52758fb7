#include "core/StartUpScreens.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/frmZendral.h"

#include "forms/Application.h"
#include "printing/Printer.h"

#include <filesystem>

void ApplyTitle(const EditionSettings &settings, const std::string &taxYear, bool borough)
{
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->SetCaption(MainWindowTitle(settings, taxYear, borough));
    gstrTaxYear = taxYear;
}

void SayDatabaseNotAvailable(const std::string &reason)
{
    forms::MsgBox("Tax Collector Database Not Available\r\n" + reason, forms::vbOKOnly, "Tax Collector System");
}

void ShowStartUpWindows(forms::MdiForm &main)
{
    main.Show();
    frmZendral &backdrop = forms::Instance<frmZendral>();
    backdrop.Show();
    backdrop.Refresh();
    gbFromQuery = false;
}

bool TellStartUpFindings(forms::MdiForm &main, const EditionSettings &settings, const std::string &unavailable,
                         const std::string &problem, bool unreadable, const std::string &taxYear, bool borough)
{
    if (!unavailable.empty() || unreadable) {
        SayDatabaseNotAvailable(unavailable.empty() ? problem : unavailable);
        main.Unload();
        return false;
    }
    // Without the rows of its title the program cannot work on this database at all.
    if (!problem.empty()) {
        forms::MsgBox(problem, forms::vbOKOnly | forms::vbCritical, "Tax Collector System");
        main.Unload();
        return false;
    }
    ApplyTitle(settings, taxYear, borough);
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
