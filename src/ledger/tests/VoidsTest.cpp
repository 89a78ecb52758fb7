#include "ledger/Voids.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "Receipts.h"
#include "TempDatabase.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gcnWritable;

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
        Execute("Insert into TCMaster (Control, BillNo, PayFlag, AdjFlag) values ('012345', '   12', 'D', ' ')");
        fixtures::Receipt r;
        r.recNum = "201903010001";
        r.billNo = "   12";
        r.control = "012345";
        r.name = "SMITH";
        r.map = "01-02";
        r.payor = "SMITH";
        r.payFlag = "D";
        r.disbNum = "201901";
        r.amounts = {{"County", vb::Currency::fromCents(16100)},
                     {"DCounty", vb::Currency::fromCents(-322)},
                     {"Overage", vb::Currency::fromCents(500)}};
        fixtures::AddReceipt(gcnWritable, Edition::County, r);
    }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    VoidResult Void() { return VoidReceipt({"201903010001", "03/05/2019", "WRONG BILL"}, kCountyVoid); }
    void Refund(int disbNum, long cents = 1000)
    {
        Execute("Insert into TCRefund (RecNum, RecNumID, DisbNum, Refund) values ('201903010001', ?, ?, ?)",
                {++refunds, disbNum, vb::Currency::fromCents(cents)});
    }
    int refunds = 0;

    fixtures::TempDatabase db{Edition::County};
};

TEST_F(Voids, TheVoidRowNegatesTheAmountsKeepsTheRestAndTheReceiptIsStamped)
{
    Refund(0);
    Refund(0);
    const VoidResult result = Void();
    EXPECT_EQ(result.status, VoidStatus::Voided);
    EXPECT_EQ(result.refunds.state, ReceiptRefunds::Undistributed);
    EXPECT_EQ(DistributedRefundsKept(result.refunds), "");
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '   12'").text(), " ");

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

// A bounced payment's refund is never paid: what is not yet distributed goes
// with the void even when another of its rows was paid out, which stays and is named.
TEST_F(Voids, WhatWasPaidOutStaysAndIsNamedTheRestGoes)
{
    Refund(0, 2000); // the owner's rest, say
    Refund(1, 1000);
    Refund(0, 500);
    Refund(2, 250);
    const VoidResult result = Void();
    EXPECT_EQ(result.refunds.state, ReceiptRefunds::Distributed);
    EXPECT_EQ(result.refunds.distributed, vb::Currency::fromCents(1250));
    EXPECT_EQ(DistributedRefundsKept(result.refunds),
              "$12.50 of its refunds was distributed in refund distributions #1 and #2 and is not removed");
    EXPECT_EQ(Count("TCRefund"), 2);
    EXPECT_EQ(Count("TCRefund where DisbNum = 0"), 0);
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
}

TEST_F(Voids, OneDistributionIsNamedAsOne)
{
    Refund(1, 1000);
    Refund(0, 2000);
    EXPECT_EQ(DistributedRefundsKept(Void().refunds),
              "$10.00 of its refunds was distributed in refund distribution #1 and is not removed");
    EXPECT_EQ(Count("TCRefund"), 1);
}

TEST_F(Voids, AFailingStepLeavesTheReceiptAsItWas)
{
    Refund(0);
    // The void row names a column the tables do not have: it fails after the bill
    // and the receipt were already written inside the unit of work.
    static const char *const broken[] = {"County", "NoSuchColumn"};
    EXPECT_ANY_THROW(VoidReceipt({"201903010001", "03/05/2019", "X"}, {broken, VoidFlagRule::Unpaid}));
    EXPECT_EQ(Count("TCVoidReceipt"), 0);
    EXPECT_EQ(Count("TCRefund"), 1);
    EXPECT_TRUE(Value("Select VDate from TCReceipt where RecNum = '201903010001'").isNull());
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '   12'").text(), "D");
}

TEST_F(Voids, AReceiptNotOnFileOrAlreadyVoidedIsRefusedAndNothingIsWritten)
{
    EXPECT_EQ(VoidReceipt({"201903019999", "03/05/2019", "X"}, kCountyVoid).status, VoidStatus::NotOnFile);
    EXPECT_EQ(Count("TCVoidReceipt"), 0);

    ASSERT_EQ(Void().status, VoidStatus::Voided);
    Execute("Update TCMaster set PayFlag = 'D' where BillNo = '   12'");
    const VoidResult again = Void();
    EXPECT_EQ(again.status, VoidStatus::AlreadyVoided);
    EXPECT_EQ(vb::Format(again.voidedOn, "mm/dd/yyyy"), "03/05/2019");
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '   12'").text(), "D") << "the bill is left alone";
}

TEST_F(Voids, TheCountyBillIsUnpaidAgainAndItsOtherFlagsStay)
{
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = '   12'");
    ASSERT_EQ(Void().status, VoidStatus::Voided);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '   12'").text(), " ");
    EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = '   12'").text(), "A");
}

} // namespace
} // namespace ledger
