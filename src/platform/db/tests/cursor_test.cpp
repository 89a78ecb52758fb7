// The forward-only cursor: the rows of a bound statement in order, one at a
// time; opened again on the same text with other values; and what it says when
// read past its end or after its connection went.
#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using db::Connection;
using db::Cursor;
using fixtures::TempDatabase;

namespace {

class CursorTest : public ::testing::Test {
protected:
    TempDatabase tmp{Edition::County, -1};
    Connection c = tmp.open();

    void SetUp() override
    {
        for (int n = 1; n <= 5; ++n)
            c.Execute("Insert into TCReceipt (Recnum, BillNo, Name, County, RDate) values (?, ?, ?, ?, ?)",
                      {"2019070" + std::to_string(n) + "0001", "    " + std::to_string(6 - n),
                       n == 3 ? vb::Variant(vb::Null) : vb::Variant("NAME " + std::to_string(n)),
                       vb::Currency::fromCents(100 * n), vb::Date::fromYMD(2019, 7, n)});
    }

    std::vector<std::string> read(Cursor &cur, const char *column)
    {
        std::vector<std::string> out;
        for (; !cur.Eof(); cur.MoveNext())
            out.push_back(cur[column].text());
        return out;
    }
};

TEST_F(CursorTest, ReadsTheBoundRowsInOrderAndRunsAgainWithOtherValues)
{
    Cursor cur;
    const std::string sql = "Select * from TCReceipt where RecNum >= ? and RecNum <= ? order by BillNo";
    cur.Open(sql, c, {"20190702", "201907049999"});
    EXPECT_EQ(read(cur, "recnum"), (std::vector<std::string>{"201907040001", "201907030001", "201907020001"}));
    // Typed as the table declares them; a Null reads as Null.
    cur.Open(sql, c, {"20190703", "201907039999"});
    ASSERT_FALSE(cur.Eof());
    EXPECT_TRUE(cur["Name"].isNull());
    EXPECT_EQ(cur["County"].money(), vb::Currency::fromCents(300));
    EXPECT_NE(cur["RDate"].asDate(), nullptr);
    cur.MoveNext();
    EXPECT_TRUE(cur.Eof());
    // A second name for the same cursor reads on with it.
    cur.Open("Select * from TCReceipt order by RecNum", c);
    Cursor same = cur;
    same.MoveNext();
    EXPECT_EQ(cur["RecNum"].text(), "201907020001");
    EXPECT_EQ(read(same, "RecNum").size(), 4u);
    cur.Open(sql, c, {"2020", "2021"});
    EXPECT_TRUE(cur.Eof());
}

TEST_F(CursorTest, RefusesWhatCannotBeReadInsteadOfCrashing)
{
    Cursor cur;
    EXPECT_THROW(cur.Eof(), vb::Error);
    EXPECT_THROW(cur.Open("Update TCReceipt set Name = 'X'", c), vb::Error);
    cur.Open("Select * from TCReceipt where RecNum = ?", c, {"201907010001"});
    EXPECT_THROW(cur["NoSuchColumn"], vb::Error);
    cur.MoveNext();
    EXPECT_THROW(cur.MoveNext(), vb::Error);
    EXPECT_THROW(cur["RecNum"], vb::Error);
    // The connection closed and opened again (a backup) while the cursor was open.
    cur.Open("Select * from TCReceipt", c);
    const std::string path = c.DatabasePath();
    c.Close();
    EXPECT_THROW(cur.MoveNext(), vb::Error);
    c.Open("Database=" + path);
    EXPECT_THROW(cur.Eof(), vb::Error);
    cur.Open("Select * from TCReceipt", c);
    EXPECT_EQ(read(cur, "RecNum").size(), 5u);
}

} // namespace
