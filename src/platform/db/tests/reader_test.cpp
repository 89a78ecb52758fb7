// The read-only view of a connection: every way a recordset or a cursor runs a
// statement through it refuses one that would change the file, whatever its
// spelling, and runs nothing of it; a read sees the file as its connection does,
// inside a unit of work too.
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/Reader.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using fixtures::TempDatabase;

namespace {

class ReaderTest : public ::testing::Test {
protected:
    TempDatabase tmp{Edition::County, -1};
    db::Connection c = tmp.open();
    db::Reader reader{c};

    void SetUp() override
    {
        c.Execute("Delete from TCBillNum");
        c.Execute("Insert into TCBillNum (BillNum) values (7)");
        c.ExecuteNative("Create table Scratch (N integer)");
    }

    long billNum()
    {
        db::Recordset rs = c.Execute("Select BillNum from TCBillNum");
        return rs["BillNum"].toLong();
    }
    std::vector<std::string> tables()
    {
        std::vector<std::string> names;
        db::Recordset rs = c.Execute("Select name from sqlite_master where type = 'table' order by name");
        for (; !rs.Eof(); rs.MoveNext())
            names.push_back(rs["name"].text());
        return names;
    }
};

// Each way a statement reaches the file through a reader.
const std::vector<std::pair<const char *, std::function<void(const db::Reader &, const std::string &)>>> kWays = {
    {"Execute", [](const db::Reader &r, const std::string &sql) { r.Execute(sql); }},
    {"Recordset::Open", [](const db::Reader &r, const std::string &sql) { db::Recordset().Open(sql, r); }},
    {"setActiveConnection",
     [](const db::Reader &r, const std::string &sql) {
         db::Recordset rs;
         rs.setActiveConnection(r);
         rs.setSource(sql);
         rs.Open();
     }},
    {"Cursor::Open", [](const db::Reader &r, const std::string &sql) { db::Cursor().Open(sql, r); }},
};

TEST_F(ReaderTest, RefusesEveryStatementThatChangesTheFileAndRunsNoneOfIt)
{
    const std::string table = "TCBillNum";
    // Every spelling of a change a form could send: the words a text search
    // missed, a table named at run time, lower case and leading blanks, the
    // structure, and a write behind a common table expression.
    const std::vector<std::string> writes = {
        "Update TCBillNum set BillNum = 8",
        std::string("Update ") + table + " set BillNum = 8",
        "  update tcbillnum set BillNum = 8",
        "Insert into TCBillNum (BillNum) values (8)",
        "Insert or replace into TCBillNum (BillNum) values (8)",
        "Replace into TCBillNum (BillNum) values (8)",
        "Delete from TCBillNum",
        "Delete * from TCBillNum",
        "With n as (Select 1) Delete from TCBillNum",
        "Drop table Scratch",
        "Alter table Scratch add column M integer",
        "Create table Other (N integer)",
        "Create index Scratch_N on Scratch (N)",
        "Select BillNum into Copied from TCBillNum",
    };
    const std::vector<std::string> before = tables();
    for (const auto &[way, run] : kWays)
        for (const std::string &sql : writes) {
            try {
                run(reader, sql);
                ADD_FAILURE() << way << " ran: " << sql;
            } catch (const vb::Error &e) {
                EXPECT_EQ(e.number(), vb::ErrorNumber::Database) << way << ": " << sql;
            }
            EXPECT_EQ(billNum(), 7) << way << ": " << sql;
            EXPECT_EQ(tables(), before) << way << ": " << sql;
        }
}

TEST_F(ReaderTest, ReadsAsItsConnectionSeesTheFileInsideAUnitOfWork)
{
    for (const auto &[way, run] : kWays)
        EXPECT_NO_THROW(run(reader, "Select BillNum from TCBillNum where BillNum > 0")) << way;
    db::Transaction unit(c);
    c.Execute("Update TCBillNum set BillNum = 9");
    EXPECT_EQ(reader.Execute("Select BillNum from TCBillNum")["BillNum"].toLong(), 9);
    db::Cursor cursor;
    cursor.Open("Select BillNum from TCBillNum", reader);
    EXPECT_EQ(cursor["BillNum"].toLong(), 9);
    unit.Rollback();
    EXPECT_EQ(reader.Execute("Select BillNum from TCBillNum")["BillNum"].toLong(), 7);
    // The same file, closed as its connection is.
    c.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST_F(ReaderTest, ARecordsetOpenedThroughItStaysReadOnlyWhenRequeried)
{
    db::Recordset rs;
    rs.Open("Select BillNum from TCBillNum", reader);
    rs.setSource("Update TCBillNum set BillNum = 8");
    EXPECT_THROW(rs.Open(), vb::Error);
    EXPECT_EQ(billNum(), 7);
    // Given the connection itself again, it writes: the owner's right.
    rs.setActiveConnection(c);
    rs.Open();
    EXPECT_EQ(billNum(), 8);
}

} // namespace
