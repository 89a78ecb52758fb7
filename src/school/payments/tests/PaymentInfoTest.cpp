/*
 * Checks the text that GetPaymentInfo builds from a bill and its receipts. A test first adds
 * receipts and voids, then calls Info, which puts a PayFlag on the bill, reads the row back and
 * returns the text. The helpers block and installment build the expected wording, so the cases
 * differ mainly in amounts and receipt numbers.
 */
#include "Receipts.h"
#include "SchoolFixture.h"

#include "school/payments/SchoolPaymentInfo.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include <iterator>

using core::gcnWritable;

using school::testing::kInstallmentBill;

namespace {

class SchoolPaymentInfoTest : public school::testing::SchoolPaymentTest {
protected:
    // The flag is written straight to the bill, independent of the receipts, so a test can ask
    // about the same receipts under another flag. The update has to come before the query, because
    // GetPaymentInfo is given the row read here.
    std::string Info(const char *payFlag)
    {
        Execute("Update TCMaster set PayFlag = ? where BillNo = ?", {payFlag, kInstallmentBill});
        db::Recordset bill = Query("Select * from TCMaster where BillNo = ?", {kInstallmentBill});
        return school::GetPaymentInfo(bill);
    }
    // One receipt of the bill: installment flags and amounts as given, levies as given
    // (School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Payment1..3,
    // PenPayment1..3, Overage).
    void Receipt(const char *recNum, const char *payFlag, const char *flags, const db::Params &amounts,
                 const char *payor = "PAYOR")
    {
        static const char *const columns[] = {"School",      "SDiscount",   "SPenalty",    "School1",  "S1Discount",
                                              "S1Penalty",   "Payment1",    "Payment2",    "Payment3", "PenPayment1",
                                              "PenPayment2", "PenPayment3", "Overage"};
        // Amounts are matched to the columns by position, so a list of another length would index
        // past the end or leave columns unset. The assertion stops this helper before a receipt is
        // written.
        ASSERT_EQ(amounts.size(), std::size(columns));
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = kInstallmentBill;
        r.payor = payor;
        r.payFlag = payFlag;
        r.installmentFlags = flags;
        r.checkNum = "99";
        r.rDate = vb::Date::fromYMD(2019, 5, 1);
        for (std::size_t i = 0; i < amounts.size(); ++i)
            r.amounts[columns[i]] = amounts[i].money();
        fixtures::AddReceipt(gcnWritable, Edition::School, r);
    }
    // Voiding adds a TCVoidReceipt row and leaves the TCReceipt row in place, so GetPaymentInfo
    // has to leave out receipts by looking there.
    void Void(const char *recNum) { Execute("Insert into TCVoidReceipt (Recnum, BillNo) values (?, ?)", {recNum, kInstallmentBill}); }
};

// Payor, check number and date are the fixed values Receipt writes; the two placeholders take the
// receipt number and the amount. Line ends are "\n\r", in that order, and the comparison is exact.
const char *kBlock = "          Paid By: PAYOR\n\r          Receipt #: %s - Check #: 99\n\r"
                     "          Date Credited: 05/01/2019 - Amount Paid: %s\n\r\n\r";

std::string block(const std::string &heading, const char *recNum, const char *amount)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, kBlock, recNum, amount);
    return heading + "\n\r" + buf;
}

std::string installment(int n, bool penalty)
{
    return "The INSTALLMENT PAYMENT #" + std::to_string(n) + " portion of this bill has been paid at " +
           (penalty ? "PENALTY." : "FACE.");
}

TEST_F(SchoolPaymentInfoTest, NothingPaidAndExonerated)
{
    Receipt("201905010001", "I", "F  ", {400, 0, 0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Info(" "), "");
    // Installments paid before the exoneration are not listed.
    EXPECT_EQ(Info("X"), "This bill has been exonerated.\n\r\n\rTOTAL PAID: $.00");
}

// The second receipt pays two installments and yields two blocks: 400 + 40 = 440.00 and 300 + 30 =
// 330.00. The third is voided, so its 400 is missing from the list and from the total: 400 + 440 +
// 330 = 1,170.00.
TEST_F(SchoolPaymentInfoTest, InstallmentsAreListedOnePerBlockInReceiptOrder)
{
    Receipt("201905010001", "I", "F  ", {400, 0, 0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0});
    Receipt("201905010002", "I", " PP", {700, 0, 70, 0, 0, 0, 0, 400, 300, 0, 40, 30, 0});
    Receipt("201905010003", "I", "F  ", {400, 0, 0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0});
    Void("201905010003");
    EXPECT_EQ(Info("I"), block(installment(1, false), "201905010001", "$400.00") +
                             block(installment(2, true), "201905010002", "$440.00") +
                             block(installment(3, true), "201905010002", "$330.00") + "TOTAL PAID: $1,170.00");
}

// The newest receipt is voided, so the text falls back to the one before it: 1000 + 100 + 100 + 10
// = 1,210.00, without the overage of 7.50. The earlier installment receipt of 400 is not added to
// the total either.
TEST_F(SchoolPaymentInfoTest, APaidBillTellsItsLastLiveReceiptOnly)
{
    Receipt("201905010001", "I", "F  ", {400, 0, 0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0});
    // Paid in full later, with an overage that is not counted.
    Receipt("201905010002", "P", "   ", {1000, 0, 100, 100, 0, 10, 0, 0, 0, 0, 0, 0, 7.5});
    Receipt("201905010003", "F", "   ", {1000, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Void("201905010003");
    EXPECT_EQ(Info("P"), block("This bill has been paid in full at PENALTY.", "201905010002", "$1,210.00") +
                             "TOTAL PAID: $1,210.00");
    // Every receipt voided: nothing true to tell.
    Void("201905010002");
    // The bill keeps PayFlag "P" here, so the empty text comes from having no live receipt and not
    // from the flag.
    Void("201905010001");
    EXPECT_EQ(Info("P"), "");
}

// A receipt marked "I" with three blank flags names no installment, so there is no block and no
// total line, although 400 was recorded in Payment1.
TEST_F(SchoolPaymentInfoTest, InstallmentReceiptsWithoutInstallmentFlagsTellNothing)
{
    Receipt("201905010001", "I", "   ", {400, 0, 0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Info("I"), "");
}

} // namespace
