#include "TempDatabase.h"

#include "db/Connection.h"
#include "db/OdbcConfig.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include "db/FileOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

using db::Connection;
using db::Params;
using db::Recordset;
using fixtures::TempDatabase;
using vb::Currency;
using vb::Variant;

namespace {

std::string show(const Variant &v)
{
    if (v.isNull()) return "<null>";
    if (const Currency *c = v.asCurrency()) return "$" + c->toString();
    if (const vb::Date *d = v.asDate()) return "#" + d->toString() + "#";
    return v.toString();
}

// Every row of a result, its fields joined by "|".
std::vector<std::string> rows(Connection &c, const std::string &sql, const Params &p = {})
{
    Recordset rs;
    rs.Open(sql, c, p);
    std::vector<std::string> out;
    while (!rs.Eof()) {
        std::string line;
        for (int i = 0; i < rs.FieldCount(); ++i) line += (i ? "|" : "") + show(rs.Fields(i));
        out.push_back(line);
        rs.MoveNext();
    }
    return out;
}

const char *kInsertBill =
    "Insert into TCMaster (District, Ward, Control, BillNo, Name, Map, Addr1, Addr2, City, State, Assland, AssImpr, "
    "County, DCounty, PCounty, C1Face, Twp, AdjFlag, PayFlag, CAddrFlag) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, ' ')";

void addBill(Connection &c, const std::string &district, const std::string &billNo, const std::string &name,
             const std::string &map, Variant addr2, const char *county, const char *payFlag = " ")
{
    c.Execute(kInsertBill, {district, "0", "1000" + billNo.substr(billNo.size() - 2), billNo, name, map, "1 MAIN ST",
                            addr2, "VALCREST", "PA", 1000, 2000, *Currency::parse(county),
                            *Currency::parse(county) - Currency::fromCents(1), *Currency::parse(county) + Currency(1),
                            Currency::fromCents(25), Currency::fromCents(10), payFlag});
}

// A county database with five bills of known names and amounts.
class DialectTest : public ::testing::Test {
protected:
    TempDatabase tmp{Edition::County, -1};
    Connection c = tmp.open();

    void SetUp() override
    {
        addBill(c, "04", "    1", "smith john", "01-001", "", "100.10");
        addBill(c, "04", "    2", "SMITH JOHN", "01-002", vb::Null, "200.20", "F");
        addBill(c, "04", "   10", "O'NEIL MARY", "02-001", "PO BOX 1", "0.05");
        addBill(c, "00", "A0001", "adams ann", "03-001", "", "10.00");
        addBill(c, "04", "X0001", "Zeta Church", "04-001", "", "0");
    }
};

struct Case {
    const char *sql;
    std::vector<std::string> expected;
};

TEST_F(DialectTest, AccessStatementsGiveTheRowsJetWould)
{
    const Case cases[] = {
        // + between texts joins them, and the comparison ignores case like a column's.
        {"Select BillNo from TCMaster where Name+BillNo > 'SMITH JOHN    1' order by Name+BillNo",
         {"    2", "X0001"}},
        {"Select BillNo from TCMaster where District+Ward = '000'", {"A0001"}},
        {"Select BillNo from TCMaster where rtrim(Name)+BillNo >= 'smith john    2' order by rtrim(Name)+BillNo",
         {"    2", "X0001"}},
        {"Select Top 2 BillNo from TCMaster order by BillNo desc", {"X0001", "A0001"}},
        {"Select BillNo from TCMaster where left(Billno,1) = 'A' or left(BillNo,1) = 'x' order by BillNo",
         {"A0001", "X0001"}},
        {"Select UCase(Name) as UName from TCMaster where BillNo < 'A' order by UCase(Name), BillNo",
         {"O'NEIL MARY", "SMITH JOHN", "SMITH JOHN"}},
        {"Select BillNo from TCMaster where trim(PayFlag) = '' and Billno < 'A' order by BillNo", {"    1", "   10"}},
        // + between money columns adds exactly, also in a condition.
        {"Select County+C1Face+Twp as Face from TCMaster where County+C1Face > 100 order by BillNo",
         {"$100.45", "$200.55"}},
        {"Select count(*) as TBills, sum(County) as TCounty, max(DCounty) as MaxD from TCMaster",
         {"5|$310.35|$200.19"}},
        {"Select sum(County) as T from TCMaster where PayFlag = 'Q'", {"<null>"}},
        // Null through +: text + Null is Null, & treats it as empty.
        {"Select Addr2 + Name as A, Addr2 & Name as B from TCMaster where BillNo = '    2'", {"<null>|SMITH JOHN"}},
        {"Select iif(Addr2 is null, 'none', Addr2) as A from TCMaster where BillNo = '    2'", {"none"}},
        {"Select Distinct District from TCMaster order by District", {"00", "04"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(rows(c, k.sql), k.expected) << c.Translate(k.sql);
    }
    EXPECT_EQ(rows(c, "Select Top 1 BillNo from TCMaster where Name >= 'O''NEIL' order by Name, BillNo"),
              std::vector<std::string>{"   10"});
}

TEST_F(DialectTest, TextKeepsItsBlanksAndComparesWithoutCase)
{
    c.Execute("Update TCMaster set Map = ?, PayFlag = ' ' where BillNo = ?", {"  123", "    1"});
    Recordset rs = c.Execute("Select Map, PayFlag, BillNo from TCMaster where billno = '    1'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(*rs.Fields("map").asString(), "  123");
    EXPECT_EQ(*rs.Fields("PAYFLAG").asString(), " ");
    EXPECT_EQ(*rs.Fields("BillNo").asString(), "    1");
    c.Execute("Insert into TCReceipt (Recnum, BillNo, DisbNum) values ('201901010001', '    1', '      ')");
    EXPECT_EQ(rows(c, "Select DisbNum from TCReceipt"), std::vector<std::string>{"      "});
    // Lookups by text ignore case, as Jet's do.
    EXPECT_EQ(rows(c, "Select BillNo from TCMaster where Name = 'Smith John' order by BillNo"),
              (std::vector<std::string>{"    1", "    2"}));
    EXPECT_EQ(rows(c, "Select BillNo from TCMaster where billno = 'a0001'"), std::vector<std::string>{"A0001"});
}

// A text an older program wrote in Windows-1252 reads as its letters, however
// the file holds it (text or blob, whole or with UTF-8 beside it); UTF-8 and
// ASCII read as they stand.
TEST_F(DialectTest, TextInAnotherCodePageReadsAsWindows1252)
{
    const struct {
        const char *stored; // an SQL expression
        const char *read;
    } cases[] = {
        {"'MAR' || char(205) || 'A'", "MARÍA"},                                     // already UTF-8
        {"cast(X'4D4152CD41204EDAD1455A2D5045D141' as text)", "MARÍA NÚÑEZ-PEÑA"}, // 1252 bytes as text
        {"X'4D4152CD4120C94147414E'", "MARÍA ÉAGAN"},                               // as a blob
        {"cast(X'93514D9420C3A9' as text)", "“QM” Ã©"}, // not UTF-8 as a whole: every byte is 1252's
        {"cast(X'A0' as text)", "\u00A0"},
        {"'O''NEIL  '", "O'NEIL  "},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.stored);
        // Written past the program, as another program writes the file.
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(tmp.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const std::string sql = std::string("Update TCMaster set Name = ") + k.stored + " where BillNo = '    1'";
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        EXPECT_EQ(rows(c, "Select Name from TCMaster where BillNo = '    1'"), std::vector<std::string>{k.read});
        Recordset rs;
        rs.Open("Select Name, BillNo from TCMaster order by BillNo", c);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(*rs.Fields("Name").asString(), k.read);
    }
}

// Written past the program, as another tool writes the file.
void writeNatively(const std::string &path, const std::string &sql)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// The functions a rewrite of single-byte texts is written with: what each
// stored value is told as, and the text it becomes.
TEST_F(DialectTest, TheSingleByteFunctionsTellAndReadEveryKindOfStoredValue)
{
    const struct {
        const char *stored; // an SQL expression
        const char *utf8;
        const char *read; // hex of what quarvel_from_1252 gives, and its type
    } cases[] = {
        {"cast(X'4D55D14F5A' as text)", "0", "4D55C3914F5A|text"}, // MUÑOZ in Windows-1252
        {"X'C94C414E'", "0", "C3894C414E|text"},                   // ÉLAN as a blob
        {"X'4144414D53'", "1", "4144414D53|text"},                 // ASCII as a blob
        {"'MAR' || char(205) || 'A'", "1", "4D4152C38D41|text"},   // UTF-8 already
        {"cast(X'93514D9420C3A9' as text)", "0", "E2809C514DE2809D20C383C2A9|text"}, // not UTF-8 as a whole
        {"''", "1", "|text"},
        {"Null", "1", "|null"},
        {"1000", "1", "31303030|integer"},
        {"1.5", "1", "312E35|real"},
    };
    c.Close();
    std::string sql = "Create table Kinds (k INTEGER, v);";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sql += "Insert into Kinds values (" + std::to_string(i) + ", " + cases[i].stored + ");";
    writeNatively(tmp.path(), sql);
    c.Open("Database=" + tmp.path());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        const std::string where = " from Kinds where k = " + std::to_string(i);
        EXPECT_EQ(rows(c, "Select quarvel_is_utf8(v)" + where), std::vector<std::string>{cases[i].utf8});
        EXPECT_EQ(rows(c, "Select hex(quarvel_from_1252(v)), typeof(quarvel_from_1252(v))" + where),
                  std::vector<std::string>{cases[i].read});
    }
}

// The file's mark that its texts are one: set by a unit that says so, carried
// by every unit of the program that writes, and ended by another program's
// write, by a file left in WAL mode, and by nothing else.
TEST_F(DialectTest, TheTextMarkStandsThroughTheProgramsWritesAndEndsAtAnothers)
{
    EXPECT_FALSE(c.TextsMarkedOne()); // a file nobody marked
    {
        db::Transaction unit(c);
        unit.MarkTextsOne();
        unit.Commit();
    }
    EXPECT_TRUE(c.TextsMarkedOne());
    {
        db::Transaction unit(c);
        addBill(c, "01", "  901", "MARK", "09-901", "", "1.00");
        c.Execute("Update TCMaster set Name = 'MÜLLER' where BillNo = '  901'");
        unit.Commit();
    }
    {
        db::Transaction reads(c); // writes nothing: the file is not touched
        rows(c, "Select Name from TCMaster");
        reads.Commit();
    }
    EXPECT_TRUE(c.TextsMarkedOne());
    c.Close();
    c.Open("Database=" + tmp.path());
    EXPECT_TRUE(c.TextsMarkedOne());
    // A statement of the program outside any unit commits by itself: it ends
    // the mark, and the next opening looks through the texts.
    c.Execute("Update TCMaster set Name = 'ALONE' where BillNo = '  901'");
    EXPECT_FALSE(c.TextsMarkedOne());
    {
        db::Transaction unit(c);
        unit.MarkTextsOne();
        unit.Commit();
    }

    c.Close();
    writeNatively(tmp.path(), "Update TCMaster set Name = 'OTHER' where BillNo = '  901'");
    c.Open("Database=" + tmp.path());
    EXPECT_FALSE(c.TextsMarkedOne());
    {
        // A unit of the program does not bring a mark another program ended back.
        db::Transaction unit(c);
        c.Execute("Update TCMaster set Name = 'MINE' where BillNo = '  901'");
        unit.Commit();
    }
    EXPECT_FALSE(c.TextsMarkedOne());
    {
        db::Transaction unit(c);
        unit.MarkTextsOne();
        unit.Commit();
    }
    EXPECT_TRUE(c.TextsMarkedOne());
    c.Close();
    // Another program's commits in WAL mode need not move the counter.
    writeNatively(tmp.path(), "PRAGMA journal_mode=WAL; Update TCMaster set Name = 'WAL' where BillNo = '  901'");
    c.Open("Database=" + tmp.path());
    EXPECT_FALSE(c.TextsMarkedOne());
}

// A copy keeps the mark of its source, whichever way it is made: a backup, a
// restore's working copy, a copy into a held database; an unmarked source
// gives an unmarked copy.
TEST_F(DialectTest, EveryCopyOfTheFileKeepsItsTextMark)
{
    const std::string folder = std::filesystem::path(tmp.path()).parent_path().string();
    const auto marked = [](const std::string &path) {
        Connection other;
        other.Open("Database=" + path);
        return other.TextsMarkedOne();
    };
    const struct {
        const char *how;
        std::function<db::CopyOutcome(const std::string &from, const std::string &to)> copy;
    } ways[] = {
        {"checked copy", [](const std::string &from, const std::string &to) { return db::CheckedCopy(from, to); }},
        {"committed state",
         [](const std::string &from, const std::string &to) { return db::TakeCommittedState(from, to); }},
        {"into a held file",
         [](const std::string &from, const std::string &to) {
             std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
             writeNatively(to, "Update TCMaster set Name = 'HELD' where rowid = 1"); // its own mark ended
             db::ExclusiveHold hold(to);
             return hold.CopyFrom(from);
         }},
    };
    for (bool mark : {true, false}) {
        if (mark) {
            db::Transaction unit(c);
            unit.MarkTextsOne();
            unit.Commit();
        } else {
            c.Execute("Update TCMaster set Name = 'UNMARKED' where rowid = 1");
        }
        ASSERT_EQ(c.TextsMarkedOne(), mark);
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(way.how) + (mark ? ", marked" : ", unmarked"));
            const std::string to = folder + "/copy-" + std::to_string(&way - ways) + ".mdb";
            std::filesystem::remove(to);
            ASSERT_TRUE(way.copy(tmp.path(), to)) << way.copy(tmp.path(), to).problem;
            EXPECT_EQ(marked(to), mark);
        }
    }
}

TEST_F(DialectTest, MoneyIsExactThroughSumsAndComputedColumns)
{
    // 10,000 receipts of 0.01 and one of 0.0001: binary floats would drift.
    db::Transaction tx(c);
    for (int i = 0; i < 10000; ++i)
        c.Execute("Insert into TCReceipt (Recnum, County, Overage) values (?, ?, ?)",
                  {"2019" + std::to_string(10000000 + i), Currency::fromCents(1), 0.1});
    c.Execute("Insert into TCReceipt (Recnum, County, Overage) values ('x', 0.0001, 0.2)");
    tx.Commit();
    Recordset rs = c.Execute("Select sum(County) as T, sum(County+Overage) as U, sum(Overage) as V from TCReceipt");
    EXPECT_EQ(*rs.Fields("T").asCurrency(), Currency::fromRaw(1000001));
    EXPECT_EQ(*rs.Fields("U").asCurrency(), Currency::fromRaw(1000001 + 10000 * 1000 + 2000));
    EXPECT_EQ(*rs.Fields("V").asCurrency(), Currency::fromRaw(10000 * 1000 + 2000));
    // Literals meet money in currency units; text amounts bound to a money column too.
    EXPECT_EQ(rows(c, "Select count(*) from TCReceipt where County = 0.01 and Overage > 0.05"),
              std::vector<std::string>{"10000"});
    c.Execute("Update TCReceipt set Refund = ? where Recnum = 'x'", {"$1,234.56"});
    EXPECT_EQ(rows(c, "Select Refund, Refund * 2 as R2, Refund - 0.56 as R3 from TCReceipt where Recnum = 'x'"),
              std::vector<std::string>{"$1234.56|$2469.12|$1234"});
}

TEST_F(DialectTest, DatesAreStoredAsDatesAndCompareThroughCdate)
{
    for (const char *d : {"07/31/2019", "08/01/2019", "8/31/19", "09/01/2019"})
        c.Execute("Insert into TCAdds (Control, BillNo, AdjDate, Reason) values ('100001', ?, ?, 'NEW')",
                  {std::string(d), std::string(d)});
    c.Execute("Insert into TCAdds (Control, BillNo, AdjDate, Reason) values ('100001', 'lit', '12/25/2019', 'NEW')");
    EXPECT_EQ(rows(c, "Select BillNo, AdjDate from TCAdds where AdjDate >= cdate('08/01/2019') and "
                      "AdjDate <= cdate('8/31/19') order by AdjDate"),
              (std::vector<std::string>{"08/01/2019|#8/1/2019#", "8/31/19|#8/31/2019#"}));
    EXPECT_EQ(rows(c, "Select max(AdjDate) as Last from TCAdds"), std::vector<std::string>{"#12/25/2019#"});
    // A date bound as text or as a date compares as a date.
    EXPECT_EQ(rows(c, "Select count(*) from TCAdds where AdjDate < ?", {"8/1/2019"}), std::vector<std::string>{"1"});
    EXPECT_EQ(rows(c, "Select count(*) from TCAdds where AdjDate >= ?", {vb::Date::fromYMD(2019, 9, 1)}),
              std::vector<std::string>{"2"});
}

// What another tool may leave in a date column, written past the checks: the
// recordset and the SQL read each alike, as its day or as no date (Null).
TEST_F(DialectTest, AStoredDateIsReadAsItsDayOrAsNoDateByTheRecordsetAndTheSql)
{
    const struct {
        const char *stored;
        const char *read; // what the recordset gives
        bool onMarch31;   // in a range that ends 03/31/2019
    } cases[] = {
        {"2019-03-31", "#3/31/2019#", true},
        {"2019-03-31 14:30:00", "#3/31/2019 2:30:00 PM#", true},
        {"2019-03-31T23:59:59", "#3/31/2019 11:59:59 PM#", true},
        {"2019-03-31 14:30:00.250", "#3/31/2019 2:30:00 PM#", true},
        {"2020-02-29", "#2/29/2020#", false},
        {"2019-04-31", "<null>", false},
        {"2019-02-29", "<null>", false},
        {"2019-06-31", "<null>", false},
        {"2019-13-01", "<null>", false},
        {"2019-03-31 25:00:00", "<null>", false},
        {"2019-03-31 junk", "<null>", false},
        {"not a date", "<null>", false},
        {"", "<null>", false},
        {"   ", "<null>", false},
        // The shapes a date column's CHECK admits beside the codec's own.
        {"2019-03-31 14:30", "#3/31/2019 2:30:00 PM#", true},
        {"2019-03-31T14:30", "#3/31/2019 2:30:00 PM#", true},
        {"2019-03-31 ", "#3/31/2019#", true},
        // A typed form is no stored date: the CHECK and the restore refuse it,
        // so every reader reads it as none.
        {"03/31/2019", "<null>", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string("'") + k.stored + "'");
        c.ExecuteNative("Delete from TCAdds");
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.path().c_str(), &raw), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        sqlite3_exec(raw, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlite3_prepare_v2(raw, "Insert into TCAdds (BillNo, AdjDate) values ('    1', ?)", -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, k.stored, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(raw);
        const bool noDate = std::string(k.read) == "<null>";
        EXPECT_EQ(rows(c, "Select AdjDate from TCAdds"), std::vector<std::string>{k.read});
        EXPECT_EQ(rows(c, "Select count(*) from TCAdds where AdjDate Is Null"),
                  std::vector<std::string>{noDate ? "1" : "0"});
        EXPECT_EQ(rows(c, "Select count(*) from TCAdds where AdjDate >= ? and AdjDate <= ?",
                       {vb::Date::fromYMD(2019, 3, 1), vb::Date::fromYMD(2019, 3, 31)}),
                  std::vector<std::string>{k.onMarch31 ? "1" : "0"});
        EXPECT_EQ(rows(c, "Select count(*) from TCAdds where AdjDate Between #3/31/2019# And #3/31/2019#"),
                  std::vector<std::string>{k.onMarch31 ? "1" : "0"});
        EXPECT_EQ(rows(c, "Select count(*) from TCAdds where AdjDate = '03/31/2019'"),
                  std::vector<std::string>{k.onMarch31 ? "1" : "0"});
    }
}

TEST_F(DialectTest, ValuesOfTheWrongKindAreRefusedByTheirColumn)
{
    auto refused = [&](const std::string &sql, const Params &p) {
        SCOPED_TRACE(sql);
        try {
            c.Execute(sql, p);
            ADD_FAILURE() << "accepted";
        } catch (const vb::Error &e) {
            EXPECT_EQ(e.number(), vb::ErrorNumber::Database);
        }
    };
    refused("Insert into TCAdds (BillNo, AdjDate) values ('1', 'next tuesday')", {});
    refused("Insert into TCAdds (BillNo, AdjDate) values ('1', ?)", {"13/45/2019"});
    refused("Update TCMaster set AdjDate = 'x'", {}); // no such column
    refused("Update TCMaster set Assland = ? where BillNo = '    1'", {"ten"});
    refused("Update TCMaster set County = 'lots' where BillNo = '    1'", {});
    refused("Insert into TCAdds (BillNo, AdjDate) values ('1', '')", {});
    EXPECT_EQ(rows(c, "Select count(*) from TCAdds"), std::vector<std::string>{"0"});
    // Null is a value every column takes.
    c.Execute("Insert into TCAdds (BillNo, AdjDate) values ('1', ?)", {vb::Null});
    EXPECT_EQ(rows(c, "Select AdjDate from TCAdds"), std::vector<std::string>{"<null>"});
}

TEST_F(DialectTest, YesNoColumnsAndStartUpAlterTable)
{
    const char *ins = "Insert into TCAddress (Control, BillNo, AddrID, Name, ADate, Reason, Reportable) "
                      "values ('100001', ?, ?, 'NEW NAME', '01/02/2019', 'MOVED', ?)";
    c.Execute(ins, {"    1", 1, "1"});
    c.Execute(ins, {"    1", 2, "0"});
    c.Execute(ins, {"    2", 1, true});
    EXPECT_EQ(rows(c, "Select BillNo, AddrID, Reportable from TCAddress where ADate >= cdate('01/01/2019') and reportable "
                      "order by BillNo, AddrID"),
              (std::vector<std::string>{"    1|1|True", "    2|1|True"}));
    // The school start-up's upgrade: the column arrives, comparing without case; the second run fails.
    c.Execute("Alter Table TCAddress ADD Column Addr3 varchar(75) null");
    EXPECT_THROW(c.Execute("Alter Table TCAddress ADD Column Addr3 varchar(75) null"), vb::Error);
    c.Execute("Update TCAddress set Addr3 = '' where Addr3 is null");
    c.Execute("Update TCAddress set Addr3 = 'Suite 5' where AddrID = 2");
    EXPECT_EQ(rows(c, "Select BillNo from TCAddress where addr3 = 'SUITE 5'"), std::vector<std::string>{"    1"});
    EXPECT_EQ(rows(c, "Select Addr3 + Name as X from TCAddress where AddrID = 2"),
              std::vector<std::string>{"Suite 5NEW NAME"});
}

TEST_F(DialectTest, TaxReturnsStatementWithJoinSubqueryAndIif)
{
    const char *ins = "Insert into TCAddress (Control, BillNo, AddrID, Name, ADate, Reason, Reportable) "
                      "values ('1', ?, ?, ?, '01/02/2019', 'MOVED', 0)";
    c.Execute(ins, {"    1", 1, "OLD OWNER"});
    c.Execute(ins, {"    1", 2, "AARON NEW"});
    Recordset rs;
    rs.Open("Select Distinct TCMaster.*, iif(TCAddress.Name is null, TCMaster.Name, TCAddress.Name) as MName from "
            "TCMaster left join TCAddress on TCMaster.BillNo=TCAddress.Billno where (TCAddress.AddrID=(Select "
            "max(AddrID) from TCAddress where TCAddress.BillNo=TCMaster.BillNo) or TCAddress.BillNo is Null) and "
            "PayFlag=' ' Order by iif(TCAddress.Name is null, TCMaster.Name, TCAddress.Name), TCMaster.BillNo",
            c);
    std::vector<std::string> got;
    for (; !rs.Eof(); rs.MoveNext())
        got.push_back(*rs.Fields("MName").asString() + "/" + *rs.Fields("TCMaster.BillNo").asString() + "/" +
                      rs.Fields("County").money().toString());
    EXPECT_EQ(got, (std::vector<std::string>{"AARON NEW/    1/100.1", "adams ann/A0001/10", "O'NEIL MARY/   10/0.05",
                                             "Zeta Church/X0001/0"}));
}

TEST_F(DialectTest, FindAndFilterFollowTheColumnType)
{
    Recordset rs;
    rs.Open("Select * from TCMaster order by Name, BillNo", c);
    rs.Find("Name >= 'O''NEIL'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(*rs.Fields("BillNo").asString(), "   10");
    rs.Find("Name >= 'O''NEIL'"); // from the current row inclusive
    EXPECT_EQ(*rs.Fields("BillNo").asString(), "   10");
    rs.Find("Name >= 'smith'"); // without regard to case
    EXPECT_EQ(*rs.Fields("Name").asString(), "smith john");
    rs.MoveNext();
    rs.Find("BillNo = 'A0001'"); // only forward
    EXPECT_TRUE(rs.Eof());

    rs.MoveFirst();
    rs.Find("County > 100.15");
    EXPECT_EQ(*rs.Fields("BillNo").asString(), "    2");

    rs.setFilter("PayFlag = 'F'");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(*rs.Fields("BillNo").asString(), "    2");
    rs.setFilter("PayFlag <> ' '");
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.setFilter("PayFlag <> ''");
    EXPECT_EQ(rs.RecordCount(), 5);
    rs.setFilter("District = '00' or Name = 'ZETA CHURCH'");
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.setFilter("");
    EXPECT_EQ(rs.RecordCount(), 5);

    c.Execute("Insert into TCReceipt (Recnum, BillNo, RDate, AdjNo) values ('1', '    1', '12/01/2018', 0)");
    c.Execute("Insert into TCReceipt (Recnum, BillNo, RDate, AdjNo) values ('2', '    1', '10/02/2019', 3)");
    Recordset r;
    r.Open("Select * from TCReceipt order by Recnum", c);
    r.Find("RDate >= '08/01/2019'"); // as text "12/01/2018" would match first
    EXPECT_EQ(*r.Fields("Recnum").asString(), "2");
    r.MoveFirst();
    r.Find("AdjNo=3");
    EXPECT_EQ(*r.Fields("Recnum").asString(), "2");
    EXPECT_THROW(r.Find("NoSuchColumn = 1"), vb::Error);
}

TEST_F(DialectTest, RecordsetsAreSharedReferences)
{
    Recordset a;
    a.Open("Select BillNo from TCMaster order by BillNo", c);
    Recordset b = a; // "refers to" the same recordset
    b.MoveNext();
    EXPECT_EQ(*a.Fields("BillNo").asString(), "    2");
    auto moveOn = [](Recordset rs) { rs.MoveNext(); };
    moveOn(a);
    EXPECT_EQ(*b.Fields("BillNo").asString(), "   10");
    b.Close();
    EXPECT_FALSE(a.IsOpen());

    // Requery sees rows written since the snapshot.
    Recordset s;
    s.Open("Select BillNo from TCMaster where PayFlag = 'P'", c);
    EXPECT_TRUE(s.Eof());
    c.Execute("Update TCMaster set PayFlag = 'P' where BillNo = '    1'");
    EXPECT_TRUE(s.Eof());
    s.Requery();
    EXPECT_EQ(*s.Fields(0).asString(), "    1");
}

TEST_F(DialectTest, ReadingWithoutACurrentRowRaises)
{
    Recordset rs;
    rs.Open("Select * from TCMaster where BillNo = 'none'", c);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_THROW(rs.Fields("Name"), vb::Error);
    EXPECT_THROW(rs.MoveLast(), vb::Error);
    EXPECT_THROW(rs.MoveNext(), vb::Error);
    rs.MoveFirst(); // stays on the empty set
    EXPECT_TRUE(rs.Eof());

    rs.Open("Select BillNo from TCMaster order by BillNo", c);
    rs.MoveLast();
    EXPECT_EQ(*rs.Fields(0).asString(), "X0001");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.Fields("BillNo"), vb::Error);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_THROW(rs.Fields("BillNo"), vb::Error);
    EXPECT_THROW(rs.MovePrevious(), vb::Error);
    rs.MoveFirst();
    EXPECT_THROW(rs.Fields("NoSuchField"), vb::Error);

    // Opened on an action statement, a recordset runs it and stays closed.
    Recordset action;
    action.Open("Update TCMaster set PayFlag = 'D' where BillNo = '    1'", c);
    EXPECT_FALSE(action.IsOpen());
    EXPECT_THROW(action.Eof(), vb::Error);
    // Execute's result reads forward only.
    Recordset fwd = c.Execute("Select BillNo from TCMaster order by BillNo");
    fwd.MoveNext();
    EXPECT_THROW(fwd.MovePrevious(), vb::Error);
}

TEST_F(DialectTest, AFailedStatementRollsTheWholeActionBack)
{
    auto count = [&] { return rows(c, "Select count(*) from TCMaster")[0]; };
    try {
        db::Transaction tx(c);
        c.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    1'");
        addBill(c, "04", "    1", "DUPLICATE", "x", "", "1"); // unique BillNo refuses it
        tx.Commit();
        FAIL() << "duplicate bill accepted";
    } catch (const vb::Error &) {
    }
    EXPECT_EQ(count(), "5");
    EXPECT_EQ(rows(c, "Select PayFlag from TCMaster where BillNo = '    1'"), std::vector<std::string>{" "});

    // A unit begun inside another is its savepoint: the outer one still decides.
    {
        db::Transaction outer(c);
        c.Execute("Update TCMaster set PayFlag = 'D' where BillNo = '    1'");
        {
            db::Transaction inner(c);
            c.Execute("Update TCMaster set PayFlag = 'P' where BillNo = '    2'");
        } // not committed: only the inner change goes
        outer.Commit();
    }
    EXPECT_EQ(rows(c, "Select PayFlag from TCMaster where BillNo in ('    1', '    2') order by BillNo"),
              (std::vector<std::string>{"D", "F"}));
}

TEST(DataSource, OpensByNameAndReportsWhatIsWrong)
{
    TempDatabase tmp(Edition::CountyInterim1, 3);
    Connection c;
    c.Open("DSN=TC2019-R1");
    EXPECT_EQ(c.DefaultDatabase() + ".mdb", tmp.path());
    EXPECT_EQ(c.Execute("Select count(*) as N from TCMaster").Fields("N").toLong(), 3);
    c.Execute("Update TCMaster set PayFlag = 'F'");
    c.Close();
    // One whole file: a rollback journal, never write-ahead logging.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(tmp.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "delete");
    sqlite3_finalize(st);
    sqlite3_close(raw);
    std::ifstream journal(tmp.path() + "-journal");
    EXPECT_FALSE(journal.good());

    auto openFails = [](const std::string &cs) {
        SCOPED_TRACE(cs);
        Connection x;
        EXPECT_THROW(x.Open(cs), vb::Error);
        EXPECT_FALSE(x.IsOpen());
    };
    openFails("DSN=QUARVEL-NO-SUCH-SOURCE");
    ASSERT_TRUE(db::registerDataSource("QUARVEL-MISSING-FILE", "SQLite3", tmp.folder() + "/nothing.mdb"));
    openFails("DSN=QUARVEL-MISSING-FILE");
    std::string text = tmp.folder() + "/notes.mdb";
    std::ofstream(text) << "This is not a database, only a text file long enough to be read as one.\n";
    ASSERT_TRUE(db::registerDataSource("QUARVEL-NOT-A-DB", "SQLite3", text));
    openFails("DSN=QUARVEL-NOT-A-DB");
    db::removeDataSource("QUARVEL-MISSING-FILE");
    db::removeDataSource("QUARVEL-NOT-A-DB");
    // Opening never creates the file.
    openFails("Database=" + tmp.folder() + "/new.mdb");
    std::ifstream created(tmp.folder() + "/new.mdb");
    EXPECT_FALSE(created.good());
}

} // namespace
