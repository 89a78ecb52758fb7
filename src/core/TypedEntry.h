#pragma once
// What a number or a date typed into a box is, decided by its kind, one way for
// every box of every form. Blanks around the text are allowed; anything the
// kind does not take gives nothing, and the form refuses it with the box's own
// message and writes nothing.
#include "vb/Currency.h"
#include "vb/Date.h"
#include "vb/Variant.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

enum class EntryKind {
    // Money: digits with at most one decimal point and at most four decimals, or
    // the amount exactly as the money mask shows it ("$1,234.50"); what a money
    // column holds. Currency.
    Amount,
    // A millage, percentage or tolerance: digits with at most one decimal point,
    // below 100000 and with at most 10 decimals, so that an amount worked out
    // from it on any assessment fits a money column. Double.
    Rate,
    // A count or a number: digits only, within 32 bits. Long.
    WholeNumber,
    // An assessment or an exclusion: digits only, within the 32 bits of its
    // column. Long.
    Assessment,
    // A calendar date, month first: "5/15/2019" or "05/15/2019" (also with "-"),
    // with a four-digit year. Date.
    Date,
};

// The value of `text` as `kind` reads it; a leading minus only where
// `negativeAllowed` (never for an assessment or a date).
std::optional<vb::Variant> ReadEntry(EntryKind kind, std::string_view text, bool negativeAllowed = false);

// The same, typed.
std::optional<vb::Currency> EntryAmount(std::string_view text, bool negativeAllowed = false);
// A typed amount as its box keeps it once left: rounded half away from zero to
// the cent, as the money mask shows it ("12.345" is 12.35, "12.3449" 12.34).
// What is worked out from a typed amount is worked out from this.
std::optional<vb::Currency> EntryCents(std::string_view text, bool negativeAllowed = false);
// A rate as typed: at most five whole digits, below kRateLimit either way.
inline constexpr double kRateLimit = 100000;
std::optional<double> EntryRate(std::string_view text, bool negativeAllowed = false);
std::optional<int32_t> EntryWholeNumber(std::string_view text, bool negativeAllowed = false);
std::optional<int32_t> EntryAssessment(std::string_view text);
std::optional<vb::Date> EntryDate(std::string_view text);
// A date box already checked: its date, or a type-mismatch error when it holds none.
vb::Date EntryDateOf(std::string_view text);

// A text fits a text column of `width` characters (counted as characters, not bytes).
bool FitsColumn(std::string_view text, std::size_t width);

} // namespace core
