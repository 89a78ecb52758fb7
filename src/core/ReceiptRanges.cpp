#include "core/ReceiptRanges.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <algorithm>

namespace receipt_ranges {

namespace {

// Whether any receipt is on file numbered from `from` to `to`, both included,
// or, without `toIncluded`, below `to`.
bool AnyReceipt(const db::Reader &connection, const std::string &from, const std::string &to, bool toIncluded)
{
    db::Recordset rs;
    rs.Open(std::string("Select RecNum from TCReceipt where RecNum >= ? And RecNum ") + (toIncluded ? "<=" : "<") +
                " ?",
            connection, {from, to});
    const bool any = !rs.Eof();
    rs.Close();
    return any;
}

} // namespace

std::optional<vb::Date> RecordingDay(const std::string &recNum)
{
    if (recNum.size() < 8 || !std::all_of(recNum.begin(), recNum.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string text = recNum.substr(4, 2) + "/" + recNum.substr(6, 2) + "/" + recNum.substr(0, 4);
    if (!vb::IsDate(text))
        return std::nullopt;
    return vb::CDate(text);
}

bool IsReceiptNumber(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const std::string number(text.substr(first, text.find_last_not_of(' ') - first + 1));
    return number.size() == 12 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           RecordingDay(number).has_value();
}

RangeDays DaysOf(const db::Reader &connection, const std::string &first, const std::string &last,
                 const vb::Date &firstDay, const vb::Date &lastDay)
{
    RangeDays days{firstDay, lastDay};
    // The start of the first day lies in this range unless some of that day's
    // receipts come before it.
    if (AnyReceipt(connection, first.substr(0, 8), first, false))
        days.voidsFrom = firstDay.addDays(1);
    // The start of the last day lies in this range when the range reaches the
    // day's end or holds one of its receipts.
    const bool toDayEnd = last.size() == 12 && last.substr(8) == "9999";
    if (!toDayEnd && !AnyReceipt(connection, last.substr(0, 8), last, true))
        days.voidedBy = lastDay.addDays(-1);
    return days;
}

} // namespace receipt_ranges
