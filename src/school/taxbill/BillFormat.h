#pragma once
// How the school bills (the school bill with its coupons, and the district
// coupon bill) read and write their values: a missing value reads as empty text
// or zero, dates and money print by the mask each bill gives, a long text stops
// at its column.
#include "ledger/PeriodAmounts.h"

#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Runtime.h"

#include <string>
#include <string_view>

namespace school::taxbill {

inline bool Missing(const vb::Variant &value) { return value.isNull() || value.isEmpty(); }

inline std::string DateText(const vb::Variant &value, const char *mask)
{
    return Missing(value) ? std::string() : vb::Format(value, mask);
}
inline std::string MoneyText(const vb::Variant &value, const char *mask)
{
    return vb::Format(vb::Variant(value.money()), mask);
}
inline double Number(const vb::Variant &value) { return Missing(value) ? 0.0 : value.toDouble(); }
inline int64_t Whole(const vb::Variant &value) { return Missing(value) ? 0 : value.toLong(); }

// The longest beginning of text that is at most width wide in the printer's
// current font, so that a long name stops at its column instead of running into
// the next.
std::string FitText(std::string_view text, double width);

// Column readings. A bill's discount or penalty amount stored as Null is its face.
inline std::string Text(const db::Recordset &rs, std::string_view column) { return rs[column].text(); }
inline vb::Currency Money(const db::Recordset &rs, std::string_view column)
{
    return ledger::PeriodAmount(rs, column);
}
inline std::string MoneyText(const db::Recordset &rs, std::string_view column, const char *mask)
{
    return vb::Format(vb::Variant(Money(rs, column)), mask);
}
inline double Number(const db::Recordset &rs, std::string_view column) { return Number(rs[column]); }

} // namespace school::taxbill
