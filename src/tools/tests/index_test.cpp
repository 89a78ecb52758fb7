// The indexes of the set-up answer the statements the queries run: each plan
// reads its rows through an index in the statement's own order, with no sort.
// An older database gets the missing ones added, and reads the same without them.
#include "tools/Schema.h"
#include "tools/Setup.h"
#include "TempDatabase.h"

#include "db/Catalog.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Translator.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

using fixtures::TempDatabase;

namespace {

// Checks the set-up's indexes against SQLite's own query planner. The fixture makes a temporary
// database, keeps a raw SQLite connection to it and loads a catalog through that connection; the
// tests translate a statement with the catalog, ask plan() how SQLite would run it and search the
// answer for index names and signs of a sort. Two tests also drop indexes through the raw
// connection and have setup::addIndexes put them back over a connection of its own, so the
// structure changes under both sides.
class IndexTest : public ::testing::Test {
protected:
    IndexTest()
    {
        sqlite3_open_v2(db.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        catalog.load(raw);
    }
    ~IndexTest() override { sqlite3_close_v2(raw); }

    // The plan's lines, joined.
    std::string plan(const std::string &sqliteText)
    {
        // A statement run first reads the structure again when another connection changed it.
        sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        std::string out;
        // A statement that does not compile comes back as "error: ..." text, which holds no index
        // name: the caller's search for the index fails and prints SQLite's message. The search
        // for a sort alone would pass on it, so a test needs both.
        if (sqlite3_prepare_v2(raw, ("EXPLAIN QUERY PLAN " + sqliteText).c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(raw);
        while (sqlite3_step(st) == SQLITE_ROW) out += std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) + "; ";
        sqlite3_finalize(st);
        return out;
    }
    std::string translated(const std::string &sql) { return db::translate(sql, catalog).sql; }

    // Declared before `raw` and `catalog` so that the database exists when the constructor body
    // opens it, and is destroyed only after the destructor has closed the raw connection.
    TempDatabase db{Edition::County, 20};
    sqlite3 *raw = nullptr;
    db::Catalog catalog;
};

// SEARCH in a plan means SQLite seeks to the key, where SCAN would walk the index from its end;
// "TEMP B-TREE" is its mark for a separate sort. Steps in both directions name the same index,
// since SQLite can read one backwards for Desc.
TEST_F(IndexTest, BrowseStepsSeekTheIndexOfTheirJoinedKey)
{
    struct Case {
        const char *sql;
        const char *index;
    };
    const Case cases[] = {
        {"Select Top 1 * from TCMaster where rtrim(nz(Name)) + nz(BillNo) > ? Order by rtrim(nz(Name)) + nz(BillNo)",
         "TCMaster_TrimmedNameJoinBill"},
        {"Select Top 1 * from TCMaster where rtrim(nz(Name)) + nz(BillNo) < ? Order by rtrim(nz(Name)) + nz(BillNo) Desc",
         "TCMaster_TrimmedNameJoinBill"},
        {"Select Top 1 * from TCMaster where nz(Name) + nz(BillNo) > ? Order by nz(Name) + nz(BillNo)", "TCMaster_NameJoinBill"},
        {"Select Top 1 * from TCMaster where nz(Name) + nz(BillNo) < ? Order by nz(Name) + nz(BillNo) Desc", "TCMaster_NameJoinBill"},
        {"Select Top 1 * from TCMaster where nz(Control) + nz(BillNo) > ? Order by nz(Control) + nz(BillNo)", "TCMaster_ControlJoinBill"},
        {"Select Top 1 * from TCMaster where nz(Control) + nz(BillNo) < ? Order by nz(Control) + nz(BillNo) Desc",
         "TCMaster_ControlJoinBill"},
        {"Select Top 1 * from TCMaster where nz(Map) + nz(BillNo) > ? Order by nz(Map) + nz(BillNo)", "TCMaster_MapJoinBill"},
        {"Select Top 1 * from TCMaster where nz(Map) + nz(BillNo) < ? Order by nz(Map) + nz(BillNo) Desc", "TCMaster_MapJoinBill"},
        {"Select Top 1 * from TCMaster where BillNo > ? Order by BillNo", "TCMaster_BillNo"},
        {"Select Top 1 * from TCMaster where BillNo < ? Order by BillNo Desc", "TCMaster_BillNo"},
        {"Select * from TCMaster where BillNo = ?", "TCMaster_BillNo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        std::string p = plan(translated(c.sql));
        EXPECT_NE(p.find(std::string("SEARCH TCMaster USING INDEX ") + c.index), std::string::npos) << p;
        EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << p;
    }
}

// A grid's statement has no condition to seek by, so a SCAN is accepted here as long as it goes
// through an index and needs no sort.
TEST_F(IndexTest, GridWindowsAndFindsReadThroughAnIndexInTheirOrder)
{
    const char *grids[] = {
        "Select Control, BillNo, Name, Map, PayFlag from TCMaster Order by Name + '', BillNo",
        "Select Control, BillNo, Name, Map, PayFlag from TCMaster Order by Name, BillNo",
        "Select Control, BillNo, Name, Map, PayFlag from TCMaster Order by BillNo",
        "Select Control, BillNo, Name, Map, PayFlag from TCMaster Order by Control, BillNo",
        "Select Control, BillNo, Name, Map, PayFlag from TCMaster Order by Map, BillNo",
        "Select Control, BillNo, Name, RecNum, VDate from TCReceipt order by Recnum",
        "Select Control, BillNo, Name, RecNum, VDate from TCReceipt order by RDate, Recnum",
        "Select Control, BillNo, Name, RecNum, UCase(Name) as UName from TCReceipt order by Name, Control",
        "Select Control, BillNo, Name, RecNum, VDate from TCReceipt order by Control",
        "Select Control, BillNo, Name, RecNum, VDate from TCReceipt order by Map",
    };
    for (const char *sql : grids) {
        SCOPED_TRACE(sql);
        db::Translation t = db::translate(sql, catalog);
        // Must be an ASSERT: the lines below dereference the window, and a statement translated
        // without one ends the test here.
        ASSERT_TRUE(t.window);
        // The reversed statement has to come from the same kind of index read, or reading a grid
        // from its end would sort the whole table.
        for (bool reversed : {false, true}) {
            // The parameters stay unbound; EXPLAIN QUERY PLAN only describes the statement and
            // does not run it.
            std::string p = plan(t.window->statement(reversed) + " LIMIT ?1 OFFSET ?2");
            EXPECT_NE(p.find("USING INDEX"), std::string::npos) << p;
            EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << p;
        }
        // Counts the rows from a given first sort key onwards. COVERING INDEX means the count is
        // answered from the index alone, without fetching table rows.
        std::string count = plan("SELECT count(*) FROM " + t.window->from + " WHERE " + t.window->order[0] + " >= ?1");
        EXPECT_NE(count.find("COVERING INDEX"), std::string::npos) << count;
    }
}

TEST_F(IndexTest, AnOlderDatabaseGetsTheMissingIndexesAndReadsTheSameWithout)
{
    const char *sql = "Select BillNo, Name from TCMaster Order by Name, BillNo";
    // Walks the recordset from the last row back to the first on a fresh connection, then appends
    // the position Find lands on. One comparison of the lists thus covers the rows, their order
    // and the search.
    auto read = [&] {
        db::Connection c = db.open();
        db::Recordset rs;
        rs.Open(sql, c);
        std::vector<std::string> out;
        for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) out.push_back(rs["BillNo"].text() + rs["Name"].text());
        rs.Find("Name >= 'M'");
        out.push_back(std::to_string(rs.AbsolutePosition()));
        c.Close();
        return out;
    };
    // Taken while the indexes still stand; the read after the DROP must equal it, so an index may
    // change the speed of a query but not its result.
    const std::vector<std::string> indexed = read();
    sqlite3_exec(raw, "DROP INDEX TCMaster_Name_BillNo; DROP INDEX TCMaster_MapJoinBill; DROP INDEX TCReceipt_Map", nullptr,
                 nullptr, nullptr);
    EXPECT_EQ(read(), indexed);

    std::vector<std::string> added = setup::addIndexes(db.path());
    // Comparing vectors checks the order of the returned names as well as the names.
    EXPECT_EQ(added, (std::vector<std::string>{"TCMaster_Name_BillNo", "TCMaster_MapJoinBill", "TCReceipt_Map"}));
    // A second run finds nothing missing and returns an empty list, so the tool can be repeated on
    // the same file.
    EXPECT_TRUE(setup::addIndexes(db.path()).empty());
    std::string p = plan(translated("Select Top 1 * from TCMaster where nz(Map) + nz(BillNo) > ? Order by nz(Map) + nz(BillNo)"));
    EXPECT_NE(p.find("TCMaster_MapJoinBill"), std::string::npos) << p;
    // addIndexes rethrows other standard exceptions as SetupError, so callers meet this one type
    // when a file cannot be opened.
    EXPECT_THROW(setup::addIndexes(db.folder() + "/missing.mdb"), setup::SetupError);
}

// Two rows with DisbNum 1 keep tbl_DisbDates_DisbNum from being built. addIndexes must neither
// throw over that nor give up on the other missing index: it returns only TCReceipt_Map.
TEST_F(IndexTest, ABatchNumberMadeTwiceKeepsOnlyItsOwnIndexOut)
{
    sqlite3_exec(raw,
                 "DROP INDEX tbl_DisbDates_DisbNum; DROP INDEX TCReceipt_Map; "
                 "INSERT INTO tbl_DisbDates (DisbNum) VALUES (1); INSERT INTO tbl_DisbDates (DisbNum) VALUES (1)",
                 nullptr, nullptr, nullptr);
    EXPECT_EQ(setup::addIndexes(db.path()), (std::vector<std::string>{"TCReceipt_Map"}));
    // Removes the row with the highest rowid, the later of the two inserted, leaving a single 1;
    // the next run can then build the index it had to leave out.
    sqlite3_exec(raw, "DELETE FROM tbl_DisbDates WHERE rowid = (SELECT max(rowid) FROM tbl_DisbDates)", nullptr,
                 nullptr, nullptr);
    EXPECT_EQ(setup::addIndexes(db.path()), (std::vector<std::string>{"tbl_DisbDates_DisbNum"}));
}

} // namespace
