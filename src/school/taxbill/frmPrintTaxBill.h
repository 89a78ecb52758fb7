#pragma once
// "Print Real Estate Tax Bills" of the school edition: prints the bill of one bill
// number on the tax bill printer as the options say: the bill page with its
// installment coupons, the address page, or both. The query, adjustment and
// change-of-address forms hand bills to it: they write txtBillNo, set an option,
// call cmdOK_Click and close the form.
#include "BillPage.h"

#include "core/CommonForm.h"

namespace school {

class frmPrintTaxBill : public core::CommonForm, public taxbill::BillPageState {
public:
    frmPrintTaxBill();

    forms::Label lblYear{this, "lblYear"};
    forms::TextBox txtYear{this, "txtYear"};
    forms::Label lblSBillNo{this, "lblSBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::OptionButton optBill{this, "optBill"};
    forms::OptionButton optAddress{this, "optAddress"};
    forms::OptionButton optBillAddress{this, "optBillAddress"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtDistrict{this, "txtDistrict"};
    forms::Label lblControlDash1{this, "lblControlDash1"};
    forms::TextBox txtWard{this, "txtWard"};
    forms::Label lblControlDash2{this, "lblControlDash2"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblName{this, "lblName"};
    forms::TextBox txtName{this, "txtName"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void txtYear_Change();
    // The print run; public for the handing forms.
    void cmdOK_Click();
    void cmdCancel_Click();

    // True while the load fills the year box; stays true when the load found no
    // Millfile row.
    bool LoadingYear = false;
    // Set by the load until the form is first active: it then opens on the bill number.
    bool mbOpening = false;

private:
    bool CheckBillNumber();
    // Draws every sheet of the bill; throws on a failure of the database or printer.
    void PrintBills();
    void ShowDisplayBoxes(bool visible);
};

} // namespace school
