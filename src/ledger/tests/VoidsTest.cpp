#include "ledger/Voids.h"

#include "core/Database.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

using fixtures::Count;
using fixtures::Execute;
using fixtures::Value;

class Voids : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        Execute("Insert into TCReceipt (Control, BillNo, AdjNo, RecNum, Name, Map, RDate, County, DCounty, Overage, "
                "Refund, Payor, Checknum, PayFlag, DisbNum) values ('012345', '   12', 0, '201903010001', 'SMITH', "
                "'01-02', ?, 161, -3.22, 5, 0, 'SMITH', '1001', 'D', '201901')",
                {vb::Variant(*vb::Date::parse("03/01/2019"))});
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    bool Void()
    {
        db::Recordset receipt;
        receipt.Open("Select * from TCReceipt where RecNum = '201903010001'", gcnDatabase);
        db::Transaction tx(gcnDatabase);
        const bool distributed =
            RecordVoid(receipt, {"County", "DCounty", "Overage", "Refund"}, {"Payor", "Checknum", "PayFlag"},
                       "03/05/2019", "WRONG BILL");
        tx.Commit();
        return distributed;
    }
    void Refund(int disbNum)
    {
        Execute("Insert into TCRefund (RecNum, RecNumID, DisbNum) values ('201903010001', ?, ?)", {++refunds, disbNum});
    }
    int refunds = 0;

    fixtures::TempDatabase db{Edition::County};
};

TEST_F(Voids, TheVoidRowNegatesTheAmountsKeepsTheRestAndTheReceiptIsStamped)
{
    Refund(0);
    Refund(0);
    EXPECT_FALSE(Void());

    db::Recordset v = fixtures::Query("Select * from TCVoidReceipt where RecNum = '201903010001'");
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["County"].money(), vb::Currency::fromCents(-16100));
    EXPECT_EQ(v["DCounty"].money(), vb::Currency::fromCents(322));
    EXPECT_EQ(v["Overage"].money(), vb::Currency::fromCents(-500));
    EXPECT_EQ(v["Payor"].text(), "SMITH");
    EXPECT_EQ(v["PayFlag"].text(), "D");
    EXPECT_EQ(v["RDisbNum"].text(), "201901");
    EXPECT_EQ(v["DisbNum"].text(), "      ");
    EXPECT_EQ(v["Reason"].text(), "WRONG BILL");
    EXPECT_EQ(vb::Format(v["VDate"], "mm/dd/yyyy"), "03/05/2019");
    EXPECT_FALSE(Value("Select VDate from TCReceipt where RecNum = '201903010001'").isNull());
    EXPECT_EQ(Count("TCRefund"), 0) << "undistributed refunds go with the receipt";
}

TEST_F(Voids, ADistributedRefundKeepsEveryRefundOfTheReceipt)
{
    Refund(0);
    Refund(3);
    EXPECT_TRUE(Void());
    EXPECT_EQ(Count("TCRefund"), 2);
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
}

TEST_F(Voids, NothingStaysWhenTheUnitOfWorkIsNotCommitted)
{
    Refund(0);
    {
        db::Recordset receipt;
        receipt.Open("Select * from TCReceipt where RecNum = '201903010001'", gcnDatabase);
        db::Transaction tx(gcnDatabase);
        RecordVoid(receipt, {"County"}, {}, "03/05/2019", "X");
    }
    EXPECT_EQ(Count("TCVoidReceipt"), 0);
    EXPECT_EQ(Count("TCRefund"), 1);
    EXPECT_TRUE(Value("Select VDate from TCReceipt where RecNum = '201903010001'").isNull());
}

} // namespace
} // namespace ledger
