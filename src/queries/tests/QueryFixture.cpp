/*
 * Sets up and tears down the database behind the query tests and turns short descriptions of
 * bills, receipts and voids into full table rows. The constructor opens the shared writable
 * connection on the test's own temporary database and empties the four bill and receipt tables.
 * The helpers then write through that connection, so the forms under test see their rows at once.
 * Bills go through the general Insert, while receipts use the common fixture code. A void needs
 * its receipt to be stored first, since it is copied from that row.
 */
#include "QueryFixture.h"

#include "Receipts.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include <sqlite3.h>

using core::ResetGlobalState;
using core::gcnWritable;

namespace qtest {

namespace {

// AddBill sets these columns to zero, and AddVoid negates them. The order must match the column
// list written out in AddVoid, because values and columns are paired there by position alone.
const char *const kAmountColumns[] = {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face",
                                      "DC2Face", "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face",
                                      "PS1Face", "S2Face", "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face"};

} // namespace

QueryTest::QueryTest()
{
    ResetGlobalState();
    gcnWritable.Open(db.connectionString());
    for (const char *table : {"TCMaster", "TCAdjust", "TCReceipt", "TCVoidReceipt"})
        Exec(std::string("Delete from ") + table);
}

// The forms are dropped while the connection is still open, and the connection is closed before
// the temporary database goes, which as a member outlives this body.
QueryTest::~QueryTest()
{
    forms::App().Reset();
    gcnWritable.Close();
    ResetGlobalState();
}

// Asks SQLite directly over a separate read-only connection, so the text must already be in
// SQLite's own dialect. A statement that cannot be prepared yields its error message in place of a
// plan, which then shows up in the failing test's output.
std::string QueryTest::PlanOf(const std::string &sqliteText) const
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(db.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(raw, ("EXPLAIN QUERY PLAN " + sqliteText).c_str(), -1, &st, nullptr) != SQLITE_OK)
        out = std::string("error: ") + sqlite3_errmsg(raw);
    // After a failed prepare the statement is null and the loop is skipped. Column 3 of a plan row
    // holds its readable description.
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out += std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) + "; ";
    sqlite3_finalize(st);
    sqlite3_close_v2(raw);
    return out;
}

void QueryTest::Exec(const std::string &sql, const db::Params &params) { gcnWritable.Execute(sql, params); }

void QueryTest::Insert(const std::string &table, const std::map<std::string, vb::Variant> &values)
{
    std::string columns, marks;
    db::Params params;
    // Columns, marks and parameters grow in the same pass, so each value keeps its column's
    // position: BillNo and Name give "BillNo, Name" and "?, ?". The map must not be empty, or the
    // statement would have no columns.
    for (const auto &[column, value] : values) {
        columns += (columns.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(value);
    }
    Exec("Insert into " + table + " (" + columns + ") values (" + marks + ")", params);
}

void QueryTest::AddBill(const Bill &b)
{
    std::map<std::string, vb::Variant> row;
    // Amounts that a test does not name are stored as zero. The county and township amounts are
    // overwritten further down, so this loop has to come first.
    for (const char *c : kAmountColumns)
        row[c] = vb::Currency();
    row["District"] = "01";
    row["Ward"] = "1";
    row["BillNo"] = b.billNo;
    row["Name"] = b.name;
    row["Control"] = b.control;
    row["Map"] = b.map;
    row["PayFlag"] = b.payFlag;
    row["AdjFlag"] = b.adjFlag;
    row["CAddrFlag"] = " ";
    row["County"] = b.county;
    row["DCounty"] = b.dCounty;
    row["PCounty"] = b.pCounty;
    row["Twp"] = b.twp;
    row["DTwp"] = b.dTwp;
    row["PTwp"] = b.pTwp;
    Insert("TCMaster", row);
}

void QueryTest::AddReceipt(const Receipt &r)
{
    fixtures::Receipt receipt;
    receipt.recNum = r.recnum;
    receipt.billNo = r.billNo;
    receipt.name = r.name;
    receipt.control = r.control;
    receipt.map = r.map;
    receipt.rDate = r.rdate;
    receipt.payFlag = r.payFlag;
    receipt.payor = r.payor;
    receipt.checkNum = r.checknum;
    receipt.disbNum = "  ";
    // Flag "D" sends the differences to DCounty and DTwp. Every other flag, "F" included, sends
    // them to PCounty and PTwp.
    const std::string period = r.payFlag == "D" ? "D" : "P";
    receipt.amounts = {{"County", r.county},          {period + "County", r.countyDiff},
                       {"Twp", r.twp},                {period + "Twp", r.twpDiff},
                       {"Overage", r.overage},        {"Refund", r.refund}};
    fixtures::AddReceipt(gcnWritable, Edition::County, receipt);
}

// Without a receipt of that number the Select finds no row and the Update matches none, so the
// call does nothing and reports nothing.
void QueryTest::AddVoid(const std::string &recnum, const vb::Date &voidDate)
{
    std::string negated;
    for (const char *c : kAmountColumns)
        negated += std::string(", -") + c;
    // The receipt's own DisbNum is kept as RDisbNum, while the void starts with a blank DisbNum of
    // its own. The void date fills the first mark and the receipt number the second.
    Exec("Insert into TCVoidReceipt (Control, BillNo, AdjNo, RecNum, Name, Map, RDate, County, DCounty, PCounty, "
         "C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, DTwp, PTwp, S1Face, DS1Face, PS1Face, S2Face, "
         "DS2Face, PS2Face, S3Face, DS3Face, PS3Face, Overage, Refund, Payor, Checknum, PayFlag, RDisbNum, VDate, "
         "Reason, DisbNum) Select Control, BillNo, AdjNo, RecNum, Name, Map, RDate" +
             negated + ", -Overage, -Refund, Payor, Checknum, PayFlag, DisbNum, ?, 'TEST', '  ' "
                       "from TCReceipt where RecNum = ?",
         {voidDate, recnum});
    Exec("Update TCReceipt set VDate = ? where RecNum = ?", {voidDate, recnum});
}

} // namespace qtest
