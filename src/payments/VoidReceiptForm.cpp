#include "payments/VoidReceiptForm.h"

#include "core/TypedEntry.h"
#include "ledger/AmountsDue.h"
#include "PaymentForms.h"

#include "core/AfterSave.h"
#include "core/FormHandOffs.h"

#include "core/Database.h"
#include "core/ReceiptRanges.h"

#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using core::CommonForm;
using core::EntryDate;
using core::FailureMessage;
using core::HandOffs;
using core::LookUpOrClear;
using core::RefreshAfterSave;
using core::UpperCaseKey;
using ledger::FormatMoney;

using namespace forms;
using vb::Currency;

namespace payments {

namespace {

constexpr const char *kTitle = "Void Receipt";

std::string dateText(const vb::Variant &v) { return v.isNull() || v.isEmpty() ? std::string() : vb::Format(v); }

// The lookup's refusal, or "" when the receipt can be voided.
std::string refusalFor(const ledger::VoidResult &read)
{
    switch (read.status) {
    case ledger::VoidStatus::NotOnFile:
        return "Receipt Number Not On File";
    case ledger::VoidStatus::AlreadyVoided:
        return "Receipt Has Already Been Voided on " + dateText(read.voidedOn);
    default:
        return {};
    }
}

// The refusal of a void date typed as a date, or "" when the receipt can be
// voided on it: never in the future, never before the receipt was taken (its
// date received, or the day its number was recorded when later), so that a
// void lies in the receipt totals with its receipt or after it.
std::string voidDateRefusal(const vb::Date &voided, const db::Recordset *receipt)
{
    if (std::string refusal = AfterTodayRefusal("Void Date", voided); !refusal.empty())
        return refusal;
    if (!receipt || !receipt->IsOpen() || receipt->Eof())
        return {};
    // The later of the day the receipt was recorded and its date received (an
    // old file may hold a date received after the recording), named as which
    // it is: the form shows the date received, not the recording day.
    std::optional<vb::Date> taken = receipt_ranges::RecordingDay((*receipt)["RecNum"].text());
    bool byReceived = false;
    const vb::Variant received = (*receipt)["RDate"];
    if (!received.isNull() && !received.isEmpty() && vb::IsDate(received) &&
        (!taken || vb::CDate(received) > *taken)) {
        taken = vb::CDate(received);
        byReceived = true;
    }
    if (!taken || voided >= *taken)
        return {};
    return "Void Date " + vb::Format(vb::Variant(voided)) +
           (byReceived ? " is before the receipt's date received " : " is before the receipt was recorded on ") +
           vb::Format(vb::Variant(*taken)) + ".";
}

// The refunds go or stay as the void found them. Where that is not what the
// lookup warned of, the collector is told what the void did; nullptr where it is.
const char *RefundsChangedSinceLookup(ledger::ReceiptRefunds warned, ledger::ReceiptRefunds found)
{
    using enum ledger::ReceiptRefunds;
    constexpr int kStates = 3;
    // [as the lookup warned][as the void found them]
    static constexpr const char *kSaid[kStates][kStates] = {
        {nullptr, "A refund of this receipt was recorded since it was looked up: the refunds were removed.",
         "A refund of this receipt was recorded and distributed since it was looked up."},
        {"The refunds of this receipt were deleted since it was looked up: there were none to remove.", nullptr,
         "A refund of this receipt was distributed since it was looked up."},
        {"The refunds of this receipt were deleted since it was looked up: there were none to keep.",
         "No refund of this receipt stands distributed any more since it was looked up: the refunds were removed.",
         nullptr},
    };
    static_assert(int(Distributed) == kStates - 1);
    return kSaid[int(warned)][int(found)];
}

} // namespace

void ShowReceiptFields(const ReceiptBoxes &b, const db::Recordset &r, const Currency &applied)
{
    b.control.SetText(r["Control"].text());
    b.billNo.SetText(r["BillNo"].text());
    // A version number stored as Null is version 0, as the programs write it.
    b.adjNo.SetText(std::to_string(r["AdjNo"].whole()));
    b.map.SetText(r["Map"].text());
    b.name.SetText(r["Name"].text());
    b.date.SetText(dateText(r["RDate"]));
    b.disbnum.SetText(r["DisbNum"].text());
    b.payor.SetText(r["Payor"].text());
    b.checknum.SetText(r["CheckNum"].text());
    const Currency overage = r["Overage"].money();
    b.amount.SetText(FormatMoney(applied + overage));
    std::string tendered;
    if (overage != Currency()) {
        const Currency size = overage < Currency() ? -overage : overage;
        tendered = std::string(overage > Currency() ? "***  Overpayment of " : "***  Underpayment of ") +
                   vb::Format(size, "#.00") + " tendered  ***";
    }
    b.tendered.SetCaption(tendered);
}

void ClearReceiptFields(const ReceiptBoxes &b)
{
    for (TextBox *t : {&b.control, &b.billNo, &b.adjNo, &b.name, &b.map, &b.date, &b.disbnum, &b.payor, &b.checknum,
                       &b.amount})
        t->SetText("");
    b.tendered.SetCaption("");
}

VoidReceiptForm::VoidReceiptForm() : CommonForm("frmVoidReceipt")
{
    txtRecnum.Change = [this] { txtRecnum_Change(); };
    txtRecnum.LostFocus = [this] { txtRecnum_LostFocus(); };
    txtVDate.KeyPress = [this](int &k) { txtVDate_KeyPress(k); };
    txtVDate.LostFocus = [this] { txtVDate_LostFocus(); };
}

void VoidReceiptForm::txtRecnum_Change()
{
    if (vb::Len(txtRecnum.Text()) == 12)
        txtRecnum_LostFocus();
}

void VoidReceiptForm::cmdClearScreen_Click()
{
    Busy busy(*this);
    for (TextBox *t : {&txtRecnum, &txtReason, &txtVDate})
        t->SetText("");
    ClearReceiptFields(Shown());
    for (TextBox *t : AmountBoxes())
        t->SetText("");
    AcceptButton().SetEnabled(false);
    mrsReceipt.Close();
    txtRecnum.SetFocus();
}

void VoidReceiptForm::txtRecnum_LostFocus()
{
    if (mbBusy)
        return;
    LookUpOrClear([this] { LookUpReceipt(); }, [this] { cmdClearScreen_Click(); }, kTitle,
                  "The receipt could not be read; nothing was changed.");
}

void VoidReceiptForm::LookUpReceipt()
{
    const std::string recNum = txtRecnum.Text();
    const std::string refusal = refusalFor(ledger::ReadReceiptToVoid(recNum, mrsReceipt));
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }

    ReadReceiptBill(mrsReceipt);
    const ledger::RefundsFound found = ledger::RefundsOfReceipt(mrsReceipt["RecNum"]);
    mRefundsAtLookup = found.state;
    mbRefundsDistributed = mRefundsAtLookup == ledger::ReceiptRefunds::Distributed;
    if (mRefundsAtLookup == ledger::ReceiptRefunds::Distributed)
        MsgBox("There are DISTRIBUTED REFUNDS with this receipt. " + ledger::DistributedRefundsKept(found) +
                   (found.undistributed.isZero() ? std::string(".")
                                                 : "; its refunds not yet distributed will be removed."),
               vbOKOnly | vbCritical, kTitle);
    else if (mRefundsAtLookup == ledger::ReceiptRefunds::Undistributed)
        MsgBox("There are refunds with this receipt. Refunds will be removed.", vbOKOnly | vbExclamation, kTitle);

    ShowReceipt(mrsReceipt);
    // Decided on the void date as it stood before this lookup fills it.
    EnableAcceptByBoxes();
    txtVDate.SetText(TodayText());
    txtReason.SetFocus();
}

void VoidReceiptForm::EnableAcceptByBoxes()
{
    AcceptButton().SetEnabled(!vb::Trim(txtRecnum.Text()).empty() && !vb::Trim(txtVDate.Text()).empty());
}

void VoidReceiptForm::txtVDate_KeyPress(int &KeyAscii)
{
    UpperCaseKey(KeyAscii);
    // A full box sends the focus on to "&Accept" when Accept can take it. A key
    // typed over the selected date replaces it, and Backspace corrects it: the
    // box is full only for a key that would add to the date as it stands.
    const bool full = vb::Len(txtVDate.Text()) == 10 && txtVDate.SelLength() == 0;
    if (full && KeyAscii != vbKeyBack && AcceptButton().Enabled())
        AcceptButton().SetFocus();
}

void VoidReceiptForm::txtVDate_LostFocus()
{
    if (mbBusy)
        return;
    // The receipt read last counts only while its number is the one in the box.
    const bool shown = mrsReceipt.IsOpen() && !mrsReceipt.Eof() && mrsReceipt["RecNum"].text() == txtRecnum.Text();
    const std::optional<vb::Date> voided = EntryDate(txtVDate.Text());
    const std::string refusal = voided ? voidDateRefusal(*voided, shown ? &mrsReceipt : nullptr) : "Invalid Date Voided";
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, kTitle);
        txtVDate.SetFocus();
        return;
    }
    EnableAcceptByBoxes();
}

bool VoidReceiptForm::OpenReceiptToVoid(const std::string &recNum, db::Recordset &receipt)
{
    std::string refusal;
    try {
        refusal = refusalFor(ledger::ReadReceiptToVoid(recNum, receipt));
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The receipt was not voided.", e), vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return false;
    }
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return false;
    }
    // A void date that is no date, or one the receipt cannot be voided on, is
    // refused before any write.
    const std::optional<vb::Date> voided = EntryDate(txtVDate.Text());
    if (const std::string refusal = voided ? voidDateRefusal(*voided, &receipt) : "Invalid Date Voided";
        !refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        txtVDate.SetFocus();
        return false;
    }
    return true;
}

std::optional<ledger::VoidResult> VoidReceiptForm::AcceptVoid(const ledger::VoidEdition &edition)
{
    // The receipt as it is now, by the number in the box.
    const std::string recNum = txtRecnum.Text();
    db::Recordset receipt;
    if (!OpenReceiptToVoid(recNum, receipt))
        return std::nullopt;

    ledger::VoidResult result;
    try {
        result = ledger::VoidReceipt({recNum, txtVDate.Text(), txtReason.Text()}, edition);
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The receipt was not voided.", e), vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return std::nullopt;
    }
    if (result.status != ledger::VoidStatus::Voided) {
        // Voided or gone since it was read a moment ago: said as the lookup says it.
        MsgBox(refusalFor(result), vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return std::nullopt;
    }
    const ledger::ReceiptRefunds warned = mRefundsAtLookup;
    mRefundsAtLookup = result.refunds.state;
    mbRefundsDistributed = result.refunds.state == ledger::ReceiptRefunds::Distributed;

    RefreshAfterSave([] { HandOffs().RequeryReceiptQuery(); });
    std::string said = "Receipt Voided";
    if (const char *since = RefundsChangedSinceLookup(warned, result.refunds.state))
        said += std::string("\r\n") + since;
    if (const std::string kept = ledger::DistributedRefundsKept(result.refunds); !kept.empty())
        said += "\r\n" + kept + ".";
    MsgBox(said, vbOKOnly, kTitle);
    cmdClearScreen_Click();
    mbBusy = false;
    return result;
}

} // namespace payments
