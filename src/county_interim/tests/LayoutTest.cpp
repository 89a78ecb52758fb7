// The county interim tax bill through the layout check, with an ordinary bill
// and with the widest one.
#include "InterimFixture.h"

#include "layout/LayoutCheck.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace interim::testing {
namespace {

class InterimBillLayoutTest : public InterimTest {};

TEST_F(InterimBillLayoutTest, OrdinaryBillIsClean)
{
    PrintBill("1");
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
}

// A name of 30 wide letters, two address lines, 9,999,999.99 in every column of
// every levy, every special-tax slot filled, a five-character interim bill
// number and a 20-character map number.
TEST_F(InterimBillLayoutTest, WidestBillIsClean)
{
    const std::string wide(30, 'W');
    Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('01', '0', 'LS0003', 'WWWWWWWWWW', "
            "99.9999)");
    Execute("Update Spectax set Desc1 = 'WWWWWWWWWW', Mill = 99.9999");
    Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999, S1TaxName = 'WWWWWWWWWW', TMR = 99.9999, "
            "Line1 = ?, Line2 = ?, Line3 = ?",
            {wide, wide, wide});
    std::string amounts;
    for (const char *c : {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"})
        for (const std::string prefix : {"", "D", "P"})
            amounts += ", " + (prefix.empty() ? std::string(c) : prefix + c) + " = 9999999.99";
    Execute("Update TCMaster set IBillNo = 'A9999', Name = ?, Addr1 = ?, Addr2 = ?, City = 'WWWWWWWWWWWWWWWWWWWW', "
            "ZipCode2 = '9999', Map = '99-999-99-9999-99999', Desc1 = ?, Desc2 = ?, Desc3 = ?, LDesc = ?, "
            "Acreage = '9999.99', AssLand = 99999999, AssImpr = 99999999, DeedBook = 'WWWW', "
            "DeedPage = 'WWWW'" + amounts + " where BillNo = ?",
            {wide, wide, wide, wide, wide, wide, wide, kBill});
    PrintBill("1");
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
}

} // namespace
} // namespace interim::testing
