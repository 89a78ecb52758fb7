// The payment-information text of a bill, read afresh from its live receipts.
#include "QueryFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "ledger/MdlPaymentInfo.h"

#include <gtest/gtest.h>

using core::gcnWritable;
using ledger::GetPaymentInfo;

namespace qtest {
namespace {

class PaymentInfoTest : public QueryTest {
protected:
    // The recordset handed over holds just the bill's number and flag, so the receipts have to be
    // looked up by GetPaymentInfo itself. The number must be given with its leading blanks,
    // because it is compared with the stored text as it is. The position check also fails when no
    // such bill exists.
    std::string InfoFor(const std::string &billNo)
    {
        db::Recordset rs;
        rs.Open("Select BillNo, PayFlag from TCMaster where BillNo = ?", gcnWritable, {billNo});
        std::string text = GetPaymentInfo(rs);
        EXPECT_EQ(rs.AbsolutePosition(), 1) << "the bill recordset is not moved";
        return text;
    }
};

TEST_F(PaymentInfoTest, PaidAtDiscountDescribesTheReceiptWithLineFeedThenCarriageReturn)
{
    AddBill({.billNo = "   42", .name = "SMITH JOHN", .payFlag = "D"});
    // With pay flag "D" the two differences go into the discount columns. The amount paid is
    // 100.00 - 2.00 + 1000.00 - 20.50 = 1,077.50.
    AddReceipt({.recnum = "201908010001", .billNo = "   42", .rdate = vb::Date::fromYMD(2019, 8, 1), .payFlag = "D",
                .payor = "JOHN SMITH", .checknum = "1234", .county = vb::Currency(100),
                .countyDiff = vb::Currency::fromCents(-200), .twp = vb::Currency(1000),
                .twpDiff = vb::Currency::fromCents(-2050)});

    EXPECT_EQ(InfoFor("   42"), "This bill has been paid in full at DISCOUNT.\n\r"
                                "          Paid By: JOHN SMITH\n\r"
                                "          Receipt #: 201908010001 - Check #: 1234\n\r"
                                "          Date Credited: 08/01/2019 - Amount Paid: $1,077.50\n\r\n\r"
                                "TOTAL PAID: $1,077.50");
}

TEST_F(PaymentInfoTest, OpenAndExoneratedBills)
{
    AddBill({.billNo = "    1", .name = "OPEN", .payFlag = " "});
    AddBill({.billNo = "    2", .name = "EXONERATED", .payFlag = "X"});
    // A receipt of an exonerated bill is never described.
    AddReceipt({.recnum = "201908010001", .billNo = "    2"});

    EXPECT_EQ(InfoFor("    1"), "");
    // A zero amount is written "$.00", with no digit before the point.
    EXPECT_EQ(InfoFor("    2"), "This bill has been exonerated.\n\r\n\rTOTAL PAID: $.00");
}

TEST_F(PaymentInfoTest, OnlyTheLastLiveReceiptIsDescribedUnderTheBillsOwnFlag)
{
    // The receipts below keep their default flag "F", so the word PENALTY in the result can only
    // come from the bill.
    AddBill({.billNo = "    7", .name = "JONES", .payFlag = "P"});
    // The township amount is set to zero so that each receipt is worth its county amount alone:
    // 10, 20 and 30. The total then tells which receipts were counted.
    AddReceipt({.recnum = "201908010001", .billNo = "    7", .payor = "FIRST", .county = vb::Currency(10), .twp = {}});
    AddReceipt({.recnum = "201908020001", .billNo = "    7", .payor = "SECOND", .county = vb::Currency(20), .twp = {}});
    AddReceipt({.recnum = "201908030001", .billNo = "    7", .payor = "VOIDED", .county = vb::Currency(30), .twp = {}});
    // Voiding the newest receipt leaves SECOND as the last live one.
    AddVoid("201908030001", vb::Date::fromYMD(2019, 8, 4));

    std::string text = InfoFor("    7");
    EXPECT_EQ(text.find("This bill has been paid in full at PENALTY.\n\r"), 0u) << text;
    EXPECT_NE(text.find("Paid By: SECOND\n\r"), std::string::npos) << text;
    EXPECT_EQ(text.find("FIRST"), std::string::npos) << text;
    EXPECT_EQ(text.find("VOIDED"), std::string::npos) << text;
    // The total is 20 as well, not 30, so the earlier live receipt FIRST is left out of the sum
    // and not just out of the description.
    EXPECT_NE(text.find("Amount Paid: $20.00\n\r\n\rTOTAL PAID: $20.00"), std::string::npos) << text;
}

TEST_F(PaymentInfoTest, OverageAndRefundAreNotPartOfTheAmountPaid)
{
    AddBill({.billNo = "    8", .name = "BROWN", .payFlag = "F"});
    // The amount paid is 60 + 40 = 100. Counting the overage would give $100.50, and taking off
    // the refund would give $90.00.
    AddReceipt({.recnum = "201908010001", .billNo = "    8", .county = vb::Currency(60), .twp = vb::Currency(40),
                .overage = vb::Currency::fromCents(50), .refund = vb::Currency(10)});

    std::string text = InfoFor("    8");
    EXPECT_NE(text.find("Amount Paid: $100.00\n\r\n\rTOTAL PAID: $100.00"), std::string::npos) << text;
}

TEST_F(PaymentInfoTest, PaidFlagWithoutALiveReceiptGivesTheEmptyText)
{
    // Two ways to have a paid flag without a live receipt: bill 9 has one that is voided below,
    // and bill 10 has none at all.
    AddBill({.billNo = "    9", .name = "GREEN", .payFlag = "F"});
    AddBill({.billNo = "   10", .name = "WHITE", .payFlag = "D"});
    AddReceipt({.recnum = "201908010001", .billNo = "    9"});
    AddVoid("201908010001", vb::Date::fromYMD(2019, 8, 2));

    EXPECT_EQ(InfoFor("    9"), "");
    EXPECT_EQ(InfoFor("   10"), "");
}

} // namespace
} // namespace qtest
