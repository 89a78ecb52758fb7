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

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace receipt_ranges {

// The recording date "yyyymmdd" at the head of a receipt number or range key,
// when its first eight characters are digits that make a calendar date.
inline std::optional<vb::Date> RecordingDateOf(std::string_view key)
{
    if (key.size() < 8 || !std::all_of(key.begin(), key.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string k(key.substr(0, 8));
    return vb::Date::parse(k.substr(4, 2) + "/" + k.substr(6, 2) + "/" + k.substr(0, 4));
}

// A receipt number as typed, blanks around it aside: twelve digits whose first
// eight are its recording date. Every form that takes one checks it alike:
// "20190802E001" and "2019.8020001" are none.
inline bool IsReceiptNumber(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const std::string_view number = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return number.size() == 12 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           RecordingDateOf(number).has_value();
}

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
