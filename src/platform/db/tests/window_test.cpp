// Recordsets that read a whole ordered table a window at a time must read as
// the full snapshot does: the same rows in the same order from either end, the
// same Find, and the rows as they stood at the opening when the connection
// changes or closes the data underneath.
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using db::Connection;
using db::Recordset;
using fixtures::TempDatabase;
using vb::Variant;

namespace {

constexpr long kBills = 700; // several windows, and far enough for reading from the far end

std::string line(Recordset &rs)
{
    std::string out;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        Variant v = rs.Fields(i);
        out += (i ? "|" : "") + (v.isNull() ? std::string("<null>") : v.toString());
    }
    return out;
}

std::string lineAt(Recordset &rs, long row)
{
    std::string out;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        Variant v = rs.ValueAt(row, i);
        out += (i ? "|" : "") + (v.isNull() ? std::string("<null>") : v.toString());
    }
    return out;
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        c = db.open();
        db::Transaction t(c);
        for (long i = 0; i < kBills; ++i) {
            // Names repeat, differ only in case, and are prefixes of one another;
            // controls repeat so that the control order has long runs of ties.
            static const char *names[] = {"SMITH", "SMITH JOHN", "smith", "ADAMS", "O'NEIL", "ONEIL", "ZEBRA", "M"};
            std::string name = std::string(names[i % 8]) + (i % 3 ? "" : " " + std::to_string(i % 50));
            char bill[8], control[8], map[16];
            std::snprintf(bill, sizeof bill, "%5ld", i + 1);
            std::snprintf(control, sizeof control, "%06ld", (i * 7) % 40);
            std::snprintf(map, sizeof map, "%02ld-%03ld", (i * 13) % 17, i % 9);
            c.Execute("Insert into TCMaster (Control, BillNo, Name, Map, County, PayFlag, AdjFlag, CAddrFlag) "
                      "values (?, ?, ?, ?, ?, ?, ' ', ' ')",
                      {std::string(control), std::string(bill), name, std::string(map), vb::Currency(long(i)),
                       std::string(i % 5 ? " " : "P")});
        }
        t.Commit();
    }
    ~WindowTest() override { c.Close(); }

    // The rows as the whole snapshot holds them (a forward-only read is never windowed).
    std::vector<std::string> snapshot(const std::string &sql)
    {
        Recordset rs = c.Execute(sql);
        std::vector<std::string> out;
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(line(rs));
        return out;
    }

    TempDatabase db{Edition::County, 0};
    Connection c;
};

const char *const kOrders[] = {
    "Select Control, BillNo, Name, Map, County, PayFlag from TCMaster Order by Name, BillNo",
    "Select Control, BillNo, Name, Map, PayFlag from TCMaster Order by Control",
    "Select BillNo, Name, Map from TCMaster Order by Map Desc, BillNo",
    "Select Name, BillNo, Control, UCase(Name) as UName from TCMaster Order by Name, Control",
    "Select * from TCMaster Order by BillNo",
    "Select BillNo, Name from TCMaster Order by Name + '', BillNo",
};

TEST_F(WindowTest, RowsReadByPositionFromEitherEndMatchTheSnapshot)
{
    for (const char *sql : kOrders) {
        SCOPED_TRACE(sql);
        const std::vector<std::string> all = snapshot(sql);
        ASSERT_EQ(long(all.size()), kBills);
        Recordset rs;
        rs.Open(sql, c);
        EXPECT_EQ(rs.RecordCount(), kBills);

        std::vector<std::string> forward;
        for (; !rs.Eof(); rs.MoveNext()) forward.push_back(line(rs));
        EXPECT_EQ(forward, all);

        rs.MoveLast();
        std::vector<std::string> backward;
        for (; !rs.Bof(); rs.MovePrevious()) backward.insert(backward.begin(), line(rs));
        EXPECT_EQ(backward, all);

        // Jumps as a grid makes them: the end, the start, the middle, across a window's edge.
        for (long row : {kBills - 1, 0L, kBills / 2, 127L, 128L, 129L, kBills - 129, 1L, kBills - 2})
            EXPECT_EQ(lineAt(rs, row), all[std::size_t(row)]) << "row " << row;
    }
}

TEST_F(WindowTest, FindLandsWhereTheSnapshotsFindLands)
{
    struct Case {
        const char *sql;
        const char *criteria;
    };
    const Case cases[] = {
        {kOrders[0], "Name >= ''"},
        {kOrders[0], "Name >= 'SMITH'"},    // SMITH, smith and SMITH JOHN: case-blind, the prefix first
        {kOrders[0], "Name >= 'smith j'"},
        {kOrders[0], "Name > 'SMITH'"},
        {kOrders[0], "Name >= 'O''NEIL'"},
        {kOrders[0], "Name >= 'ZZZ'"},      // nothing: EOF
        {kOrders[0], "BillNo >= '  300'"},  // not the first key: read row by row
        {kOrders[0], "PayFlag = 'P'"},
        {kOrders[1], "Control >= '000017'"},
        {kOrders[1], "Control >= '000017 '"},
        {kOrders[2], "Map >= '05'"},        // a descending order: read row by row
        {kOrders[3], "UName >= 'SMITH JOHN'"},
        {kOrders[4], "BillNo >= '  699'"},
        {kOrders[4], "BillNo >= '99999'"},
        {kOrders[5], "Name >= 'SMITH'"},
    };
    for (const Case &k : cases)
        for (long from : {1L, 350L, kBills}) {
            SCOPED_TRACE(std::string(k.sql) + " / " + k.criteria + " from " + std::to_string(from));
            Recordset ref = c.Execute(k.sql);
            ref.setAbsolutePosition(from);
            ref.Find(k.criteria);
            Recordset rs;
            rs.Open(k.sql, c);
            rs.setAbsolutePosition(from);
            rs.Find(k.criteria);
            ASSERT_EQ(rs.Eof(), ref.Eof());
            EXPECT_EQ(rs.AbsolutePosition(), ref.AbsolutePosition());
            if (!rs.Eof()) {
                EXPECT_EQ(line(rs), line(ref));
            }
        }
}

TEST_F(WindowTest, RowsAroundAFoundRowMatchTheSnapshotAlsoBesideNullKeys)
{
    struct Case {
        const char *sql;
        const char *criteria;
    };
    const Case cases[] = {
        {kOrders[0], "Name >= 'M'"},
        {kOrders[0], "Name >= 'SMITH'"},
        {kOrders[0], "Name >= ''"},
        {kOrders[1], "Control >= '000017'"},
        {kOrders[3], "UName >= 'O''NEIL'"},
        {kOrders[4], "BillNo >= '  350'"},
    };
    for (bool nulls : {false, true}) {
        if (nulls) {
            // Bills without a name or a control sort first, and a Null key cannot be sought from.
            for (int i = 1; i <= 90; ++i)
                c.Execute("Insert into TCMaster (Control, BillNo, Name, Map, PayFlag, AdjFlag, CAddrFlag) "
                          "values (?, ?, ?, '01-001', ' ', ' ', ' ')",
                          {i % 2 ? Variant(vb::Null) : Variant("000017"), "N" + std::to_string(1000 + i),
                           i % 3 ? Variant(vb::Null) : Variant("SMITH")});
        }
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(k.sql) + " / " + k.criteria + (nulls ? " with Null keys" : ""));
            const std::vector<std::string> all = snapshot(k.sql);
            Recordset ref = c.Execute(k.sql);
            ref.Find(k.criteria);
            ASSERT_FALSE(ref.Eof());
            const long found = ref.AbsolutePosition() - 1;

            // The found row's screen first, then back to the first row, then on to the last.
            Recordset rs;
            rs.Open(k.sql, c);
            rs.Find(k.criteria);
            ASSERT_EQ(rs.AbsolutePosition() - 1, found);
            EXPECT_EQ(line(rs), all[std::size_t(found)]);
            for (long row = found; row >= 0; --row)
                ASSERT_EQ(lineAt(rs, row), all[std::size_t(row)]) << "row " << row;
            for (long row = found; row < long(all.size()); ++row)
                ASSERT_EQ(lineAt(rs, row), all[std::size_t(row)]) << "row " << row;

            // Jumps away from the found row and back towards it, from both sides.
            Recordset jumps;
            jumps.Open(k.sql, c);
            jumps.Find(k.criteria);
            for (long row : {found - 1, found + 300, found + 299, found - 300, found - 299, found + 64, found - 64})
                if (row >= 0 && row < long(all.size())) {
                    EXPECT_EQ(lineAt(jumps, row), all[std::size_t(row)]) << "row " << row;
                }
        }
    }
}

TEST_F(WindowTest, ReadsTheRowsAsOpenedThroughChangesAndClose)
{
    const char *sql = "Select BillNo, Name, PayFlag from TCMaster Order by BillNo";
    const std::vector<std::string> before = snapshot(sql);

    // A walk that deletes and changes rows behind and ahead of it, as a repair pass does.
    Recordset walk;
    walk.Open(sql, c);
    std::vector<std::string> seen;
    for (; !walk.Eof(); walk.MoveNext()) {
        seen.push_back(line(walk));
        if (seen.size() == 200) {
            c.Execute("Delete from TCMaster where BillNo < '  150'");
            c.Execute("Update TCMaster set Name = 'CHANGED' where BillNo > '  600'");
        }
    }
    EXPECT_EQ(seen, before);
    EXPECT_EQ(walk.RecordCount(), kBills);

    // Requery reads the table as it now stands.
    walk.Requery();
    EXPECT_EQ(walk.RecordCount(), kBills - 149);
    walk.MoveLast();
    EXPECT_EQ(walk["Name"].text(), "CHANGED");

    // Closing the connection leaves the rows readable.
    Recordset open;
    open.Open(sql, c);
    const std::vector<std::string> now = snapshot(sql);
    c.Close();
    std::vector<std::string> after;
    for (open.MoveLast(); !open.Bof(); open.MovePrevious()) after.insert(after.begin(), line(open));
    EXPECT_EQ(after, now);
}

TEST_F(WindowTest, AForwardOnlyReadStepsThroughTheRowsAsOpened)
{
    // Read a batch at a time, the rows are those of the snapshot, through a change
    // made midway (as a run that writes beside what it reads), and a close.
    const char *sql = "Select BillNo, Name, PayFlag from TCMaster where BillNo >= ? Order by BillNo";
    Recordset held;
    held.Open(sql, c, {"   10"});
    std::vector<std::string> before;
    for (; !held.Eof(); held.MoveNext()) before.push_back(line(held));
    ASSERT_EQ(long(before.size()), kBills - 9);

    Recordset walk = c.Execute(sql, {"   10"});
    Recordset closing = c.Execute(sql, {"   10"});
    std::vector<std::string> seen;
    for (; !walk.Eof(); walk.MoveNext()) {
        seen.push_back(line(walk));
        if (seen.size() == 100) {
            c.Execute("Delete from TCMaster where BillNo > '  500'");
            c.Execute("Update TCMaster set Name = 'CHANGED' where BillNo < '  300'");
        }
    }
    EXPECT_EQ(seen, before);
    EXPECT_THROW(walk.MoveFirst(), vb::Error) << "the first rows are let go";
    EXPECT_THROW(walk.MovePrevious(), vb::Error);

    closing.Find("BillNo >= '  450'");
    ASSERT_FALSE(closing.Eof());
    c.Close();
    std::vector<std::string> rest;
    for (; !closing.Eof(); closing.MoveNext()) rest.push_back(line(closing));
    EXPECT_EQ(rest, std::vector<std::string>(before.begin() + (450 - 10), before.end()));
}

TEST_F(WindowTest, AGridsRowsFollowTheDatabaseUntilItsRequery)
{
    Recordset grid;
    grid.Open("Select BillNo, Name, PayFlag from TCMaster Order by BillNo", c);
    grid.setShowsLiveRows(true);
    EXPECT_EQ(grid.ValueAt(0, 2).text(), "P");
    c.Execute("Update TCMaster set PayFlag = 'D' where BillNo = '  650'");
    // A window not read yet shows the payment at once; a window read keeps its values until the requery.
    EXPECT_EQ(grid.ValueAt(649, 2).text(), "D");
    c.Execute("Update TCMaster set PayFlag = 'D' where BillNo = '    1'");
    EXPECT_EQ(grid.ValueAt(0, 2).text(), "P");
    grid.Requery();
    EXPECT_EQ(grid.ValueAt(0, 2).text(), "D");
    // An added bill counts from the requery on.
    c.Execute("Insert into TCMaster (Control, BillNo, Name, PayFlag, AdjFlag, CAddrFlag) "
              "values ('000001', 'A0001', 'ADDED', ' ', ' ', ' ')");
    grid.Requery();
    EXPECT_EQ(grid.RecordCount(), kBills + 1);
    grid.MoveLast();
    EXPECT_EQ(grid["BillNo"].text(), "A0001");
}

// A grid's count and whether its keys are ever Null are not asked again while
// the file is unchanged: every change must be seen, whoever makes it and
// whether or not it is committed yet.
TEST_F(WindowTest, TheCountAndTheNullKeysFollowEveryChange)
{
    const char *sql = "Select Control, BillNo, Name, Map, County, PayFlag from TCMaster Order by Name, BillNo";
    Connection other = db.open();
    auto opened = [&] {
        Recordset rs;
        rs.Open(sql, c);
        rs.setShowsLiveRows(true);
        return rs;
    };
    // Each grid read back from its end to its first row, as a scroll up reads.
    auto readBack = [&](Recordset &rs) {
        rs.Find("Name >= 'SMITH'");
        std::vector<std::string> rows(std::size_t(rs.RecordCount()));
        for (long row = rs.RecordCount() - 1; row >= 0; --row) rows[std::size_t(row)] = lineAt(rs, row);
        return rows;
    };
    auto insert = [](Connection &on, const std::string &bill, const Variant &name) {
        on.Execute("Insert into TCMaster (Control, BillNo, Name, Map, PayFlag, AdjFlag, CAddrFlag) "
                   "values ('000001', ?, ?, '01-001', ' ', ' ', ' ')",
                   {bill, name});
    };
    Recordset first = opened();
    EXPECT_EQ(readBack(first), snapshot(sql));

    struct Step {
        const char *what;
        std::function<void()> change;
        long bills;
    };
    std::optional<db::Transaction> unit;
    const Step steps[] = {
        {"unchanged", [] {}, kBills},
        {"another connection adds a bill with a name", [&] { insert(other, "X0001", Variant("SMITH")); }, kBills + 1},
        {"another connection adds one without", [&] { insert(other, "X0002", Variant(vb::Null)); }, kBills + 2},
        {"this one adds one in a unit not committed",
         [&] {
             unit.emplace(c);
             insert(c, "X0003", Variant(vb::Null));
         },
         kBills + 3},
        {"the unit undone", [&] { unit.reset(); }, kBills + 2},
        {"another connection removes them", [&] { other.Execute("Delete from TCMaster where BillNo like 'X%'"); },
         kBills},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Recordset rs = opened();
        EXPECT_EQ(rs.RecordCount(), step.bills);
        EXPECT_EQ(readBack(rs), snapshot(sql));
        first.Requery();
        EXPECT_EQ(first.RecordCount(), step.bills);
    }
    other.Close();
}

TEST_F(WindowTest, EmptyAndOneRowTablesFilterAndEdges)
{
    Recordset rs;
    rs.Open("Select * from TCMaster Order by Name", c);
    rs.setFilter("PayFlag = 'P'");
    EXPECT_EQ(rs.RecordCount(), kBills / 5);
    rs.setFilter("");
    EXPECT_EQ(rs.RecordCount(), kBills);

    c.Execute("Delete from TCMaster where BillNo <> '    8'");
    rs.Open("Select BillNo, Name from TCMaster Order by Name", c);
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs["BillNo"].text(), "    8");
    rs.Find("Name >= 'ZZZ'");
    EXPECT_TRUE(rs.Eof());

    c.Execute("Delete from TCMaster");
    rs.Open("Select BillNo, Name from TCMaster Order by Name", c);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.FieldCount(), 2);
    rs.Find("Name >= ''");
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.MoveLast(), vb::Error);
}

} // namespace
