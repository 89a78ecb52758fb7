#include "InterimShell.h"

#include "school/shell/SchoolShell.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ShellStartup.h"
#include "core/frmZendral.h"
#include "distribution/DatabaseFile.h"

#include "printing/Printer.h"

#include <exception>

using namespace forms;

namespace school_interim {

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
    // PDF printouts go beside the database, in the program folder.
    printing::SetPrintoutsFolder(LocationOf(gcnDatabase.DefaultDatabase()).Folder + "Printouts");
    return true;
}

void MainWindowUnload() { school::MainWindowUnload(); }

} // namespace school_interim
