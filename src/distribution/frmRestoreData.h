#pragma once
// Restoring a backup over the edition's database: the window asks for the
// backup and the collector's yes, and tells what the restore service
// (distribution/backup/BackupService.h) made of it; the service keeps a dated
// safety copy of the database first, both made under the database library's
// exclusive lock, and gives the connection back afterwards.
#include "core/CommonForm.h"
#include "core/EditionSettings.h"

#include "vb/Date.h"

#include <functional>

namespace distribution {

class frmRestoreData : public core::CommonForm {
public:
    frmRestoreData();

    forms::Frame fraCurrentDatabaseInfo{this, "fraCurrentDatabaseInfo"};
    forms::Image imgBackup{fraCurrentDatabaseInfo, "imgBackup"};
    forms::Label lblRestoreMessage{fraCurrentDatabaseInfo, "lblRestoreMessage"};
    forms::Label lblFileNameCaption{fraCurrentDatabaseInfo, "lblFileNameCaption"};
    forms::Label lblFileName1{fraCurrentDatabaseInfo, "lblFileName1"};
    forms::Label lblLocationCaption{fraCurrentDatabaseInfo, "lblLocationCaption"};
    forms::Label lblLocation1{fraCurrentDatabaseInfo, "lblLocation1"};
    forms::Label lblMessage{fraCurrentDatabaseInfo, "lblMessage"};

    forms::Frame fraRestoreDatabase{this, "fraRestoreDatabase"};
    forms::Label lblRestoreFileNameCaption{fraRestoreDatabase, "lblRestoreFileNameCaption"};
    forms::TextBox txtFileName{fraRestoreDatabase, "txtFileName"};
    forms::Label lblRestoreLocationCaption{fraRestoreDatabase, "lblRestoreLocationCaption"};
    forms::TextBox txtFileLocation{fraRestoreDatabase, "txtFileLocation"};
    forms::CheckBox chkDesktop{fraRestoreDatabase, "chkDesktop"};

    forms::CommandButton cmdRestore{this, "cmdRestore"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void chkDesktop_Click();
    void cmdRestore_Click();
    void cmdCancel_Click();

    // The computer's clock, for the safety copy's name (tests fix it).
    static std::function<vb::Date()> Clock;

    // Whether the last restore closed the connection and opened it again (on
    // the restored database or the one put back); a refused one did not.
    bool Reconnected() const { return reconnected_; }

private:
    std::string databasePath_;
    bool reconnected_ = false;
};

// At the start: what came of a restore that did not finish, or finished
// unseen, told (BackupService.h's UnseenRestore).
void TellUnseenRestore(const core::EditionSettings &settings);

} // namespace distribution
