#include "frmRestoreData.h"

#include "core/Database.h"
#include "BatchFiles.h"
#include "DatabaseFile.h"
#include "DatabaseFileLayout.h"
#include "core/ProgramEdition.h"
#include "core/frmZendral.h"

#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

using namespace forms;
namespace fs = std::filesystem;

namespace {
const char *kTitle = "Restore Tax Collector Database";
const char *kNotValid = "This is not a valid tax collector database to restore!";
} // namespace

std::function<vb::Date()> frmRestoreData::Clock = [] { return vb::Date::now(); };

frmRestoreData::frmRestoreData() : CommonForm("frmRestoreData")
{
    SetCaption("RESTORE Tax Collector Data");
    fraCurrentDatabaseInfo.SetCaption("Current Database Information");
    lblRestoreMessage.SetCaption("You are about to restore a previous backup of your Tax Collector database. Using "
                                 "the feature will destroy all data currently in your database.");
    fraRestoreDatabase.SetCaption("Restore Tax Collector Database");
    chkDesktop.SetCaption("   Copy the Tax Collector database backup from your desktop.          (This is useful if "
                          "you plan to restore the data file from a CD.)");
    cmdRestore.SetCaption("&Restore");
    cmdCancel.SetCaption("&Cancel");
    imgBackup.SetPicture(kLogoPicture);
    LayOutDatabaseFileForm({fraCurrentDatabaseInfo, imgBackup, lblRestoreMessage, lblFileNameCaption, lblFileName1,
                            lblLocationCaption, lblLocation1, lblMessage, fraRestoreDatabase,
                            lblRestoreFileNameCaption, txtFileName, lblRestoreLocationCaption, txtFileLocation,
                            chkDesktop, cmdRestore, cmdCancel});

    chkDesktop.Click = [this] { chkDesktop_Click(); };
    cmdRestore.Click = [this] { cmdRestore_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    BusyOnMouseDown();
}

void frmRestoreData::Form_Load()
{
    SizeAndCentre(6750, 5950);
    databasePath_ = gcnDatabase.DatabasePath();
    DatabaseLocation where = LocationOf(gcnDatabase.DefaultDatabase());
    lblFileName1.SetCaption(where.Name + ".mdb");
    lblLocation1.SetCaption(where.Folder);
    txtFileName.SetText(where.Name + ".bkp");
    txtFileLocation.SetText(where.Folder);
}

void frmRestoreData::chkDesktop_Click() { txtFileLocation.SetVisible(chkDesktop.Value() != vbChecked); }

void frmRestoreData::cmdRestore_Click()
{
    mbBusy = true;
    reconnected_ = false;
    const EditionSettings &settings = ProgramEdition();
    const fs::path database = databasePath_;
    const fs::path folder = database.parent_path();
    std::string name = txtFileName.Text();
    const fs::path from = chkDesktop.Value() == vbChecked
                              ? fs::path(shell::SpecialFolderPath(shell::SpecialFolder::Desktop))
                              : fs::path(txtFileLocation.Text());
    if (std::string why = BackupNameProblem(
            name, from, database,
            {"The database cannot be restored from itself: give the name of a backup.",
             "The database cannot be restored from a file it keeps beside it: give the name of a backup."});
        !why.empty()) {
        MsgBox(why, vbOKOnly | vbExclamation, kTitle);
        txtFileName.SetFocus();
        mbBusy = false;
        return;
    }

    auto changed = shell::FileDateTime(database);
    std::string question = "Do you want to restore the file named '" + lblLocation1.Caption() + lblFileName1.Caption() +
                           "' with a date of '" + (changed ? changed->toString() : std::string()) + "'?";
    if (MsgBox(question, vbYesNo | vbQuestion, kTitle) == vbNo) {
        MsgBox("File Not Restored", vbOKOnly | vbExclamation, "Restore Database");
        mbBusy = false;
        return;
    }

    const fs::path source = from / name;
    if (!shell::FileExists(source)) {
        MsgBox("There is no backup file " + source.string() + ". Nothing was restored.", vbOKOnly | vbExclamation,
               kTitle);
        mbBusy = false;
        return;
    }
    shell::RemoveLeftoversBeside(database);

    // The backup's committed state is copied beside the database and checked
    // there, before anything is closed or replaced: a refused file leaves the
    // database as it is. The copy is the program's own file, whatever the
    // backup's owner and mode (a backup from a CD is read-only).
    const fs::path candidate = shell::RestoringName(database);
    if (CopyOutcome taken = TakeCommittedState(source.string(), candidate.string()); !taken) {
        shell::DeleteFile(candidate);
        if (taken.notValid) {
            MsgBox(std::string(kNotValid) + "\r\n" + taken.problem, vbOKOnly | vbCritical, kTitle);
            Unload();
            return;
        }
        MsgBox("The backup could not be read; nothing was restored.\r\n" + taken.problem, vbOKOnly | vbCritical,
               kTitle);
        mbBusy = false;
        return;
    }
    shell::FileClaim checking(candidate);
    if (std::string why = CheckRestorable(candidate.string(), settings); !why.empty()) {
        shell::DeleteFile(candidate);
        MsgBox(std::string(kNotValid) + "\r\n" + why, vbOKOnly | vbCritical, kTitle);
        Unload();
        return;
    }
    if (std::string why = AddSpeedIndexes(candidate.string()); !why.empty()) {
        shell::DeleteFile(candidate);
        MsgBox("The backup could not be read; nothing was restored.\r\n" + why, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }

    lblMessage.SetCaption("  ***  Restoring Data  ***   ***  Please Wait  ***");
    lblMessage.SetVisible(true);
    lblMessage.Refresh();
    App().UnloadAllExcept({"frmZivIduvezudu", "frmZendral", Name()});
    Refresh();

    // The database is replaced only under the library's exclusive lock: no other
    // program reads or writes it meanwhile, and a journal a dead writer left is
    // rolled back into the old data first, never into the restored one. While
    // another program holds on, nothing is closed or changed.
    ExclusiveHold hold(database.string());
    if (!hold.Taken()) {
        shell::DeleteFile(candidate);
        lblMessage.SetVisible(false);
        MsgBox("The backup could not be put in place; nothing was restored.\r\n" + hold.Taken().problem,
               vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }
    try {
        gcnDatabase.Close();
    } catch (const vb::Error &) {
    }

    std::string failure;
    const fs::path safety = folder / SafetyCopyName(Clock());
    if (CopyOutcome kept = hold.CopyTo(safety.string()); !kept)
        failure = "The safety copy of the database could not be made; nothing was restored.\r\n" + kept.problem;
    else if (CopyOutcome in = hold.CopyFrom(candidate.string()); !in)
        failure = "The backup could not be put in place; nothing was restored.\r\n" + in.problem;
    hold.Release();
    shell::DeleteFile(candidate);
    if (!failure.empty()) {
        if (std::string lost = ReopenDatabase(settings); !lost.empty()) {
            Unload();
            DatabaseLost(lost);
            return;
        }
        reconnected_ = true;
        MsgBox(failure, vbOKOnly | vbCritical, kTitle);
        Unload();
        return;
    }

    std::string reopen = ReopenDatabase(settings);
    if (reopen.empty()) {
        reconnected_ = true;
        RemoveStaleDistributionFiles(settings);
        MsgBox("Your data has been restored successfully!", vbOKOnly | vbInformation, kTitle);
        Unload();
        return;
    }

    // The restored file does not open as this edition's database: the safety
    // copy goes back where the database was, under the exclusive lock again.
    MsgBox(std::string(kNotValid) + "\r\n" + reopen, vbOKOnly | vbCritical, kTitle);
    try {
        gcnDatabase.Close();
    } catch (const vb::Error &) {
    }
    {
        ExclusiveHold back(database.string());
        CopyOutcome putBack = back.Taken() ? back.CopyFrom(safety.string()) : back.Taken();
        if (!putBack)
            MsgBox("The database could not be put back from its safety copy " + safety.string() + ".\r\n" +
                       putBack.problem,
                   vbOKOnly | vbCritical, kTitle);
    }
    if (std::string lost = ReopenDatabase(settings); !lost.empty()) {
        Unload();
        DatabaseLost(lost);
        return;
    }
    reconnected_ = true;
    Unload();
}

void frmRestoreData::cmdCancel_Click() { Unload(); }
