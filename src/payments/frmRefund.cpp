/*
 * Divides the refund of a saved receipt among payees until nothing is left or the form is closed.
 * ApplyTo takes over the receipt number, the owner and the hold, then shows the form modally;
 * Form_Load reads the receipt and Form_Unload gives the hold back. rest_ is the figure the amount
 * checks and the closing message go by, and ShowLeft sets it from the receipt. An accepted payee
 * runs from cmdApplyRefund_Click through RecordPayee to ShowRefundLeft, which reads the new rest.
 * receiptGone_ marks a receipt that can take no more payees, and closes the form.
 */
#include "payments/frmRefund.h"
#include "ledger/ReferenceRows.h"

#include "core/TypedEntry.h"
#include "ledger/AmountsDue.h"
#include "PaymentForms.h"

#include "ledger/Refunds.h"

#include "core/Database.h"

#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <optional>

using core::AddressLack;
using core::AddressPart;
using core::CommonForm;
using core::FailureMessage;
using core::MailingAddress;
using core::MailingAddressLacks;

using namespace forms;
using vb::Currency;

namespace {

// Shared by the check on leaving the amount box and the one in Apply, so both refusals carry the
// same title.
constexpr const char *kAmountTitle = "Enter Refund Amount";

} // namespace

frmRefund::frmRefund() : CommonForm("frmRefund")
{
    using payments::CaptionBefore;
    SetCaption("Apply Refunds");
    SetWidth(9720);
    SetHeight(5970);

    struct Top {
        TextBox &box;
        Label &label;
        const char *caption;
        double labelLeft, left, width;
        int length;
    };
    for (const Top &t : {Top{txtControl, lblControl, "Control #:", 480, 1320, 735, 6},
                         Top{txtMap, lblMap, "Map #:", 2400, 3000, 2295, 20},
                         Top{txtBillNo, lblBillNo, "Bill #:", 6000, 6600, 855, 5},
                         Top{txtAdjNo, lblAdjNo, "Adj #:", 7680, 8280, 375, 2}}) {
        t.box.Move(t.left, 240, t.width, 285);
        t.box.SetMaxLength(t.length);
        // Display only: the four boxes are filled from the saved receipt in Form_Load, never
        // typed.
        t.box.SetEnabled(false);
        t.box.SetFontBold(true);
        t.label.SetCaption(t.caption);
        t.label.SetAlignment(Alignment::RightJustify);
        // The label ends 60 short of its box: for the control number, 1320 - 480 - 60 gives a
        // width of 780.
        t.label.Move(t.labelLeft, 270, t.left - t.labelLeft - 60, 255);
    }
    // Has to follow the loop, which right-justifies all four labels.
    lblMap.SetAlignment(Alignment::LeftJustify);

    fraRefundInfo.SetCaption("&Refund Information");
    fraRefundInfo.Move(120, 1440, 9375, 3855);
    fraRefundInfo.SetFontBold(true);
    txtRefund.Move(1800, 480, 1215, 285);
    CaptionBefore(lblRefund, "Refund Amount:", 1800, 480, 1335);
    lblRefundLeft.SetCaption("Refund Amount Left To Be Distributed:");
    lblRefundLeft.SetAlignment(Alignment::RightJustify);
    lblRefundLeft.SetWordWrap(true);
    lblRefundLeft.Move(3360, 360, 1560, 435);
    txtRefundLeft.Move(5040, 480, 1215, 285);
    txtRefundLeft.SetEnabled(false);
    txtRefundLeft.SetFontBold(true);
    cmdDisplayOwnersAddress.SetCaption("Display Owner's Address");
    cmdDisplayOwnersAddress.Move(7080, 360, 1095, 735);

    struct Payee {
        TextBox &box;
        Label &label;
        const char *caption;
        double top, width;
        int length;
        const char *tip;
    };
    for (const Payee &p : {Payee{txtName, lblName, "Name:", 1200, 3255, 30, "Enter Name"},
                           Payee{txtAddr1, lblAddr1, "Address 1:", 1560, 3255, 30, "Enter Address Line 1"},
                           Payee{txtAddr2, lblAddr2, "Address 2:", 1920, 3255, 30, "Enter Address Line 2"},
                           Payee{txtCity, lblCity, "City:", 2280, 2535, 25, "Enter City"},
                           Payee{txtDesc1, lblDesc1, "Reason for Refund:", 3360, 3255, 30,
                                 "Enter Reason For Refund"}}) {
        p.box.Move(2400, p.top, p.width, 285);
        p.box.SetMaxLength(p.length);
        p.box.SetToolTipText(p.tip);
        CaptionBefore(p.label, p.caption, 2400, p.top, 1500);
    }
    cboState.Move(2400, 2640, 615, 315);
    cboState.SetToolTipText("Enter State");
    CaptionBefore(lblState, "State:", 2400, 2640, 1500);
    txtZipCode.Move(3840, 2640, 735, 285);
    txtZipCode.SetMaxLength(5);
    txtZipCode.SetToolTipText("Enter Zip Code");
    CaptionBefore(lblZipCode, "Zipcode:", 3840, 2640, 780);
    lblZipDash.SetCaption("-");
    lblZipDash.SetAlignment(Alignment::Center);
    lblZipDash.Move(4560, 2670, 120, 255);
    txtZipCode2.Move(4680, 2640, 615, 285);
    txtZipCode2.SetMaxLength(4);
    txtZipCode2.SetToolTipText("Enter Zip Code Extension");
    cmdApplyRefund.SetCaption("APPLY REFUND");
    cmdApplyRefund.Move(6600, 1920, 2055, 735);

    payments::TabOrder({&txtRefund, &txtName, &txtAddr1, &txtAddr2, &txtCity, &cboState, &txtZipCode, &txtZipCode2,
                        &cmdDisplayOwnersAddress, &cmdApplyRefund, &txtDesc1});

    txtRefund.LostFocus = [this] { txtRefund_LostFocus(); };
    cmdDisplayOwnersAddress.Click = [this] { cmdDisplayOwnersAddress_Click(); };
    cmdApplyRefund.Click = [this] { cmdApplyRefund_Click(); };
    // No field checks wait on a button here: the form has no busy flag.
    cmdDisplayOwnersAddress.MouseDown = [](int, int, double, double) {};
    cmdApplyRefund.MouseDown = [](int, int, double, double) {};
    UpperCaseTyping();
}

// Once the form opens, the hold is its own: it is moved out of the opening, and the opener must
// not count on it afterwards. A refusal takes nothing away, since it comes only when the opener
// brought no hold and none could be taken here. True means the form was shown, not that a payee
// was applied.
bool frmRefund::ApplyTo(payments::RefundOpening &opening)
{
    recNum_ = opening.recNum;
    owner_ = opening.owner;
    hold_ = std::move(opening.hold);
    if (!hold_.Held())
        hold_ = ledger::RefundHold::Take(recNum_);
    // A hold that cannot be kept may be another desk's: the form opens only
    // with it, so that no distribution pays the rest while a payee is chosen.
    if (!hold_.Held()) {
        // An empty Why() is told as another desk having the form open; a reason given is shown as
        // it stands.
        MsgBox(hold_.Why().empty()
                   ? "Apply Refunds is open for Receipt # " + recNum_ +
                         " at another desk. Its refund is applied there; it was not opened here."
                   : "Apply Refunds was not opened for Receipt # " + recNum_ +
                         ": its refund stays with the owner for now.\r\n" + hold_.Why(),
               vbOKOnly | vbExclamation, "Apply Refund");
        return false;
    }
    Show(vbModal);
    return true;
}

void frmRefund::Form_Load()
{
    SizeAndCentre(9720, 5970, true);
    // A flag left from an earlier receipt would silence the closing message and close the form on
    // the first failed Apply.
    receiptGone_ = false;

    // The receipt is saved by now: a list that cannot be read leaves the box
    // empty for the state to be typed, and the refund can still be applied.
    try {
        db::Recordset states;
        ledger::OpenStates(states);
        for (; !states.Eof(); states.MoveNext())
            cboState.AddItem(states["State"].text());
        states.Close();
    } catch (const vb::Error &) {
        // Drops a list read only in part; PayeeLacks would otherwise check states against half of
        // it.
        cboState.Clear();
    }

    // The bill, the version paid and the rest come from the saved receipt.
    std::optional<ledger::SavedRefund> saved;
    try {
        saved = ledger::RefundOfReceipt(recNum_);
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The refund could not be read.", e), vbOKOnly | vbCritical, "Apply Refund");
    }
    if (saved) {
        txtControl.SetText(saved->Control);
        txtMap.SetText(saved->Map);
        txtBillNo.SetText(saved->BillNo);
        txtAdjNo.SetText(std::to_string(saved->AdjNo));
    }
    ShowLeft(saved);
}

// Gives up the hold kept since ApplyTo, so that the receipt's refund can be taken up elsewhere.
void frmRefund::Form_Unload() { hold_.Release(); }

// Sets rest_ and its box together. A missing receipt, a voided one and a negative rest all count
// as zero: a voided receipt with a rest of 40.00 leaves 0.00 to apply.
void frmRefund::ShowLeft(const std::optional<ledger::SavedRefund> &saved)
{
    const Currency left = saved && !saved->Voided ? saved->Rest : Currency();
    rest_ = left > Currency() ? left : Currency();
    txtRefundLeft.SetText(ledger::FormatMoney(rest_));
}

// When the read throws, ShowLeft is not reached and rest_ keeps its old value;
// cmdApplyRefund_Click relies on that false to work out the rest itself. A receipt that is not
// found is no failure: it gives true with a rest of zero.
bool frmRefund::ShowRefundLeft()
{
    try {
        ShowLeft(ledger::RefundOfReceipt(recNum_));
        return true;
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The refund could not be read.", e), vbOKOnly | vbCritical, "Apply Refund");
        return false;
    }
}

// True only for a recorded payee. Of the refusals, just a voided or missing receipt sets
// receiptGone_, which tells the caller to close the form; after the others the boxes stay filled
// for another try.
bool frmRefund::RecordPayee(const Currency &amount)
{
    ledger::RefundStatus status = ledger::RefundStatus::Recorded;
    try {
        // The bill and version are the saved receipt's, read where it is recorded.
        ledger::Refund payee;
        payee.RecNum = recNum_;
        payee.Name = txtName.Text();
        payee.Addr1 = txtAddr1.Text();
        payee.Addr2 = txtAddr2.Text();
        payee.City = txtCity.Text();
        payee.State = cboState.Text();
        payee.ZipCode = txtZipCode.Text();
        payee.ZipCode2 = txtZipCode2.Text();
        payee.Desc1 = txtDesc1.Text();
        payee.Amount = amount;
        status = ledger::RecordRefund(payee);
    } catch (const vb::Error &e) {
        // Nothing was recorded for this payee; the rest stays as it was.
        MsgBox(FailureMessage("The refund was not saved.", e), vbOKOnly | vbCritical, "Apply Refund");
        return false;
    }
    if (status == ledger::RefundStatus::MoreThanLeft) {
        // Given out meanwhile (a refund distribution paid the rest to the
        // owner): what is left now is shown, and the collector applies that.
        ShowRefundLeft();
        MsgBox(std::string("Part of the refund of receipt ") + recNum_ + " has been given out meanwhile; " +
                   ledger::FormatMoney(rest_) + " is left to apply. The refund was NOT applied.",
               vbOKOnly | vbExclamation, "Apply Refund");
        return false;
    }
    if (status != ledger::RefundStatus::Recorded) {
        // No payment stands to refund: nothing more can be applied to it.
        receiptGone_ = true;
        MsgBox(std::string("Receipt ") + recNum_ +
                   (status == ledger::RefundStatus::ReceiptVoided ? " has been voided" : " is no longer on file") +
                   ". The refund was NOT applied.",
               vbOKOnly | vbExclamation, "Apply Refund");
        return false;
    }
    return true;
}

// Never keeps the form open: each path returns true, and only the message differs. With 60.00 of
// 100.00 applied it speaks of the 40.00 left; with nothing left, or the receipt gone, it says
// nothing.
bool frmRefund::Form_QueryUnload()
{
    // The rest stands for the owner already: closing writes nothing, and says
    // where the money left goes.
    const Currency rest = rest_;
    if (receiptGone_ || rest <= Currency())
        return true;
    const std::string amount = ledger::FormatMoney(rest);
    const std::string owner = vb::Trim(owner_.Name).empty() ? std::string("the owner") : vb::Trim(owner_.Name);
    // The owner is put to the same check as a typed payee, because the rest is to be mailed to
    // that address.
    if (const std::optional<AddressLack> lack =
            PayeeLacks({owner_.Name, owner_.Addr1, owner_.Addr2, owner_.City, owner_.State, owner_.ZipCode,
                        owner_.ZipCode2})) {
        MsgBox(amount + " of the refund stays with the owner, " + owner + ", but the owner's address lacks " +
                   lack->lacks + ": Distribute Refunds holds it back until a payee is applied to it there.",
               vbOKOnly | vbExclamation, "Apply Refund");
        return true;
    }
    MsgBox(amount + " of the refund stays with the owner, " + owner + ", at the address of the bill.",
           vbOKOnly | vbInformation, "Apply Refund");
    return true;
}

// Checks only that the text is an amount, and rewrites it in money format; whether it fits the
// rest is left to Apply. Text that is no amount brings the focus back.
void frmRefund::txtRefund_LostFocus()
{
    if (std::optional<Currency> amount = payments::TypedAmount(txtRefund.Text())) {
        txtRefund.SetText(ledger::FormatMoney(*amount));
        return;
    }
    MsgBox("Invalid Refund Amount", vbOKOnly | vbExclamation, kAmountTitle);
    txtRefund.SetFocus();
}

// Overwrites whatever payee was typed, but leaves the amount and the reason alone. The boxes can
// still be edited, and Apply checks what they hold then.
void frmRefund::cmdDisplayOwnersAddress_Click()
{
    txtName.SetText(owner_.Name);
    txtAddr1.SetText(owner_.Addr1);
    txtAddr2.SetText(owner_.Addr2);
    txtCity.SetText(owner_.City);
    cboState.SetText(owner_.State);
    txtZipCode.SetText(owner_.ZipCode);
    txtZipCode2.SetText(owner_.ZipCode2);
}

// Takes the valid states from the list in cboState, not from the database; after a failed load in
// Form_Load that list is empty.
std::optional<AddressLack> frmRefund::PayeeLacks(const MailingAddress &payee) const
{
    std::vector<std::string> states;
    for (int i = 0; i < cboState.ListCount(); ++i)
        states.push_back(cboState.List(i));
    return MailingAddressLacks(payee, states);
}

// Street stands for the first address line; no part leads to txtAddr2. The return after the switch
// catches a value without a case, so a part added to AddressPart needs its own line here.
forms::Control &frmRefund::BoxOf(AddressPart part)
{
    switch (part) {
    case AddressPart::Name: return txtName;
    case AddressPart::Street: return txtAddr1;
    case AddressPart::City: return txtCity;
    case AddressPart::State: return cboState;
    case AddressPart::ZipCode: return txtZipCode;
    case AddressPart::ZipCode2: return txtZipCode2;
    }
    return txtName;
}

// Checks amount, reason and address in that order and stops at the first that fails, with the
// focus on the box to correct. Nothing is written before all three have passed.
void frmRefund::cmdApplyRefund_Click()
{
    const std::optional<Currency> amount = payments::TypedAmount(txtRefund.Text());
    // Kept from before the payee is recorded, as the fallback below subtracts from it.
    const Currency left = rest_;
    // The missing amount must be tested first, since the later tests dereference it. With 50.00
    // left, 60.00 is too much, 0.00 is too little and 50.00 itself passes.
    const char *problem = !amount                 ? "Invalid Refund Amount"
                          : *amount > left         ? "Refund Amount Cannot Be Greater Than Amount Left To Refund"
                          : *amount <= Currency()  ? "Refund Amount Must Be Greater Than Zero"
                                                   : nullptr;
    if (problem) {
        MsgBox(problem, vbOKOnly | vbExclamation, kAmountTitle);
        txtRefund.SetFocus();
        return;
    }
    if (vb::Trim(txtDesc1.Text()).empty()) {
        MsgBox("Reason for refund must be specified", vbOKOnly | vbExclamation, "Enter Reason For Refund");
        txtDesc1.SetFocus();
        return;
    }

    if (const std::optional<AddressLack> lack =
            PayeeLacks({txtName.Text(), txtAddr1.Text(), txtAddr2.Text(), txtCity.Text(), cboState.Text(),
                        txtZipCode.Text(), txtZipCode2.Text()})) {
        MsgBox(lack->message, vbOKOnly | vbExclamation, lack->title);
        // A refused state is emptied before the focus moves, so that another has to be chosen.
        if (lack->stateRefused)
            cboState.SetText("");
        BoxOf(lack->part).SetFocus();
        return;
    }

    // The failure has been told already. The form stays open with its boxes filled unless the
    // receipt is gone.
    if (!RecordPayee(*amount)) {
        if (receiptGone_)
            Unload();
        return;
    }

    // The payee is on file by now, so the rest must go down even if it cannot be read: 100.00 less
    // 60.00 leaves 40.00. It cannot fall below zero here, as the amount was checked against the
    // same figure.
    if (!ShowRefundLeft()) {
        rest_ = left - *amount;
        txtRefundLeft.SetText(ledger::FormatMoney(rest_));
    }
    const Currency rest = rest_;
    // Money is left: the payee, amount and reason are emptied for the next payee, who needs a
    // reason of their own.
    if (!rest.isZero()) {
        for (TextBox *t : {&txtRefund, &txtName, &txtAddr1, &txtAddr2, &txtCity}) t->SetText("");
        cboState.SetText("");
        for (TextBox *t : {&txtZipCode, &txtZipCode2, &txtDesc1}) t->SetText("");
        txtRefund.SetFocus();
        return;
    }
    MsgBox("The total amount of the refund has been applied.", vbOKOnly, "Apply Refund");
    // rest_ is zero here, so Form_QueryUnload adds no message about money left with the owner.
    Unload();
}

namespace payments {

// Goes from the receipt to its bill, and from the bill to the owner. A receipt or owner that is
// not found gives an empty address without a message; only a failed read is told.
ledger::OwnerAddress OwnerOfReceipt(const std::string &recNum)
{
    try {
        if (const std::optional<ledger::SavedRefund> saved = ledger::RefundOfReceipt(recNum))
            if (const std::optional<ledger::OwnerAddress> owner = ledger::OwnerAddressOf(saved->BillNo))
                return *owner;
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The owner's address could not be read.", e), vbOKOnly | vbCritical, "Apply Refund");
    }
    return {};
}

} // namespace payments
