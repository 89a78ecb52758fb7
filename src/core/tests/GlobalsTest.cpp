/*
 * Checks that assigning to a fixed-length text pads it with blanks or cuts it to its width, and
 * that ResetGlobalState puts the shared globals back to their starting values. The globals outlive
 * a test, so the test resets them before its first check.
 */
#include "core/Globals.h"

#include <gtest/gtest.h>

using core::ResetGlobalState;
using core::gbFromQuery;
using core::gstrReceiptOrder;
using core::gstrSQL;
using core::gstrTaxYear;
using core::gvPaymentInfo;

TEST(Globals, FixedLengthTextsPadAndCut)
{
    ResetGlobalState();
    EXPECT_EQ(gstrTaxYear, "    ");
    core::FixedString<12> receipt;
    EXPECT_EQ(receipt.str(), std::string(12, ' '));
    gstrReceiptOrder = "BILL";
    EXPECT_EQ(gstrReceiptOrder, "BILL");
    gstrReceiptOrder = "RECNUM";
    EXPECT_EQ(gstrReceiptOrder, "RECN");
    gstrTaxYear = "19";
    EXPECT_EQ(gstrTaxYear, "19  ");
    receipt = "201907150001";
    EXPECT_EQ(receipt, "201907150001");
    receipt = "20190715000123";
    EXPECT_EQ(receipt, "201907150001");
    // Letters, not bytes: a letter of two or three bytes counts once, whole.
    gstrTaxYear = "\u00d1\u20ac";
    EXPECT_EQ(gstrTaxYear, "\u00d1\u20ac  ");
    // Five letters in seven bytes: a cut after four bytes would part the Ñ.
    gstrTaxYear = "N\u00da\u00d1EZ";
    EXPECT_EQ(gstrTaxYear, "N\u00da\u00d1E");
    gbFromQuery = true;
    gvPaymentInfo = vb::Variant("TOTAL PAID: $1.00");
    gstrSQL = "Select 1";
    ResetGlobalState();
    EXPECT_FALSE(gbFromQuery);
    EXPECT_TRUE(gvPaymentInfo.isEmpty());
    EXPECT_TRUE(gstrSQL.empty());
    // Held "RECN" until the reset; a fixed-length text goes back to blanks, while gstrSQL goes
    // back to empty.
    EXPECT_EQ(gstrReceiptOrder, "    ");
}
