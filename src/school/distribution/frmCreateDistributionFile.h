#pragma once
// "Create Distribution File" of the school edition: writes the fixed-width file of
// one distribution for the county office, one line per distributed void, then per
// receipt; Districts "06" and "11" get the comma-separated file beside it.
#include "CommonForm.h"

#include "db/Recordset.h"

namespace school {

class frmCreateDistributionFile : public CommonForm {
public:
    frmCreateDistributionFile();

    forms::Label lblDisbNum{this, "lblDisbNum"};
    forms::TextBox txtDisbNum{this, "txtDisbNum"};
    forms::CommandButton cmdCreate{this, "cmdCreate"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::TextBox txtVoid{this, "txtVoid"};

    void Form_Load() override;
    void Form_Unload() override;
    void cmdCreate_Click();
    void txtDisbNum_Change();

private:
    db::Recordset rsMillfile;
};

} // namespace school
