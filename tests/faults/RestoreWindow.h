#pragma once
// An edition's restore window as the collector meets it: the program afresh
// with its main window behind, the database open, the backup's name typed.
// The restore runs on a fixed clock, so its safety copy has a known name
// ("Taxcoll 2019-12-01 09-05-07 AM.tmp").
#include "Harness.h"

#include "BackupWindows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "vb/Date.h"

#include <string>

namespace faults {

struct RestoreWindow {
    RestoreWindow(const fixtures::BackupWindows &windows, fixtures::TempDatabase &live, const std::string &fileName)
        // The program afresh before its main window is made.
        : main((StartAfresh(windows.edition), "frmZivIduvezudu"))
    {
        main.EndDesign();
        main.Show();
        core::gcnWritable.Open(live.connectionString());
        form = &windows.restore();
        form->txtFileName.SetText(fileName);
    }
    void Restore()
    {
        distribution::frmRestoreData::Clock = [] { return vb::Date::fromYMDHMS(2019, 12, 1, 9, 5, 7); };
        driver.Click(form->cmdRestore);
        distribution::frmRestoreData::Clock = [] { return vb::Date::now(); };
    }

    forms::MdiForm main;
    RecordingDialogs dialogs;
    forms::testing::FormDriver driver;
    distribution::frmRestoreData *form = nullptr;
};

} // namespace faults
