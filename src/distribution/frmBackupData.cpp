#include "frmBackupData.h"

#include "DatabaseFileLayout.h"
#include "core/Database.h"
#include "DatabaseFile.h"
#include "core/ProgramEdition.h"
#include "core/frmZendral.h"

#include "shell/Shell.h"

using namespace forms;

namespace {
const char *kTitle = "Backup Tax Collector Database";
}

frmBackupData::frmBackupData() : CommonForm("frmBackupData")
{
    SetCaption("BACKUP Tax Collector Data");
    fraCurrentDatabaseInfo.SetCaption("Current Database Information");
    lblBackupMessage.SetCaption("  You are about to make a backup of your Tax Collector database.   Use the RESTORE "
                                "option in the UTILITIES menu to retrieve your data.");
    fraBackupDatabase.SetCaption("Backup Tax Collector Database");
    chkDesktop.SetCaption("   Copy the Tax Collector database backup to your desktop.             (This is useful "
                          "if you plan to make a copy of the data file on CD");
    cmdBackup.SetCaption("&Backup");
    cmdCancel.SetCaption("&Cancel");
    imgBackup.SetPicture(kLogoPicture);
    LayOutDatabaseFileForm({fraCurrentDatabaseInfo, imgBackup, lblBackupMessage, lblFileNameCaption, lblFileName1,
                            lblLocationCaption, lblLocation1, lblMessage, fraBackupDatabase, lblBackupFileNameCaption,
                            txtFileName, lblBackupLocationCaption, txtFileLocation, chkDesktop, cmdBackup, cmdCancel});

    cmdBackup.Click = [this] { cmdBackup_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    BusyOnMouseDown();
}

void frmBackupData::Form_Load()
{
    SizeAndCentre(6750, 5940);
    databasePath_ = gcnDatabase.DatabasePath();
    DatabaseLocation where = LocationOf(gcnDatabase.DefaultDatabase());
    lblFileName1.SetCaption(where.Name + ".mdb");
    lblLocation1.SetCaption(where.Folder);
    txtFileName.SetText(where.Name + ".bkp");
    txtFileLocation.SetText(where.Folder);
}

void frmBackupData::cmdBackup_Click()
{
    mbBusy = true;
    const EditionSettings &settings = ProgramEdition();
    std::string name = txtFileName.Text();
    std::filesystem::path database = databasePath_;
    // The name stays inside the backup folder (and the desktop) and never names
    // the database itself or a file kept beside it.
    const NameRefusals say{"The backup file cannot have the name of the database itself.",
                           "The backup file cannot have the name of a file the database keeps beside it."};
    std::string why = BackupNameProblem(name, txtFileLocation.Text(), database, say);
    if (why.empty() && chkDesktop.Value() == vbChecked)
        why = BackupNameProblem(name, shell::SpecialFolderPath(shell::SpecialFolder::Desktop), database, say);
    if (!why.empty()) {
        MsgBox(why, vbOKOnly | vbExclamation, kTitle);
        txtFileName.SetFocus();
        mbBusy = false;
        return;
    }

    lblMessage.SetCaption(" ***  Backing Up Data  *** ***  Please Wait  ***");
    lblMessage.SetVisible(true);
    lblMessage.Refresh();
    App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral", Name()});
    Refresh();

    // The library's online copy reads the committed data under its own lock,
    // beside the connection, which stays open: a lock another program holds
    // longer than the wait leaves the program on its database, and the backup
    // not made.
    shell::RemoveLeftoversBeside(database);
    const std::filesystem::path target = std::filesystem::path(txtFileLocation.Text()) / name;
    std::string failure;
    if (CopyOutcome made = BackUpDatabase(database.string(), target.string()); !made) {
        failure = "The backup was not made.\r\n" + made.problem;
    } else {
        if (chkDesktop.Value() == vbChecked) {
            std::string desktop = shell::SpecialFolderPath(shell::SpecialFolder::Desktop);
            std::string copy = shell::EnsureFolder(desktop)
                                   ? shell::CopyFileSafely(target, std::filesystem::path(desktop) / name)
                                   : "The folder " + desktop + " cannot be created.";
            if (!copy.empty())
                failure = "The backup was made in " + txtFileLocation.Text() + " but not copied to the desktop.\r\n" +
                          copy;
        }
        // The title as start-up sets it, from the data just backed up; a read
        // refused now leaves the one the same database gave before.
        SetTitleAgain(settings);
    }
    lblMessage.SetVisible(false);
    if (!failure.empty()) {
        MsgBox(failure, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }
    MsgBox("Your data has been backed up successfully!", vbOKOnly | vbInformation, kTitle);
    Unload();
}

void frmBackupData::cmdCancel_Click() { Unload(); }
