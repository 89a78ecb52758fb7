#pragma once
// "Receive Full Payment" of the school interim editions: one payment in full
// against an interim school bill in the discount, face or penalty period of the
// date received. The bill is shown as it now stands (each adjustment and change
// of address announced in turn); the collector enters payor, check number and
// amount and accepts. No installments in these editions.
#include "CommonForm.h"

#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <string>

namespace school_interim {

class frmReceivePayment : public CommonForm {
public:
    frmReceivePayment();

    forms::Label lblDateReceived{this, "lblDateReceived"};
    forms::TextBox txtDate{this, "txtDate"};
    forms::CommandButton cmdDate{this, "cmdDate"};
    forms::Label lblBill{this, "lblBill"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};

    forms::Frame fraAddress{this, "fraAddress"};
    forms::Label lblControl{fraAddress, "lblControl"};
    forms::TextBox txtControl{fraAddress, "txtControl"};
    forms::Label lblMap{fraAddress, "lblMap"};
    forms::TextBox txtMap{fraAddress, "txtMap"};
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
    forms::Label lblSchool{fraAmounts, "lblSchool"};
    forms::TextBox txtSchool{fraAmounts, "txtSchool"};
    forms::Label lblSchool1{fraAmounts, "lblSchool1"};
    forms::TextBox txtSchool1{fraAmounts, "txtSchool1"};
    forms::Label lblTotal{fraAmounts, "lblTotal"};
    forms::TextBox txtTotal{fraAmounts, "txtTotal"};

    forms::CommandButton cmdPaymentInfo{this, "cmdPaymentInfo"};

    forms::Frame fraPaymentInfo{this, "fraPaymentInfo"};
    forms::Label lblPayor{fraPaymentInfo, "lblPayor"};
    forms::TextBox txtPayor{fraPaymentInfo, "txtPayor"};
    forms::Label lblChecknum{fraPaymentInfo, "lblChecknum"};
    forms::TextBox txtChecknum{fraPaymentInfo, "txtChecknum"};
    forms::Label lblAmount{fraPaymentInfo, "lblAmount"};
    forms::TextBox txtAmount{fraPaymentInfo, "txtAmount"};

    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::CommandButton cmdQuery{this, "cmdQuery"};
    forms::CommandButton cmdClearScreen{this, "cmdClearScreen"};
    forms::CommandButton cmdPrintScreen{this, "cmdPrintScreen"};
    forms::CommandButton cmdAccept{this, "cmdAccept"};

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
    void cmdPaymentInfo_Click();
    void cmdQuery_Click();
    void cmdPrintScreen_Click();
    void cmdExit_Click();

    // Set by Accept around its own Clear Screen, which then leaves mbBusy set.
    bool bAccepting = false;

    // Read by the save and by tests: the period of the date received and the
    // differences of each levy in that period.
    std::string strPeriod = "F";
    vb::Currency curSDiscountDiff, curSPenaltyDiff, curS1DiscountDiff, curS1PenaltyDiff;

private:
    void ShowBillOnForm();
    void ShowChangedAddress();
    void ShowAmountsDue();
    void ComputePaymentAmount();
    // The checks of Accept; false after a refusal (focus moved).
    bool CheckDate();
    bool CheckChecknum();
    bool CheckPayor();
    bool CheckAmount();
    bool Save(vb::Currency overage, vb::Currency refund, std::string &receipt);

    db::Recordset rsDistrict, rsTwpboro, rsMillfile, rsMaster, rsAdjust, rsAddress, rsReceipt, rsBill;
    std::string strLastDate, strLastPayor, strLastChecknum, strLastAmount;

    // The installation's period dates; without its Millfile row every date
    // falls at face and nothing is tolerated.
    vb::Date discDate_, penDate_;
    vb::Currency tolerance_;
    // The flags and version of the bill as the collector was shown it.
    std::string shownPayFlag_, shownAdjFlag_;
    int shownAdjNo_ = -1;
};

} // namespace school_interim
