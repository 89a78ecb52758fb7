// The district coupon bill through a real print queue whose driver declares a
// quarter inch at the sides and half an inch at the top and the bottom of
// letter paper, as a generic PDF driver, an office colour MFP's and another
// office laser's do: the bill prints, fitted onto that area with the collector
// told so, and the ink of both its pages lies inside the area on the sheet.
#include "CouponBillFixture.h"

#include "layout/PdfQueue.h"
#include "layout/SheetPlacement.h"
#include "school/coupon_bill/frmPrintTaxBillKV.h"

#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

namespace coupon_bill::testing {
namespace {

using namespace std::chrono_literals;

class CouponBillQueueTest : public CouponBillTest {};

TEST_F(CouponBillQueueTest, BothPagesPrintFittedWithTheirInkInsideTheDeclaredArea)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the print service is set up as root (CI runs the test as root)";
    testsupport::PdfQueue queue;
    ASSERT_EQ(queue.Start(), "");
    ASSERT_TRUE(queue.UseDriverArea("18 36 594 756"));
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'TaxBill'", {queue.Name()});

    const auto since = std::filesystem::file_time_type::clock::now() - 2s;
    testsupport::AnsweredMessages answered;
    school::frmPrintTaxBillKV &form = OpenForm();
    driver.Click(form.optEntireBill);
    driver.Type(form.txtBillNo, "42");
    driver.Click(form.cmdOK);
    ASSERT_EQ(answered.said.size(), 2u) << ::testing::PrintToString(answered.said);
    EXPECT_TRUE(testsupport::IsFitNotice(answered.said[0])) << answered.said[0];
    EXPECT_EQ(answered.said[1], "Printing Complete.");

    const auto pdf = queue.WaitForPdf(since, "BILL #:");
    ASSERT_TRUE(pdf.has_value()) << "no PDF of the bill from " << queue.Name();
    for (int page : {1, 2}) {
        SCOPED_TRACE("page " + std::to_string(page));
        const auto ink = testsupport::PdfQueue::InkOf(*pdf, page);
        ASSERT_TRUE(ink.has_value());
        ASSERT_NEAR(ink->width, 612, 1);
        ASSERT_NEAR(ink->height, 792, 1);
        // Points from the sheet's top left; a pixel (half a point) of rounding.
        constexpr double pixel = 0.5;
        EXPECT_GE(ink->left, 18 - pixel);
        EXPECT_GE(ink->top, 36 - pixel);
        EXPECT_LE(ink->right, 594 + pixel);
        EXPECT_LE(ink->bottom, 756 + pixel);
        // The page is there, not a blank one: its ink spans most of the area.
        EXPECT_GT(ink->bottom - ink->top, 600);
    }
}

} // namespace
} // namespace coupon_bill::testing
