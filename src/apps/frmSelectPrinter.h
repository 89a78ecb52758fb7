#pragma once
// Printer assignment: an installed printer for each of the three roles, stored
// in tbl_Printers.
#include "core/CommonForm.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class frmSelectPrinter : public core::CommonForm {
public:
    frmSelectPrinter();

    forms::Label lblReport{this, "lblReport"};
    forms::ComboBox cboReport{this, "cboReport"};
    forms::Label lblTaxBill{this, "lblTaxBill"};
    forms::ComboBox cboTaxBill{this, "cboTaxBill"};
    forms::Label lblReceipt{this, "lblReceipt"};
    forms::ComboBox cboReceipt{this, "cboReceipt"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void cboReport_DropDown();
    void cboTaxBill_DropDown();
    void cboReceipt_DropDown();
    void cboReport_KeyPress(int &KeyAscii);
    void cboTaxBill_KeyPress(int &KeyAscii);
    void cboReceipt_KeyPress(int &KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    // The combos and the roles they store, in the order they are saved.
    std::vector<std::pair<forms::ComboBox *, std::string>> Roles();

    // What each role's combo showed when the form opened.
    std::map<std::string, std::string> mShown;
};
