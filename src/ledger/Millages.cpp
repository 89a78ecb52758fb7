#include "ledger/Millages.h"

#include "ledger/Installation.h"
#include "ledger/ReferenceRows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "ledger/Rows.h"

#include "db/Catalog.h"
#include "db/Recordset.h"
#include "vb/Error.h"

using core::gcnWritable;

namespace ledger {

namespace {

// Whether two values read of one column are the same stored value.
bool Same(const vb::Variant &a, const vb::Variant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.type() == b.type() && a.text() == b.text();
}

bool AsRead(const MillfileRow &read, const MillfileRow &now)
{
    if (read.size() != now.size())
        return false;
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
            sql += (values.empty() ? "" : ", ") + column + " = ?";
            values.push_back(value);
        }
        values.push_back(r.District);
        values.push_back(r.Ward);
        ExecuteSQL(sql + " Where District = ? and Ward = ?", values);
    }
    transaction.Commit();
    outcome = {};
    return outcome;
}

double RateOf(const vb::Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return 0;
    try {
        return v.toDouble();
    } catch (const vb::Error &) {
        return 0;
    }
}

CountyLevyRates ReadCountyLevyRates(const std::string &district, const std::string &ward)
{
    const auto number = RateOf;
    CountyLevyRates r;
    db::Recordset rs;
    OpenCountyMillfile(rs);
    if (!rs.Eof()) {
        r.countyMill = number(rs["SMR"]);
        r.c1Mill = number(rs["S1MR"]);
        r.countyDiscount = number(rs["SD"]);
        r.countyPenalty = number(rs["SP"]);
    }
    rs.Close();
    OpenCountySpecialTaxes(rs);
    if (!rs.Eof())
        r.c2Mill = number(rs["Mill"]);
    rs.Close();
    OpenInstallationMillfile(rs, district, ward);
    if (!rs.Eof()) {
        r.twpMill = number(rs["TMR"]);
        r.localDiscount = number(rs["TD"]);
        r.localPenalty = number(rs["TP"]);
    }
    rs.Close();
    OpenSpecialTaxes(rs, district, ward);
    for (std::size_t n = 0; n < 3 && !rs.Eof(); ++n, rs.MoveNext()) {
        r.specMill[n] = number(rs["Mill"]);
        r.specName[n] = rs["Desc1"].text();
    }
    rs.Close();
    return r;
}

SchoolLevyRates ReadSchoolLevyRates(const std::string &district, const std::string &ward)
{
    SchoolLevyRates r;
    db::Recordset rs;
    OpenInstallationMillfile(rs, district, ward);
    if (!rs.Eof())
        r = {RateOf(rs["SMR"]), RateOf(rs["S1MR"]), RateOf(rs["SD"]), RateOf(rs["SP"])};
    rs.Close();
    return r;
}

} // namespace ledger
