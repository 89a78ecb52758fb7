#pragma once
// "Receive Full Payment": the county editions' payment form. The collector types
// a bill number, sees the bill as it now stands (each adjustment and change of
// address shown and announced in turn), enters payor, check number and amount,
// and accepts; the receipt is recorded, an overpayment handed to the refund form.
#include "AmountsDue.h"

#include "CommonForm.h"

#include "db/Recordset.h"
#include "vb/Date.h"

#include <string>

class frmReceivePayment : public CommonForm {
public:
    frmReceivePayment();

    forms::Label lblDate{this, "lblDate"};
    forms::TextBox txtDate{this, "txtDate"};
    forms::CommandButton cmdDate{this, "cmdDate"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    forms::Label lblName{fraAddress, "lblName"};
    forms::TextBox txtName{fraAddress, "txtName"};
    forms::Label lblAddr1{fraAddress, "lblAddr1"};
    forms::TextBox txtAddr1{fraAddress, "txtAddr1"};
    forms::Label lblAddr2{fraAddress, "lblAddr2"};
    forms::TextBox txtAddr2{fraAddress, "txtAddr2"};
    forms::Label lblCity{fraAddress, "lblCity"};
    forms::TextBox txtCity{fraAddress, "txtCity"};
    forms::Label lblState{fraAddress, "lblState"};
    forms::ComboBox cboState{fraAddress, "cboState"};
    forms::Label lblZipCode{fraAddress, "lblZipCode"};
    forms::TextBox txtZipCode{fraAddress, "txtZipCode"};
    forms::Label lblZipDash{fraAddress, "lblZipDash"};
    forms::TextBox txtZipCode2{fraAddress, "txtZipCode2"};
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
    forms::Label lblDesc1{fraAddress, "lblDesc1"};
    forms::TextBox txtDesc1{fraAddress, "txtDesc1"};
    forms::Label lblDesc2{fraAddress, "lblDesc2"};
    forms::TextBox txtDesc2{fraAddress, "txtDesc2"};
    forms::Label lblDesc3{fraAddress, "lblDesc3"};
    forms::TextBox txtDesc3{fraAddress, "txtDesc3"};
    forms::Label lblDeedRef{fraAddress, "lblDeedRef"};
    forms::TextBox txtDeedBook{fraAddress, "txtDeedBook"};
    forms::Label lblDeedSlash{fraAddress, "lblDeedSlash"};
    forms::TextBox txtDeedPage{fraAddress, "txtDeedPage"};
    forms::Label lblLandUse{fraAddress, "lblLandUse"};
    forms::ComboBox cboLandUse{fraAddress, "cboLandUse"};
    forms::Label lblAcreage{fraAddress, "lblAcreage"};
    forms::TextBox txtAcreage{fraAddress, "txtAcreage"};
    forms::Label lblAssLand{fraAddress, "lblAssLand"};
    forms::TextBox txtAssLand{fraAddress, "txtAssLand"};
    forms::Label lblAssImpr{fraAddress, "lblAssImpr"};
    forms::TextBox txtAssImpr{fraAddress, "txtAssImpr"};
    forms::Label lblAssTotal{fraAddress, "lblAssTotal"};
    forms::TextBox txtAssTotal{fraAddress, "txtAssTotal"};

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

    forms::Frame fraPaymentInfo{this, "fraPaymentInfo"};
    forms::Label lblPayor{fraPaymentInfo, "lblPayor"};
    forms::TextBox txtPayor{fraPaymentInfo, "txtPayor"};
    forms::Label lblChecknum{fraPaymentInfo, "lblChecknum"};
    forms::TextBox txtChecknum{fraPaymentInfo, "txtChecknum"};
    forms::Label lblAmount{fraPaymentInfo, "lblAmount"};
    forms::TextBox txtAmount{fraPaymentInfo, "txtAmount"};

    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};

    // Public: the query forms' hand-off clears the form, writes the bill number
    // into txtBillNo and runs the lookup.
    void cmdClearScreen_Click();
    void txtBillNo_LostFocus();

    void Form_Load() override;
    void txtDate_LostFocus();
    void cmdDate_Click();
    void txtPayor_LostFocus();
    void txtChecknum_LostFocus();
    void txtAmount_LostFocus();
    void cmdAccept_Click();
    void cmdQuery_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

    // Set only while the accept step clears the screen after a save.
    bool mbAccepting = false;

    // For the refund form and tests: the period of the amounts shown and the
    // installation's tolerance.
    char PeriodCode() const { return periodCode_; }
    vb::Currency Tolerance() const { return tolerance_; }

private:
    void ShowBillOnForm();
    void ShowChangedAddress();
    void ShowAmountsDue();
    void ShowAmounts(const payments::AmountsDue &due);
    void SetPeriodFor(const vb::Date &received);
    // The field checks of the accept step; false after a refusal (focus moved).
    bool CheckDate();
    bool CheckChecknum();
    bool CheckPayor();
    bool CheckAmount();
    bool Save(const payments::AmountsDue &due, vb::Currency overage, vb::Currency refund, std::string &receipt);

    db::Recordset rsMaster, rsAdjust, rsAddress, rsReceipt, rsMillfile, rsBill, rsSpectax, rsTwpboro, rsDistrict;

    char periodCode_ = payments::kFace;
    vb::Date discDate_, penDate_;
    vb::Currency tolerance_;
    std::string rememberedDate_, rememberedPayor_, rememberedChecknum_, rememberedAmount_;
    payments::BillAmounts bill_;
    payments::AmountsDue due_;
    // The version the collector was shown: AdjFlag, and the AdjNo of the last
    // TCAdjust row (-1 for the bill as billed).
    std::string shownAdjFlag_;
    int shownAdjNo_ = -1;
};
