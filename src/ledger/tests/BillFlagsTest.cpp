#include "ledger/BillFlags.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "vb/Runtime.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

using fixtures::Execute;
using fixtures::Value;

class BillFlags : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        // Two bills of one parcel's control number, and another bill.
        for (const auto &[billNo, control] : {std::pair{"   21", "000777"}, std::pair{"   22", "000777"},
                                              std::pair{"   23", "000888"}})
            Execute("Insert into TCMaster (BillNo, Control, AdjFlag, CAddrFlag, PayFlag) values (?, ?, 'A', 'A', 'F')",
                    {billNo, control});
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    std::string Flag(BillFlag flag, const char *billNo)
    {
        return Value(std::string("Select ") + ColumnOf(flag) + " from TCMaster where BillNo = ?", {billNo}).text();
    }

    fixtures::TempDatabase db{Edition::County};
};

TEST_F(BillFlags, ARepairSetsOneFlagOfTheOneBillOfThatNumberAndControl)
{
    for (BillFlag flag : {BillFlag::AdjFlag, BillFlag::CAddrFlag, BillFlag::PayFlag}) {
        SCOPED_TRACE(ColumnOf(flag));
        Execute("Update TCMaster set AdjFlag = 'A', CAddrFlag = 'A', PayFlag = 'F'");
        EXPECT_EQ(ClearFlagWithoutRows(flag, "   22", "000777"), Repair::Made);
        for (BillFlag other : {BillFlag::AdjFlag, BillFlag::CAddrFlag, BillFlag::PayFlag}) {
            const std::string was = other == BillFlag::PayFlag ? "F" : "A";
            EXPECT_EQ(Flag(other, "   22"), other == flag ? " " : was) << ColumnOf(other);
            EXPECT_EQ(Flag(other, "   21"), was) << "same control, other bill: " << ColumnOf(other);
            EXPECT_EQ(Flag(other, "   23"), was) << ColumnOf(other);
        }
        // A number with another bill's control matches no bill, and says so.
        EXPECT_EQ(ClearFlagWithoutRows(flag, "   23", "000777"), Repair::BillGone);
        EXPECT_EQ(Flag(flag, "   23"), flag == BillFlag::PayFlag ? "F" : "A");
    }
}

// Each repair reads the bill and its rows again in its own unit of work and
// writes only where the finding still holds: what another program did since
// the finding decides.
TEST_F(BillFlags, ARepairIsMadeOnlyWhereItIsStillNeeded)
{
    const char *kVersion = "Insert into TCAdjust (BillNo, Control, AdjNo) values ('   22', '000777', 1)";
    struct Case {
        bool flagAdjusted;       // else the clearing of a flag without its rows
        const char *meanwhile;   // after the finding
        Repair repair;
        const char *flagAfter;   // AdjFlag of bill 22; nullptr: the bill is gone
    } cases[] = {
        // Found: AdjFlag "A" and no versions.
        {false, "", Repair::Made, " "},
        {false, "Update TCMaster set AdjFlag = ' ' where BillNo = '   22'", Repair::NoLongerNeeded, " "},
        {false, kVersion, Repair::NoLongerNeeded, "A"},
        {false, "Delete from TCMaster where BillNo = '   22'", Repair::BillGone, nullptr},
        // Found: AdjFlag blank with a version on file.
        {true, "", Repair::Made, "A"},
        {true, "Update TCMaster set AdjFlag = 'A' where BillNo = '   22'", Repair::NoLongerNeeded, "A"},
        {true, "Delete from TCAdjust", Repair::RowsGone, " "},
        {true, "Delete from TCMaster where BillNo = '   22'", Repair::BillGone, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.flagAdjusted ? "flag adjusted bill: " : "clear flag: ") +
                     (*c.meanwhile ? c.meanwhile : "nothing meanwhile"));
        Execute("Delete from TCAdjust");
        Execute("Delete from TCMaster where BillNo = '   22'");
        Execute("Insert into TCMaster (BillNo, Control, AdjFlag, CAddrFlag, PayFlag) values ('   22', '000777', ?, "
                "'A', 'F')",
                {std::string(c.flagAdjusted ? " " : "A")});
        if (c.flagAdjusted)
            Execute(kVersion);
        if (*c.meanwhile)
            Execute(c.meanwhile);
        EXPECT_EQ(c.flagAdjusted ? FlagAdjustedBill("   22", "000777")
                                 : ClearFlagWithoutRows(BillFlag::AdjFlag, "   22", "000777"),
                  c.repair);
        if (c.flagAfter)
            EXPECT_EQ(Flag(BillFlag::AdjFlag, "   22"), c.flagAfter);
        else
            EXPECT_EQ(Value("Select count(*) from TCMaster where BillNo = '   22'").toLong(), 0);
        EXPECT_EQ(Flag(BillFlag::AdjFlag, "   21"), "A") << "the parcel's other bill";
    }
}

// A control stored as Null is the empty one: read as Null or as '', it finds the bill.
TEST_F(BillFlags, ANullControlIsRepairedAsTheEmptyOne)
{
    Execute("Update TCMaster set Control = Null where BillNo = '   23'");
    EXPECT_EQ(ClearFlagWithoutRows(BillFlag::PayFlag, "   23", vb::Null), Repair::Made);
    EXPECT_EQ(Flag(BillFlag::PayFlag, "   23"), " ");
    EXPECT_EQ(ClearFlagWithoutRows(BillFlag::AdjFlag, "   23", std::string()), Repair::Made);
    EXPECT_EQ(Flag(BillFlag::AdjFlag, "   23"), " ");
}

// A row whose bill number is out of the shape the programs write it in ('21',
// '   21 ', ' 21' for bill '   21': an earlier build's or another tool's write)
// may be the bill's own: no repair makes the paid bill payable (or the adjusted
// or moved one plain) on that guess. The flag is left, the repair says why, and
// it is not due at all; a row of another bill's number changes nothing.
TEST_F(BillFlags, ARowKeyedOutOfShapeKeepsTheFlagItMayStandFor)
{
    core::gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    for (BillFlag flag : {BillFlag::AdjFlag, BillFlag::CAddrFlag, BillFlag::PayFlag}) {
        SCOPED_TRACE(ColumnOf(flag));
        const std::string table = TableOf(flag);
        for (const char *key : {"21", "   21 ", " 21", "21   "}) {
            SCOPED_TRACE(std::string("[") + key + "]");
            Execute("Delete from " + table);
            Execute("Insert into " + table + " (BillNo, Control) values (?, '000777')", {key});
            EXPECT_EQ(ClearFlagWithoutRows(flag, "   21", "000777"), Repair::KeyOutOfShape);
            EXPECT_EQ(Flag(flag, "   21"), flag == BillFlag::PayFlag ? "F" : "A");
            for (const FlagRepairDue &due : FlagRepairsDue())
                EXPECT_FALSE(due.flag == flag && !due.toRows && vb::Trim(due.BillNo.text()) == "21");
        }
        // A flag that is no letter is no paid (adjusted, moved) flag to clear: left as it is.
        Execute("Delete from " + table);
        for (const char *stored : {"F\n", "FF", "\tA", "AA"}) {
            Execute(std::string("Update TCMaster set ") + ColumnOf(flag) + " = ? where BillNo = '   21'", {stored});
            EXPECT_EQ(ClearFlagWithoutRows(flag, "   21", "000777"), Repair::NoLongerNeeded) << stored;
            EXPECT_EQ(Flag(flag, "   21"), stored);
        }
        Execute(std::string("Update TCMaster set ") + ColumnOf(flag) + " = ? where BillNo = '   21'",
                {flag == BillFlag::PayFlag ? "F" : "A"});
        // Another bill's number, in any shape, is no row of this one.
        Execute("Delete from " + table);
        Execute("Insert into " + table + " (BillNo, Control) values ('211', '000777')");
        EXPECT_EQ(ClearFlagWithoutRows(flag, "   21", "000777"), Repair::Made);
        Execute(std::string("Update TCMaster set ") + ColumnOf(flag) + " = ? where BillNo = '   21'",
                {flag == BillFlag::PayFlag ? "F" : "A"});
    }
}

} // namespace
} // namespace ledger
