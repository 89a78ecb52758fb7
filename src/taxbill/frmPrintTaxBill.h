#pragma once
// The tax bill form: its bill lookup and print run come with the tax bill
// printing; until then the form only says so.
#include "CommonForm.h"

class frmPrintTaxBill : public CommonForm {
public:
    frmPrintTaxBill();

    forms::Label lblNotYet{this, "lblNotYet"};
    forms::TextBox txtBillNo{this, "txtBillNo"};

    void Form_Load() override;
    void txtBillNo_LostFocus() {}
    void cmdOK_Click() {}
};
