#pragma once
// Which receipts and voids a range of receipt numbers holds, for the receipt
// totals and the receipt report of every edition: one rule for both, so that
// however the collector cuts the days into adjacent ranges, each voided
// receipt is counted and taken off in the ranges together exactly once.
//
// A receipt lies at its number. A void lies at its receipt when it was made no
// later than the receipt's own day (a void dated before its receipt, as old
// files may hold, is no exception), and otherwise at the start of the day it
// was made: just before that day's first receipt, or at the day's end ("9999")
// when the day has none. A range holds what lies within its two numbers; a
// receipt counts in its range unless its void lies there too, and a void that
// lies in a range other than its receipt's is taken off there.
//
// On a range those places come down to two days: the receipts count unless
// voided on or before `voidedBy`, and the voids of receipts numbered before the
// range are taken off when made from `voidsFrom` to `voidedBy`. (A void never
// lies in a range before its receipt's own.)
#include "db/Reader.h"
#include "vb/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace receipt_ranges {

// The day a receipt number was recorded on (its first eight digits,
// "yyyymmdd"), or nullopt when they are no calendar date.
std::optional<vb::Date> RecordingDay(const std::string &recNum);

// A receipt number as typed, blanks around it aside: twelve digits whose first
// eight are its recording date. Every form that takes one checks it alike:
// "20190802E001" and "2019.8020001" are none.
bool IsReceiptNumber(std::string_view text);

struct RangeDays {
    vb::Date voidsFrom; // the range's first day, or the next when the day began before it
    vb::Date voidedBy;  // the range's last day, or the one before when the day begins after it
};

// `first` and `last` bound the range's receipt numbers as text: a day key
// "yyyymmdd" and "yyyymmdd9999" by date, the two typed numbers by number;
// `firstDay` and `lastDay` are their days. Reads which receipts of those two
// days are on file.
RangeDays DaysOf(const db::Reader &connection, const std::string &first, const std::string &last,
                 const vb::Date &firstDay, const vb::Date &lastDay);

// The condition on a receipt row (TCReceipt, by its RecNum) that a void of it
// lies in its own range: bound to `voidedBy`. A void without a date lies with
// its receipt, so it is taken off there and in no other range.
inline constexpr const char *kVoidedInRange =
    "Exists (Select 1 from TCVoidReceipt where TCVoidReceipt.RecNum = TCReceipt.RecNum "
    "And (TCVoidReceipt.VDate is null Or TCVoidReceipt.VDate <= ?))";

// The condition on TCVoidReceipt for the voids taken off in a range; VoidParams
// gives its values in order. A void without a receipt number lies with no
// receipt, so it is taken off where it was made, as an empty number would be.
inline constexpr const char *kVoidsOfOtherRanges = "(RecNum Is Null Or RecNum < ?) And VDate >= ? And VDate <= ?";

inline db::Params VoidParams(const std::string &first, const RangeDays &days)
{
    return {first, days.voidsFrom, days.voidedBy};
}

} // namespace receipt_ranges
