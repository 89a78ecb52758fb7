/*
 * Reads Millfile rows and tax rates, and saves changed millages under an optimistic check. A form
 * takes a whole row with ReadMillfileRow and hands it back with its changes to SaveMillages, which
 * reads each row again and compares before writing. Stored rates pass through RateReads, which
 * decides whether a value counts as a number, and RateOf, which turns a refused one into 0. The
 * county and school readers use both through RateReader, so a refused rate is 0 in the result and
 * also listed by name in unreadable.
 */
#include "ledger/Millages.h"

#include "ledger/Installation.h"
#include "ledger/ReferenceRows.h"

#include "core/Database.h"
#include "core/TypedEntry.h"
#include "core/WritableDatabase.h"
#include "ledger/Rows.h"

#include "db/Catalog.h"
#include "db/Recordset.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <cmath>

using core::gcnWritable;

namespace ledger {

namespace {

// Whether two values read of one column are the same stored value.
bool Same(const vb::Variant &a, const vb::Variant &b)
{
    // Two Nulls are equal, and a Null differs from any value, even an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // The type counts too, so a number 5 and a text "5" are different stored values.
    return a.type() == b.type() && a.text() == b.text();
}

bool AsRead(const MillfileRow &read, const MillfileRow &now)
{
    if (read.size() != now.size())
        return false;
    // Names are compared along with values, so a row whose columns come in another order counts as
    // changed.
    for (std::size_t i = 0; i < read.size(); ++i)
        if (read[i].first != now[i].first || !Same(read[i].second, now[i].second))
            return false;
    return true;
}

} // namespace

std::optional<MillfileRow> ReadMillfileRow(const std::string &district, const std::string &ward)
{
    db::Recordset rs;
    OpenInstallationMillfile(rs, district, ward);
    if (rs.Eof())
        return std::nullopt;
    MillfileRow row;
    for (int i = 0; i < rs.FieldCount(); ++i)
        row.emplace_back(rs.FieldName(i), rs.Fields(i));
    rs.Close();
    return row;
}

vb::Variant ColumnOf(const MillfileRow &row, const std::string &column)
{
    for (const auto &[name, value] : row)
        if (db::lowerAscii(name) == db::lowerAscii(column))
            return value;
    return {};
}

MillageOutcome SaveMillages(const std::vector<MillfileChange> &rows)
{
    MillageOutcome outcome;
    // The transaction covers both loops: the checks are finished before the first update, so a
    // refusal returns with nothing written.
    db::Transaction transaction(gcnWritable);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MillfileChange &r = rows[i];
        // A second change of a row already checked is checked with the first.
        bool checked = false;
        for (std::size_t j = 0; j < i; ++j)
            checked = checked || (rows[j].District == r.District && rows[j].Ward == r.Ward);
        if (checked)
            continue;
        const std::optional<MillfileRow> now = ReadMillfileRow(r.District, r.Ward);
        outcome.District = r.District;
        outcome.Ward = r.Ward;
        if (!now) {
            outcome.status = MillageStatus::NotOnFile;
            return outcome;
        }
        if (!AsRead(r.asRead, *now)) {
            outcome.status = MillageStatus::ChangedSinceRead;
            return outcome;
        }
    }
    for (const MillfileChange &r : rows) {
        if (r.changed.empty())
            continue;
        std::string sql = "Update Millfile Set ";
        db::Params values;
        for (const auto &[column, value] : r.changed) {
            // The comma depends on values being empty before the push: SMR and SD give "SMR = ?,
            // SD = ?". The column name becomes part of the statement itself, while the value is
            // bound.
            sql += (values.empty() ? "" : ", ") + column + " = ?";
            values.push_back(value);
        }
        // Last, because parameters bind in order and the Where clause comes after the Set list.
        values.push_back(r.District);
        values.push_back(r.Ward);
        ExecuteSQL(sql + " Where District = ? and Ward = ?", values);
    }
    transaction.Commit();
    // Clears the District and Ward left by the last check; they name a row only when it was
    // refused.
    outcome = {};
    return outcome;
}

bool IsRateColumn(const std::string &table, const std::string &column)
{
    // Entries must be in lower case, since the arguments are lowered before the comparison:
    // "Spectax" and "Mill" match the last one.
    static const std::pair<const char *, const char *> kRates[] = {
        {"millfile", "smr"}, {"millfile", "smo"}, {"millfile", "spc"}, {"millfile", "sd"},
        {"millfile", "sp"},  {"millfile", "s1mr"}, {"millfile", "tmr"}, {"millfile", "tmo"},
        {"millfile", "tpc"}, {"millfile", "td"},  {"millfile", "tp"},  {"spectax", "mill"},
    };
    for (const auto &[t, c] : kRates)
        if (db::lowerAscii(table) == t && db::lowerAscii(column) == c)
            return true;
    return false;
}

// RateReads is asked before the conversion, so a text that is no number gives 0 here rather than
// an error.
double RateOf(const vb::Variant &v) { return v.isNull() || v.isEmpty() || !RateReads(v) ? 0 : v.toDouble(); }

bool RateReads(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return true;
    try {
        // A rate past what its entry takes (1e300, an infinity) would overflow
        // every amount worked out from it: such a rate is none, as a text is.
        const double rate = v.toDouble();
        return std::isfinite(rate) && std::fabs(rate) < core::kRateLimit;
    } catch (const vb::Error &) {
        return false;
    }
}

std::string RateRefusal(const db::Recordset &row, const std::string &table, const std::string &column)
{
    const vb::Variant v = row[column];
    if (RateReads(v))
        return {};
    std::string where = "the " + table + " row of District " + vb::Trim(row["District"].text()) + ", Ward " +
                        vb::Trim(row["Ward"].text());
    if (row.HasField("TaxYear"))
        where += ", tax year " + vb::Trim(row["TaxYear"].text());
    if (row.HasField("TaxKey"))
        where += ", tax key " + vb::Trim(row["TaxKey"].text());
    return table + "." + column + " of " + where + " holds " + v.text() +
           ", which is not a rate the programs can work with. Correct it in Maintain Millages, or restore the "
           "last backup made before it was changed.";
}

namespace {

// Reads the rates of one set, keeping the name of each that is no number.
struct RateReader {
    // Refers to the list in the result being filled, so the reader must not outlive that result.
    std::vector<std::string> &unreadable;
    double operator()(const vb::Variant &v, const std::string &name) const
    {
        if (!RateReads(v))
            unreadable.push_back(name);
        return RateOf(v);
    }
};

std::string MillageName(const db::Recordset &specialTax)
{
    return vb::Trim(specialTax["Desc1"].text()) + " Millage";
}

} // namespace

CountyLevyRates ReadCountyLevyRates(const std::string &district, const std::string &ward)
{
    CountyLevyRates r;
    const RateReader number{r.unreadable};
    db::Recordset rs;
    OpenCountyMillfile(rs);
    // A missing row leaves its rates at 0 and adds nothing to unreadable, unlike a rate that is
    // refused.
    if (!rs.Eof()) {
        r.countyMill = number(rs["SMR"], "County Real Estate Millage");
        r.c1Mill = number(rs["S1MR"], "County Special Real Estate Millage");
        r.countyDiscount = number(rs["SD"], "County Discount");
        r.countyPenalty = number(rs["SP"], "County Penalty");
    }
    rs.Close();
    OpenCountySpecialTaxes(rs);
    if (!rs.Eof())
        r.c2Mill = number(rs["Mill"], MillageName(rs));
    rs.Close();
    OpenInstallationMillfile(rs, district, ward);
    if (!rs.Eof()) {
        r.twpMill = number(rs["TMR"], "Township/Borough Real Estate Millage");
        r.localDiscount = number(rs["TD"], "Township/Borough Discount");
        r.localPenalty = number(rs["TP"], "Township/Borough Penalty");
    }
    rs.Close();
    OpenSpecialTaxes(rs, district, ward);
    // Rows past the third are left unread; with fewer, the remaining slots keep 0 and an empty
    // name. specName keeps the text untrimmed, unlike the name put in unreadable.
    for (std::size_t n = 0; n < 3 && !rs.Eof(); ++n, rs.MoveNext()) {
        r.specMill[n] = number(rs["Mill"], MillageName(rs));
        r.specName[n] = rs["Desc1"].text();
    }
    rs.Close();
    return r;
}

SchoolLevyRates ReadSchoolLevyRates(const std::string &district, const std::string &ward)
{
    SchoolLevyRates r;
    const RateReader number{r.unreadable};
    db::Recordset rs;
    OpenInstallationMillfile(rs, district, ward);
    if (!rs.Eof()) {
        // The county reader takes these four columns from the county-wide row; here they come from
        // the installation's own.
        r.smr = number(rs["SMR"], kSchoolMillageName);
        r.s1mr = number(rs["S1MR"], "School Special Real Estate Millage");
        r.sd = number(rs["SD"], "School Discount");
        r.sp = number(rs["SP"], "School Penalty");
    }
    rs.Close();
    return r;
}

} // namespace ledger
