#include "ledger/BillFlags.h"

#include "core/Database.h"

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
        EXPECT_TRUE(SetBillFlag(flag, "   22", "000777", " "));
        for (BillFlag other : {BillFlag::AdjFlag, BillFlag::CAddrFlag, BillFlag::PayFlag}) {
            const std::string was = other == BillFlag::PayFlag ? "F" : "A";
            EXPECT_EQ(Flag(other, "   22"), other == flag ? " " : was) << ColumnOf(other);
            EXPECT_EQ(Flag(other, "   21"), was) << "same control, other bill: " << ColumnOf(other);
            EXPECT_EQ(Flag(other, "   23"), was) << ColumnOf(other);
        }
        // A number with another bill's control matches no bill, and says so.
        EXPECT_FALSE(SetBillFlag(flag, "   23", "000777", " "));
        EXPECT_EQ(Flag(flag, "   23"), flag == BillFlag::PayFlag ? "F" : "A");
    }
}

// A control stored as Null is the empty one: read as Null or as '', it finds the bill.
TEST_F(BillFlags, ANullControlIsRepairedAsTheEmptyOne)
{
    Execute("Update TCMaster set Control = Null where BillNo = '   23'");
    EXPECT_TRUE(SetBillFlag(BillFlag::PayFlag, "   23", vb::Null, " "));
    EXPECT_EQ(Flag(BillFlag::PayFlag, "   23"), " ");
    EXPECT_TRUE(SetBillFlag(BillFlag::AdjFlag, "   23", std::string(), " "));
    EXPECT_EQ(Flag(BillFlag::AdjFlag, "   23"), " ");
}

} // namespace
} // namespace ledger
