#pragma once
// "Maintain Millages": the rates, percentages, period dates, bill lines and
// tolerance of the county-wide Millfile row and of the installation's own row.
#include "MillageForm.h"

class frmMaintainMillages : public bills::MillageForm {
public:
    frmMaintainMillages();

    forms::Label lblCountyRow{this, "lblCountyRow"};
    forms::TextBox txtCMR{this, "txtCMR"};
    forms::TextBox txtCMO{this, "txtCMO"};
    forms::TextBox txtCPC{this, "txtCPC"};
    forms::TextBox txtCD{this, "txtCD"};
    forms::TextBox txtCP{this, "txtCP"};
    forms::Label lblCountySpecRow{this, "lblCountySpecRow"};
    forms::TextBox txtC1MR{this, "txtC1MR"};
    forms::Label lblC1TaxName{this, "lblC1TaxName"};
    forms::TextBox txtC1TaxName{this, "txtC1TaxName"};
    forms::Label lblTwpRow{this, "lblTwpRow"};
    forms::TextBox txtTMR{this, "txtTMR"};
    forms::TextBox txtTMO{this, "txtTMO"};
    forms::TextBox txtTPC{this, "txtTPC"};
    forms::TextBox txtTD{this, "txtTD"};
    forms::TextBox txtTP{this, "txtTP"};

    void Form_Load() override;
    void cmdAccept_Click() override;

protected:
    forms::TextBox &FirstBox() override { return txtCMR; }
};
