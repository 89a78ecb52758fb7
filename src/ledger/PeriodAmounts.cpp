/*
 * Works out what a bill's period column is worth when the stored amount may be missing, either
 * from a row in hand or as SQL text. Both ways find the face through FaceOfPeriodColumn, which
 * searches the county and school tables and then the installment pairs below, so printed amounts
 * and database sums follow one mapping.
 */
#include "ledger/PeriodAmounts.h"

#include "ledger/TaxingBodies.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <array>
#include <utility>

namespace ledger {

namespace {

using Pair = std::pair<const char *, const char *>; // period column, its face

constexpr std::array<Pair, 3> kInstallmentPenalties{{
    {"PenPayment1", "Payment1"},
    {"PenPayment2", "Payment2"},
    {"PenPayment3", "Payment3"},
}};

// A stored zero is not missing and stands as zero. Text counts as missing when it is empty or
// holds only spaces and tabs.
bool Missing(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return true;
    const std::string *s = v.asString();
    return s && s->find_first_not_of(" \t") == std::string::npos;
}

// Column names compare as the database compares them, without regard to case.
bool Same(std::string_view a, std::string_view b) { return vb::UCase(a) == vb::UCase(b); }

template <std::size_t N>
const char *FaceIn(const std::array<BodyColumns, N> &bodies, std::string_view column)
{
    for (const BodyColumns &b : bodies)
        if (Same(column, b.discount) || Same(column, b.penalty))
            return b.face;
    return nullptr;
}

// A recordset over a join may name a column "TCAdjust.SPenalty"; its face is
// read from the same table.
std::pair<std::string, std::string_view> SplitTable(std::string_view column)
{
    // The dot stays with the table part, so "TCAdjust.S1Penalty" splits into "TCAdjust." and
    // "S1Penalty", and the face name is simply put behind it: "TCAdjust.School1".
    const auto dot = column.rfind('.');
    if (dot == std::string_view::npos)
        return {{}, column};
    return {std::string(column.substr(0, dot + 1)), column.substr(dot + 1)};
}

} // namespace

const char *FaceOfPeriodColumn(std::string_view periodColumn)
{
    if (const char *f = FaceIn(kCountyBodies, periodColumn))
        return f;
    if (const char *f = FaceIn(kSchoolLevyColumns, periodColumn))
        return f;
    for (const Pair &p : kInstallmentPenalties)
        if (Same(periodColumn, p.first))
            return p.second;
    return nullptr;
}

vb::Currency PeriodAmount(const vb::Variant &stored, const vb::Variant &face)
{
    return Missing(stored) ? face.money() : stored.money();
}

vb::Currency PeriodAmount(const db::Recordset &bill, std::string_view periodColumn)
{
    return PeriodValue(bill, periodColumn).money();
}

vb::Variant PeriodValue(const db::Recordset &bill, std::string_view periodColumn)
{
    const vb::Variant stored = bill[periodColumn];
    if (!Missing(stored))
        return stored;
    const auto [table, column] = SplitTable(periodColumn);
    const char *face = FaceOfPeriodColumn(column);
    if (!face)
        return stored;
    const std::string faceColumn = table + face;
    // A query that did not select the face column gets the missing value back as it is, not an
    // error about an unknown field.
    return bill.HasField(faceColumn) ? bill[faceColumn] : stored;
}

std::string PeriodAmountSql(std::string_view periodColumn, std::string_view table)
{
    const char *face = FaceOfPeriodColumn(periodColumn);
    const std::string column = std::string(table) + std::string(periodColumn);
    // A face column, or one with no face, still needs its own nz: a single Null term would make a
    // whole sum Null.
    if (!face)
        return "nz(" + column + ")";
    return "nz(" + column + ", nz(" + std::string(table) + face + "))";
}

} // namespace ledger
