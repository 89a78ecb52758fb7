#pragma once
// What a school bill asks on a date received: the whole bill in the discount,
// face or penalty period, or its three installments, each at face up to its own
// due date and with penalty after it; and the money a receipt records for the
// installments chosen. Pure arithmetic on the bill's amounts: no forms, no Qt.
#include "vb/Currency.h"
#include "vb/Date.h"

#include <array>
#include <optional>
#include <string>

namespace db {
class Reader;
class Recordset;
} // namespace db

namespace ledger::due {

inline constexpr int kInstallments = 3;
// A school bill's and receipt's flag of each installment.
inline constexpr const char *kInstallmentFlagColumns[kInstallments] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};

// One version of a school bill (its TCMaster row or a TCAdjust row).
struct SchoolBillAmounts {
    vb::Currency School, SDiscount, SPenalty;    // school levy: face, due in discount, due in penalty
    vb::Currency School1, S1Discount, S1Penalty; // second levy ("Debt:")
    std::array<vb::Currency, kInstallments> Payment{}, PenPayment{};
    // A Payment1 of 0 (or none) means the bill is paid only in full.
    bool HasInstallments() const { return !Payment[0].isZero(); }
};
// From the current row, each amount as shown (ledger::AmountAsShown); a Null face reads as 0, a Null period amount as its face.
SchoolBillAmounts ReadSchoolBill(const db::Recordset &bill);

// What a bill already holds of its installments: which are paid, and what each
// paid one took (its amount on the version it was paid on).
struct PaidInstallments {
    std::array<bool, kInstallments> paid{};
    std::array<vb::Currency, kInstallments> stored{};
    bool Any() const { return paid[0] || paid[1] || paid[2]; }
    vb::Currency PaidSum() const;
};

// The total in three installments. Unpaid, each is a third cut down to the cent
// with the missing cents added to 1, 2, 3 in turn. A paid installment keeps what
// it took, and the rest of the total is split the same way over the unpaid ones;
// a rest below zero leaves them at 0, never negative (the adjustment then
// refuses the total as below what was paid).
std::array<vb::Currency, kInstallments> SplitInstallments(vb::Currency total, const PaidInstallments &paid = {});

// The installment due after its date: amount + sp% of it, to the cent.
vb::Currency PenaltyInstallment(vb::Currency amount, double sp);
// PenPayment1..3 of three installments: the first has no penalty amount.
std::array<vb::Currency, kInstallments> PenaltyInstallments(const std::array<vb::Currency, kInstallments> &payments,
                                                            double sp);

// A version that holds no amount for an installment paid on it (stored so by
// an adjustment of an earlier release): its installments as an adjustment keeps
// them, the paid ones at what their receipts took (`took`) and the rest of the
// bill split over the unpaid ones, with their penalty amounts at `sp`. Any other
// version is returned as it is.
SchoolBillAmounts WithPaidInstallmentsKept(const SchoolBillAmounts &bill,
                                           const std::array<std::string, kInstallments> &paidFlags,
                                           const std::array<vb::Currency, kInstallments> &took, double sp);

// The whole bill in a period, and the differences its receipt keeps per levy
// (discount negative, penalty positive with amounts as billed; the rest 0).
struct WholeBillDue {
    vb::Currency School, School1, Total;
    vb::Currency SDiscount, SPenalty, S1Discount, S1Penalty;
};
// 'D', 'F' or 'P'; any other period is due nothing.
WholeBillDue DueForPeriod(const SchoolBillAmounts &bill, char period);

// The installation's three due dates; a missing one never falls due.
using InstallmentDates = std::array<std::optional<vb::Date>, kInstallments>;

// True when an installment due on `due` is late on `received`.
bool IsLate(const std::optional<vb::Date> &due, const vb::Date &received);

// The installment panel of the payment form.
struct InstallmentRow {
    vb::Currency Amount; // Payment or PenPayment, as Dfp says
    char Dfp = 'F';      // 'F' face, 'P' with penalty
    std::string PaidFlag; // the bill's PayNFlag as stored: blank while unpaid
    bool Paid() const;
};
struct InstallmentPanel {
    std::array<InstallmentRow, kInstallments> Rows{};
    int Next = -1;          // 0-based index of the first unpaid installment; -1 when all are paid
    bool NextLate = false;  // that installment is late on the date received
    std::string Caption;    // "FACE", "PENALTY" or "PAID IN FULL"
};
// A paid row shows the amount its flag says; an unpaid one the amount of the date.
InstallmentPanel PanelFor(const SchoolBillAmounts &bill, const std::array<std::string, kInstallments> &paidFlags,
                          const InstallmentDates &due, const vb::Date &received);

using Ticks = std::array<bool, kInstallments>;
bool AnyTicked(const Ticks &ticked);

// What a payment applies to the bill, as the receipt row stores it. With no
// installment ticked it is the whole bill of the period; otherwise the ticked
// installments at the amounts the panel shows.
struct ReceiptMoney {
    vb::Currency AmountDue;
    vb::Currency School, SDiscount, SPenalty, School1, S1Discount, S1Penalty;
    std::array<vb::Currency, kInstallments> Payment{}, PenPayment{};
    // 'F' or 'P' for a ticked installment; blank until something is ticked.
    std::array<char, kInstallments> InstPeriod{' ', ' ', ' '};
    std::string PayFlag; // the period's letter, or "I" for installments
};
ReceiptMoney ReceiptFor(const SchoolBillAmounts &bill, char period, const InstallmentPanel &panel,
                        const Ticks &ticked);

// The bill as the database holds it now: its flags and its current version.
struct SchoolBillState {
    bool Found = false;
    std::string PayFlag, AdjFlag;
    std::array<std::string, kInstallments> PayNFlag{};
    int AdjNo = -1; // AdjNo of the last TCAdjust row; -1 for the bill as billed
    SchoolBillAmounts Amounts;
};
SchoolBillState ReadSchoolBillState(const db::Reader &connection, const std::string &billNo);

// A version read with its paid installments kept (WithPaidInstallmentsKept),
// what they took read from the bill's receipts on `cn`, the penalty at the
// SP of `millfile`; any other version as it is.
SchoolBillAmounts WithPaidKeptOnFile(const SchoolBillAmounts &bill, const std::array<std::string, kInstallments> &paidFlags,
                                     const db::Reader &cn, const std::string &billNo, const db::Recordset &millfile);

// The installments' due dates of a Millfile row, and their texts as shown.
struct DueDates {
    InstallmentDates dates;
    std::array<std::string, kInstallments> texts;
};
DueDates DueDatesOf(const db::Recordset &millfile);

// A flag that reads as the blank flag (ledger/StoredFlags.h).
bool IsBlankFlag(const std::string &flag);

// What installment n (0-based) asks after its due date. The first installment
// has no penalty amount (its PenPayment1 is always 0): it stays at its face.
vb::Currency WithPenalty(const SchoolBillAmounts &bill, int n);

// A bill not yet paid by installments (PayFlag blank) is taken only whole once
// the first installment's due date has passed; a bill without that date has no
// such limit, and one already paid by installments keeps taking them.
bool InstallmentsAllowed(const std::string &payFlag, const InstallmentDates &due, const vb::Date &received);

} // namespace ledger::due
