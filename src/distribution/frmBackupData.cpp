/*
 * The form that backs up the database: it collects a name, a folder and the desktop choice, runs
 * BackUp and tells the user how it ended. Form_Load stores the database path that the Backup
 * button later uses, so it has to run first. The copying itself is left to BackUp, which calls
 * back to show the wait message and to ask whether to go on. A backup that was made or cancelled
 * closes the form, while a refused name or a failure keeps it open.
 */
#include "frmBackupData.h"

#include "DatabaseFileLayout.h"
#include "core/Database.h"
#include "distribution/backup/BackupService.h"
#include "core/ProgramEdition.h"
#include "core/StartUpScreens.h"

#include "shell/Shell.h"

#include <optional>

using core::ApplyTitle;
using core::CommonForm;
using core::ProgramEdition;

namespace distribution {

using namespace forms;

namespace {
const char *kTitle = "Backup Tax Collector Database";
}

frmBackupData::frmBackupData() : CommonForm("frmBackupData")
{
    SetCaption("BACKUP Tax Collector Data");
    lblBackupMessage.SetCaption("  You are about to make a backup of your Tax Collector database.   Use the RESTORE "
                                "option in the UTILITIES menu to retrieve your data.");
    fraBackupDatabase.SetCaption("Backup Tax Collector Database");
    chkDesktop.SetCaption("   Copy the Tax Collector database backup to your desktop.             (This is useful "
                          "if you plan to make a copy of the data file on CD");
    cmdBackup.SetCaption("&Backup");
    LayOutDatabaseFileForm({fraCurrentDatabaseInfo, imgBackup, lblBackupMessage, lblFileNameCaption, lblFileName1,
                            lblLocationCaption, lblLocation1, lblMessage, fraBackupDatabase, lblBackupFileNameCaption,
                            txtFileName, lblBackupLocationCaption, txtFileLocation, chkDesktop, cmdBackup, cmdCancel});

    // The handlers capture the form itself, so they are good only as long as it exists.
    cmdBackup.Click = [this] { cmdBackup_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    BusyOnMouseDown();
}

void frmBackupData::Form_Load()
{
    SizeAndCentre(6750, 5940);
    // Fills the labels and the two text boxes, which the user may then change; the path kept here
    // is what gets backed up, whatever the boxes say.
    databasePath_ = ShowDatabaseFile(lblFileName1, lblLocation1, txtFileName, txtFileLocation);
}

void frmBackupData::cmdBackup_Click()
{
    // Lives to the end of the method, so it also spans the message boxes below.
    Busy busy(*this);
    BackupRequest request;
    request.database = databasePath_;
    request.name = txtFileName.Text();
    request.folder = txtFileLocation.Text();
    // Unticked, the desktop folder stays at its default and no path is looked up.
    if (chkDesktop.Value() == vbChecked)
        request.desktop = shell::SpecialFolderPath(shell::SpecialFolder::Desktop);
    request.say = {"The backup file cannot have the name of the database itself.",
                   "The backup file cannot have the name of a file the database keeps beside it."};
    // Cancel (the button, Esc or the close box) stops the copy before it is put
    // in place: no backup file is made and an earlier one stays as it was.
    std::optional<LongRun> run;
    run.emplace(*this, cmdCancel);
    BackupOutcome made = BackUp(
        request, ProgramEdition(),
        [this] { WaitAlone(*this, lblMessage, " ***  Backing Up Data  *** ***  Please Wait  ***"); },
        [&run] { return !run->Cancelled(); });
    // Ended only after BackUp returns, since the callback above reads it, and before any message
    // is shown or the form unloads.
    run.reset();
    // Done for every result, as the title may have been read even when no backup came of it.
    if (made.titleRead)
        ApplyTitle(ProgramEdition(), made.title.TaxYear, made.title.Borough);
    if (made.result == BackupResult::Stopped) {
        lblMessage.SetVisible(false);
        MsgBox("The backup was cancelled; no backup was made.", vbOKOnly | vbExclamation, kTitle);
        cmdCancel_Click();
        return;
    }
    // Puts the cursor back in the name box so that another name can be tried at once.
    if (made.result == BackupResult::NameRefused) {
        MsgBox(made.reason, vbOKOnly | vbExclamation, kTitle);
        txtFileName.SetFocus();
        return;
    }

    // Stays empty when the backup succeeded, which is what the test below relies on. A failed
    // desktop copy counts as a failure here, but its text says that the backup itself exists.
    std::string failure;
    if (made.result == BackupResult::NotMade)
        failure = "The backup was not made.\r\n" + made.reason;
    else if (made.result == BackupResult::NotCopiedToDesktop)
        failure = "The backup was made in " + txtFileLocation.Text() + " but not copied to the desktop.\r\n" +
                  made.reason;
    lblMessage.SetVisible(false);
    if (!failure.empty()) {
        MsgBox(failure, vbOKOnly | vbCritical, kTitle);
        return;
    }
    // The backup file exists in this case too, so it is a warning and the form closes as after a
    // success.
    if (!made.notRestorable.empty())
        MsgBox("Your data has been backed up, but a restore would not take this backup back as it stands:\r\n" +
                   made.notRestorable + "\r\nMend the database (or call Support), then back it up again.",
               vbOKOnly | vbExclamation, kTitle);
    else
        MsgBox("Your data has been backed up successfully!", vbOKOnly | vbInformation, kTitle);
    Unload();
}

void frmBackupData::cmdCancel_Click() { Unload(); }

} // namespace distribution
