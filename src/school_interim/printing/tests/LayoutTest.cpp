// The school interim tax bill through the layout check, with an ordinary bill
// and with the widest one.
#include "InterimPrintFixture.h"

#include "layout/LayoutCheck.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace school_interim::testing {
namespace {

class InterimBillLayoutTest : public InterimPrintTest {};

TEST_F(InterimBillLayoutTest, OrdinaryBillIsClean)
{
    PrintBill("1");
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
}

// A name of 30 wide letters, two address lines, 9,999,999.99 amounts, a second
// levy, a five-character interim bill number and a 20-character map number.
TEST_F(InterimBillLayoutTest, WidestBillIsClean)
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
    PrintBill("1");
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
}

} // namespace
} // namespace school_interim::testing
