#pragma once
// "Apply Refunds" of the school interim editions: splits the refund of the
// payment just saved among one or more payees, one TCRefund row each, numbered
// 1, 2, ... within the receipt. Shown modally by the interim payment form, which
// leaves the refund in gcurRefund and stays loaded underneath with the bill.
#include "CommonForm.h"

namespace school_interim {

class frmRefund : public CommonForm {
public:
    frmRefund();

    forms::Label lblControl{this, "lblControl"};
    forms::TextBox txtControl{this, "txtControl"};
    forms::Label lblMap{this, "lblMap"};
    forms::TextBox txtMap{this, "txtMap"};
    forms::Label lblBillNo{this, "lblBillNo"};
    forms::TextBox txtBillNo{this, "txtBillNo"};
    forms::Label lblAdjNo{this, "lblAdjNo"};
    forms::TextBox txtAdjNo{this, "txtAdjNo"};
    forms::Label lblRecnum{this, "lblRecnum"};
    forms::TextBox txtRecnum{this, "txtRecnum"};
    forms::Frame fraRefundInfo{this, "fraRefundInfo"};
    forms::Label lblRefund{fraRefundInfo, "lblRefund"};
    forms::TextBox txtRefund{fraRefundInfo, "txtRefund"};
    forms::Label lblRefundLeft{fraRefundInfo, "lblRefundLeft"};
    forms::TextBox txtRefundLeft{fraRefundInfo, "txtRefundLeft"};
    forms::CommandButton cmdDisplayOwnersAddress{fraRefundInfo, "cmdDisplayOwnersAddress"};
    forms::Label lblName{fraRefundInfo, "lblName"};
    forms::TextBox txtName{fraRefundInfo, "txtName"};
    forms::Label lblAddr1{fraRefundInfo, "lblAddr1"};
    forms::TextBox txtAddr1{fraRefundInfo, "txtAddr1"};
    forms::Label lblAddr2{fraRefundInfo, "lblAddr2"};
    forms::TextBox txtAddr2{fraRefundInfo, "txtAddr2"};
    forms::Label lblCity{fraRefundInfo, "lblCity"};
    forms::TextBox txtCity{fraRefundInfo, "txtCity"};
    forms::Label lblState{fraRefundInfo, "lblState"};
    forms::ComboBox cboState{fraRefundInfo, "cboState"};
    forms::Label lblZipCode{fraRefundInfo, "lblZipCode"};
    forms::TextBox txtZipCode{fraRefundInfo, "txtZipCode"};
    forms::Label lblZipDash{fraRefundInfo, "lblZipDash"};
    forms::TextBox txtZipCode2{fraRefundInfo, "txtZipCode2"};
    forms::Label lblDesc1{fraRefundInfo, "lblDesc1"};
    forms::TextBox txtDesc1{fraRefundInfo, "txtDesc1"};
    forms::CommandButton cmdApplyRefund{fraRefundInfo, "cmdApplyRefund"};

    void Form_Load() override;
    void txtRefund_LostFocus();
    void cmdDisplayOwnersAddress_Click();
    void cmdApplyRefund_Click();

    // The payees recorded for the receipt so far; the next row is one more.
    int PayeeCount() const { return payees_; }

private:
    int payees_ = 0;
};

} // namespace school_interim
