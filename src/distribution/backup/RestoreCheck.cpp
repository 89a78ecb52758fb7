#include "BackupService.h"

#include "ledger/BillNumbers.h"
#include "ledger/Installation.h"
#include "ledger/ReceiptNumbers.h"
#include "ledger/ShellStartup.h"

#include "tools/Schema.h"

#include "db/Connection.h"
#include "db/FileOperations.h"
#include "db/OdbcConfig.h"

#include "vb/Error.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

using core::EditionSettings;
using ledger::MissingRow;
using ledger::MissingRowMessage;
using ledger::ReadTitleRows;
using ledger::TitleRows;

namespace distribution {

namespace {

using db::ReadOnlyFile;

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

using FileColumns = std::map<std::string, std::set<std::string>>;

// Whether the file has every column of the edition and none that only other
// editions carry: the editions differ in their columns (the interims' bill
// numbers, the school and county tax columns), not in their table names.
std::string EditionMismatch(const FileColumns &file, setup::Edition edition)
{
    for (const setup::TableDef &t : setup::tables()) {
        auto present = file.find(Lower(t.name));
        // A column may be defined once per group of editions (its width differs).
        std::set<std::string> ours;
        for (const setup::ColumnDef &c : t.columns)
            if (c.editions & setup::maskOf(edition))
                ours.insert(Lower(c.name));
        for (const setup::ColumnDef &c : t.columns) {
            const bool mine = ours.count(Lower(c.name)) != 0;
            const bool there = present != file.end() && present->second.count(Lower(c.name));
            if (mine && !there && !c.addedByUpgrade && (c.editions & setup::maskOf(edition)))
                return present == file.end() ? "table " + t.name + " is missing"
                                             : "column " + t.name + "." + c.name + " is missing";
            if (!mine && there)
                return "column " + t.name + "." + c.name + " is not one of this edition's";
        }
    }
    return {};
}

// tbl_District.IntNo of each edition's database: 0 in a main database, the
// interim's number in an interim one. What tells the two school interims apart,
// whose tables are the same.
constexpr std::pair<setup::Edition, int> kInterimNumbers[] = {
    {setup::Edition::County, 0},         {setup::Edition::CountyInterim1, 1}, {setup::Edition::School, 0},
    {setup::Edition::SchoolInterim1, 1}, {setup::Edition::SchoolInterim2, 2},
};

int InterimNumberOf(setup::Edition edition)
{
    for (const auto &[e, n] : kInterimNumbers)
        if (e == edition)
            return n;
    return 0;
}

// Whether the installation row is of the edition's database; a file without
// the row is left to the check of the start-up rows.
std::string InstallationMismatch(ReadOnlyFile &file, setup::Edition edition)
{
    std::set<std::string> found;
    if (!file.Names("select cast(coalesce(IntNo, 0) as integer) from tbl_District limit 1", found))
        return "The file's installation row cannot be read: " + file.Error();
    if (found.empty())
        return {};
    const int intNo = std::atoi(found.begin()->c_str());
    if (intNo == InterimNumberOf(edition))
        return {};
    for (const auto &[other, n] : kInterimNumbers)
        if (n == intNo && setup::isSchool(other) == setup::isSchool(edition))
            return std::string("The file is the database of another edition (") + setup::filesFor(other).description +
                   ").";
    return "The file's installation row has interim number " + std::to_string(intNo) + ", not " +
           std::to_string(InterimNumberOf(edition)) + ".";
}

// The edition's tables as the set-up makes them: what the file's structure is
// compared with.
std::vector<db::ExpectedTable> ExpectedTables(setup::Edition edition)
{
    std::vector<db::ExpectedTable> expected;
    for (const setup::TableDef &t : setup::tables()) {
        db::ExpectedTable table{t.name, setup::createTableSql(t, edition), {}, {}, {}, {}};
        // A backup of an earlier set-up's file: its values are judged by today's rule (ledger/OddValues.h).
        table.earlierColumns = setup::earlierColumnDefinitions(t, edition);
        for (const setup::IndexDef &ix : t.indexes)
            if (ix.unique) {
                table.uniqueIndexSql.push_back(setup::createIndexSql(t, ix, false));
                // A file older than the key gets it when a program opens it.
                if (ix.addedByUpgrade)
                    table.keysAddedLater.insert(Lower(ix.name));
            }
        // The school start-up adds these to an older file, in its own words.
        for (const setup::ColumnDef &c : t.columns)
            if (c.addedByUpgrade && (c.editions & setup::maskOf(edition)))
                table.addedLater.insert(Lower(c.name));
        expected.push_back(std::move(table));
    }
    return expected;
}

using Finding = db::StructureFinding;

std::string OnWhat(const Finding &f) { return f.on.empty() ? std::string() : " on " + f.on; }

// What the collector reads of each difference of the structure.
const std::pair<Finding::Kind, std::string (*)(const Finding &)> kStructureWords[] = {
    {Finding::Kind::Unreadable,
     [](const Finding &f) {
         return (f.name.empty() ? std::string("its list of tables") : "the indexes of table " + f.name) +
                " cannot be read: " + f.detail;
     }},
    {Finding::Kind::UnknownObject,
     [](const Finding &f) { return f.type + " " + f.name + OnWhat(f) + " is not one of this edition's"; }},
    {Finding::Kind::TableOtherwise,
     [](const Finding &f) { return "table " + f.name + " is not defined as this edition defines it"; }},
    {Finding::Kind::ColumnOtherwise,
     [](const Finding &f) { return "column " + f.on + "." + f.name + " is not defined as this edition defines it"; }},
    {Finding::Kind::UnknownColumn,
     [](const Finding &f) { return "column " + f.on + "." + f.name + " is not one of this edition's"; }},
    {Finding::Kind::UnknownConstraint,
     [](const Finding &f) {
         return "table " + f.name + " has a constraint this edition does not have (" + f.detail + ")";
     }},
    {Finding::Kind::UnknownUniqueIndex,
     [](const Finding &f) { return "unique index " + f.name + OnWhat(f) + " is not one of this edition's"; }},
    {Finding::Kind::MissingUniqueIndex, [](const Finding &f) { return "index " + f.name + OnWhat(f) + " is missing"; }},
};

std::string Worded(const Finding &f)
{
    for (const auto &[kind, say] : kStructureWords)
        if (kind == f.kind)
            return say(f);
    return {};
}

std::string CheckSchema(ReadOnlyFile &file, const std::set<std::string> &tables, const EditionSettings &settings)
{
    FileColumns columns;
    for (const std::string &t : tables)
        if (!file.Names("select * from pragma_table_info(?)", columns[t], 1, {t}))
            return "table " + t + " cannot be read: " + file.Error();

    auto edition = setup::editionFromCode(settings.Code);
    if (!edition)
        return "unknown edition " + settings.Code;
    std::string mismatch = EditionMismatch(columns, *edition);
    if (mismatch.empty()) {
        if (Finding structure = db::CompareStructure(file, ExpectedTables(*edition)))
            return "The file is not this edition's database: " + Worded(structure) + ".";
        return InstallationMismatch(file, *edition);
    }
    // Name the edition the file is of, when it is one of ours.
    for (setup::Edition other : {setup::Edition::County, setup::Edition::CountyInterim1, setup::Edition::School,
                                 setup::Edition::SchoolInterim1, setup::Edition::SchoolInterim2})
        if (other != *edition && EditionMismatch(columns, other).empty())
            return std::string("The file is the database of another edition (") + setup::filesFor(other).description +
                   ").";
    return "The file is not this edition's database: " + mismatch;
}

std::string MissingNeededRow(ReadOnlyFile &file, const EditionSettings &settings)
{
    std::vector<std::vector<std::string>> installation;
    if (!file.Rows("select District, Ward from tbl_District limit 1", installation))
        return "The file's installation row cannot be read: " + file.Error();
    const std::string district = installation.empty() ? "" : installation[0][0];
    const std::string ward = installation.empty() ? "" : installation[0][1];
    for (const NeededRow &row : NeededRows(settings, district, ward)) {
        std::optional<bool> there =
            file.Any("select 1 from " + row.table + " where " + row.condition + " limit 1", {district, ward});
        if (!there)
            return "The file's table " + row.table + " cannot be read: " + file.Error();
        if (!*there)
            return row.what;
        for (const NeededValue &value : row.values) {
            std::optional<bool> usable = file.Any("select 1 from " + row.table + " where (" + row.condition +
                                                      ") and (" + value.test + ") limit 1",
                                                  {district, ward});
            if (!usable)
                return "The file's table " + row.table + " cannot be read: " + file.Error();
            if (!*usable)
                return value.what;
        }
    }
    return {};
}

} // namespace

std::vector<NeededRow> NeededRows(const EditionSettings &settings, const std::string &district,
                                  const std::string &ward)
{
    const std::string installation = "District " + district + ", Ward " + ward;
    auto missing = [&](MissingRow kind) {
        TitleRows rows;
        rows.missing = kind;
        rows.District = district;
        rows.Ward = ward;
        return MissingRowMessage(rows, settings.TaxYearFrom);
    };
    std::vector<NeededRow> rows;
    // The start-up's tax year and title.
    if (settings.TaxYearFrom == core::TaxYearRow::CountyWide)
        rows.push_back({"Millfile", "District = '00' and Ward = '0'", missing(MissingRow::Millfile), {}});
    else
        rows.push_back({"Millfile", "1", missing(MissingRow::Millfile), {}});
    // A code the readers look up or list: Null or blank in every row lists nothing.
    auto aCode = [](const std::string &column, const std::string &what) {
        return NeededValue{column, "trim(coalesce(" + column + ", '')) <> ''", what};
    };
    rows.push_back({"tbl_District",
                    "1",
                    missing(MissingRow::District),
                    {aCode("District", "The installation's row (tbl_District) has no District."),
                     aCode("Ward", "The installation's row (tbl_District) has no Ward.")}});
    const std::string noTwpboro = settings.ReadsBTFlag
                                      ? missing(MissingRow::Twpboro)
                                      : "The database has no tbl_Twpboro row for " + installation + ".";
    // A counter is read as the first row's number, and a next number made from
    // it: the words are those a payment says (ledger::CounterFaultWords).
    const std::string firstRow = "rowid = (select min(rowid) from ";
    auto aCounter = [](const std::string &column, const std::string &name, int64_t largest) {
        auto said = [&](ledger::CounterFault f) { return name + " " + ledger::CounterFaultWords(f, largest) + "."; };
        return std::vector<NeededValue>{
            {column, column + " is not null", said(ledger::CounterFault::Blank)},
            // A text or a fraction left by another tool (no CHECK is read on a read-only file).
            {column, "typeof(" + column + ") = 'integer'", said(ledger::CounterFault::NotWhole)},
            {column, column + " >= 0", said(ledger::CounterFault::Negative)},
            {column, column + " <= " + std::to_string(largest), said(ledger::CounterFault::TooLarge)},
        };
    };
    // The rest, by their readers (grep the forms for the table's name):
    //   Millfile of the installation   payment (periods, tolerance), adjustment, bill print
    //   tbl_Twpboro of the installation start (title), payment, adjustment, bill print
    //   TCReceiptNum                   payment (the receipt's number)
    //   TCBillNum                      adjustment (an added bill's number, A0001 to A9999)
    //   tbl_States                     adjustment, address change (the state must be listed)
    //   tbl_LandUse                    adjustment (the land use must be listed)
    //   tbl_County                     bill print (the county's name and address)
    const NeededRow rest[] = {
        // Its period dates are checked as the payment reads them (CheckRestorable).
        {"Millfile", "District = ?1 and Ward = ?2", "The database has no Millfile row for " + installation + ".",
         {}},
        {"tbl_Twpboro", "District = ?1 and Ward = ?2", noTwpboro, {}},
        {"TCReceiptNum", firstRow + "TCReceiptNum)", "The receipt counter (TCReceiptNum) has no row.",
         aCounter("ReceiptNum", "The receipt counter (TCReceiptNum)", ledger::kLargestReceiptCounter)},
        // One past A9999 is the counter after the last added bill.
        {"TCBillNum", firstRow + "TCBillNum)", "The added-bill counter (TCBillNum) has no row.",
         aCounter("BillNum", "The added-bill counter (TCBillNum)", ledger::kLastAddedBill + 1)},
        {"tbl_States",
         "1",
         "The list of states (tbl_States) has no row.",
         {aCode("State", "The list of states (tbl_States) has no state: every State is blank.")}},
        {"tbl_LandUse",
         "1",
         "The list of land uses (tbl_LandUse) has no row.",
         {aCode("LandUse", "The list of land uses (tbl_LandUse) has no code: every LandUse is blank.")}},
        {"tbl_County", "1", "The county's row (tbl_County) is missing.", {}},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}

std::string CheckRestorable(const std::string &path, const EditionSettings &settings)
{
    {
        ReadOnlyFile file(path);
        std::set<std::string> tables;
        if (!file.Error().empty() || !file.Names("select name from sqlite_master where type = 'table'", tables))
            return "The file is not an SQLite database: " + file.Error();
        if (std::string damage = file.Damage(); !damage.empty())
            return "The file is damaged: " + damage;
    }
    return CannotBeWorkedOn(path, settings);
}

std::string CannotBeWorkedOn(const std::string &path, const EditionSettings &settings)
{
    {
        ReadOnlyFile file(path);
        std::set<std::string> tables;
        if (!file.Error().empty() || !file.Names("select name from sqlite_master where type = 'table'", tables))
            return "The file is not an SQLite database: " + file.Error();
        if (std::string schema = CheckSchema(file, tables, settings); !schema.empty())
            return schema;
        // The needed values, in their readers' words. Any other value the
        // programs would not write is named once the file is in place (OddValues).
        if (std::string missing = MissingNeededRow(file, settings); !missing.empty())
            return missing;
    }
    try {
        db::Connection candidate;
        candidate.Open(db::fileConnectionString(path));
        TitleRows rows = ReadTitleRows(candidate, settings);
        const ledger::Installation found = ledger::ReadInstallation(candidate);
        bool installation = rows.missing != MissingRow::None || settings.ReadsBTFlag || found.found;
        // Dates that decide no period would refuse every payment: the payment's own check.
        std::string periods;
        if (found.found) {
            db::Recordset millfile;
            ledger::OpenInstallationMillfile(millfile, found.District, found.Ward, candidate);
            if (!millfile.Eof())
                periods = ledger::CheckMillfileDates(millfile, ledger::kPeriodDates).Reason();
            millfile.Close();
        }
        candidate.Close();
        if (rows.missing != MissingRow::None)
            return MissingRowMessage(rows, settings.TaxYearFrom);
        if (!installation) {
            TitleRows none;
            none.missing = MissingRow::District;
            return MissingRowMessage(none, settings.TaxYearFrom);
        }
        if (!periods.empty())
            return periods;
    } catch (const vb::Error &e) {
        return e.reason();
    }
    return {};
}

} // namespace distribution
