#pragma once
// Which voids a range of receipts takes off, for the receipt totals and the
// receipt report of every edition. A receipt of a range counts there unless it
// was voided within the range's days; so a void is taken off in a range only
// when its receipt was counted in a range of its own, and in one range alone,
// however the collector cuts the days into ranges of receipt numbers.
//
// A receipt numbered before the range: taken off for a void made after the
// range's first day (the receipt's own range ended by that day). A void made
// on the first day itself belongs to the range that holds the start of that
// day: a range starting after some of the day's receipts leaves it to the range
// before it, which holds that day too. After the range, the same from the other
// end: a receipt of the range's last day after its end number was recorded in a
// range holding that day, so its void of that day is no void of this range.
#include "db/Connection.h"
#include "vb/Date.h"

#include <string>

namespace receipt_ranges {

// The condition on TCVoidReceipt; VoidParams gives its values in order.
inline constexpr const char *kVoidsOfOtherRanges =
    "VDate >= ? And VDate <= ? And ("
    "(RecNum < ? And (VDate > ? Or Not Exists (Select 1 from TCReceipt where TCReceipt.RecNum >= ? "
    "And TCReceipt.RecNum < ?))) Or "
    "(RecNum > ? And (VDate < ? Or Not Exists (Select 1 from TCReceipt where TCReceipt.RecNum > ? "
    "And TCReceipt.RecNum <= ?))))";

// `first` and `last` bound the range's receipt numbers as text: a day key
// "yyyymmdd" and "yyyymmdd9999" by date, the two typed numbers by number;
// `firstDay` and `lastDay` are the range's days.
inline db::Params VoidParams(const std::string &first, const std::string &last, const vb::Date &firstDay,
                             const vb::Date &lastDay)
{
    const std::string firstDayKey = first.substr(0, 8);
    const std::string lastDayEnd = last.substr(0, 8) + "9999";
    return {firstDay, lastDay, first, firstDay, firstDayKey, first, last, lastDay, last, lastDayEnd};
}

} // namespace receipt_ranges
