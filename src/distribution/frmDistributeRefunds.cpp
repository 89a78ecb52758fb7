/*
 * Walks the undistributed refunds, shows each one and, on a yes, distributes it under a single
 * refund distribution number; afterwards it offers to give out amounts that a receipt's refund
 * rows do not account for. The number is fixed when the form loads, and mlGiven counts what this
 * form has distributed under it; both go to ledger::DistributeRefund with each yes. HeldBack
 * screens a refund before the question is put, and the ledger decides again when the answer comes,
 * since other desks may act in between. Apply Refunds, opened through HandOffs, is where a rest is
 * given to payees.
 */
#include "frmDistributeRefunds.h"

#include "ledger/Distributions.h"
#include "ledger/AmountsDue.h"
#include "ledger/ReferenceRows.h"
#include "ledger/Refunds.h"
#include "ledger/StoredNumbers.h"

#include "core/AddressChecks.h"
#include "core/FormHandOffs.h"

#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using core::CommonForm;
using core::FailureReason;
using core::HandOffs;

namespace distribution {

using namespace forms;

namespace {
const char *kTitle = "Distribute Refunds";
}

frmDistributeRefunds::frmDistributeRefunds() : CommonForm("frmDistributeRefunds")
{
    SetMDIChild(true);
    SetCaption("Distribute Refunds");
    // The references tie each table row to the form's own controls, so the loop sets the members
    // directly; a row's values must stand in the order of these fields.
    struct Box {
        Label &label;
        const char *caption;
        TextBox &box;
        double left, top, width;
        int maxLength;
    };
    for (const Box &b : std::initializer_list<Box>{
             {lblControl, "Control #:", txtControl, 1200, 240, 855, 6},
             {lblMap, "Map #:", txtMap, 3000, 240, 2295, 20},
             {lblBillNo, "Bill #:", txtBillNo, 1200, 600, 735, 5},
             {lblAdjNo, "Adj #:", txtAdjNo, 3000, 600, 495, 2},
         }) {
        b.label.SetCaption(b.caption);
        b.label.SetAlignment(Alignment::RightJustify);
        // The label is placed from its box: for a box at 1200 it starts at 120, is 975 wide and
        // ends at 1095, leaving 105 between them. Moving a box in the table moves its label too.
        b.label.Move(b.left - 1080, b.top + 30, 975, 255);
        b.box.Move(b.left, b.top, b.width, 285);
        b.box.SetMaxLength(b.maxLength);
        b.box.SetLocked(true);
    }
    txtRecnum.Move(3600, 600, 1455, 285);
    txtRecnum.SetVisible(false);
    txtRecnum.SetLocked(true);
    txtRecnumID.Move(5160, 600, 285, 285);
    txtRecnumID.SetMaxLength(1);
    txtRecnumID.SetLocked(true);
    lblDisbNum.SetCaption("REFUND DISTRIBUTION #:");
    lblDisbNum.SetFontBold(true);
    lblDisbNum.Move(5640, 270, 2295, 255);
    txtDisbNum.Move(8040, 240, 735, 285);
    txtDisbNum.SetFontBold(true);
    txtDisbNum.SetLocked(true);

    fraRefund.SetCaption("&Refund Information");
    fraRefund.Move(240, 1080, 9015, 3135);
    struct Field {
        Label &label;
        const char *caption;
        Control &box;
        double top, width;
    };
    // Rows are 420 apart, so the six boxes stand at 360, 780, 1200, 1620, 2040 and 2460; a row put
    // into the table pushes down those after it, but not the state and zip controls, which have
    // fixed places.
    double top = 360;
    for (const Field &f : std::initializer_list<Field>{
             {lblRefund, "Refund Amount:", txtRefund, 0, 1215},
             {lblName, "Name:", txtName, 0, 3375},
             {lblAddr1, "Address 1:", txtAddr1, 0, 3375},
             {lblAddr2, "Address 2:", txtAddr2, 0, 3375},
             {lblCity, "City:", txtCity, 0, 2655},
             {lblDesc1, "Reason for Refund:", txtDesc1, 0, 3375},
         }) {
        f.label.SetCaption(f.caption);
        f.label.SetAlignment(Alignment::RightJustify);
        f.label.Move(120, top + 30, 1575, 255);
        f.box.Move(1800, top, f.width, 285);
        top += 420;
    }
    lblState.SetCaption("State:");
    lblState.Move(4560, 2130, 615, 255);
    cboState.Move(5280, 2100, 735, 315);
    cboState.SetLocked(true);
    lblZipCode.SetCaption("Zipcode:");
    lblZipCode.Move(6120, 2130, 735, 255);
    txtZipCode.Move(6960, 2100, 615, 285);
    lblZipDash.SetCaption("-");
    lblZipDash.Move(7620, 2130, 120, 255);
    txtZipCode2.Move(7800, 2100, 495, 285);
    // The state is a combo box and is locked on its own above. With these locked as well, the
    // refund can be looked at here but not edited.
    for (TextBox *t : {&txtRefund, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode, &txtZipCode2, &txtDesc1})
        t->SetLocked(true);

    cmDistributeRefunds.SetCaption("DISTRIBUTE REFUNDS");
    cmDistributeRefunds.Move(2400, 4560, 2295, 495);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.Move(5040, 4560, 1215, 495);
    cmDistributeRefunds.Click = [this] { cmDistributeRefunds_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmDistributeRefunds::Form_Load()
{
    SizeAndCentre(9720, 5970, true);
    // Taken once for the whole life of the form, so all refunds distributed from it share the
    // number. The count starts at zero with it, and the two belong together.
    mlDisbNum = ledger::NextRefundDistributionNumber();
    mlGiven = 0;
    txtDisbNum.SetText(std::to_string(mlDisbNum));
}

// The adjustment and payee numbers go through ledger helpers instead of being shown as stored; the
// text handed to PayeeNumberShown names the refund it is reading. The closing Refresh paints the
// row before a question or message about it comes up.
void frmDistributeRefunds::ShowRefund(const db::Recordset &rs)
{
    txtControl.SetText(rs["Control"].text());
    txtMap.SetText(rs["Map"].text());
    txtBillNo.SetText(rs["BillNo"].text());
    txtAdjNo.SetText(ledger::ShownWhole(rs["AdjNo"]));
    txtRecnum.SetText(rs["RecNum"].text());
    txtRecnumID.SetText(ledger::PayeeNumberShown(rs["RecNum"].text(), rs["RecNumID"],
                                                 "the refund of receipt # " + vb::Trim(rs["RecNum"].text())));
    txtRefund.SetText(rs["Refund"].text());
    txtName.SetText(rs["Name"].text());
    txtAddr1.SetText(rs["Addr1"].text());
    txtAddr2.SetText(rs["Addr2"].text());
    txtCity.SetText(rs["City"].text());
    cboState.SetText(rs["State"].text());
    txtZipCode.SetText(rs["ZipCode"].text());
    txtZipCode2.SetText(rs["ZipCode2"].text());
    txtDesc1.SetText(rs["Desc1"].text());
    Refresh();
}

// Gives the first reason against distributing the row, or nothing when it may be offered. The
// order is a voided receipt, then Apply Refunds open elsewhere, then an incomplete address, so a
// voided receipt is never reported as an address problem. Only the address reason can set the flag
// that lets the user name a payee.
std::optional<frmDistributeRefunds::Held> frmDistributeRefunds::HeldBack(const db::Recordset &rs)
{
    // The ledger calls get the receipt number as stored; it is trimmed only for messages and for
    // the tests whether there is one.
    const std::string recNum = rs["RecNum"].text();
    const std::string named = "The refund of " + ledger::FormatMoney(rs["Refund"].money()) + " of Receipt # " +
                              vb::Trim(recNum) + " for Bill # " + vb::Trim(rs["BillNo"].text());
    // The payee number as the distribution itself reads it, said by its row when beyond the whole numbers.
    const bool rest = ledger::IsRestPayee(rs["RecNumID"], "the refund of receipt # " + vb::Trim(recNum));
    // A row without a receipt number has no receipt to look up, and a receipt that is not found
    // does not hold the refund back; only one found and voided does.
    if (!vb::Trim(recNum).empty()) {
        const std::optional<ledger::SavedRefund> saved = ledger::RefundOfReceipt(recNum);
        if (saved && saved->Voided)
            return Held{named + " is held back: its receipt has been voided, so there is no payment to refund.", false};
    }
    // Only the rest of a refund is still open to being split among payees, so other rows skip this
    // look. Not being able to tell counts against distributing, the same as a hold that is known.
    if (rest) {
        if (const db::HoldLook look = ledger::RefundHold::Look(recNum); look.state == db::HoldState::Held)
            return Held{named + " is held back: Apply Refunds is open for the receipt at another desk, where its "
                                "payee is being chosen.",
                        false};
        else if (look.MayBeHeld())
            return Held{named + " is held back: whether Apply Refunds is open for the receipt at another desk cannot "
                                "be told. " + look.why,
                        false};
    }
    // The check uses the states read at the start of the click. The refund can be offered to a
    // payee only if it is the rest and has a receipt number, because Apply Refunds is opened by
    // that number.
    if (const std::optional<core::AddressLack> lack = core::MailingAddressLacks(
            {rs["Name"].text(), rs["Addr1"].text(), rs["Addr2"].text(), rs["City"].text(), rs["State"].text(),
             rs["ZipCode"].text(), rs["ZipCode2"].text()},
            states_))
        return Held{named + " is held back: its payee's address lacks " + lack->lacks +
                        ", so no cheque can be mailed to it.",
                    rest && !vb::Trim(recNum).empty()};
    return std::nullopt;
}

// The wording begins with "It" because the question directly follows the held-back message that
// names the refund.
bool frmDistributeRefunds::OfferPayee()
{
    return MsgBox("It is the rest of the refund, left with the owner. Do you want to apply it to a payee now?",
                  vbYesNo | vbQuestion, kTitle) == vbYes;
}

// Goes through the receipts whose saved refund and refund rows disagree. With 100.00 saved and
// 60.00 in rows, 40.00 is offered to the owner as a new rest. An amount is recorded only after
// four hurdles: it is not negative, no row without a receipt number could already be it, no other
// desk may have the receipt open, and the user says yes. A failed hurdle skips that receipt and
// goes on to the next.
void frmDistributeRefunds::OfferDifferences()
{
    for (const ledger::RefundNotMadeUp &f : ledger::RefundsNotMadeUp()) {
        const ledger::SavedRefund &r = f.refund;
        const std::string named = "Receipt # " + r.RecNum + " for Bill # " + vb::Trim(r.BillNo) +
                                  " was saved with a refund of " + ledger::FormatMoney(r.Refund) +
                                  ", but its refund rows give out " + ledger::FormatMoney(r.Given) + ".";
        const vb::Currency difference = r.Unrecorded();
        // The rows give out more than was saved, say 120.00 against 100.00, so there is nothing
        // left to hand out.
        if (difference < vb::Currency()) {
            MsgBox(named + " Nothing more is given out for it. Call Support.", vbOKOnly | vbExclamation, kTitle);
            continue;
        }
        // Those rows may be this very refund saved without its number; giving out the difference
        // as well could pay it twice.
        if (f.rowsWithoutReceipt > 0) {
            MsgBox(named + " Refund rows of " + ledger::FormatMoney(f.heldWithoutReceipt) + " for the bill carry no "
                           "receipt number and may be this refund, so its " + ledger::FormatMoney(difference) +
                           " is not given out. Call Support.",
                   vbOKOnly | vbExclamation, kTitle);
            continue;
        }
        // This only looks and takes nothing, so the user is not asked about a receipt that could
        // not be handled anyway. Held and unknown both end here and differ only in the wording.
        if (const db::HoldLook look = ledger::RefundHold::Look(r.RecNum); look.MayBeHeld()) {
            MsgBox(named +
                       (look.state == db::HoldState::Held
                            ? " Apply Refunds is open for it at another desk; its "
                            : " Whether Apply Refunds is open for it at another desk cannot be told, so its ") +
                       ledger::FormatMoney(difference) + " is not given out here." +
                       (look.why.empty() ? std::string() : "\r\n" + look.why),
                   vbOKOnly | vbExclamation, kTitle);
            continue;
        }
        if (MsgBox(named + " Do you want to give out the " + ledger::FormatMoney(difference) +
                       " that no row holds? It goes to the owner, and Apply Refunds opens for it to be applied to "
                       "payees.",
                   vbYesNo | vbQuestion, kTitle) != vbYes)
            continue;
        // Taken only after the yes, so that an unanswered question does not keep other desks out.
        // Another desk may have come first since the look, hence the second test; an empty Why
        // means just that, while a text means the hold could not be set up.
        ledger::RefundHold hold = ledger::RefundHold::Take(r.RecNum);
        if (!hold.Held()) {
            MsgBox((hold.Why().empty() ? "Apply Refunds has been opened for Receipt # " + r.RecNum +
                                             " at another desk meanwhile; its "
                                       : "Apply Refunds cannot be kept to this desk for Receipt # " + r.RecNum +
                                             ", so its ") +
                       ledger::FormatMoney(difference) + " is not given out here." +
                       (hold.Why().empty() ? std::string() : "\r\n" + hold.Why()),
                   vbOKOnly | vbExclamation, kTitle);
            continue;
        }
        // When no owner is found for the bill, a blank address is used and the amount is still
        // recorded.
        const ledger::OwnerAddress owner = ledger::OwnerAddressOf(r.BillNo).value_or(ledger::OwnerAddress{});
        // Done while the hold is in force. The status still has to be checked, since the receipt
        // may have been voided or its rows changed since the list was read.
        const ledger::DifferenceStatus status = ledger::RecordDifferenceAsRest(r.RecNum, owner);
        // Released before Apply Refunds is opened for the same receipt below, which would
        // otherwise meet this form's own hold, and before a message box that may stand open for
        // long.
        hold.Release();
        if (status != ledger::DifferenceStatus::Recorded) {
            MsgBox("Receipt # " + r.RecNum + " has changed meanwhile (" +
                       (status == ledger::DifferenceStatus::Voided ? std::string("it has been voided")
                                                                   : std::string("its refund rows have changed")) +
                       "); nothing was given out for it.",
                   vbOKOnly | vbExclamation, kTitle);
            continue;
        }
        HandOffs().ApplyRefunds(r.RecNum);
    }
}

void frmDistributeRefunds::cmDistributeRefunds_Click()
{
    Busy busy(*this);
    const std::string number = std::to_string(mlDisbNum);
    try {
        // The form stays open after a failure and the button can be pressed again, so the list is
        // emptied first; otherwise the states would pile up.
        states_.clear();
        // This try has its own catch so that an unreadable list of states does not stop the
        // refunds.
        try {
            db::Recordset states;
            ledger::OpenStates(states);
            for (; !states.Eof(); states.MoveNext())
                states_.push_back(states["State"].text());
        } catch (const vb::Error &) {
            // States read before the failure are dropped too, because a partial list could make a
            // valid state look unknown.
            states_.clear(); // without the list a state only has to fit its two letters
        }
        db::Recordset rs;
        ledger::OpenUndistributedRefunds(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            ShowRefund(rs);
            if (const std::optional<Held> held = HeldBack(rs)) {
                MsgBox(held->said, vbOKOnly | vbExclamation, kTitle);
                // Whatever the user answers, the walk moves on: this row stays undistributed for
                // now and the question below is not put for it.
                if (held->payeeCanBeNamed && OfferPayee())
                    HandOffs().ApplyRefunds(rs["RecNum"].text());
                continue;
            }
            // Yes distributes, No goes on to the next refund, and any other answer ends the walk.
            // Ending it does not take back refunds already distributed.
            int answer = MsgBox("Do you want to distribute this refund?", vbYesNoCancel, kTitle);
            if (answer == vbYes) {
                // The row as it stands decides: the walk read it before the question.
                const ledger::RefundDistributionOutcome outcome =
                    ledger::DistributeRefund(rs["RecNum"].text(), rs["RecNumID"], mlDisbNum, mlGiven);
                // Apart from NumberTaken, a refusal concerns this refund alone, so its message is
                // shown and the walk continues.
                switch (outcome.status) {
                case ledger::RefundDistributionStatus::Distributed:
                    // Counted only on success, so the next call tells the ledger how many refunds
                    // this form itself has put under the number: after three successes it passes
                    // 3.
                    ++mlGiven;
                    MsgBox("Refund Distributed in Refund Distribution #" + number + ".", vbOKOnly, kTitle);
                    break;
                case ledger::RefundDistributionStatus::AlreadyDistributed:
                    MsgBox("Another program has distributed this refund in Refund Distribution #" +
                               std::to_string(outcome.distributedIn) + ". It was not distributed again.",
                           vbOKOnly | vbExclamation, kTitle);
                    break;
                case ledger::RefundDistributionStatus::NotOnFile:
                    MsgBox("This refund is no longer on file: another program has voided its receipt or applied it "
                           "to payees. It was not distributed.",
                           vbOKOnly | vbExclamation, kTitle);
                    break;
                case ledger::RefundDistributionStatus::ReceiptVoided:
                    MsgBox("Another program has voided the receipt of this refund. It was not distributed.",
                           vbOKOnly | vbExclamation, kTitle);
                    break;
                case ledger::RefundDistributionStatus::BeingApplied:
                    MsgBox("Apply Refunds has been opened for the receipt of this refund at another desk. It was not "
                           "distributed.",
                           vbOKOnly | vbExclamation, kTitle);
                    break;
                case ledger::RefundDistributionStatus::HoldUnknown:
                    MsgBox("Whether Apply Refunds is open for the receipt of this refund at another desk cannot be "
                           "told. It was not distributed.\r\n" + outcome.why,
                           vbOKOnly | vbExclamation, kTitle);
                    break;
                // The one refusal that ends the walk: mlDisbNum is set in Form_Load alone, so the
                // refunds still to come would be tried under the same taken number. Opening the
                // form again fetches a new one.
                case ledger::RefundDistributionStatus::NumberTaken:
                    MsgBox("Another program has made Refund Distribution #" + std::to_string(outcome.distributedIn) +
                               " since this form was opened. This refund was not distributed; open Distribute "
                               "Refunds again to distribute it under the next number.",
                           vbOKOnly | vbExclamation, kTitle);
                    rs.Close();
                    Unload();
                    return;
                }
            } else if (answer == vbNo) {
                MsgBox("Refund NOT Distributed!" + number, vbOKOnly | vbExclamation, kTitle);
            } else {
                MsgBox("Refund Distribution CANCELLED!", vbOKOnly | vbExclamation, kTitle);
                rs.Close();
                Unload();
                return;
            }
        }
        rs.Close();
        // Reached only when the walk has come to its end, not after a cancel. The rows it records
        // come too late for the walk just closed and are left for a later one.
        OfferDifferences();
    } catch (const vb::Error &e) {
        // Each refund is distributed by a call of its own, so the earlier ones stand. The form
        // stays open with its number and count unchanged, and another click walks what is still
        // undistributed under the same number.
        MsgBox("The refund on the screen was not distributed; those distributed before it keep Refund Distribution #" +
                   number + ".\r\n" + FailureReason(e),
               vbOKOnly | vbCritical, kTitle);
        return;
    }
    MsgBox("There are no more refunds to distribute.", vbOKOnly, kTitle);
    Unload();
}

void frmDistributeRefunds::cmdCancel_Click() { Unload(); }

} // namespace distribution
