/*
 * Works out what a bill asks on the day a payment is received and sorts the payment's difference
 * from it into an outcome to ask about or refuse. ReadBillState takes the flags and the amounts of
 * the bill's current version, PeriodOf turns the received date into a period code, and
 * ComputeAmountsDue combines the two into dues per body and totals. DecideTolerance then
 * classifies paid minus due, and the text functions word its result. Nothing is kept between calls
 * and nothing is written to the database.
 */
#include "ledger/AmountsDue.h"
#include "ledger/AmountSums.h"

#include "ledger/BillVersions.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"

#include "db/Recordset.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

namespace ledger {

char PeriodOf(const vb::Date &received, const vb::Date &discDate, const vb::Date &penDate)
{
    // Times of day are dropped on both sides, so a payment received in the afternoon of the
    // discount date still gets the discount.
    const vb::Date day = received.dateOnly();
    if (day <= discDate.dateOnly())
        return kDiscount;
    // Reached only after the discount test fails: where the two dates overlap, a day that meets
    // both tests is a discount day.
    if (day >= penDate.dateOnly())
        return kPenalty;
    return kFace;
}

// A version's row has its number; the bill as billed has none.
std::string BillTableOf(const db::Recordset &bill) { return bill.HasField("AdjNo") ? "TCAdjust" : "TCMaster"; }

vb::Currency AmountAsShown(vb::Currency stored) { return stored.toCents(); }

BillAmounts ReadBillAmounts(const db::Recordset &bill)
{
    // Its totals and differences are added from these.
    BillAmountsAddUp(bill);
    BillAmounts a;
    for (int i = 0; i < kBodies; ++i) {
        // Each body is rounded before anything is added, so the totals equal the sum of the
        // amounts shown: two bodies of 10.005 give 10.01 each and 20.02 together, not 20.01.
        a.face[i] = AmountAsShown(bill[kBodyColumns[i].face].money());
        a.discount[i] = AmountAsShown(ledger::PeriodAmount(bill, kBodyColumns[i].discount));
        a.penalty[i] = AmountAsShown(ledger::PeriodAmount(bill, kBodyColumns[i].penalty));
    }
    return a;
}

BillState ReadBillState(const db::Reader &connection, const std::string &billNo)
{
    BillState s;
    db::Recordset rs;
    if (!ledger::OpenBill(rs, connection, billNo))
        return s;
    s.found = true;
    const std::string row = "bill " + vb::Trim(billNo);
    s.payFlag = flag::Read(rs["PayFlag"], "TCMaster", "PayFlag", row);
    s.adjFlag = flag::Read(rs["AdjFlag"], "TCMaster", "AdjFlag", row);
    s.amounts = ReadBillAmounts(rs);
    // The version reuses the recordset, so the flags have to be read from the TCMaster row before
    // this. If the bill is flagged but no version opens, the billed amounts and an adjNo of -1
    // stand.
    if (s.adjFlag == "A" && ledger::OpenCurrentVersion(rs, connection, billNo)) {
        s.adjNo = int(StoredWhole(rs["AdjNo"], "TCAdjust.AdjNo", "bill " + billNo));
        s.amounts = ReadBillAmounts(rs);
    }
    rs.Close();
    return s;
}

AmountsDue ComputeAmountsDue(const BillAmounts &bill, char period)
{
    AmountsDue d;
    for (int i = 0; i < kBodies; ++i) {
        // Face plus the two differences is always what is shown as due.
        if (period == kDiscount) {
            d.due[i] = bill.discount[i];
            // A face of 100.00 with a discount amount of 98.00 gives 98.00 due and a difference of
            // -2.00; the penalty difference stays 0.
            d.discountDifference[i] = bill.discount[i] - bill.face[i];
        } else if (period == kPenalty) {
            d.due[i] = bill.penalty[i];
            d.penaltyDifference[i] = bill.penalty[i] - bill.face[i];
        } else {
            // Any code other than D or P is taken as face, with both differences left at zero.
            d.due[i] = bill.face[i];
        }
        (i < kFirstTownshipBody ? d.countyTotal : d.townshipTotal) += d.due[i];
    }
    d.total = d.countyTotal + d.townshipTotal;
    return d;
}

ToleranceOutcome DecideTolerance(vb::Currency difference, vb::Currency tolerance)
{
    const vb::Currency zero;
    // Tested before the overage, which would otherwise take every positive difference. With a
    // tolerance of 1.00, 1.01 is a refund and 1.00 an overage; -1.00 is an underage and -1.01 is
    // out of range.
    if (difference > tolerance)
        return ToleranceOutcome::Refund;
    if (difference > zero)
        return ToleranceOutcome::Overage;
    if (difference == zero)
        return ToleranceOutcome::Exact;
    if (difference >= -tolerance)
        return ToleranceOutcome::Underage;
    return ToleranceOutcome::OutOfRange;
}

vb::Currency ToleranceAsShown(vb::Currency stored) { return AmountAsShown(stored); }

std::optional<vb::Currency> StoredTolerance(const vb::Variant &stored)
{
    try {
        return ToleranceAsShown(stored.money());
    } catch (const vb::Error &e) {
        // Only a value that cannot be read as an amount becomes an empty result; other errors go
        // on to the caller.
        if (e.number() == vb::ErrorNumber::TypeMismatch || e.number() == vb::ErrorNumber::Overflow)
            return std::nullopt;
        throw;
    }
}

namespace {

// Negative values keep their minus sign in front of the dollar sign.
std::string questionMoney(vb::Currency value) { return vb::Format(value, "$##,###,##0.00"); }

} // namespace

std::string ToleranceQuestion(ToleranceOutcome outcome, vb::Currency difference)
{
    switch (outcome) {
    case ToleranceOutcome::Refund:
        return "Do you want to apply a refund of " + questionMoney(difference) + " ?";
    case ToleranceOutcome::Overage:
        return "Do you want to apply an overage of  " + questionMoney(difference) + " ?";
    case ToleranceOutcome::Underage:
        return "Do you want to apply an underage of  " + questionMoney(difference) + " ?";
    // OutOfRange gets no question either, since it is refused with OutOfToleranceMessage.
    default:
        return {};
    }
}

std::string ToleranceTitle(ToleranceOutcome outcome)
{
    return outcome == ToleranceOutcome::Refund ? "Apply Refund" : "Apply Overage";
}

std::string OutOfToleranceMessage(vb::Currency tolerance)
{
    return "Payment must be within " + vb::Format(tolerance, "$##.00") + " of total due.";
}

// Half a dollar reads $.50 here and $0.50 from FormatMoney.
std::string FormatDue(vb::Currency value) { return vb::Format(value, kAmountDueMask); }
std::string FormatMoney(vb::Currency value) { return vb::Format(value, kMoneyMask); }

} // namespace ledger
