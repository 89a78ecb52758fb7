#pragma once
// "Query Individual Taxpayers" of the school interim editions: one bill at a time,
// found at or after a typed value and browsed forward and backward in the order of
// the chosen key, with its current version's school and debt amounts for a period,
// its paid, adjusted and address flags and its interim payment information. The
// interim bills carry no installments and no exclusion, so neither is shown.
#include "school/shell/frmQueryIndividual.h"

#include "db/Recordset.h"

#include <string>

namespace school_interim {

class frmQueryIndividual : public CommonForm {
public:
    frmQueryIndividual();

    forms::Frame fraSearchType{this, "fraSearchType"};
    forms::OptionButton optName{fraSearchType, "optName"};
    forms::OptionButton optControl{fraSearchType, "optControl"};
    forms::OptionButton optMap{fraSearchType, "optMap"};
    forms::OptionButton optBill{fraSearchType, "optBill"};
    forms::Frame fraName{fraSearchType, "fraName"};
    forms::TextBox txtName{fraName, "txtName"};
    forms::Frame fraControl{fraSearchType, "fraControl"};
    forms::TextBox txtControl{fraControl, "txtControl"};
    forms::Frame fraMap{fraSearchType, "fraMap"};
    forms::TextBox txtMap{fraMap, "txtMap"};
    forms::Frame fraBill{fraSearchType, "fraBill"};
    forms::TextBox txtBillNo{fraBill, "txtBillNo"};
    forms::CommandButton cmdSearch{this, "cmdSearch"};
    forms::CommandButton cmdBackward{this, "cmdBackward"};
    forms::TextBox txtSearch{this, "txtSearch"};
    forms::CommandButton cmdForward{this, "cmdForward"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdPayment{this, "cmdPayment"};
    forms::CommandButton cmdAdjust{this, "cmdAdjust"};
    forms::CommandButton cmdAddress{this, "cmdAddress"};
    forms::CommandButton cmdPrintTaxBill{this, "cmdPrintTaxBill"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};

    forms::Frame fraPropertyDescription{this, "fraPropertyDescription"};
    forms::Label lblControl1{fraPropertyDescription, "lblControl1"};
    forms::TextBox txtControl1{fraPropertyDescription, "txtControl1"};
    forms::Label lblName1{fraPropertyDescription, "lblName1"};
    forms::TextBox txtName1{fraPropertyDescription, "txtName1"};
    forms::Label lblMap1{fraPropertyDescription, "lblMap1"};
    forms::TextBox txtMap1{fraPropertyDescription, "txtMap1"};
    forms::Label lblBillNo1{fraPropertyDescription, "lblBillNo1"};
    forms::TextBox txtBillNo1{fraPropertyDescription, "txtBillNo1"};

    forms::TextBox txtMessage{this, "txtMessage"};
    forms::Label lblPayFlag{this, "lblPayFlag"};
    forms::TextBox txtPayFlag{this, "txtPayFlag"};
    forms::Label lblAdjFlag{this, "lblAdjFlag"};
    forms::TextBox txtAdjFlag{this, "txtAdjFlag"};
    forms::Label lblCAddrFlag{this, "lblCAddrFlag"};
    forms::TextBox txtCAddrFlag{this, "txtCAddrFlag"};

    forms::Frame frmPayPeriod{this, "frmPayPeriod"};
    forms::OptionButton optDiscount{frmPayPeriod, "optDiscount"};
    forms::OptionButton optFace{frmPayPeriod, "optFace"};
    forms::OptionButton optPenalty{frmPayPeriod, "optPenalty"};

    forms::Label lblSchool{this, "lblSchool"};
    forms::TextBox txtSchool{this, "txtSchool"};
    forms::Label lblSchool1{this, "lblSchool1"};
    forms::TextBox txtSchool1{this, "txtSchool1"};
    forms::Label lblTotal{this, "lblTotal"};
    forms::TextBox txtTotal{this, "txtTotal"};

    forms::TextBox txtSearching{this, "txtSearching"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void optName_Click();
    void optControl_Click();
    void optMap_Click();
    void optBill_Click();
    void txtBillNo_LostFocus();
    void cmdSearch_Click();
    void cmdForward_Click();
    void cmdBackward_Click();
    void cmdClearScreen_Click();
    void optDiscount_Click();
    void optFace_Click();
    void optPenalty_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();
    void cmdPayment_Click();
    void cmdAdjust_Click();
    void cmdAddress_Click();
    void cmdPrintTaxBill_Click();
    void cmdPaymentInfo_Click();

    // "D", "F" or "P"; empty until the first search or a period option.
    std::string PeriodCode() const { return mPeriod ? std::string(1, mPeriod) : std::string(); }

private:
    template <class Form> friend struct school::individual_query::Steps;
    using Step = school::individual_query::Step;
    void ChooseKey(forms::OptionButton &option);
    void ShowAmounts();
    // Hooks of the shared steps: the interim payment information, and no exclusion
    // or installments to show.
    void ReadPaymentInfo();
    void ShowExclusion() {}
    void ShowInstallments() {}
    void SetHandOffsEnabled(bool enabled);

    db::Recordset rsDistrict;
    db::Recordset rsMillfile;
    db::Recordset rsMaster;
    db::Recordset rsBill; // the shown version: the last TCAdjust row, or rsMaster
    db::Params mParams;   // bound to gstrSQL's placeholders
    char mPeriod = 0;
    bool mBillShown = false;
    // The TCMaster row of the bill shown, where browsing carries on from: the rows
    // are ordered by it (an adjustment may rename the bill's current version).
    std::string mKeyName, mKeyControl, mKeyMap, mKeyBillNo;
};

} // namespace school_interim
