/*
 * Reads whole numbers and amounts from stored rows so that an Overflow error names the column and
 * row behind it. StoredWhole and ShownWholeNumber pass a value they cannot return to SayBeyond.
 * AmountsAddUp tests a row's amounts before they are summed, while AddedUp runs the caller's own
 * sum and rewords its overflow; both end in SayLargestAmount, which picks the amount to name.
 */
#include "ledger/StoredNumbers.h"

#include "db/Cursor.h"
#include "db/Recordset.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ledger {

namespace {

// Said the way it is out of reach: a negative one is too small, not too large.
[[noreturn]] void SayBeyond(const std::string &shown, const std::string &column, const std::string &row)
{
    const char *const beyond = shown.starts_with('-')
                                   ? ", a number smaller than the programs can work with (at least -2147483648). "
                                   : ", a number larger than the programs can work with (at most 2147483647). ";
    throw vb::Error(vb::ErrorNumber::Overflow, column + " of " + row + " holds " + shown + beyond +
                                                   "Correct that row, or restore the last backup made before it was changed.");
}

} // namespace

int64_t StoredWhole(const vb::Variant &value, const std::string &column, const std::string &row)
{
    try {
        return value.whole();
    } catch (const vb::Error &e) {
        // Only Overflow is reworded; another error keeps its own number and text.
        if (e.number() != vb::ErrorNumber::Overflow)
            throw;
    }
    SayBeyond(value.text(), column, row);
}

namespace {

using Magnitude = unsigned __int128;

// An amount's size, whichever its sign.
Magnitude SizeOf(const vb::Currency &c)
{
    // Widened before negating, because the lowest 64-bit value has no positive counterpart in 64
    // bits.
    const __int128 raw = c.raw();
    return Magnitude(raw < 0 ? -raw : raw);
}

// A recordset or a cursor: its current row.
template <class Row> [[noreturn]] void SayLargestAmount(const Row &rs, const std::string &table, const std::string &row)
{
    // Stays -1 while no amount column has been seen; the message then says "an amount" and gives
    // no figure.
    int largest = -1;
    Magnitude most = 0;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const vb::Variant v = rs.Fields(i);
        if (const vb::Currency *c = v.asCurrency()) {
            const Magnitude size = SizeOf(*c);
            // The first test lets even a zero amount be taken; among equal sizes the leftmost
            // column is kept.
            if (largest < 0 || size > most) {
                largest = i;
                most = size;
            }
        }
    }
    const std::string column = largest < 0 ? std::string("an amount") : table + "." + rs.FieldName(largest);
    const std::string held = largest < 0 ? std::string() : " holds " + vb::Format(rs.Fields(largest), "0.00") + ",";
    throw vb::Error(vb::ErrorNumber::Overflow,
                    column + " of " + row + held +
                        " an amount so large that the amounts cannot be added up (together at most "
                        "922337203685477.58). Correct that row, or restore the last backup made before it was changed.");
}

template <class Row> void AmountsOfRowAddUp(const Row &rs, const std::string &table, const std::string &row)
{
    Magnitude together = 0;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const vb::Variant v = rs.Fields(i);
        if (const vb::Currency *c = v.asCurrency()) {
            // Sizes are added, not signed values, so the result holds in whatever order the
            // amounts are summed: 600 trillion and -600 trillion are refused although they cancel
            // out.
            together += SizeOf(*c);
        }
    }
    if (together > Magnitude(std::numeric_limits<int64_t>::max()))
        SayLargestAmount(rs, table, row);
}

} // namespace

void AmountsAddUp(const db::Recordset &rs, const std::string &table, const std::string &row)
{
    AmountsOfRowAddUp(rs, table, row);
}

void AmountsAddUp(const db::Cursor &rs, const std::string &table, const std::string &row)
{
    AmountsOfRowAddUp(rs, table, row);
}

void AddedUp(const db::Recordset &rs, const std::string &table, const std::string &row,
             const std::function<void()> &add)
{
    try {
        add();
    } catch (const vb::Error &e) {
        if (e.number() != vb::ErrorNumber::Overflow)
            throw;
        // Totals that add changed before it overflowed are not put back; the error always leaves
        // this function.
        SayLargestAmount(rs, table, row);
    }
}

std::string ShownWhole(const vb::Variant &value)
{
    try {
        return std::to_string(value.whole());
    } catch (const vb::Error &e) {
        if (e.number() != vb::ErrorNumber::Overflow)
            throw;
    }
    const double d = value.toDouble();
    // Below 1e15 a double holds whole numbers exactly and llround stays in range, so 3000000000 is
    // shown in full.
    return std::isfinite(d) && std::fabs(d) < 1e15 ? std::to_string(std::llround(d)) : value.text();
}

int64_t ShownWholeNumber(const vb::Variant &value, const std::string &column, const std::string &row)
{
    const std::string shown = ShownWhole(value);
    int64_t n = 0;
    const char *end = shown.data() + shown.size();
    // The whole text must be used up, or "1e300" would be read as 1.
    if (const auto [at, ec] = std::from_chars(shown.data(), end, n); ec == std::errc() && at == end)
        return n;
    SayBeyond(shown, column, row);
}

int64_t AddShownWhole(int64_t a, int64_t b, const vb::Variant &stored, const std::string &column,
                      const std::string &row)
{
    int64_t sum = 0;
    // The builtin detects the overflow without the undefined behaviour of a plain signed addition:
    // 9223372036854775807 + 1 goes to SayBeyond.
    if (__builtin_add_overflow(a, b, &sum))
        SayBeyond(ShownWhole(stored), column, row);
    return sum;
}

} // namespace ledger
