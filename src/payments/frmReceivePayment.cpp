/*
 * Shows what a bill owes on the county payment form, checks it once more at the moment of payment
 * and records the receipt. The work hangs on hooks overridden from ReceivePaymentForm.
 * ShowAmountsDue fills bill_ and due_ from rsBill; AmountDueNow reads the bill again from the
 * database and replaces both, together with mstrPeriod, once bill and total still agree with the
 * screen. Save records from due_ and mstrPeriod, so it needs a successful AmountDueNow before it.
 * A refund goes on to frmRefund.
 */
#include "ledger/BillVersions.h"
#include "ledger/ReferenceRows.h"
#include "ledger/ReceiptNumbers.h"
#include "ledger/TaxingBodies.h"
#include "payments/frmReceivePayment.h"

#include "core/TypedEntry.h"
#include "PaymentForms.h"
#include "payments/frmRefund.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"

#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using core::EntryDateOf;
using core::FailureReason;
using core::gcnDatabase;
using ledger::CountyAmountColumns;


using namespace forms;
using ledger::kBodies;
using vb::Currency;

namespace {

// Filled by position: the values must stay in the order of Layout's members.
const payments::ReceivePaymentForm::Layout kCountyLayout = {
    9765, 8355, 3135, 2640, 6720, 9375, 7680, "Enter Check Number or \"C\" for Cash", CountyAmountColumns()};

} // namespace

frmReceivePayment::frmReceivePayment() : ReceivePaymentForm(kCountyLayout)
{
    struct Button {
        CommandButton &button;
        const char *caption;
        double left, top, width;
    };
    for (const Button &b : {Button{cmdExit, "E&xit", 8280, 3960, 1095}, Button{cmdQuery, "&Query", 8280, 4560, 1095},
                            Button{cmdPaymentInfo, "Payment &Info", 8040, 5400, 1455},
                            Button{cmdAccept, "&Accept", 8280, 6120, 1095},
                            Button{cmdClearScreen, "Clea&r Screen", 480, 4560, 1095},
                            Button{cmdPrintScreen, "&Print Screen", 480, 5160, 1095}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(b.left, b.top, b.width, 375);
    }

    // Amounts due: display only, right-aligned; the levy boxes show where the
    // installation has the levy.
    fraAmounts.Move(1800, 3840, 6135, 2805);
    payments::LayOutCountyAmounts(*this, false);
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetLocked(true);

    payments::TabOrder({&txtDate, &txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity,
                        &cboState, &txtZipCode, &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook,
                        &txtDeedPage, &cboLandUse, &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtCounty,
                        &txtC1Face, &txtC2Face, &txtCTotal, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                        &txtSpecFace(3), &txtTTotal, &txtTotal, &txtPayor, &txtChecknum, &txtAmount, &cmdAccept,
                        &cmdClearScreen, &cmdPrintScreen, &cmdQuery, &cmdExit, &cmdDate, &cmdPaymentInfo});

    // "Payment &Info" has no action in the county editions, and no mouse-down.
    cmdPaymentInfo.MouseDown = [](int, int, double, double) {};
    UpperCaseTyping();
    BusyOnMouseDown();
}

// The labels are read first because their District and Ward also choose the rows of both
// recordsets.
void frmReceivePayment::LoadEdition()
{
    const ledger::LevyLabels levies = ledger::ReadLevyLabels(gcnDatabase);
    payments::ShowLevyLabels(*this, levies);
    ledger::OpenMunicipality(rsTwpboro, levies.District, levies.Ward);
    ledger::OpenSpecialTaxes(rsSpectax, levies.District, levies.Ward);
}

// Empties the boxes alone; bill_ and due_ keep the last bill's figures until ShowAmountsDue or
// AmountDueNow replaces them.
void frmReceivePayment::ClearEdition()
{
    for (TextBox *t : {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3),
                       &txtCTotal, &txtTTotal, &txtTotal})
        t->SetText("");
}

void frmReceivePayment::ShowAmounts(const ledger::AmountsDue &due)
{
    // The order is that of due.due: index 0 is the county, 3 the township, 4 to 6 the special
    // taxes 1 to 3. A body added to kBodies needs its box here, or the loop below meets a null
    // pointer.
    TextBox *boxes[kBodies] = {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                               &txtSpecFace(3)};
    for (int i = 0; i < kBodies; ++i)
        boxes[i]->SetText(ledger::FormatDue(due.due[i]));
    txtCTotal.SetText(ledger::FormatDue(due.countyTotal));
    txtTTotal.SetText(ledger::FormatDue(due.townshipTotal));
    txtTotal.SetText(ledger::FormatDue(due.total));
}

// Works from the row rsBill stands on. PeriodCode falls back to face while no period is set, and
// the total is copied into txtAmount so that a full payment needs no typing.
void frmReceivePayment::ShowAmountsDue()
{
    bill_ = ledger::ReadBillAmounts(rsBill);
    due_ = ledger::ComputeAmountsDue(bill_, PeriodCode());
    ShowAmounts(due_);
    txtAmount.SetText(txtTotal.Text());
}

std::optional<Currency> frmReceivePayment::AmountDueNow()
{
    // The bill as it is now, for the date now in the box.
    ledger::BillState state;
    try {
        state = ledger::ReadBillState(gcnDatabase, txtBillNo.Text());
    } catch (const vb::Error &e) {
        TellNotSaved(FailureReason(e));
        return std::nullopt;
    }
    if (!state.found || !SameAsShown(state.payFlag, state.adjFlag, state.adjNo)) {
        RefuseChangedBill();
        return std::nullopt;
    }
    // The period follows the date now in the box, so a date changed since the bill was shown can
    // change the total. With 98.00 on the screen and 100.00 due for the new date, the amounts are
    // told again and nothing is accepted.
    const char period = ledger::PeriodOf(EntryDateOf(txtDate.Text()), discDate_, penDate_);
    const ledger::AmountsDue due = ledger::ComputeAmountsDue(state.amounts, period);
    if (due.total != payments::MoneyIn(txtTotal)) {
        RetellAmountsDue();
        return std::nullopt;
    }
    // Assigned together after the last check, so that Save records a period and a total that
    // belong to each other.
    mstrPeriod = std::string(1, period);
    bill_ = state.amounts;
    due_ = due;
    return due.total;
}

// An unset period is passed on as a blank here, not as face as PeriodCode gives it.
bool frmReceivePayment::Save(Currency overage, Currency refund, std::string &receipt)
{
    return RecordPayment(PaymentAccepted(mstrPeriod.empty() ? ' ' : mstrPeriod[0], due_.total, overage, refund),
                         ledger::kCountyPayment, receipt);
}

void frmReceivePayment::ShowRefundForm(payments::RefundOpening &opening) { Instance<frmRefund>().ApplyTo(opening); }
