// Both pages of the district coupon bill through the layout check, with an
// ordinary bill and with the widest one.
#include "CouponBillFixture.h"

#include "layout/LayoutCheck.h"

#include <gtest/gtest.h>

namespace coupon_bill::testing {
namespace {


// The vertical cut line of page 2 runs through the horizontal ones; the
// horizontal ones are cut at the printable width.
const testsupport::LayoutRules kDrawnOver{
    {{"cut lines crossing", 2, testsupport::ItemAt(0, 4700), testsupport::TextOver(5770, 4820)},
     {"cut lines crossing", 2, testsupport::ItemAt(0, 10000), testsupport::TextOver(5770, 10120)}},
    {{"a cut line ends at the page's edge", [] {
          std::string line = "-";
          for (int i = 1; i < 99; ++i)
              line += "  -";
          return line;
      }()}}};

class CouponBillLayoutTest : public CouponBillTest {};

TEST_F(CouponBillLayoutTest, OrdinaryBillIsClean)
{
    EXPECT_LAYOUT_CLEAN(Print("42"), kDrawnOver);
}

// A name of 30 wide letters, four address lines, amounts of 9,999,999.99, an
// added bill's number, a 20-character map number and both exclusions.
TEST_F(CouponBillLayoutTest, WidestBillIsClean)
{
    const std::string wide(30, 'W');
    Execute("Update TCMaster set BillNo = 'A9999', Name = ?, Addr1 = ?, Addr2 = ?, Addr3 = ?, Addr4 = ?, "
            "City = 'WWWWWWWWWWWWWWWWWWWW', Map = '99-999-99-9999-99999', Desc1 = ?, Assland = 99999999, "
            "AssImpr = 99999999, HomesteadFlag = 'H', FarmsteadFlag = 'F', HSExclusion = 99999999, "
            "FSExclusion = 99999999, HSReduction = 9999999.99, FSReduction = 9999999.99, School = 9999999.99, "
            "SDiscount = 9999999.99, SPenalty = 9999999.99, Payment1 = 9999999.99, Payment2 = 9999999.99, "
            "Payment3 = 9999999.99, PenPayment2 = 9999999.99, PenPayment3 = 9999999.99 where BillNo = ?",
            {wide, wide, wide, wide, wide, wide, kBill});
    Execute("Update Millfile set Line1 = ?, Line2 = ?, Line3 = ?, SMR = 99.9999", {wide, wide, wide});
    EXPECT_LAYOUT_CLEAN(Print("A9999"), kDrawnOver);
}

} // namespace
} // namespace coupon_bill::testing
