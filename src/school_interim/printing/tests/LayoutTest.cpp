// The school interim tax bill through the layout check, with an ordinary bill
// and with the widest one, on both interim files.
#include "InterimPrintFixture.h"

#include "layout/LayoutCheck.h"
#include "layout/WidestData.h"

#include "core/Database.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace school_interim::testing {
namespace {

class InterimBillLayoutTest : public InterimPrintTest, public ::testing::WithParamInterface<Edition> {
protected:
    InterimBillLayoutTest() : InterimPrintTest(GetParam()) {}
};

TEST_P(InterimBillLayoutTest, OrdinaryBillIsClean)
{
    PrintBill("1");
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
}

// A name of 30 wide letters, two address lines, 9,999,999.99 amounts, a second
// levy, a five-character interim bill number, a 20-character map number, and the
// tax claim bureau's address at the length the file stores.
TEST_P(InterimBillLayoutTest, WidestBillIsClean)
{
    const std::string wide(30, 'W');
    Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999, S1TaxName = 'WWWWWWWWWW', Line1 = ?, Line2 = ?, "
            "Line3 = ?",
            {wide, wide, wide});
    Execute("Update TCMaster set IBillNo = 'A9999', Name = ?, Addr1 = ?, Addr2 = ?, City = 'WWWWWWWWWWWWWWWWWWWW', "
            "ZipCode2 = '9999', Map = '99-999-99-9999-99999', Desc1 = ?, Desc2 = ?, Desc3 = ?, LDesc = ?, "
            "Acreage = '9999.99', AssLand = 99999999, AssImpr = 99999999, DeedBook = 'WWWWWW', "
            "DeedPage = 'WWWWWW', School = 9999999.99, SDiscount = 9999999.99, SPenalty = 9999999.99, "
            "School1 = 9999999.99, S1Discount = 9999999.99, S1Penalty = 9999999.99 where BillNo = ?",
            {wide, wide, wide, wide, wide, wide, wide, kBill});
    testsupport::WidenRows(gcnDatabase, "tbl_County");
    PrintBill("1");
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
}

INSTANTIATE_TEST_SUITE_P(Files, InterimBillLayoutTest,
                         ::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2),
                         [](const auto &info) {
                             return std::string(info.param == Edition::SchoolInterim1 ? "Interim1" : "Interim2");
                         });

} // namespace
} // namespace school_interim::testing
