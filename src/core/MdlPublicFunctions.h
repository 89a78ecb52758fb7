#pragma once
// The procedures every form shares. The write primitives are the ledger's
// (ledger/Rows.h).
#include "vb/Variant.h"

#include <string>
#include <string_view>

namespace core {

// The value formatted with the mask and right-justified with blanks to the mask's
// length (never more than 20 blanks). Under a mask ending ".##" a non-zero value
// shows two decimals and a zero gives blanks. A text that is no number is only
// right-justified; a Null gives blanks. A result wider than the mask comes back whole.
std::string FormatRight(const vb::Variant &value, std::string_view mask);

// Every apostrophe doubled, for text shown or stored inside an SQL string literal.
// Never the defence of a statement: values are bound as parameters.
std::string DoubleApostrophes(std::string_view text);

// Half away from zero to `decimals` places (0 to 10), on the value as written with
// 15 significant digits: 1.005 gives 1.01, 2.344 gives 2.34.
double RoundTo(double value, double decimals);

// A plain number as typed: digits with at most one decimal point, blanks around
// it allowed; no sign, grouping, exponent or parentheses.
bool IsPlainDecimal(std::string_view text);

// Trimmed of blanks; the first letter and every letter after a blank upper-cased,
// all others lower-cased. ProperCaseDots upper-cases after a full stop as well.
std::string ProperCase(std::string_view text);
std::string ProperCaseDots(std::string_view text);

} // namespace core
