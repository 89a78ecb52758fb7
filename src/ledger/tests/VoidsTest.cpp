#include "ledger/Voids.h"
#include "ledger/StoredFlags.h"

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

// A file restored or attached before the start, or written meanwhile by another
// tool, may hold a flag in any shape: the void reads the bill's and the
// receipt's flags by the one flag rule in every edition. A flag is given as its
// stored value; "~" stands for Null.
class VoidFlagShapes : public ::testing::TestWithParam<Edition> {
protected:
    static vb::Variant Stored(const std::string &v) { return v == "~" ? vb::Null : vb::Variant(v); }

    // The bill's PayFlag and Pay1Flag..Pay3Flag after voiding its one receipt
    // carrying receiptFlags (its Pay1Flag..Pay3Flag), each as stored, "~" for Null.
    std::vector<std::string> AfterVoid(const std::vector<std::string> &bill, const std::vector<std::string> &receipt)
    {
        const Edition e = GetParam();
        fixtures::TempDatabase db{e, 0};
        fixtures::OpenProgramDatabase(db.connectionString());
        // A file of an earlier set-up: its flags have no CHECK.
        gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
        const bool installments = e == Edition::School;
        Execute("Insert into TCMaster (Control, BillNo, PayFlag) values ('012345', '   12', ?)", {Stored(bill[0])});
        fixtures::Receipt r;
        r.recNum = "201903010001";
        r.billNo = "   12";
        r.control = "012345";
        r.payFlag = installments ? "I" : "F";
        fixtures::AddReceipt(gcnWritable, e, r);
        if (installments)
            for (int n = 1; n <= 3; ++n) {
                const std::string column = "Pay" + std::to_string(n) + "Flag";
                Execute("Update TCMaster set " + column + " = ?", {Stored(bill[n])});
                Execute("Update TCReceipt set " + column + " = ?", {Stored(receipt[n - 1])});
            }
        const VoidEdition &rule = fixtures::IsSchoolEdition(e) ? kSchoolVoid : kCountyVoid;
        std::vector<std::string> after;
        try {
            EXPECT_EQ(VoidReceipt({"201903010001", "03/05/2019", "BOUNCED"}, rule).status, VoidStatus::Voided);
        } catch (const flag::NoLetter &) {
            // Stopped whole: the receipt stands, no void row, the bill as it was.
            EXPECT_EQ(Value("Select count(*) from TCVoidReceipt").whole(), 0);
            EXPECT_TRUE(Value("Select VDate from TCReceipt").isNull());
            fixtures::CloseProgramDatabase();
            return {"stopped"};
        }
        db::Recordset b = fixtures::Query("Select * from TCMaster where BillNo = '   12'");
        for (const char *column : {"PayFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"})
            if (column == std::string("PayFlag") || installments)
                after.push_back(b[column].isNull() ? "~" : b[column].text());
        b.Close();
        fixtures::CloseProgramDatabase();
        return after;
    }
};

TEST_P(VoidFlagShapes, APaidBillIsUnpaidAgainWhateverShapeItsFlagIsStoredIn)
{
    // A bill paid in full in each shape, and the shapes of no payment: the
    // county void leaves the bill unpaid; the school's sets back the paid one
    // and leaves the others. A value that is no letter stops the void in every
    // edition, the bill left as it was (whether it was exonerated cannot be told).
    // The flag the void writes is the letter as the programs write it.
    struct Case {
        const char *payFlag;
        const char *schoolAfter;
        bool stops = false;
    } cases[] = {
        {"F", " "}, {"f", " "}, {" F", " "}, {"F ", " "}, {"d", " "}, {" p", " "},
        {"x", "X"}, {"~", " "}, {"", " "},   {"  ", " "},
        {"Q", "", true}, {"FF", "", true}, {"X\n", "", true}, {"\tF", "", true}, {"F\r\n", "", true},
    };
    const bool school = fixtures::IsSchoolEdition(GetParam());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("[") + c.payFlag + "]");
        const std::vector<std::string> after = AfterVoid({c.payFlag, " ", " ", " "}, {" ", " ", " "});
        EXPECT_EQ(after[0], c.stops ? "stopped" : school ? c.schoolAfter : " ");
    }
}

// Only the school district's bills are paid by installments.
class InstallmentVoidFlagShapes : public VoidFlagShapes {};

TEST_P(InstallmentVoidFlagShapes, AnInstallmentBillLosesTheInstallmentsTheReceiptPaidInEveryShape)
{
    struct Case {
        std::vector<std::string> bill, receipt, after;
    } cases[] = {
        // The last installment paid goes: the bill is unpaid, however "I" is stored.
        {{"i", "F", " ", " "}, {"F", " ", " "}, {" ", " ", " ", " "}},
        {{" I", "f", "~", ""}, {"f", "~", ""}, {" ", " ", "~", ""}},
        {{"I ", " P", " ", " "}, {"P ", " ", " "}, {" ", " ", " ", " "}},
        // Another installment stays paid: the bill stays paid by installments as stored.
        {{"i", "F", "p", " "}, {"~", " p", ""}, {"I", "F", " ", " "}},
        {{"I", "F", "P", " "}, {"f", "", "  "}, {"I", " ", "P", " "}},
        // A flag that is no letter, the receipt's or the bill's, stops the void.
        {{"I", "F", "P", " "}, {" ", "Q", " "}, {"stopped"}},
        {{"I", "F", "P\n", " "}, {" ", "P", " "}, {"stopped"}},
        {{"I\t", "F", "P", " "}, {" ", "P", " "}, {"stopped"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("[" + c.bill[0] + "][" + c.bill[1] + "][" + c.bill[2] + "][" + c.bill[3] + "]");
        EXPECT_EQ(AfterVoid(c.bill, c.receipt), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, VoidFlagShapes,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2));
INSTANTIATE_TEST_SUITE_P(Editions, InstallmentVoidFlagShapes, ::testing::Values(Edition::School));

} // namespace
} // namespace ledger
