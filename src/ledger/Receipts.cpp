/*
 * Turns an accepted payment into a stored receipt, together with the bill's flags, the receipt
 * counter and the rest of a refund, in one transaction. RecordPayment does not take over the
 * form's figures unchecked: it reads the installation's row and the bill again, settles by the
 * county or the school rule, and goes on only if the period, the amount due and the tolerance
 * outcome still match the request. Settling fills the receipt's amounts and flags, and
 * WriteReceipt then stores them. RecordReceipt stores a receipt its caller has already filled.
 */
#include "ledger/Receipts.h"

#include "ledger/BillVersions.h"
#include "ledger/Installation.h"
#include "ledger/MdlPaymentInfo.h"
#include "ledger/ReceiptNumbers.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "vb/Runtime.h"

#include <functional>
#include <span>

using core::gcnDatabase;
using core::gcnWritable;
using ledger::IsPaidInFull;

namespace ledger {

// A blank or all-space number stands for 0 and never reaches CInt.
int ShownAdjNo(const std::string &shown)
{
    const std::string adjNo = vb::Trim(shown);
    return adjNo.empty() ? 0 : vb::CInt(vb::Variant(adjNo));
}

// Fills only what the form shows and the date received. Amounts, flags, overage and refund are
// left for the settling step or the caller to set before the receipt is written.
Receipt ReceiptOf(const ShownPayment &shown, const vb::Variant &received)
{
    Receipt r;
    r.Control = shown.control;
    r.BillNo = shown.billNo;
    r.AdjNo = ShownAdjNo(shown.adjNo);
    r.Name = shown.name;
    r.Map = shown.map;
    r.RDate = received;
    r.Payor = shown.payor;
    r.Checknum = shown.checknum;
    return r;
}

namespace {

// Entry b of each array belongs to bodies[b], so callers must pass amounts in the order of the
// body table; another order would store them under the wrong body without any error. Each body
// gives three columns in a row: face, discount, penalty.
template <std::size_t N>
Columns ReceiptColumnsOf(const std::array<BodyColumns, N> &bodies, const std::array<vb::Currency, N> &face,
                         const std::array<vb::Currency, N> &discount, const std::array<vb::Currency, N> &penalty)
{
    Columns columns;
    columns.reserve(3 * N);
    for (std::size_t b = 0; b < N; ++b) {
        columns.emplace_back(bodies[b].face, face[b]);
        columns.emplace_back(bodies[b].discount, discount[b]);
        columns.emplace_back(bodies[b].penalty, penalty[b]);
    }
    return columns;
}

} // namespace

Columns CountyReceiptColumns(const std::array<vb::Currency, kBodies> &face,
                             const std::array<vb::Currency, kBodies> &discount,
                             const std::array<vb::Currency, kBodies> &penalty)
{
    return ReceiptColumnsOf(kCountyBodies, face, discount, penalty);
}

Columns SchoolReceiptColumns(const std::array<vb::Currency, kSchoolLevies> &face,
                             const std::array<vb::Currency, kSchoolLevies> &discount,
                             const std::array<vb::Currency, kSchoolLevies> &penalty)
{
    return ReceiptColumnsOf(kSchoolLevyColumns, face, discount, penalty);
}

// The columns come grouped by kind: all payments, then all penalty payments, then all flags. The
// two name lists hold three names each, so kInstallments cannot grow past three without extending
// them.
Columns InstallmentColumns(const std::array<vb::Currency, kInstallments> &payment,
                           const std::array<vb::Currency, kInstallments> &penPayment,
                           const std::array<std::string, kInstallments> &flags)
{
    static const char *const kPayment[] = {"Payment1", "Payment2", "Payment3"};
    static const char *const kPenPayment[] = {"PenPayment1", "PenPayment2", "PenPayment3"};
    Columns columns;
    for (int n = 0; n < kInstallments; ++n)
        columns.push_back({kPayment[n], payment[n]});
    for (int n = 0; n < kInstallments; ++n)
        columns.push_back({kPenPayment[n], penPayment[n]});
    for (int n = 0; n < kInstallments; ++n)
        columns.push_back({ledger::due::kInstallmentFlagColumns[n], flags[n]});
    return columns;
}

namespace {

// Needs a transaction already open on gcnWritable. The bill's flags, the counter and the receipt
// row are written one after another, and a failure between them would otherwise leave a bill
// marked as paid without its receipt. Returns the new receipt number.
std::string WriteReceipt(const Receipt &r)
{
    std::string flags = "PayFlag = ?";
    db::Params update = {r.PayFlag};
    // Column names go into the statement's text and values into the parameters, so both must grow
    // in the same order. Two bill flags give three placeholders in the set list, counting PayFlag.
    for (const Column &c : r.BillFlags) {
        flags += std::string(", ") + c.name + " = ?";
        update.push_back(c.value);
    }
    // BillNo must come last, since the where clause holds the last placeholder.
    update.push_back(r.BillNo);
    ExecuteOnFile("Update TCMaster set " + flags + " where BillNo = ?", update,
                  "Bill " + r.BillNo.text() + " is not on file.");

    // The number carries today's date while RDate keeps the date received, so the two can name
    // different days.
    const ReceiptNumber number = TakeReceiptNumber(gcnWritable, vb::Date::today());
    Columns row{{"Control", r.Control}, {"BillNo", r.BillNo}, {"AdjNo", r.AdjNo}, {"Recnum", vb::Variant(number.RecNum)},
                {"Name", r.Name},       {"Map", r.Map},       {"RDate", r.RDate}};
    // The amounts bring their own column names, which lets county and school receipts share this
    // one insert.
    row.insert(row.end(), r.Amounts.begin(), r.Amounts.end());
    row.insert(row.end(), {{"Overage", vb::Variant(r.Overage)},
                           {"Refund", vb::Variant(r.Refund)},
                           {"Payor", r.Payor},
                           {"Checknum", r.Checknum},
                           {"PayFlag", vb::Variant(r.PayFlag)},
                           {"DisbNum", vb::Variant(std::string(6, ' '))}});
    InsertRow("TCReceipt", row);
    return number.RecNum;
}

using ledger::ToleranceOutcome;
using ledger::due::AnyTicked;
using ledger::due::DueDatesOf;
using ledger::due::InstallmentDates;
using ledger::due::InstallmentPanel;
using ledger::due::InstallmentsAllowed;
using ledger::due::IsBlankFlag;
using ledger::due::PanelFor;
using ledger::due::ReadSchoolBillState;
using ledger::due::ReceiptFor;
using ledger::due::ReceiptMoney;
using ledger::due::SchoolBillState;
using ledger::due::Ticks;
using ledger::due::WithPaidKeptOnFile;

// The amount due in a period, as the bill and the installation's row stand;
// nothing where the bill is not payable so.
using DueIn = std::function<std::optional<vb::Currency>(char period)>;

// The tolerance as the row holds it against the answer Accept took.
PaymentRefusal ToleranceRefusal(const PaymentRequest &q, const db::Recordset &millfile)
{
    // A tolerance that is no amount decides nothing: only an exact payment stands.
    const std::optional<vb::Currency> tolerance = ledger::StoredTolerance(millfile["Tolerance"]);
    const ledger::ToleranceOutcome now = tolerance ? ledger::DecideTolerance(q.difference, *tolerance)
                                           : q.difference == vb::Currency() ? ledger::ToleranceOutcome::Exact
                                                                            : ledger::ToleranceOutcome::OutOfRange;
    // Outcomes are compared, not tolerances: a tolerance changed since Accept stops the payment
    // only where it leads to another outcome.
    if (now != q.tolerance)
        return PaymentRefusal::ToleranceChanged;
    return PaymentRefusal::None;
}

// The installation's Millfile row as it stands against what Accept decided on.
PaymentRefusal TermsRefusal(const PaymentRequest &q, const db::Recordset &millfile,
                            std::span<const MillfileDate> datesNeeded, const DueIn &dueIn)
{
    // Only the two period dates are asked for unless the caller needs more. They are dereferenced
    // below, so the check for usable dates has to come first.
    const MillfileDatesCheck dates = CheckMillfileDates(millfile, {kPeriodDates, datesNeeded});
    if (!dates.Usable())
        return PaymentRefusal::DatesUnusable;
    const char period = ledger::PeriodOf(q.received, *dates.discDate, *dates.penDate);
    // The amount is worked out only when the period still agrees, because the right side of the
    // test is skipped otherwise.
    if (period != q.period || dueIn(period) != q.amountDue)
        return PaymentRefusal::AmountsChanged;
    return ToleranceRefusal(q, millfile);
}

// Fills r only when it returns None; on a refusal r is left as it came in.
PaymentRefusal SettleCounty(const PaymentRequest &q, const db::Recordset &millfile, Receipt &r)
{
    const ledger::BillState bill = ledger::ReadBillState(gcnDatabase, r.BillNo.text());
    if (!bill.found || !StillAsShown(q.shown, bill.payFlag, bill.adjFlag, bill.adjNo))
        return PaymentRefusal::BillChanged;
    ledger::AmountsDue due;
    // TermsRefusal calls this back with the period it found. Besides giving the total, the call
    // leaves the whole breakdown in due, which the receipt's columns are built from below; a None
    // result means it has run for the accepted period.
    const PaymentRefusal refusal = TermsRefusal(q, millfile, {}, [&](char period) -> std::optional<vb::Currency> {
        due = ledger::ComputeAmountsDue(bill.amounts, period);
        return due.total;
    });
    if (refusal != PaymentRefusal::None)
        return refusal;
    r.Amounts = CountyReceiptColumns(bill.amounts.face, due.discountDifference, due.penaltyDifference);
    r.PayFlag = std::string(1, q.period);
    // The county rule sets no installment flags, so any the request's receipt brought along must
    // not reach the bill's update.
    r.BillFlags.clear();
    return PaymentRefusal::None;
}

PaymentRefusal SettleSchool(const PaymentRequest &q, const PaymentEdition &edition, const db::Recordset &millfile,
                            Receipt &r)
{
    // The last value, nullopt, leaves out the terms, so the quote takes its dates from the
    // Millfile row and not from the caller.
    const SchoolQuote quote =
        QuoteSchoolDue({r.BillNo.text(), q.shown, q.ticked, q.received, edition.installments, std::nullopt}, millfile);
    switch (quote.refusal) {
    case QuoteRefusal::None: break;
    case QuoteRefusal::BillChanged: return PaymentRefusal::BillChanged;
    case QuoteRefusal::DatesUnusable: return PaymentRefusal::DatesUnusable;
    // Installments that are no longer allowed are reported as changed amounts.
    case QuoteRefusal::InstallmentsRefused: return PaymentRefusal::AmountsChanged;
    }
    if (quote.period != q.period || quote.money.AmountDue != q.amountDue)
        return PaymentRefusal::AmountsChanged;
    // The tolerance is judged last, so a changed bill, date or amount is the reason reported when
    // several things differ.
    if (const PaymentRefusal refusal = ToleranceRefusal(q, millfile); refusal != PaymentRefusal::None)
        return refusal;
    SettleSchoolReceipt(r, quote.money, q.ticked, edition.installments);
    return PaymentRefusal::None;
}

} // namespace

// Works from the bill as it stands: first whether it still matches what was shown, then the dates,
// then the period, and last the money. The money is filled only when refusal stays None, so
// callers must look at the refusal first.
SchoolQuote QuoteSchoolDue(const SchoolQuoteRequest &q, const db::Recordset &millfile)
{
    SchoolQuote quote;
    SchoolBillState state = ReadSchoolBillState(gcnDatabase, q.billNo);
    // An old file's version without its paid installments is read as the form showed it.
    state.Amounts = WithPaidKeptOnFile(state.Amounts, state.PayNFlag, gcnDatabase, q.billNo, millfile);
    if (!state.Found || !StillAsShown(q.shown, state.PayFlag, state.AdjFlag, state.AdjNo) ||
        state.PayNFlag != q.shown.payNFlags) {
        quote.refusal = QuoteRefusal::BillChanged;
        return quote;
    }
    // A ticked installment must still be unpaid.
    for (int n = 0; n < kInstallments; ++n)
        if (q.ticked[n] && !IsBlankFlag(state.PayNFlag[n])) {
            // The flags on file already equal the shown ones at this point, so this catches a tick
            // on an installment that was shown as paid.
            quote.refusal = QuoteRefusal::BillChanged;
            return quote;
        }

    SchoolTerms terms;
    // Terms given by the caller are used as they are, and the row's dates are then not checked at
    // all.
    if (q.terms) {
        terms = *q.terms;
    } else {
        // Each installment is priced by its own due date, as the row holds them.
        const bool byInstallments = q.installments && state.Amounts.HasInstallments();
        // Installment due dates are required only where the edition has installments and this bill
        // carries them. Otherwise an unusable due date does not hold up the payment.
        const std::span<const MillfileDate> datesNeeded =
            byInstallments ? std::span<const MillfileDate>(kInstallmentDates) : std::span<const MillfileDate>();
        const MillfileDatesCheck dates = CheckMillfileDates(millfile, {kPeriodDates, datesNeeded});
        if (!dates.Usable()) {
            quote.refusal = QuoteRefusal::DatesUnusable;
            return quote;
        }
        terms = {*dates.discDate, *dates.penDate, q.installments ? DueDatesOf(millfile).dates : InstallmentDates{}};
    }
    quote.period = ledger::PeriodOf(q.received, terms.discDate, terms.penDate);
    // A payment without ticks skips this test, so passing an installment date does not stop the
    // bill from being paid as a whole.
    if (AnyTicked(q.ticked) && !InstallmentsAllowed(state.PayFlag, terms.dueDates, q.received)) {
        quote.refusal = QuoteRefusal::InstallmentsRefused;
        return quote;
    }
    // A bill without installments gets an empty panel, so ReceiptFor can be called the same way
    // for both kinds.
    const InstallmentPanel panel = state.Amounts.HasInstallments()
                                       ? PanelFor(state.Amounts, state.PayNFlag, terms.dueDates, q.received)
                                       : InstallmentPanel{};
    quote.money = ReceiptFor(state.Amounts, quote.period, panel, q.ticked);
    return quote;
}

// The transaction opens as the run is made, so the run must exist before the receipts it is to
// hold together are recorded.
PostingRun::PostingRun() : transaction_(gcnWritable) {}

void PostingRun::Commit() { transaction_.Commit(); }

// Stores the receipt as given, with no check against the bill or the terms. A database failure
// leaves by exception before Commit, so a result that is returned does hold a number.
std::optional<std::string> RecordReceipt(Receipt r)
{
    db::Transaction transaction(gcnWritable);
    const std::string number = WriteReceipt(r);
    transaction.Commit();
    return number;
}

// Matching the form is not enough: a bill flagged X or paid in full is refused even when the form
// showed it that way.
bool StillAsShown(const ShownBill &shown, const std::string &payFlag, const std::string &adjFlag, int adjNo)
{
    return payFlag == shown.payFlag && adjFlag == shown.adjFlag && adjNo == shown.adjNo && payFlag != "X" &&
           !IsPaidInFull(payFlag);
}

// Turns quoted money into the receipt's columns and flags. The receipt gets a flag for each
// installment, while the bill gets one only for those ticked, so flags of installments paid
// earlier are not overwritten. Ticking only the second gives the receipt a space, that
// installment's period letter and a space, and adds one flag column to the bill's update.
void SettleSchoolReceipt(Receipt &r, const ReceiptMoney &money, const Ticks &ticked, bool installments)
{
    r.Amounts = SchoolReceiptColumns({money.School, money.School1}, {money.SDiscount, money.S1Discount},
                                     {money.SPenalty, money.S1Penalty});
    // Without installments these columns are left out altogether, so the insert does not name
    // them.
    if (installments) {
        std::array<std::string, kInstallments> flags;
        for (int n = 0; n < kInstallments; ++n)
            flags[n] = ticked[n] ? std::string(1, money.InstPeriod[n]) : std::string(" ");
        for (Column &c : InstallmentColumns(money.Payment, money.PenPayment, flags))
            r.Amounts.push_back(c);
    }
    r.PayFlag = money.PayFlag;
    // The list is built anew from the ticks, since a receipt that came with flags would otherwise
    // put the same column into the update twice.
    r.BillFlags.clear();
    for (int n = 0; n < kInstallments; ++n)
        if (ticked[n])
            r.BillFlags.push_back({ledger::due::kInstallmentFlagColumns[n], std::string(1, money.InstPeriod[n])});
}

namespace {

// Trimmed, as the payment form shows it.
OwnerAddress OwnerAsItStands(const vb::Variant &billNo)
{
    // A bill for which no address is found gives an owner with blank fields, and the payment still
    // goes through.
    OwnerAddress o = AddressAsItStands(gcnDatabase, billNo).value_or(OwnerAddress{});
    for (std::string *part : {&o.Name, &o.Addr1, &o.Addr2, &o.City, &o.State, &o.ZipCode, &o.ZipCode2})
        *part = vb::Trim(*part);
    return o;
}

} // namespace

// A refusal returns before the first write, with an empty number, owner and hold. Otherwise the
// order matters: settling fills the amounts and flags, WriteReceipt gives the number, and the
// refund's rest is stored under that number.
PaymentResult RecordPayment(const PaymentRequest &q, const PaymentEdition &edition)
{
    db::Transaction transaction(gcnWritable);
    db::Recordset millfile;
    const Installation installation = ReadInstallation(gcnDatabase);
    OpenInstallationMillfile(millfile, installation.District, installation.Ward, gcnDatabase);

    // A copy is settled, so the request stays as it was. Settling replaces the amounts and flags,
    // but overage and refund remain those the request brought.
    Receipt r = q.receipt;
    const PaymentRefusal refusal =
        edition.rule == PaymentRule::County ? SettleCounty(q, millfile, r) : SettleSchool(q, edition, millfile, r);
    if (refusal != PaymentRefusal::None)
        return {refusal, {}, {}, {}};
    // The owner as the bill stands, whatever the form still shows: the receipt
    // and its refund's rest name the same owner at the same address.
    PaymentResult result{PaymentRefusal::None, {}, {}, OwnerAsItStands(r.BillNo)};
    r.Name = result.owner.Name;
    const std::string number = WriteReceipt(r);
    result.receiptNumber = number;
    // A refund of zero writes no rest and leaves the hold empty. Both steps stand before Commit,
    // so an exception from either keeps the payment from being committed.
    if (r.Refund > vb::Currency()) {
        WriteRefundRest(number, r.Control, r.BillNo, r.AdjNo, r.Map, result.owner, r.Refund);
        result.refundHold = RefundHold::Take(number);
    }
    transaction.Commit();
    return result;
}

} // namespace ledger
