/*
 * Works out what a school bill asks on a given date and what a receipt records for its payment.
 * ReadSchoolBillState takes the flags and the current version's amounts from the database, and
 * WithPaidKeptOnFile fills in paid installments that a version holds at 0. PanelFor turns amounts,
 * flags and due dates into rows; ReceiptFor turns the ticked rows into money, or uses DueForPeriod
 * when none is ticked. No state is kept between calls, so the panel and the receipt must be given
 * the same bill.
 */
#include "ledger/BillVersions.h"
#include "ledger/AmountSums.h"
#include "ledger/InstallmentsPaid.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/SchoolAmountsDue.h"

#include "ledger/AmountsDue.h"

#include "core/MdlPublicFunctions.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <cmath>

using core::RoundTo;

using vb::Currency;

namespace ledger::due {

namespace {

const char *const kPaymentColumns[kInstallments] = {"Payment1", "Payment2", "Payment3"};
const char *const kPenPaymentColumns[kInstallments] = {"PenPayment1", "PenPayment2", "PenPayment3"};

} // namespace

SchoolBillAmounts ReadSchoolBill(const db::Recordset &bill)
{
    // Its dues, installments and totals are added from these, each as shown.
    BillAmountsAddUp(bill);
    auto face = [&bill](const char *column) { return AmountAsShown(bill[column].money()); };
    auto period = [&bill](const char *column) { return AmountAsShown(ledger::PeriodAmount(bill, column)); };
    SchoolBillAmounts a;
    a.School = face("School");
    a.SDiscount = period("SDiscount");
    a.SPenalty = period("SPenalty");
    a.School1 = face("School1");
    a.S1Discount = period("S1Discount");
    a.S1Penalty = period("S1Penalty");
    // The interim editions' bills carry no installments.
    if (!bill.HasField(kPaymentColumns[0]))
        return a;
    for (int n = 0; n < kInstallments; ++n) {
        a.Payment[n] = face(kPaymentColumns[n]);
        a.PenPayment[n] = period(kPenPaymentColumns[n]);
    }
    return a;
}

Currency PaidInstallments::PaidSum() const
{
    Currency sum;
    for (int n = 0; n < kInstallments; ++n)
        if (paid[n])
            sum += stored[n];
    return sum;
}

namespace {

Currency Cents(double value) { return Currency::fromDouble(RoundTo(value, 2)); }

// The largest whole number of cents not above the value, in double precision.
Currency CutToCent(double value) { return Currency::fromCents(int64_t(std::floor(value * 100.0))); }

} // namespace

std::array<Currency, kInstallments> SplitInstallments(Currency total, const PaidInstallments &paid)
{
    std::array<Currency, kInstallments> p{};
    int unpaid = 0;
    for (int n = 0; n < kInstallments; ++n) {
        if (paid.paid[n])
            p[n] = paid.stored[n];
        else
            ++unpaid;
    }
    // Only installments marked paid count here. With a total of 100.01 and 40.00 paid on the
    // first, 60.01 is left for the other two.
    const Currency rest = total - paid.PaidSum();
    // With nothing left to split, unpaid installments stay at 0. The test also keeps the division
    // below from meeting a count of 0.
    if (unpaid == 0 || rest <= Currency())
        return p;
    // The 60.01 above gives 30.005 each, cut to 30.00. The cut works on doubles, so even an exact
    // amount can lose a cent: 0.29 * 100 falls just under 29.
    const Currency share = CutToCent(rest.toDouble() / double(unpaid));
    for (int n = 0; n < kInstallments; ++n)
        if (!paid.paid[n])
            p[n] = share;
    // The sum is tested anew before each cent. An unpaid 100.01 is cut to 33.33 three times and
    // becomes 33.34, 33.34, 33.33. One pass is enough, as the cut takes at most a cent from each
    // share.
    for (int n = 0; n < kInstallments; ++n)
        if (!paid.paid[n] && p[0] + p[1] + p[2] < total)
            p[n] += Currency::fromCents(1);
    return p;
}

Currency PenaltyInstallment(Currency amount, double sp)
{
    double p = amount.toDouble();
    // At an sp of 10, 33.34 becomes 36.674 and is kept as 36.67.
    return Cents(p + sp / 100.0 * p);
}

std::array<Currency, kInstallments> PenaltyInstallments(const std::array<Currency, kInstallments> &payments, double sp)
{
    return {Currency(), PenaltyInstallment(payments[1], sp), PenaltyInstallment(payments[2], sp)};
}

SchoolBillAmounts WithPaidInstallmentsKept(const SchoolBillAmounts &bill,
                                           const std::array<std::string, kInstallments> &paidFlags,
                                           const std::array<Currency, kInstallments> &took, double sp)
{
    PaidInstallments paid;
    bool lost = false;
    for (int n = 0; n < kInstallments; ++n) {
        paid.paid[n] = !IsBlankFlag(paidFlags[n]);
        // The version's own amount wins; what the receipt took stands in only for a 0. Unpaid
        // slots are filled too, but SplitInstallments does not read them.
        paid.stored[n] = bill.Payment[n].isZero() ? took[n] : bill.Payment[n];
        lost = lost || (paid.paid[n] && bill.Payment[n].isZero() && !took[n].isZero());
    }
    if (!lost)
        return bill;
    SchoolBillAmounts kept = bill;
    // Installments cover both levies together. With 90.00 over the two and a first installment
    // paid at 30.00 but held as 0, the split gives 30.00 three times.
    kept.Payment = SplitInstallments(bill.School + bill.School1, paid);
    kept.PenPayment = PenaltyInstallments(kept.Payment, sp);
    return kept;
}

WholeBillDue DueForPeriod(const SchoolBillAmounts &bill, char period)
{
    WholeBillDue d;
    switch (period) {
    case 'D':
        d.School = bill.SDiscount;
        d.School1 = bill.S1Discount;
        // The difference is taken from the face: 100.00 with a discount amount of 98.00 gives
        // -2.00.
        d.SDiscount = bill.SDiscount - bill.School;
        d.S1Discount = bill.S1Discount - bill.School1;
        break;
    case 'P':
        d.School = bill.SPenalty;
        d.School1 = bill.S1Penalty;
        d.SPenalty = bill.SPenalty - bill.School;
        d.S1Penalty = bill.S1Penalty - bill.School1;
        break;
    case 'F':
        d.School = bill.School;
        d.School1 = bill.School1;
        break;
    default:
        break;
    }
    d.Total = d.School + d.School1;
    return d;
}

bool IsLate(const std::optional<vb::Date> &due, const vb::Date &received)
{
    // Times of day are dropped, so a payment received at any hour of the due date is still in
    // time.
    return due && received.dateOnly() > due->dateOnly();
}

bool IsBlankFlag(const std::string &stored) { return flag::IsBlank(stored); }

Currency WithPenalty(const SchoolBillAmounts &bill, int n) { return n == 0 ? bill.Payment[0] : bill.PenPayment[n]; }

bool InstallmentsAllowed(const std::string &payFlag, const InstallmentDates &due, const vb::Date &received)
{
    return !(IsBlankFlag(payFlag) && IsLate(due[0], received));
}

bool InstallmentRow::Paid() const { return !IsBlankFlag(PaidFlag); }

InstallmentPanel PanelFor(const SchoolBillAmounts &bill, const std::array<std::string, kInstallments> &paidFlags,
                          const InstallmentDates &due, const vb::Date &received)
{
    InstallmentPanel p;
    for (int n = 0; n < kInstallments; ++n) {
        InstallmentRow &row = p.Rows[n];
        row.PaidFlag = paidFlags[n];
        // Flags are compared as stored: only "F" and "P" name an amount.
        const bool late = paidFlags[n] == "P" || (paidFlags[n] != "F" && IsLate(due[n], received));
        // A late first installment gets 'P' yet asks its face, because WithPenalty gives
        // Payment[0] for it. A paid row flagged neither "F" nor "P" goes by the date received.
        row.Dfp = late ? 'P' : 'F';
        row.Amount = late ? WithPenalty(bill, n) : bill.Payment[n];
        if (p.Next < 0 && !row.Paid())
            p.Next = n;
    }
    if (p.Next < 0) {
        p.Caption = "PAID IN FULL";
    } else {
        // An unpaid row's flag is blank, so its Dfp came from this same test and the caption
        // agrees with it.
        p.NextLate = IsLate(due[p.Next], received);
        p.Caption = p.NextLate ? "PENALTY" : "FACE";
    }
    return p;
}

bool AnyTicked(const Ticks &ticked) { return ticked[0] || ticked[1] || ticked[2]; }

ReceiptMoney ReceiptFor(const SchoolBillAmounts &bill, char period, const InstallmentPanel &panel,
                        const Ticks &ticked)
{
    ReceiptMoney r;
    if (!AnyTicked(ticked)) {
        const WholeBillDue due = DueForPeriod(bill, period);
        r.AmountDue = due.Total;
        // The faces are recorded here, not what the period asks; face plus the differences below
        // makes AmountDue.
        r.School = bill.School;
        r.School1 = bill.School1;
        r.SDiscount = due.SDiscount;
        r.SPenalty = due.SPenalty;
        r.S1Discount = due.S1Discount;
        r.S1Penalty = due.S1Penalty;
        r.PayFlag = std::string(1, period);
        return r;
    }
    r.PayFlag = "I";
    for (int n = 0; n < kInstallments; ++n) {
        // An installment not ticked still gets "F": only ticked ones are written.
        r.InstPeriod[n] = 'F';
        if (!ticked[n])
            continue;
        // An installment of 33.34 that asks 36.67 when late adds 36.67 here, 33.34 to School and
        // 3.33 to SPenalty. School1 stays 0, as installments are not divided between the levies.
        r.AmountDue += panel.Rows[n].Amount;
        r.Payment[n] = bill.Payment[n];
        r.School += bill.Payment[n];
        if (panel.Rows[n].Dfp == 'P') {
            // Only the penalty part: face plus this is what the installment asked.
            r.PenPayment[n] = WithPenalty(bill, n) - bill.Payment[n];
            r.SPenalty += r.PenPayment[n];
            r.InstPeriod[n] = 'P';
        }
    }
    return r;
}

SchoolBillState ReadSchoolBillState(const db::Reader &connection, const std::string &billNo)
{
    SchoolBillState s;
    db::Recordset rs;
    if (!ledger::OpenBill(rs, connection, billNo))
        return s;
    s.Found = true;
    const std::string row = "bill " + vb::Trim(billNo);
    // flag::Read throws NoLetter for a flag that is neither blank nor one of the column's letters,
    // so such a bill yields no state at all.
    s.PayFlag = flag::Read(rs["PayFlag"], "TCMaster", "PayFlag", row);
    s.AdjFlag = flag::Read(rs["AdjFlag"], "TCMaster", "AdjFlag", row);
    if (rs.HasField(kInstallmentFlagColumns[0]))
        for (int n = 0; n < kInstallments; ++n)
            s.PayNFlag[n] = flag::Read(rs[kInstallmentFlagColumns[n]], "TCMaster", kInstallmentFlagColumns[n], row);
    s.Amounts = ReadSchoolBill(rs);
    // The billed amounts had to be read first, because rs is reopened on the adjustment. If no
    // version opens, they stand and AdjNo stays -1.
    if (s.AdjFlag == "A") {
        if (ledger::OpenCurrentVersion(rs, connection, billNo)) {
            s.AdjNo = int(StoredWhole(rs["AdjNo"], "TCAdjust.AdjNo", "bill " + billNo));
            s.Amounts = ReadSchoolBill(rs);
        }
    }
    rs.Close();
    return s;
}

SchoolBillAmounts WithPaidKeptOnFile(const SchoolBillAmounts &bill, const std::array<std::string, kInstallments> &paidFlags,
                                     const db::Reader &cn, const std::string &billNo, const db::Recordset &millfile)
{
    for (int n = 0; n < kInstallments; ++n) {
        // Receipts are read only once a paid installment is found at 0. The first one found is
        // enough, since the call below handles all three.
        if (IsBlankFlag(paidFlags[n]) || !bill.Payment[n].isZero())
            continue;
        const double sp = millfile.IsOpen() && !millfile.Eof() ? millfile["SP"].toDouble() : 0.0;
        return WithPaidInstallmentsKept(bill, paidFlags, ledger::InstallmentsTook(cn, billNo), sp);
    }
    return bill;
}

DueDates DueDatesOf(const db::Recordset &millfile)
{
    DueDates due;
    if (millfile.Eof())
        return due;
    const char *columns[] = {"Payment1Date", "Payment2Date", "Payment3Date"};
    for (int n = 0; n < kInstallments; ++n) {
        const vb::Variant date = millfile[columns[n]];
        // A missing date leaves its slot unset and its text empty, and IsLate then answers false
        // for that installment.
        if (date.isNull() || date.isEmpty())
            continue;
        due.dates[n] = date.toDate();
        due.texts[n] = vb::Format(date);
    }
    return due;
}

} // namespace ledger::due
