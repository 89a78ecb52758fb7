#pragma once
// "Select Data File": the picker of the mortgage-company payment file, by drive,
// folder and file. Its one result is the full path it writes into the update
// form's file name box.
#include "core/CommonForm.h"

class frmSelectFile : public core::CommonForm {
public:
    frmSelectFile();

    forms::Label lblDrive{this, "lblDrive"};
    forms::DriveListBox Drive1{this, "Drive1"};
    forms::Label lblFolder{this, "lblFolder"};
    forms::DirListBox Dir1{this, "Dir1"};
    forms::Label lblFileName{this, "lblFileName"};
    forms::FileListBox File1{this, "File1"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Drive1_Change();
    void Dir1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The full path chosen by the last OK.
    std::string mstrFullPath;
    // Where OK writes it: the file name box of the update form that opened the picker.
    forms::TextBox *mpFileNameBox = nullptr;

private:
    bool mbOpening = false; // the first choice of drive reports nothing
};
