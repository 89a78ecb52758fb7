#pragma once
// Reading rows and boxes the way this subsystem's forms do: nulls as empty text
// or zero, money texts such as "$1,234.50" as exact currency.
#include "core/MdlPublicFunctions.h"
#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forms {
class TextBox;
}

namespace bills {

inline constexpr const char *kMoneyMask = "$###,###,###.00";

std::string Trimmed(const db::Recordset &rs, std::string_view field);
int64_t WholeOf(const vb::Variant &v);  // null: 0
double DoubleOf(const vb::Variant &v);  // null: 0
// A typed amount (never negative), rate or assessment, as the shared entry
// rules read them (TypedEntry.h): nothing for "1,5", "(2)", "1e1", "1.5" as an
// assessment, or a rate no amount column could hold.
std::optional<vb::Currency> MoneyOf(std::string_view text);
using ::core::IsPlainDecimal;
std::optional<double> PlainDecimal(std::string_view text);
std::optional<int32_t> WholeNumberOf(std::string_view text);
// The text through "$###,###,###.00"; a text that is no number stays as it is.
std::string MoneyText(std::string_view text);
std::string MoneyText(vb::Currency amount);
// Typed money as it is shown and stored: rounded to the cent as "$###,###,###.00"
// rounds it. Nothing when it is no number.
std::optional<vb::Currency> CentsOf(std::string_view text);
// The check of an amount box being left: true when it holds an amount; else
// `message` is said under `title` and the focus goes back to the box.
bool AmountBoxHoldsAmount(forms::TextBox &box, const char *message, const char *title);
// Six digits, blanks around allowed.
bool IsControlNumber(std::string_view text);
// The acreage of a bill added by hand: none (empty is stored as "0"), or a plain number,
// digits with at most one decimal point, as the bills print it. Else "Acreage
// must be numeric" is said and the focus goes back to the box.
bool CheckAcreage(forms::TextBox &acreage);

} // namespace bills
