#pragma once
// How values are stored in the database file.
//
// Money: a 64-bit integer of ten-thousandths (vb::Currency's raw value) in a
// column declared CURRENCY. Integer addition and sum() are exact, and the raw
// value converts to Currency without any rounding; the statement translator
// scales money literals and mixed arithmetic so SQL text stays in currency units.
//
// Dates: ISO text, "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" when there is a time of
// day, in a column declared DATETIME. The text sorts as the dates do, and other
// tools reading the file see a readable date.
#include "Types.h"

#include "../vb/Currency.h"
#include "../vb/Date.h"
#include "../vb/Variant.h"

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace db {

std::string dateToStorage(const vb::Date &d);
// The one rule of what a stored date is, for the recordset, the SQL
// (stored_day) and the column's CHECK alike: "yyyy-mm-dd", or with a time of day
// after a blank or a "T" ("hh:mm", "hh:mm:ss", seconds with a fraction and a
// zone), trailing blanks aside; a blob is read by its bytes. A day the calendar
// lacks ("2019-04-31"), a time out of range or a text of any other shape is
// nothing, as a Null is. (Codec.cpp spells the rule out.)
std::optional<vb::Date> dateFromStorage(std::string_view text);
// The same rule as native SQL on `column`: true when it is Null or a stored
// date. The schema's CHECK of a date column and the restore's check of a file's
// values; it calls no function of ours, so any tool can write the file.
std::string storedDateCheck(std::string_view column);
// The day of a stored date as the codec writes one ("yyyy-mm-dd"), its time of
// day dropped; nothing when the text is no date.
std::optional<std::string> storedDay(std::string_view text);

// One-letter codes: what a stored code stands for, whatever blanks stand
// around it and whatever its letter case: the text with leading and trailing
// blanks dropped and its ASCII letters upper-cased ("" for Null, empty or blank
// text). What each letter means is the caller's; this is only the fold.
std::string codeFromStorage(std::string_view text);
// The same fold as native SQL on `column` (a Null folds to ""), compared in
// bytes whatever the column's collation.
std::string storedCodeSql(std::string_view column);
// True when `column` is Null, holds one of `letters` (or " ", or "") as it is
// written, or holds no letter of them at all: the CHECK of a code column, which
// keeps the other shapes of its letters ("f", " F", "F ", two blanks) out of a
// new file, so that comparing a value's bytes reads what the fold reads.
std::string storedCodeCheck(std::string_view column, std::string_view letters);

// The SQL function the statement translator compares date columns through: the
// stored day of its argument, Null for anything that is no date. Registered on
// every connection the programs open.
inline constexpr const char *kStoredDayFunction = "stored_day";
bool registerStoredDay(sqlite3 *db);

// A value made ready for a column of the given type: what is bound or written.
// Raises a Database error ("Data type mismatch ...") for a text that is no date
// going into a date column, or no number going into a number column.
struct StoredValue {
    enum Kind { Null, Integer, Real, Text } kind = Null;
    int64_t i = 0;
    double d = 0;
    std::string s;
};
StoredValue toStorage(const vb::Variant &value, ColumnType target);

// The literal SQLite text of a stored value.
std::string storedLiteral(const StoredValue &v);
std::string quoteText(std::string_view s);

[[noreturn]] void raiseDatabase(const std::string &message);
[[noreturn]] void raiseTypeMismatch();

} // namespace db
