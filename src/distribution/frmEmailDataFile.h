#pragma once
// "Zip And Email Data File": packs the edition's database file into an archive
// in the program folder and mails it to the edition's recipient.
#include "core/CommonForm.h"
#include "cZip.h"

namespace distribution {

class frmEmailDataFile : public core::CommonForm {
public:
    frmEmailDataFile();

    forms::CommandButton cmdZipAndEmail{this, "cmdZipAndEmail"};

    void Form_Load() override;
    void cmdZipAndEmail_Click();

private:
    cZip mZip;
    bool mbInstallation = false;
    std::string mstrDistrict, mstrWard;
};

} // namespace distribution
