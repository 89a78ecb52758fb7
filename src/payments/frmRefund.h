#pragma once
// "Apply Refunds": splits the refund of a saved receipt among one or more
// payees, numbered 1, 2, ... within the receipt, each taking its amount out of
// the receipt's rest (the row that holds the refund for the owner until a
// payee is applied). Shown modally by the payment form for the receipt it just
// saved, and by the refund distribution for a rest it holds back. It is handed
// the receipt and the owner; the bill and the rest are read from the receipt.
#include "core/AddressChecks.h"
#include "core/CommonForm.h"
#include "ledger/Refunds.h"

#include "vb/Currency.h"

#include <optional>
#include <string>

namespace payments {

// What Apply Refunds works on: the receipt, its owner as the opener shows the
// owner, and the opener's hold on the receipt's refund (taken by the form
// when empty).
struct RefundOpening {
    std::string recNum;
    ledger::OwnerAddress owner;
    ledger::RefundHold hold;
};

// The owner of the receipt's bill at the bill's address, as the payment form
// shows it; empty when it cannot be read (and the collector is told).
ledger::OwnerAddress OwnerOfReceipt(const std::string &recNum);

} // namespace payments

class frmRefund : public core::CommonForm {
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

    // Shows the form modally on the receipt; false, with the reason said, when
    // another desk has Apply Refunds open on it.
    bool ApplyTo(payments::RefundOpening &opening);

    void Form_Load() override;
    // Closed with part of the refund left: the rest stays with the owner, and
    // the form says so (and when the owner's address cannot take a cheque).
    bool Form_QueryUnload() override;
    void Form_Unload() override;
    void txtRefund_LostFocus();
    void cmdDisplayOwnersAddress_Click();
    void cmdApplyRefund_Click();

    // The receipt the form serves.
    const std::string &RecNum() const { return recNum_; }

private:
    // Reads the receipt's rest into txtRefundLeft; false, with the failure said,
    // when it cannot be read.
    bool ShowRefundLeft();
    void ShowLeft(const std::optional<ledger::SavedRefund> &saved);
    // The one check of a payee, for Apply's boxes and the owner's address
    // alike: a refund is a cheque mailed to the payee, so a name and a whole
    // mailing address, checked as a bill's address is.
    std::optional<core::AddressLack> PayeeLacks(const core::MailingAddress &payee) const;
    // The box of this form that holds the part.
    forms::Control &BoxOf(core::AddressPart part);
    // One payee's row of the receipt's refund; false, with the failure said, when not saved.
    bool RecordPayee(const vb::Currency &amount);

    std::string recNum_;
    ledger::OwnerAddress owner_;
    ledger::RefundHold hold_;
    // The rest as last read from the receipt; txtRefundLeft only shows it.
    vb::Currency rest_;
    bool receiptGone_ = false; // voided or removed by another program: nothing more to apply
};
