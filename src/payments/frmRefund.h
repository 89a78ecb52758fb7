#pragma once
// "Apply Refunds": splits the refunded part of an overpayment among one or more
// payees, one TCRefund row each, numbered 1, 2, ... within the receipt. Shown
// modally by the payment form, which stays loaded underneath with the paid bill,
// and at the start for a receipt whose refund a payee never took (the program
// ended while it was being applied). The receipt, its bill and the amount left
// are read from the saved receipt (gstrLastReceiptNum), in every edition.
#include "core/AddressChecks.h"
#include "core/CommonForm.h"
#include "ledger/Refunds.h"

#include "vb/Currency.h"

#include <functional>
#include <optional>
#include <string>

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

    void Form_Load() override;
    // Closed with part of the refund left (its close box, the program closing):
    // the rest goes to the owner where the owner's address would take a cheque,
    // and is said; else the form stays open and says what the address lacks.
    bool Form_QueryUnload() override;
    void txtRefund_LostFocus();
    void cmdDisplayOwnersAddress_Click();
    void cmdApplyRefund_Click();

    // The payees recorded for the receipt so far; the next row is one more.
    int PayeeCount() const { return payees_; }

protected:
    // What the payment form underneath shows: the bill, and the owner's address.
    struct PaymentView {
        std::string control, map, billNo, adjNo;
        std::string name, addr1, addr2, city, state, zipCode, zipCode2;
        bool unread = false; // the owner's address could not be read (and the collector was told)
    };
    // Every edition's payment form names these boxes alike; nullopt when the
    // form is not loaded (the start reopening a refund), never loading it.
    template <class Payment>
    static std::optional<PaymentView> ViewOf(const Payment &p)
    {
        if (!p.IsLoaded())
            return std::nullopt;
        return PaymentView{p.txtControl.Text(), p.txtMap.Text(),   p.txtBillNo.Text(), p.txtAdjNo.Text(),
                           p.txtName.Text(),    p.txtAddr1.Text(), p.txtAddr2.Text(),  p.txtCity.Text(),
                           p.cboState.Text(),   p.txtZipCode.Text(), p.txtZipCode2.Text()};
    }
    // The edition's payment form, as it shows the bill.
    virtual std::optional<PaymentView> Payment();

private:
    // The owner's name and address: the payment form's boxes when it shows this
    // receipt's bill, else the bill as it stands.
    PaymentView Owner();
    // Reads what the saved receipt has still to give out into txtRefundLeft;
    // false, with the failure said, when it cannot be read.
    bool ShowRefundLeft();
    // The amount left of a saved refund in its box; the payee count follows its rows.
    void ShowLeft(const std::optional<ledger::SavedRefund> &saved);
    // The one check of a payee, for Apply's boxes and the owner's address
    // alike: a refund is a cheque mailed to the payee, so a name and a whole
    // mailing address, checked as a bill's address is.
    std::optional<core::AddressLack> PayeeLacks(const core::MailingAddress &payee) const;
    // The box of this form that holds the part.
    forms::Control &BoxOf(core::AddressPart part);
    // One payee's row of the receipt's refund; false, with the failure said, when not saved.
    bool RecordPayee(const vb::Currency &amount, const std::string &name, const std::string &addr1,
                     const std::string &addr2, const std::string &city, const std::string &state,
                     const std::string &zipCode, const std::string &zipCode2, const std::string &desc1);
    int payees_ = 0;
    bool receiptGone_ = false; // voided or removed by another program: nothing more to apply
};

namespace payments {

// At the start: each receipt that stands, not yet distributed, with part of its
// refund owed to no payee (the program ended while the refund form was open) is said, and the
// refund form is opened for it by `show` (modal), in receipt order. Stops when
// the program is closing.
void ApplyRefundsLeftOver(const std::function<void()> &show);

} // namespace payments
