/*
 * Exercises RecordAddressChange against a temporary database, checking both what it returns and
 * what it leaves in TCAddress and in the bill's CAddrFlag in TCMaster. Each fixture opens the
 * program database and adds the bills before a test runs, then closes it afterwards. A change
 * carries the number of the last change shown to the user. The result is the new row's number, an
 * empty optional when that shown number is out of date, or a vb::Error when the bill is missing or
 * the write fails.
 */
#include "ledger/AddressChanges.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace ledger {
namespace {

using fixtures::Count;
using fixtures::Execute;
using fixtures::Value;

class AddressChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        // Bill numbers are padded on the left to five characters, and the queries below compare
        // them with their blanks. This bill starts unflagged so that a recorded change shows as "
        // " becoming "A".
        Execute("Insert into TCMaster (Control, BillNo, Name, CAddrFlag) values ('012345', '   12', 'SMITH', ' ')");
        Execute("Insert into TCMaster (Control, BillNo, Name, CAddrFlag) values ('012346', '   13', 'JONES', 'A')");
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    // ShownAddrID is left at its default, which is accepted only while the bill has no change on
    // file; tests that need another value set it afterwards.
    static AddressChange Change(const std::string &billNo, const std::string &name)
    {
        // The values follow the field order of AddressChange. The two blanks after the city are
        // deliberate, as a test checks that they are stored.
        return {"012345", billNo, "01-02-003", name, "12 MAIN ST", "", "VALCREST  ", "PA", "17001", "", {},
                "MOVED", true};
    }
    std::string Flag() { return Value("Select CAddrFlag from TCMaster where BillNo = '   12'").text(); }

    // Being a member, the temporary database outlives TearDown, so the connection is closed before
    // it is destroyed.
    fixtures::TempDatabase db{Edition::County};
};

TEST_F(AddressChanges, EachChangeFlagsTheBillAndTakesTheNumberAfterItsBillsRowsAsTheyStand)
{
    // Another bill's higher numbers do not count.
    Execute("Insert into TCAddress (BillNo, AddrID) values ('   13', 7)");
    EXPECT_EQ(RecordAddressChange(Change("   12", "O'BRIEN PAT")), 1);
    EXPECT_EQ(Flag(), "A");
    db::Recordset row = fixtures::Query("Select * from TCAddress where BillNo = '   12'");
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row["AddrID"].toLong(), 1);
    EXPECT_EQ(row["Control"].text(), "012345");
    EXPECT_EQ(row["Map"].text(), "01-02-003");
    EXPECT_EQ(row["Name"].text(), "O'BRIEN PAT");
    EXPECT_EQ(row["City"].text(), "VALCREST  "); // as typed, not trimmed
    EXPECT_EQ(row["Addr2"].text(), "");
    EXPECT_EQ(row["Reason"].text(), "MOVED");
    EXPECT_TRUE(row["Reportable"].toBool());
    EXPECT_EQ(vb::Format(row["ADate"], "mm/dd/yyyy"), vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    row.Close();

    // The next change, made from change 1 as shown.
    AddressChange unticked = Change("   12", "SMITH");
    unticked.Reportable = false;
    // Row 1 was written just above, so leaving the default here would get the change refused.
    unticked.ShownAddrID = 1;
    EXPECT_EQ(RecordAddressChange(unticked), 2);
    EXPECT_EQ(Count("TCAddress where BillNo = '   12' and AddrID = 2 and Reportable = 0"), 1);
}

// The address typed was made from the last change shown: when another program
// recorded one since (or the one shown is gone), nothing is written.
TEST_F(AddressChanges, AChangeMadeFromAnAddressThatIsNoLongerTheLastIsRefused)
{
    // The shown number must equal the last on file: 3 on file with 2 shown is refused, and so is 1
    // on file with 2 shown, while 2 and 2 gives number 3.
    struct Case {
        const char *name;
        int onFile;   // the bill's changes as they stand: 1..onFile
        int shown;    // the last one the form showed
        int recorded; // 0: refused
    } cases[] = {
        {"first change, another recorded meanwhile", 1, 0, 0},
        {"after change 2, a third recorded meanwhile", 3, 2, 0},
        {"change 2 shown, gone meanwhile", 1, 2, 0},
        {"as shown", 2, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Execute("Delete from TCAddress");
        Execute("Update TCMaster set CAddrFlag = ? where BillNo = '   12'", {c.onFile ? "A" : " "});
        for (int id = 1; id <= c.onFile; ++id)
            Execute("Insert into TCAddress (BillNo, AddrID, Name) values ('   12', ?, 'NEW OWNER')", {id});
        AddressChange change = Change("   12", "OLD OWNER");
        change.ShownAddrID = c.shown;
        const std::optional<int> recorded = RecordAddressChange(change);
        // Numbers start at 1, so 0 can stand for a refusal without being mistaken for a row.
        EXPECT_EQ(recorded.value_or(0), c.recorded);
        // The rows already on file are named 'NEW OWNER', so this counts only what the call itself
        // wrote.
        EXPECT_EQ(Count("TCAddress where Name = 'OLD OWNER'"), c.recorded ? 1 : 0);
        EXPECT_EQ(Count("TCAddress"), c.onFile + (c.recorded ? 1 : 0));
    }
    // Refused with no change on file, the bill's flag stays as it was.
    Execute("Delete from TCAddress");
    Execute("Update TCMaster set CAddrFlag = ' ' where BillNo = '   12'");
    AddressChange change = Change("   12", "OLD OWNER");
    change.ShownAddrID = 1;
    EXPECT_EQ(RecordAddressChange(change), std::nullopt);
    EXPECT_EQ(Flag(), " ");
}

TEST_F(AddressChanges, ABillNoLongerOnFileIsRefusedWithItsNumberAndNothingIsWritten)
{
    try {
        RecordAddressChange(Change("   99", "SMITH"));
        ADD_FAILURE() << "recorded a change for a bill not on file";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), vb::ErrorNumber::Database);
        // The message keeps the number's padding: one blank of the sentence and three of "   99".
        EXPECT_EQ(e.description(), "Bill    99 is not on file.");
    }
    EXPECT_EQ(Count("TCAddress"), 0);
}

TEST_F(AddressChanges, ARowThatCannotBeWrittenLeavesTheBillUnflaggedAndTheNextSaveWhole)
{
    // The trigger makes the insert fail, so an "A" already set on the bill must be rolled back
    // with it.
    gcnWritable.ExecuteNative("CREATE TRIGGER refuse BEFORE INSERT ON TCAddress "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(RecordAddressChange(Change("   12", "SMITH")), vb::Error);
    EXPECT_EQ(Flag(), " ");
    EXPECT_EQ(Count("TCAddress"), 0);

    // No unit of work was left open to swallow the next one.
    gcnWritable.ExecuteNative("DROP TRIGGER refuse");
    // The failed attempt used up no number, so this one is still 1.
    EXPECT_EQ(RecordAddressChange(Change("   12", "SMITH")), 1);
    // A connection sees its own uncommitted writes. Reopening drops those, so the checks below
    // pass only if the save was really committed.
    fixtures::CloseProgramDatabase();
    fixtures::OpenProgramDatabase(db.connectionString());
    EXPECT_EQ(Flag(), "A");
    EXPECT_EQ(Count("TCAddress where BillNo = '   12'"), 1);
}

class SchoolAddressChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        // The school start-up's two further lines of the address rows.
        Execute("Alter Table TCAddress ADD Column Addr3 varchar(75) null");
        Execute("Alter Table TCAddress ADD Column Addr4 varchar(75) null");
        Execute("Insert into TCMaster (Control, BillNo, CAddrFlag) values ('012345', '   12', ' ')");
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }
    fixtures::TempDatabase db{Edition::School};
};

TEST_F(SchoolAddressChanges, TheEditionsFurtherColumnsAreWrittenWithTheRow)
{
    AddressChange change{"012345", "   12", "", "SMITH", "1 A ST", "", "VALCREST", "PA", "17001", "", {}, "", false};
    // Each pair is a column name and its value, and the columns must exist in TCAddress, which is
    // why SetUp adds them.
    change.Extra = {{"Addr3", std::string("C/O BANK")}, {"Addr4", std::string()}};
    EXPECT_EQ(RecordAddressChange(change), 1);
    db::Recordset row = fixtures::Query("Select * from TCAddress where BillNo = '   12'");
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row["Addr3"].text(), "C/O BANK");
    EXPECT_EQ(row["Addr4"].text(), "");
    EXPECT_EQ(row["City"].text(), "VALCREST");
}

} // namespace
} // namespace ledger
