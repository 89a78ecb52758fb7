/*
 * Takes a backup's name and folder, has the user confirm, passes the work to RestoreBackup and
 * turns the outcome into messages. Form_Load must run first, since it sets the database path that
 * the restore replaces. Two callbacks given to RestoreBackup share the LongRun and the stillOpen
 * text with the click handler, so a cancel or a window that stays open ends the run as Stopped.
 * The switch at the end either unloads the window or leaves it up for another try. An outcome
 * counts as told only after its messages have been shown, and TellUnseenRestore shows at start-up
 * those that were not.
 */
#include "frmRestoreData.h"

#include "core/Database.h"
#include "distribution/backup/BackupService.h"
#include "ledger/ShellStartup.h"
#include "DatabaseFileLayout.h"
#include "core/ProgramEdition.h"
#include "core/StartUpScreens.h"

#include "shell/Shell.h"
#include "vb/Runtime.h"

#include <optional>

using core::ApplyTitle;
using core::CommonForm;
using core::EditionSettings;
using core::ProgramEdition;
using core::SayDatabaseNotAvailable;

namespace distribution {

using namespace forms;
namespace fs = std::filesystem;

namespace {
const char *kTitle = "Restore Tax Collector Database";
const char *kNotValid = "This is not a valid tax collector database to restore!";

// The program cannot go on without its database: says so with the reason and
// ends, as start-up does when the database is not available.
void DatabaseLost(const std::string &reason)
{
    SayDatabaseNotAvailable(reason);
    // Without a main window there is nothing to unload, and the message is all that happens.
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->Unload();
}
// The caption of a window still open beside the restore's own and the main
// window's, or empty when there is none.
std::string OtherWindowOpen(const Form &restoring)
{
    // Stops at the first window found, so with several open only one is named. The quotes are part
    // of the result: a window with a blank caption still gives two quote characters, so the
    // caller's empty() test does not miss it. A form named frmZendral never holds up a restore.
    for (Form *f : App().LoadedForms())
        if (f != &restoring && f != App().MainWindow() && f->Name() != "frmZendral")
            return "\"" + f->Caption() + "\"";
    return {};
}
} // namespace

// Shows each message in its own box and returns at once when there is nothing to tell.
void TellUnseenRestore(const EditionSettings &settings)
{
    const std::vector<std::string> said = UnseenRestore(settings);
    if (said.empty())
        return;
    for (const std::string &s : said)
        MsgBox(s, vbOKOnly | vbExclamation, kTitle);
    // Marked as told only if no end signal came while the boxes were up; otherwise the messages
    // may not have been read and must remain for the next start.
    if (shell::EndSignal() == 0)
        RestoreTold(core::gcnDatabase.DatabasePath());
}

// Static, so a replacement clock holds for every window of this type until it is set back. It is
// called once in each restore that gets past the question.
std::function<vb::Date()> frmRestoreData::Clock = [] { return vb::Date::now(); };

frmRestoreData::frmRestoreData() : CommonForm("frmRestoreData")
{
    SetCaption("RESTORE Tax Collector Data");
    lblRestoreMessage.SetCaption("You are about to restore a previous backup of your Tax Collector database. Using "
                                 "the feature will destroy all data currently in your database.");
    fraRestoreDatabase.SetCaption("Restore Tax Collector Database");
    chkDesktop.SetCaption("   Copy the Tax Collector database backup from your desktop.          (This is useful if "
                          "you plan to restore the data file from a CD.)");
    cmdRestore.SetCaption("&Restore");
    LayOutDatabaseFileForm({fraCurrentDatabaseInfo, imgBackup, lblRestoreMessage, lblFileNameCaption, lblFileName1,
                            lblLocationCaption, lblLocation1, lblMessage, fraRestoreDatabase,
                            lblRestoreFileNameCaption, txtFileName, lblRestoreLocationCaption, txtFileLocation,
                            chkDesktop, cmdRestore, cmdCancel});

    // The handlers capture this, so they must not be called once the form is gone.
    chkDesktop.Click = [this] { chkDesktop_Click(); };
    cmdRestore.Click = [this] { cmdRestore_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    BusyOnMouseDown();
}

void frmRestoreData::Form_Load()
{
    SizeAndCentre(6750, 5950);
    // The path is kept for cmdRestore_Click, which takes its target from here and not from the
    // labels or the text boxes.
    databasePath_ = ShowDatabaseFile(lblFileName1, lblLocation1, txtFileName, txtFileLocation);
}

// The typed folder is ignored while the box is ticked, so its field is hidden. The text in it is
// not changed, and unticking brings it back as it was.
void frmRestoreData::chkDesktop_Click() { txtFileLocation.SetVisible(chkDesktop.Value() != vbChecked); }

void frmRestoreData::cmdRestore_Click()
{
    Busy busy(*this);
    // Cleared before any check, so that an attempt refused or declined below does not leave
    // Reconnected() answering for an earlier restore.
    reconnected_ = false;
    const EditionSettings &settings = ProgramEdition();
    const fs::path database = databasePath_;
    const std::string name = shell::TypedFileName(txtFileName.Text());
    const fs::path from = chkDesktop.Value() == vbChecked
                              ? fs::path(shell::SpecialFolderPath(shell::SpecialFolder::Desktop))
                              : fs::path(txtFileLocation.Text());
    // An empty result means the name is acceptable. The first of the two texts is for naming the
    // database itself, the second for naming a file that it keeps beside it. Any problem puts the
    // focus back in the name field and leaves the window open.
    if (std::string why = BackupNameProblem(
            name, from, database,
            {"The database cannot be restored from itself: give the name of a backup.",
             "The database cannot be restored from a file it keeps beside it: give the name of a backup."});
        !why.empty()) {
        MsgBox(why, vbOKOnly | vbExclamation, kTitle);
        txtFileName.SetFocus();
        return;
    }

    // The date may be missing; the question then shows empty quotes in its place and is still
    // asked.
    auto changed = shell::FileDateTime(database);
    std::string question = "Do you want to restore the file named '" + lblLocation1.Caption() + lblFileName1.Caption() +
                           "' with a date of '" + (changed ? changed->toString() : std::string()) + "'?";
    if (MsgBox(question, vbYesNo | vbQuestion, kTitle) == vbNo) {
        MsgBox("File Not Restored", vbOKOnly | vbExclamation, "Restore Database");
        return;
    }

    const fs::path source = from / name;
    // Cancel (the button, Esc or the close box) is honoured until the database
    // is held: the database then stays exactly as it was. Once held, the
    // restore goes to its end.
    std::optional<LongRun> run;
    run.emplace(*this, cmdCancel);
    // Every other window closes first: none acts on what it read from the
    // file as it was. One that stays open stops the restore.
    std::string stillOpen;
    // The first callback must run before the second: it puts up the wait text and records any
    // window that stayed open. The second gives the go-ahead only when Cancel was not pressed and
    // stillOpen is empty, and stillOpen starts out empty.
    const RestoreOutcome restored = RestoreBackup(
        {database, source, Clock(), true}, settings,
        [this, &stillOpen] {
            WaitAlone(*this, lblMessage, "  ***  Restoring Data  ***   ***  Please Wait  ***");
            stillOpen = OtherWindowOpen(*this);
        },
        [&run, &stillOpen] { return !run->Cancelled() && stillOpen.empty(); });
    // The run is held in an optional so that it can be ended here, before the message boxes and
    // the Unload calls below, and not only when the function returns.
    run.reset();
    // Told once the collector has seen how it ended; a restore whose end is
    // not seen (the program ended meanwhile) is said at the next start.
    struct Told {
        // The work is in the destructor because the switch leaves by many returns, and each of
        // them must pass through it after its last message. The object is declared after database
        // and restored, so it is destroyed before the two it refers to. A lost database is not
        // marked as told.
        const fs::path &database;
        const RestoreOutcome &restored;
        ~Told()
        {
            if (shell::EndSignal() == 0 && restored.lost.empty())
                RestoreTold(database);
        }
    } told{database, restored};
    reconnected_ = restored.reconnected;
    // The title has to match whichever database the connection was reopened on, so this also
    // applies when the old one was put back.
    if (restored.reconnected)
        ApplyTitle(settings, restored.title.TaxYear, restored.title.Borough);
    // PutBack is left out because its case below has reasons of its own to show before it ends in
    // DatabaseLost too.
    if (!restored.lost.empty() && restored.result != RestoreResult::PutBack) {
        Unload();
        DatabaseLost(restored.lost);
        return;
    }
    // A case that ends in break leaves the window open with its fields as typed, so the user can
    // correct the name or try again later. The cases that call Unload end this window's work.
    switch (restored.result) {
    case RestoreResult::Restored:
        MsgBox("Your data has been restored successfully!", vbOKOnly | vbInformation, kTitle);
        // Each of these notes is ready-made text from the service, and an empty one means there is
        // nothing to say.
        if (!restored.removedFiles.empty())
            MsgBox(restored.removedFiles, vbOKOnly | vbInformation, kTitle);
        if (!restored.flagsRepaired.empty())
            MsgBox(restored.flagsRepaired, vbOKOnly | vbInformation, kTitle);
        if (!restored.oddValues.empty())
            MsgBox(restored.oddValues, vbOKOnly | vbExclamation, kTitle);
        core::TellTextConversion(core::TextConversionMessage(restored.texts));
        Unload();
        return;
    case RestoreResult::Stopped:
        lblMessage.SetVisible(false);
        // A cancel and a window that stayed open both arrive as Stopped, and stillOpen tells them
        // apart. If both happened, the open window is reported and this form stays up.
        if (!stillOpen.empty()) {
            MsgBox("The window " + stillOpen + " did not close, so nothing was restored. Close it, then restore again.",
                   vbOKOnly | vbExclamation, kTitle);
            return;
        }
        MsgBox("The restore was cancelled; nothing was restored.", vbOKOnly | vbExclamation, kTitle);
        cmdCancel_Click();
        return;
    case RestoreResult::Busy:
        // The wait text came from the first callback and would otherwise stay on a window that
        // remains open.
        lblMessage.SetVisible(false);
        MsgBox("Nothing was restored. " + restored.reason, vbOKOnly | vbExclamation, kTitle);
        break;
    case RestoreResult::NoBackupFile:
        MsgBox("There is no backup file " + source.string() + ". Nothing was restored.", vbOKOnly | vbExclamation,
               kTitle);
        break;
    case RestoreResult::NotValid:
        MsgBox(std::string(kNotValid) + "\r\n" + restored.reason, vbOKOnly | vbCritical, kTitle);
        Unload();
        return;
    case RestoreResult::NotRead:
        MsgBox("The backup " + restored.file.string() + " could not be read; nothing was restored.\r\n" +
                   restored.reason,
               vbOKOnly | vbCritical, kTitle);
        break;
    case RestoreResult::NotCopied:
        MsgBox("The backup could not be copied to " + restored.file.string() +
                   " beside the database; nothing was restored.\r\n" + restored.reason,
               vbOKOnly | vbCritical, kTitle);
        break;
    case RestoreResult::NotHeld:
        lblMessage.SetVisible(false);
        MsgBox("The database " + restored.file.string() + " could not be replaced; nothing was restored.\r\n" +
                   restored.reason,
               vbOKOnly | vbCritical, kTitle);
        break;
    case RestoreResult::NoSafetyCopy:
        MsgBox("The safety copy " + restored.file.string() + " could not be made; nothing was restored.\r\n" +
                   restored.reason,
               vbOKOnly | vbCritical, kTitle);
        Unload();
        return;
    case RestoreResult::NotPutInPlace:
        MsgBox("The backup could not be copied over the database " + restored.file.string() +
                   "; nothing was restored.\r\n" + restored.reason,
               vbOKOnly | vbCritical, kTitle);
        Unload();
        return;
    case RestoreResult::PutBack:
        // The restored file did not open as this edition's database.
        MsgBox(std::string(kNotValid) + "\r\n" + restored.reason, vbOKOnly | vbCritical, kTitle);
        // Names the safety copy because the database as it was before the restore is to be found
        // there.
        if (!restored.notPutBack.empty())
            MsgBox("The database could not be put back from its safety copy " + restored.safetyCopy.string() +
                       ".\r\n" + restored.notPutBack,
                   vbOKOnly | vbCritical, kTitle);
        Unload();
        // With lost empty, only this window closes and the program goes on; otherwise DatabaseLost
        // unloads the main window as well.
        if (!restored.lost.empty())
            DatabaseLost(restored.lost);
        return;
    }
}

void frmRestoreData::cmdCancel_Click() { Unload(); }

} // namespace distribution
