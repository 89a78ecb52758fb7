#pragma once
// What a county bill asks in the period of the date received, and how a payment
// that differs from it is treated. Pure money arithmetic: no forms, no Qt.
#include "ledger/TaxingBodies.h"
#include "vb/Currency.h"
#include "vb/Date.h"
#include "vb/Variant.h"

#include <array>
#include <optional>
#include <string>

namespace db {
class Reader;
class Recordset;
}

namespace ledger {

// The seven taxing bodies of the county editions, in the column order of the
// receipt row (kBodies, kFirstTownshipBody: TaxingBodies.h).
inline constexpr const std::array<BodyColumns, kBodies> &kBodyColumns = kCountyBodies;

// Period codes, as PayFlag stores them.
inline constexpr char kDiscount = 'D';
inline constexpr char kFace = 'F';
inline constexpr char kPenalty = 'P';

// On or before DiscDate the discount, on or after PenDate the penalty, else the
// face period. The discount test comes first.
char PeriodOf(const vb::Date &received, const vb::Date &discDate, const vb::Date &penDate);

// One bill version's amounts: the face and the whole amounts due in the discount
// and the penalty period, per body.
struct BillAmounts {
    std::array<vb::Currency, kBodies> face{}, discount{}, penalty{};
};
// A stored amount as the payment forms show and take it: to the cent, half away
// from zero as their masks round. The columns keep four decimals, so another
// tool may leave a fraction of a cent; what is paid is what the box shows.
vb::Currency AmountAsShown(vb::Currency stored);

// Read from the current row of a TCMaster or TCAdjust recordset, each amount as
// shown; a Null face reads as 0, a Null discount or penalty amount as its face.
BillAmounts ReadBillAmounts(const db::Recordset &bill);

// The bill as the database holds it now: its flags and its current version.
struct BillState {
    bool found = false;
    std::string payFlag, adjFlag;
    int adjNo = -1; // AdjNo of the last TCAdjust row; -1 for the bill as billed
    BillAmounts amounts;
};
// "TCAdjust" for a row of a bill's version, "TCMaster" for the bill as billed.
std::string BillTableOf(const db::Recordset &bill);
BillState ReadBillState(const db::Reader &connection, const std::string &billNo);

// What is due per body in a period, and the differences the receipt row keeps
// (discount negative or zero, penalty positive or zero; the other one 0).
struct AmountsDue {
    std::array<vb::Currency, kBodies> due{}, discountDifference{}, penaltyDifference{};
    vb::Currency countyTotal, townshipTotal, total;
};
AmountsDue ComputeAmountsDue(const BillAmounts &bill, char period);

// The tolerance table: difference = amount paid - total due.
enum class ToleranceOutcome {
    Exact,      // saved without a question
    Overage,    // 0 < d <= T, asked
    Underage,   // -T <= d < 0, asked
    Refund,     // d > T, asked
    OutOfRange, // d < -T, refused
};
ToleranceOutcome DecideTolerance(vb::Currency difference, vb::Currency tolerance);
// The tolerance as stored, to the cent its box shows, half away from zero: an
// older file's 0.005 (what an earlier Maintain Millages kept as typed) is $.01.
vb::Currency ToleranceAsShown(vb::Currency stored);
// The tolerance a Millfile row holds, as shown; nothing when it holds a text
// that is no amount (another tool's), by which no payment can be decided.
std::optional<vb::Currency> StoredTolerance(const vb::Variant &stored);

// The question asked for an outcome (empty for Exact), its title, and the refusal.
std::string ToleranceQuestion(ToleranceOutcome outcome, vb::Currency difference);
std::string ToleranceTitle(ToleranceOutcome outcome);
std::string OutOfToleranceMessage(vb::Currency tolerance);

// Masks the payment forms show money with.
inline constexpr const char *kAmountDueMask = "$###,###,###.00"; // no digit before the point under a dollar
inline constexpr const char *kMoneyMask = "$###,###,##0.00";
std::string FormatDue(vb::Currency value);   // kAmountDueMask
std::string FormatMoney(vb::Currency value); // kMoneyMask

} // namespace ledger
