#pragma once
// Backing up the edition's database: the window asks for the backup's name and
// tells what the backup service (distribution/backup/BackupService.h) made of
// it: a checked copy beside the database (and on the desktop when asked), made
// while the connection stays open, then the title set again.
#include "core/CommonForm.h"

namespace distribution {

class frmBackupData : public core::CommonForm {
public:
    frmBackupData();

    forms::Frame fraCurrentDatabaseInfo{this, "fraCurrentDatabaseInfo"};
    forms::Image imgBackup{fraCurrentDatabaseInfo, "imgBackup"};
    forms::Label lblBackupMessage{fraCurrentDatabaseInfo, "lblBackupMessage"};
    forms::Label lblFileNameCaption{fraCurrentDatabaseInfo, "lblFileNameCaption"};
    forms::Label lblFileName1{fraCurrentDatabaseInfo, "lblFileName1"};
    forms::Label lblLocationCaption{fraCurrentDatabaseInfo, "lblLocationCaption"};
    forms::Label lblLocation1{fraCurrentDatabaseInfo, "lblLocation1"};
    forms::Label lblMessage{fraCurrentDatabaseInfo, "lblMessage"};

    forms::Frame fraBackupDatabase{this, "fraBackupDatabase"};
    forms::Label lblBackupFileNameCaption{fraBackupDatabase, "lblBackupFileNameCaption"};
    forms::TextBox txtFileName{fraBackupDatabase, "txtFileName"};
    forms::Label lblBackupLocationCaption{fraBackupDatabase, "lblBackupLocationCaption"};
    forms::TextBox txtFileLocation{fraBackupDatabase, "txtFileLocation"};
    forms::CheckBox chkDesktop{fraBackupDatabase, "chkDesktop"};

    forms::CommandButton cmdBackup{this, "cmdBackup"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void cmdBackup_Click();
    void cmdCancel_Click();

private:
    std::string databasePath_; // the file itself, as the connection had it
};

} // namespace distribution
