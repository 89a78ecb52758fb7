/*
 * Lays out the school payment form, shows what a bill owes and turns the collector's ticks into a
 * payment. Showing a bill fills bill_, panel_ and the text boxes; the tick rules and the amount to
 * pay then work from those boxes. On accepting, AmountDueNow prices the bill afresh and agrees
 * only if the result equals what the screen shows, leaving period_ and money_ for Save. Save must
 * therefore follow a successful AmountDueNow. Editions without installments run the same code with
 * the installment parts hidden and their dates left empty.
 */
#include "school/payments/frmReceivePayment.h"

#include "ledger/StoredNumbers.h"
#include "ledger/StoredFlags.h"
#include "core/TypedEntry.h"
#include "SchoolPaymentInfo.h"
#include "school/payments/frmRefund.h"

#include "ledger/AmountsDue.h"
#include "payments/PaymentForms.h"
#include "ledger/InstallmentsPaid.h"
#include "ledger/ReceiptNumbers.h"
#include "ledger/Receipts.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"
#include "core/BillHistoryShown.h"

#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using core::EntryDateOf;
using core::FailureReason;
using core::ShowPaymentInfoText;
using core::gcnDatabase;
using ledger::GetPaymentInfo;
using ledger::SchoolAmountColumns;

using namespace forms;
using payments::MoneyIn;
using vb::Currency;

namespace school {

using ledger::due::AnyTicked;
using ledger::due::DueDates;
using ledger::due::DueDatesOf;
using ledger::due::DueForPeriod;
using ledger::due::InstallmentRow;
using ledger::due::InstallmentsAllowed;
using ledger::due::IsBlankFlag;
using ledger::due::PanelFor;
using ledger::due::ReadSchoolBill;
using ledger::due::ReceiptFor;
using ledger::due::ReceiptMoney;
using ledger::due::Ticks;
using ledger::due::WholeBillDue;
using ledger::due::kInstallments;

namespace {

constexpr const char *kTitle = "Receive Payment";
// A whole-bill payment on top of paid installments would collect them twice.
constexpr const char *kInstallmentsPaid =
    "Installments of this bill have already been paid; only the installments left can be paid. "
    "Payment NOT applied.";

constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kGreen = 0x0000FF00;
constexpr Color kYellow = 0x0000FFFF;

// Indexed from 0 like the row accessors, so entry 0 is the flag of payment #1.
const char *const kPayNFlag[kInstallments] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};
} // namespace

// The full school edition: the true after the common layout turns on installments and exclusions,
// and the four numbers after it place the amounts frame, the payment info button and the accept
// button.
frmReceivePayment::frmReceivePayment()
    : frmReceivePayment(SchoolPaymentLayout{{11250, 8520, 3375, 2520, 7080, 9615, 7920, "Enter Check # or \"C\" for Cash",
                                 SchoolAmountColumns()},
                                true, 4080, 8640, 4200, 6480})
{
}

// The base class lays out the common controls from edition.Common first; this body adds the school
// ones. The edition is kept in edition_ because later methods ask it whether bills carry
// installments.
frmReceivePayment::frmReceivePayment(const SchoolPaymentLayout &edition) : ReceivePaymentForm(edition.Common), edition_(edition)
{
    using payments::CaptionBefore;
    const bool installments = edition.Installments;

    // The exclusions, under the assessments.
    struct Shown {
        TextBox &box;
        Label &label;
        const char *caption;
        double left;
    };
    for (const Shown &s : {Shown{txtHSExclusion, lblHSExclusion, "HS Exclusion:", 5280},
                           Shown{txtFSExclusion, lblFSExclusion, "FS Exclusion:", 7920}}) {
        s.box.Move(s.left, 2880, 1215, 285);
        s.box.SetMaxLength(12);
        s.box.SetEnabled(false);
        s.box.SetFontBold(true);
        CaptionBefore(s.label, s.caption, s.left, 2880, 1095);
    }
    chkHFFlag.SetCaption("Homestead/Farmstead");
    chkHFFlag.Move(1200, 2880, 2295, 255);
    chkHFFlag.SetEnabled(false);
    chkHFFlag.SetFontBold(true);

    // Amounts due of the whole bill, and the exclusion.
    fraAmounts.Move(120, edition.AmountsTop, 3015, 1455);
    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double top;
    };
    for (const Amount &a : {Amount{txtSchool, lblSchool, "School:", 240}, Amount{txtSchool1, lblSchool1, "Debt:", 600},
                            Amount{txtTotal, lblTotal, "Total:", 1020}}) {
        a.box.Move(1200, a.top, 1575, 285);
        a.box.SetAlignment(Alignment::RightJustify);
        a.box.SetEnabled(false);
        a.box.SetFontBold(true);
        CaptionBefore(a.label, a.caption, 1200, a.top, 975);
    }
    fraExclusion.SetCaption("Exclusion");
    fraExclusion.Move(120, 5640, 3015, 735);
    fraExclusion.SetFontBold(true);
    txtExcFace.Move(1200, 300, 1575, 285);
    txtExcFace.SetAlignment(Alignment::RightJustify);
    txtExcFace.SetEnabled(false);
    txtExcFace.SetFontBold(true);
    CaptionBefore(lblExcFace, "Exclusion:", 1200, 300, 975);

    // Installments: hidden until a bill payable in installments is shown.
    fraInstallments.SetCaption("Installment Payments");
    fraInstallments.Move(3240, 4080, 5175, 2295);
    fraInstallments.SetFontBold(true);
    fraInstallments.SetVisible(false);
    struct Heading {
        Label &label;
        const char *caption;
        double left, width;
    };
    for (const Heading &h : {Heading{lblPayHeading, "Pay", 1200, 375}, Heading{lblDFPHeading, "DFP", 3240, 495},
                             Heading{lblPdHeading, "Pd", 3840, 495}}) {
        h.label.SetCaption(h.caption);
        h.label.SetAlignment(Alignment::Center);
        h.label.Move(h.left, 240, h.width, 255);
    }
    Label *rowLabels[] = {&lblPayment1, &lblPayment2, &lblPayment3};
    // Rows stand 360 apart, at 540, 900 and 1260. Their text boxes are locked and left out of the
    // tab order because the amounts, codes and paid flags come from the panel; the collector only
    // ticks.
    for (int n = 0; n < kInstallments; ++n) {
        const double top = 540 + 360 * n;
        rowLabels[n]->SetCaption("Payment #" + std::to_string(n + 1) + ":");
        rowLabels[n]->SetAlignment(Alignment::RightJustify);
        rowLabels[n]->Move(60, top + 30, 1095, 255);
        chkPay(n)->Move(1290, top, 255, 255);
        txtPayment(n)->Move(1680, top, 1455, 285);
        txtPayment(n)->SetAlignment(Alignment::RightJustify);
        txtInstDFP(n)->Move(3240, top, 495, 285);
        txtInstDFP(n)->SetAlignment(Alignment::Center);
        txtPaymentPd(n)->Move(3840, top, 495, 285);
        txtPaymentPd(n)->SetAlignment(Alignment::Center);
        for (TextBox *t : {txtPayment(n), txtInstDFP(n), txtPaymentPd(n)}) {
            t->SetLocked(true);
            t->SetTabStop(false);
        }
    }
    lblInstPeriod.SetBorderStyle(BorderStyle::FixedSingle);
    lblInstPeriod.SetAlignment(Alignment::Center);
    lblInstPeriod.SetFontBold(true);
    lblInstPeriod.Move(240, 1680, 1695, 285);
    txtPaymentDate.Move(3360, 1680, 1095, 285);
    txtPaymentDate.SetMaxLength(10);
    txtPaymentDate.SetLocked(true);
    txtPaymentDate.SetTabStop(false);
    CaptionBefore(lblPaymentDate, "Payment Due:", 3360, 1680, 1215);
    // An edition whose bills carry neither has none of these on its form.
    for (Control *c : std::initializer_list<Control *>{&chkHFFlag, &txtHSExclusion, &lblHSExclusion, &txtFSExclusion,
                                                       &lblFSExclusion, &fraExclusion})
        c->SetVisible(installments);

    cmdPaymentInfo.Move(edition.PaymentInfoLeft, edition.PaymentInfoTop, 1455, 375);
    struct Button {
        CommandButton &button;
        const char *caption;
        double top;
    };
    for (const Button &b : {Button{cmdExit, "E&xit", 720}, Button{cmdQuery, "&Query", 1320},
                            Button{cmdClearScreen, "Clea&r Screen", 1920},
                            Button{cmdPrintScreen, "&Print Screen", 2520},
                            Button{cmdAccept, "&Accept", edition.AcceptTop}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(9870, b.top, 1215, 495);
    }
    cmdAccept.SetFontBold(true);

    // The tick boxes enter the tab order only where the edition has installments.
    if (installments)
        payments::TabOrder({&txtDate, &txtBillNo, &txtAdjNo, &chkPay1, &chkPay2, &chkPay3, &txtPayor, &txtChecknum,
                            &txtAmount, &cmdAccept, &cmdClearScreen, &cmdPrintScreen, &cmdQuery, &cmdExit, &cmdDate,
                            &cmdPaymentInfo});
    else
        payments::TabOrder({&txtDate, &txtBillNo, &txtAdjNo, &txtPayor, &txtChecknum, &txtAmount, &cmdAccept,
                            &cmdClearScreen, &cmdPrintScreen, &cmdQuery, &cmdExit, &cmdDate, &cmdPaymentInfo});

    // The three clicks share one set of rules through ApplyTickRules, each handler passing its own
    // 0-based row.
    chkPay1.Click = [this] { chkPay1_Click(); };
    chkPay2.Click = [this] { chkPay2_Click(); };
    chkPay3.Click = [this] { chkPay3_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

// The four row accessors take 0, 1 or 2 and do not check the range. The array is a temporary, but
// the pointer it yields is to a member of the form and stays good as long as the form does.
CheckBox *frmReceivePayment::chkPay(int n) { return std::array<CheckBox *, 3>{&chkPay1, &chkPay2, &chkPay3}[n]; }
TextBox *frmReceivePayment::txtPayment(int n)
{
    return std::array<TextBox *, 3>{&txtPayment1, &txtPayment2, &txtPayment3}[n];
}
TextBox *frmReceivePayment::txtInstDFP(int n)
{
    return std::array<TextBox *, 3>{&txtInstDFP1, &txtInstDFP2, &txtInstDFP3}[n];
}
TextBox *frmReceivePayment::txtPaymentPd(int n)
{
    return std::array<TextBox *, 3>{&txtPayment1Pd, &txtPayment2Pd, &txtPayment3Pd}[n];
}

// Judges by the box on the screen and not by the master row, so the answer holds only once
// ShowAmountsDue has filled the boxes. It builds its own array because txtPaymentPd is not const.
bool frmReceivePayment::PaidBox(int n) const
{
    const TextBox *boxes[] = {&txtPayment1Pd, &txtPayment2Pd, &txtPayment3Pd};
    return !vb::Trim(boxes[n]->Text()).empty();
}

Ticks frmReceivePayment::Ticked() const
{
    return {chkPay1.Value() != vbUnchecked, chkPay2.Value() != vbUnchecked, chkPay3.Value() != vbUnchecked};
}

// All three come back empty when no master row is open or the table has no Pay1Flag column; that
// one column answers for the other two. The bill number is passed along to identify the row a flag
// was read from.
std::array<std::string, kInstallments> frmReceivePayment::ShownPayNFlags() const
{
    std::array<std::string, kInstallments> flags;
    if (rsMaster.IsOpen() && rsMaster.HasField(kPayNFlag[0]))
        for (int n = 0; n < kInstallments; ++n)
            flags[n] = ledger::flag::Read(rsMaster[kPayNFlag[n]], "TCMaster", kPayNFlag[n],
                                          "bill " + vb::Trim(rsMaster["BillNo"].text()));
    return flags;
}

ledger::due::SchoolBillAmounts frmReceivePayment::WithPaidKept(const ledger::due::SchoolBillAmounts &bill,
                                                       const std::array<std::string, kInstallments> &flags) const
{
    return ledger::due::WithPaidKeptOnFile(bill, flags, gcnDatabase, txtBillNo.Text(), rsMillfile);
}

// Dates and texts are emptied first, so an edition without installments ends with none. Otherwise
// both are filled from the same read and share an index: dueDateTexts_[n] is the wording of
// dueDates_[n].
void frmReceivePayment::LoadEdition()
{
    dueDates_ = {};
    dueDateTexts_ = {};
    if (!edition_.Installments)
        return;
    const DueDates due = DueDatesOf(rsMillfile);
    dueDates_ = due.dates;
    dueDateTexts_ = due.texts;
}

// Decides by bill_, which ShowAmountsDue reads, so the answer belongs to the bill last shown
// there.
std::vector<ledger::MillfileDate> frmReceivePayment::BillDatesNeeded() const
{
    // Each installment is priced by its own due date.
    if (!edition_.Installments || !bill_.HasInstallments())
        return {};
    return {std::begin(ledger::kInstallmentDates), std::end(ledger::kInstallmentDates)};
}

// The paid boxes are blanked before the ticks are taken off, so PaidBox already answers false for
// every row by then. The due dates are left alone, since they belong to the installation and not
// to the bill.
void frmReceivePayment::ClearEdition()
{
    for (TextBox *t : {&txtHSExclusion, &txtFSExclusion, &txtExcFace, &txtSchool, &txtSchool1, &txtTotal})
        t->SetText("");
    chkHFFlag.SetValue(vbUnchecked);

    lblInstPeriod.SetCaption("");
    for (int n = 0; n < kInstallments; ++n)
        for (TextBox *t : {txtPayment(n), txtInstDFP(n), txtPaymentPd(n)})
            t->SetText("");
    txtPaymentDate.SetText("");
    for (int n = 0; n < kInstallments; ++n)
        chkPay(n)->SetValue(vbUnchecked);
    // ShowAmountsDue disables the tick of a paid installment, so all three must be enabled again
    // for the next bill.
    for (int n = 0; n < kInstallments; ++n)
        chkPay(n)->SetEnabled(true);
    fraInstallments.SetVisible(false);
    panel_ = {};
}

void frmReceivePayment::ShowBillExtras(const db::Recordset &b)
{
    if (!edition_.Installments)
        return;
    // An exclusion stored as Null shows as the 0 it stands for.
    txtHSExclusion.SetText(ledger::ShownWhole(b["HSExclusion"]));
    txtFSExclusion.SetText(ledger::ShownWhole(b["FSExclusion"]));
    txtExcFace.SetText(vb::Variant(b["ExcFace"].money()).text());
    chkHFFlag.SetValue(ledger::flag::HasExclusion(b["HFFlag"]) ? vbChecked : vbUnchecked);
}

// The order matters: bill_ is read first, the whole-bill amounts and the panel are worked out from
// it, and the amount to pay comes last because it reads the boxes filled before. It can run again
// for the same bill after a change of date, with ticks already set.
void frmReceivePayment::ShowAmountsDue()
{
    bill_ = WithPaidKept(ReadSchoolBill(rsBill), ShownPayNFlags());
    // A period not yet decided is passed on as a space, since the first character of an empty
    // string is no period.
    const WholeBillDue due = DueForPeriod(bill_, mstrPeriod.empty() ? ' ' : mstrPeriod[0]);
    txtSchool.SetText(ledger::FormatDue(due.School));
    txtSchool1.SetText(ledger::FormatDue(due.School1));
    txtTotal.SetText(ledger::FormatDue(due.Total));
    mcurSDiscount = due.SDiscount;
    mcurSPenalty = due.SPenalty;
    mcurS1Discount = due.S1Discount;
    mcurS1Penalty = due.S1Penalty;

    const bool panelShown = bill_.HasInstallments();
    fraInstallments.SetVisible(panelShown);
    panel_ = {};
    if (panelShown) {
        panel_ = PanelFor(bill_, ShownPayNFlags(), dueDates_, received_);
        for (int n = 0; n < kInstallments; ++n) {
            const InstallmentRow &row = panel_.Rows[n];
            txtPayment(n)->SetText(ledger::FormatDue(row.Amount));
            txtInstDFP(n)->SetText(std::string(1, row.Dfp));
            txtPaymentPd(n)->SetText(row.PaidFlag);
            // Each row goes back to white first, or the colour of an earlier bill's next
            // installment would remain.
            txtPayment(n)->SetBackColor(kWhite);
        }
        lblInstPeriod.SetCaption(panel_.Caption);
        // A negative Next means that no installment comes next, so it must be tested before it is
        // used as an index. The next one shows yellow when late and green otherwise.
        if (panel_.Next >= 0) {
            txtPayment(panel_.Next)->SetBackColor(panel_.NextLate ? kYellow : kGreen);
            txtPaymentDate.SetText(dueDateTexts_[panel_.Next]);
        }
        // Reads the paid boxes filled just above, so it cannot be moved before that loop.
        for (int n = 0; n < kInstallments; ++n)
            if (PaidBox(n))
                chkPay(n)->SetEnabled(false);
        // Ticks a change of date has made unpayable go.
        if (AnyTicked(Ticked()) && !ledger::due::InstallmentsAllowed(shownPayFlag_, dueDates_, received_))
            chkPay1.SetValue(vbUnchecked);
    }

    // A first amount to pay; the first unpaid installment comes ticked once one is paid.
    txtAmount.SetText("0");
    // With nothing paid the whole total is offered. If #1 is paid, #2 is ticked and its amount is
    // asked. If all three are paid, TickFirstUnpaid finds none and the amount stays 0.
    if (!PaidBox(0) && !PaidBox(1) && !PaidBox(2))
        txtAmount.SetText(txtTotal.Text());
    else if (TickFirstUnpaid())
        ComputePaymentAmount();
    txtAmount.SetText(ledger::FormatDue(MoneyIn(txtAmount)));
}

// Sets a tick as well as returning an amount. It does not test whether an installment has been
// paid at all; both callers do so first. The amount is read from the row's text box, so the rows
// must be filled by then.
std::optional<Currency> frmReceivePayment::TickFirstUnpaid()
{
    for (int n = 0; n < kInstallments; ++n) {
        if (PaidBox(n))
            continue;
        chkPay(n)->SetValue(vbChecked);
        return MoneyIn(*txtPayment(n));
    }
    return std::nullopt;
}

// Works out the amount to pay and the parts the receipt will record, from the ticks and the
// amounts on the screen. It does nothing until a bill is open and its name is shown.
void frmReceivePayment::ComputePaymentAmount()
{
    if (!rsMaster.IsOpen() || vb::Trim(txtName.Text()).empty())
        return;
    txtAmount.SetText("0");
    const char period = mstrPeriod.empty() ? ' ' : mstrPeriod[0];
    Ticks ticked = Ticked();
    Currency amount;
    // Ticks decide before anything else: with #1 and #2 ticked at 300.00 each, 600.00 is asked.
    // With no ticks and a blank PayFlag, the whole bill is asked for the period. Otherwise the
    // shown total is used if no installment is paid, or else the first unpaid installment is
    // ticked and asked.
    if (ledger::flag::IsBlank(rsMaster["PayFlag"]) && !AnyTicked(ticked)) {
        amount = DueForPeriod(bill_, period).Total;
    } else if (AnyTicked(ticked)) {
        for (int n = 0; n < kInstallments; ++n)
            if (ticked[n])
                amount += MoneyIn(*txtPayment(n));
    } else if (!PaidBox(0) && !PaidBox(1) && !PaidBox(2)) {
        amount = MoneyIn(txtTotal);
    } else {
        amount = TickFirstUnpaid().value_or(Currency());
    }
    txtAmount.SetText(ledger::FormatMoney(amount));

    // The ticks are read again because TickFirstUnpaid may just have set one, and the receipt
    // parts must match the amount shown.
    ticked = Ticked();
    const ReceiptMoney money = ReceiptFor(bill_, period, panel_, ticked);
    // Every code starts as a blank and every penalty as zero, so a row that was ticked before
    // leaves nothing behind when the whole bill is paid.
    mstrInstPeriod = {" ", " ", " "};
    mcurInstPenalty = {};
    if (AnyTicked(ticked)) {
        for (int n = 0; n < kInstallments; ++n) {
            mstrInstPeriod[n] = std::string(1, money.InstPeriod[n]);
            mcurInstPenalty[n] = money.PenPayment[n];
        }
    }
    mcurSDiscount = money.SDiscount;
    mcurSPenalty = money.SPenalty;
    mcurS1Discount = money.S1Discount;
    mcurS1Penalty = money.S1Penalty;
}

// With no bill open there is nothing to refuse, so it answers true and shows no message. The text
// names the first due date, held in entry 0.
bool frmReceivePayment::InstallmentsAllowed()
{
    if (!rsMaster.IsOpen() || ledger::due::InstallmentsAllowed(shownPayFlag_, dueDates_, received_))
        return true;
    MsgBox("Installment payments are not allowed after " + dueDateTexts_[0] + ".", vbOKOnly | vbExclamation, kTitle);
    return false;
}

// Keeps the ticks an unbroken run from the first unpaid installment, then works out the amount
// again. Paid rows are passed over: with #1 paid, #2 may be ticked on its own, but #3 needs #2.
void frmReceivePayment::ApplyTickRules(int n)
{
    // Ticks that change while the form is busy are left as set, except during an accept, when the
    // rules still apply.
    if (mbBusy && !mbAccepting)
        return;
    CheckBox &box = *chkPay(n);
    // A bill not yet paid by installments is taken whole after the first due date.
    if (box.Value() != vbUnchecked && !InstallmentsAllowed()) {
        box.SetValue(vbUnchecked);
        return;
    }
    if (PaidBox(n))
        box.SetValue(vbUnchecked);
    // In order: every earlier unpaid installment is ticked too.
    for (int k = 0; k < n; ++k)
        if (!PaidBox(k) && chkPay(k)->Value() == vbUnchecked)
            box.SetValue(vbUnchecked);
    // Taking a tick off also takes off the later ones: with all three ticked, unticking #2 clears
    // #3 and leaves #1.
    if (!PaidBox(n) && box.Value() == vbUnchecked)
        for (int k = n + 1; k < kInstallments; ++k)
            chkPay(k)->SetValue(vbUnchecked);
    ComputePaymentAmount();
}

void frmReceivePayment::chkPay1_Click() { ApplyTickRules(0); }
void frmReceivePayment::chkPay2_Click() { ApplyTickRules(1); }
void frmReceivePayment::chkPay3_Click() { ApplyTickRules(2); }

// Prices the bill again before money is accepted. An empty result means that the payment must not
// go on; each such way out tells the collector or shows the amounts again first. The checks run
// from a failed read, through a changed bill and refused installments, to a differing amount.
std::optional<Currency> frmReceivePayment::AmountDueNow()
{
    const Ticks ticked = Ticked();
    ledger::ShownBill shown = ShownBillAsLookedUp();
    // The flags as shown go into the quote with the rest of the bill, so it is compared with what
    // the collector is looking at.
    shown.payNFlags = ShownPayNFlags();
    // The bill as it is now, for the date now in the box, on the dates read at the lookup.
    ledger::SchoolQuote quote;
    try {
        quote = ledger::QuoteSchoolDue({txtBillNo.Text(), shown, ticked, EntryDateOf(txtDate.Text()),
                                        edition_.Installments, ledger::SchoolTerms{discDate_, penDate_, dueDates_}},
                                       rsMillfile);
    } catch (const vb::Error &e) {
        TellNotSaved(FailureReason(e));
        return std::nullopt;
    }
    // Tested before the other refusals, since those are judged by what is on the screen and a
    // changed bill makes that out of date.
    if (quote.refusal == ledger::QuoteRefusal::BillChanged) {
        RefuseChangedBill();
        return std::nullopt;
    }
    // Without ticks the whole bill would be paid, so a single flag that is not blank is enough to
    // refuse.
    if (!AnyTicked(ticked) && !(IsBlankFlag(shown.payNFlags[0]) && IsBlankFlag(shown.payNFlags[1]) &&
                                IsBlankFlag(shown.payNFlags[2]))) {
        MsgBox(kInstallmentsPaid, vbOKOnly | vbExclamation, kTitle);
        return std::nullopt;
    }
    if (quote.refusal == ledger::QuoteRefusal::InstallmentsRefused) {
        MsgBox("Installment payments are not allowed after " + dueDateTexts_[0] + ".", vbOKOnly | vbExclamation,
               kTitle);
        chkPay1.SetValue(vbUnchecked);
        return std::nullopt;
    }
    // Kept for Save, so the payment is recorded in the period the quote was decided in and not in
    // one worked out from the screen.
    period_ = quote.period;
    Currency shownDue;
    if (AnyTicked(ticked)) {
        for (int n = 0; n < kInstallments; ++n)
            if (ticked[n])
                shownDue += MoneyIn(*txtPayment(n));
    } else {
        shownDue = MoneyIn(txtTotal);
    }
    // If the screen shows 500.00 but the quote for the date now entered is 550.00, the amounts are
    // told again and nothing is accepted.
    if (quote.money.AmountDue != shownDue) {
        // The ticks stay.
        RetellAmountsDue();
        return std::nullopt;
    }
    // Set only once quote and screen agree, so Save gets an amount the collector has seen.
    money_ = quote.money;
    return quote.money.AmountDue;
}

// Takes the period and amount left by AmountDueNow, but reads the flags and ticks again from the
// form. The edition decides whether the school rule is applied with installments.
bool frmReceivePayment::Save(Currency overage, Currency refund, std::string &receipt)
{
    ledger::PaymentRequest request = PaymentAccepted(period_, money_.AmountDue, overage, refund);
    request.shown.payNFlags = ShownPayNFlags();
    request.ticked = Ticked();
    return RecordPayment(request, {ledger::PaymentRule::School, edition_.Installments}, receipt);
}

// Inside this namespace the name finds the school version, which hides the ledger function of the
// same name brought in at the top. A derived edition can override this method to show another
// text.
std::string frmReceivePayment::PaymentInfo(db::Recordset &master) { return GetPaymentInfo(master); }

// The guard keeps the form busy until the handler returns. With no bill open, or no row to stand
// on, nothing is shown.
void frmReceivePayment::cmdPaymentInfo_Click()
{
    Busy busy(*this);
    if (rsMaster.IsOpen() && !rsMaster.Eof())
        ShowPaymentInfoText(PaymentInfo(rsMaster));
}

// Sends the opening to the school refund form, where the base class knows only that some refund
// form is needed.
void frmReceivePayment::ShowRefundForm(payments::RefundOpening &opening) { Instance<frmRefund>().ApplyTo(opening); }

} // namespace school
