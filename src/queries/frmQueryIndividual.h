#pragma once
// "Query Individual Taxpayers": one bill at a time, found at or after a typed
// value and browsed forward and backward in the order of the chosen key; shows
// the bill's current version and its amounts in the chosen period.
#include "core/CommonForm.h"

#include "db/Recordset.h"

#include <string>

class frmQueryIndividual : public CommonForm {
public:
    frmQueryIndividual();

    // Search side.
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
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdBackward{this, "cmdBackward"};
    forms::TextBox txtSearch{this, "txtSearch"};
    forms::CommandButton cmdForward{this, "cmdForward"};

    // The bill shown.
    forms::Frame fraPropertyDescription{this, "fraPropertyDescription"};
    forms::Label lblControl1{fraPropertyDescription, "lblControl1"};
    forms::TextBox txtControl1{fraPropertyDescription, "txtControl1"};
    forms::Label lblName1{fraPropertyDescription, "lblName1"};
    forms::TextBox txtName1{fraPropertyDescription, "txtName1"};
    forms::Label lblMap1{fraPropertyDescription, "lblMap1"};
    forms::TextBox txtMap1{fraPropertyDescription, "txtMap1"};
    forms::Label lblBillNo1{fraPropertyDescription, "lblBillNo1"};
    forms::TextBox txtBillNo1{fraPropertyDescription, "txtBillNo1"};
    forms::Label lblMessage{this, "lblMessage"};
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

    forms::Frame fraAmounts{this, "fraAmounts"};
    forms::Label lblCounty{fraAmounts, "lblCounty"};
    forms::TextBox txtCounty{fraAmounts, "txtCounty"};
    forms::Label lblC1Face{fraAmounts, "lblC1Face"};
    forms::TextBox txtC1Face{fraAmounts, "txtC1Face"};
    forms::Label lblC2Face{fraAmounts, "lblC2Face"};
    forms::TextBox txtC2Face{fraAmounts, "txtC2Face"};
    forms::Label lblCTotal{fraAmounts, "lblCTotal"};
    forms::TextBox txtCTotal{fraAmounts, "txtCTotal"};
    forms::Label lblTwp{fraAmounts, "lblTwp"};
    forms::TextBox txtTwp{fraAmounts, "txtTwp"};
    forms::ControlArray<forms::Label> lblSpecFace{fraAmounts, "lblSpecFace", {1, 2, 3}};
    forms::ControlArray<forms::TextBox> txtSpecFace{fraAmounts, "txtSpecFace", {1, 2, 3}};
    forms::Label lblTTotal{fraAmounts, "lblTTotal"};
    forms::TextBox txtTTotal{fraAmounts, "txtTTotal"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdReceivePayment{this, "cmdReceivePayment"};
    forms::CommandButton cmdAdjustAmount{this, "cmdAdjustAmount"};
    forms::CommandButton cmdAddressChange{this, "cmdAddressChange"};
    forms::CommandButton cmdPrintTaxBill{this, "cmdPrintTaxBill"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};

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
    void cmdReceivePayment_Click();
    void cmdAdjustAmount_Click();
    void cmdAddressChange_Click();
    void cmdPrintTaxBill_Click();
    void cmdPaymentInfo_Click();

    // "D", "F" or "P"; empty until the first search or a period option.
    std::string PeriodCode() const { return mPeriod ? std::string(1, mPeriod) : std::string(); }

private:
    enum class Step { Search, Forward, Backward };
    void ChooseKey(forms::OptionButton &option);
    void Browse(bool forward);
    void ShowRecord(Step step);
    void ShowAmounts();
    void SetHandOffsEnabled(bool enabled);

    db::Recordset rsDistrict;
    db::Recordset rsMillfile;
    db::Recordset rsMaster;
    db::Recordset rsAdjust;
    db::Recordset rsBill;
    db::Recordset rsReceipt;
    // The statement's values, bound to its placeholders (gstrSQL holds its text).
    db::Params mParams;
    char mPeriod = 0;
    // The TCMaster row of the bill shown, where browsing carries on from: its
    // keys are the ones the rows are sorted by (an adjustment may rename the
    // bill's current version).
    std::string mKeyName, mKeyControl, mKeyMap, mKeyBillNo;
};
