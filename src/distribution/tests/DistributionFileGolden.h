#pragma once
// One batch, 2019 number 05, in every edition's database, of rows whose shape
// varies as the collector's data does: wide and narrow letters, letters of the
// single-byte code page and one outside it, blanks of every kind, Nulls, a
// receipt voided in the same batch, a bill with no receipt row, an added and a
// non-taxable bill, and a row of another batch. The columns an edition's tables
// lack are left out, so the one batch stands in every edition.
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace distgolden {

using Column = std::pair<const char *, vb::Variant>;

inline vb::Variant Money(const char *text) { return vb::Variant(vb::Currency::parse(text).value()); }

inline std::set<std::string> ColumnsOf(const std::string &table)
{
    std::set<std::string> columns;
    db::Recordset rs;
    rs.Open("Select * from " + table + " where 1 = 0", core::gcnWritable);
    for (int i = 0; i < rs.FieldCount(); ++i)
        columns.insert(rs.FieldName(i));
    rs.Close();
    return columns;
}

inline void Insert(const std::string &table, const std::vector<Column> &row)
{
    const std::set<std::string> have = ColumnsOf(table);
    std::string columns, marks;
    db::Params p;
    for (const auto &[column, value] : row) {
        if (!have.count(column))
            continue;
        columns += (columns.empty() ? "" : ", ") + std::string(column);
        marks += marks.empty() ? "?" : ", ?";
        p.push_back(value);
    }
    core::gcnWritable.Execute("Insert into " + table + " (" + columns + ") values (" + marks + ")", p);
}

// The installation `district`, Ward 0, tax year 2019, and the batch's rows.
inline void WriteBatch(const std::string &district)
{
    for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution", "tbl_District"})
        core::gcnWritable.Execute(std::string("Delete from ") + t);
    core::gcnWritable.Execute("Insert into tbl_District (District, Ward) values (?, '0')", {district});
    core::gcnWritable.Execute("Update Millfile set TaxYear = '2019'");

    // Voided in the batch: its void line with the amounts negated, later its
    // receipt line; a name too long for its field in letters of the code page.
    const std::vector<Column> voided = {
        {"Control", "100123"}, {"BillNo", "  123"}, {"AdjNo", 2}, {"Recnum", "201903150007"},
        {"Name", "WÜRTTEMBERG-ÖSTERREICHER MÅRTENSSON ÉLODIE"}, {"Map", "12-003-045-678-9012"},
        {"PayFlag", "F"}, {"Pay1Flag", "P"}, {"Pay2Flag", " "}, {"Pay3Flag", " "}, {"DisbNum", "201905"}};
    auto voidedAmounts = [](bool negated) {
        const char *s = negated ? "-" : "";
        return std::vector<Column>{{"County", Money((std::string(s) + "125.5").c_str())},
                                   {"PCounty", Money((std::string(s) + "12.55").c_str())},
                                   {"Twp", Money((std::string(s) + "0.5").c_str())},
                                   {"School", Money((std::string(s) + "99999.99").c_str())},
                                   {"SPenalty", Money((std::string(s) + "9999.99").c_str())},
                                   {"School1", Money((std::string(s) + "0.01").c_str())},
                                   {"Payment1", Money((std::string(s) + "333.33").c_str())},
                                   {"PenPayment1", Money((std::string(s) + "36.67").c_str())}};
    };
    auto with = [](std::vector<Column> row, const std::vector<Column> &more) {
        row.insert(row.end(), more.begin(), more.end());
        return row;
    };
    Insert("TCVoidDistribution", with(voided, voidedAmounts(true)));
    // Every column Null but the keys: the line's blanks and zeros.
    Insert("TCVoidDistribution", {{"BillNo", "  789"}, {"Recnum", "201903160001"}, {"DisbNum", "201905"},
                                  {"Control", vb::Null}, {"AdjNo", vb::Null}, {"Name", vb::Null}, {"Map", vb::Null},
                                  {"County", vb::Null}, {"School", vb::Null}, {"PayFlag", vb::Null},
                                  {"Pay1Flag", vb::Null}, {"Payment1", vb::Null}});
    Insert("TCVoidReceipt", with(voided, voidedAmounts(false)));

    // Inserted out of receipt order, so an edition that sorts shows it.
    // An added bill with no receipt row: no payor, no check number; narrow letters.
    Insert("TCDistribution",
           {{"Control", "999999"}, {"BillNo", "A0001"}, {"AdjNo", 0}, {"Recnum", "201903150003"},
            {"Name", "lil ijil tiff ill"}, {"Map", "1"}, {"PayFlag", "D"}, {"Pay1Flag", "F"}, {"Pay2Flag", "F"},
            {"Pay3Flag", "F"}, {"DisbNum", "201905"}, {"County", Money("999999.99")}, {"DCounty", Money("-20000")},
            {"School", Money("1234.5")}, {"SDiscount", Money("-24.69")}, {"Payment3", Money("0.35")}});
    // Non-taxable, AdjNo 1; a comma and curly quotes in the name, a map of all 20.
    Insert("TCDistribution",
           {{"Control", "200001"}, {"BillNo", "X1234"}, {"AdjNo", 1}, {"Recnum", "201903150001"},
            {"Name", "O'BRIEN, \u201cMIKE\u201d & SÖNS \u20ac"}, {"Map", "12-003-045-678-90123"}, {"PayFlag", "F"},
            {"Pay1Flag", " "}, {"Pay2Flag", "P"}, {"Pay3Flag", " "}, {"DisbNum", "201905"},
            {"C1Face", Money("3.5")}, {"DC1Face", Money("-0.07")}, {"C2Face", Money("10")},
            {"PC2Face", Money("1")}, {"S1Face", Money("0.99")}, {"S2Face", Money("2")}, {"S3Face", Money("3")},
            {"DS3Face", Money("-0.06")}, {"School1", Money("44.44")}, {"S1Discount", Money("-0.88")},
            {"Payment2", Money("12.5")}, {"PenPayment2", Money("1.25")}});
    Insert("TCReceipt", {{"Control", "200001"}, {"BillNo", "X1234"}, {"AdjNo", 1}, {"Recnum", "201903150001"},
                         {"Payor", "JOSÉ ÑUÑEZ, \"ESQ\""}, {"Checknum", "  1001"}, {"DisbNum", "201905"}});
    // Wide letters, blanks of every kind (leading, a no-break space, trailing),
    // a letter the code page lacks, AdjNo 12, zero amounts, Null payor.
    Insert("TCDistribution",
           {{"Control", "300012"}, {"BillNo", "12345"}, {"AdjNo", 12}, {"Recnum", "201903150002"},
            {"Name", "  WWMM\u00a0ŁÓDŹ  "}, {"Map", "   "}, {"PayFlag", "P"}, {"Pay1Flag", " "},
            {"Pay2Flag", " "}, {"Pay3Flag", "P"}, {"DisbNum", "201905"}, {"County", Money("0")},
            {"Twp", Money("-0.5")}, {"School", Money("0")}});
    Insert("TCReceipt", {{"Control", "300012"}, {"BillNo", "12345"}, {"AdjNo", 12}, {"Recnum", "201903150002"},
                         {"Payor", vb::Null}, {"Checknum", ""}, {"DisbNum", "201905"}});
    Insert("TCDistribution", with(voided, voidedAmounts(false)));
    // Another batch: in no file.
    Insert("TCDistribution", {{"Control", "400001"}, {"BillNo", "    1"}, {"AdjNo", 0}, {"Recnum", "201903010001"},
                              {"Name", "OTHER BATCH"}, {"PayFlag", "F"}, {"DisbNum", "201904"},
                              {"County", Money("5")}});
}

// The installations every edition's file is made for: one that takes only the
// fixed-width file and the two that take the comma-separated file where the
// edition writes one.
inline constexpr std::array<const char *, 3> kDistricts{"13", "06", "11"};

} // namespace distgolden
