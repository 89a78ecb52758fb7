// The school bill page, its coupons and the address page through the layout
// check, in both layouts, with an ordinary bill and with the widest one.
#include "SchoolBillFixture.h"

#include "layout/LayoutCheck.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace school::taxbill::testing {
namespace {


// Cuts of the widest bill that still drop words: the coupons' payee line, the
// bureau's address, the exclusion labels of the KV layout.
const testsupport::LayoutRules kNotYetFitted{
    {},
    {{"not yet fitted: the coupon payee line", "Payable to: " + std::string(30, 'W')},
     {"not yet fitted: the bureau's address", std::string(30, 'W') + "  " + std::string(30, 'W') + "  " +
                                                  std::string(20, 'W') + ", PA.  17001"},
     {"not yet fitted: an exclusion label", "Homestead Exclusion"},
     {"not yet fitted: an exclusion label", "Farmstead Exclusion"}}};

enum class Bill { Ordinary, SecondLevy, LongBureau, Widest };

struct Case {
    const char *name;
    const char *schoolName;
    Bill bill;
};

class SchoolBillLayoutTest : public SchoolBillTest, public ::testing::WithParamInterface<Case> {
protected:
    // The widest bill: a name of 30 wide letters, two address lines, amounts of
    // 9,999,999.99, an added bill's number, a 20-character map number, and a
    // second levy next to both exclusions.
    void MakeWorstCase()
    {
        Execute("Update Millfile set S1MR = 9.9999, S1TaxName = 'WWWWWWWWWW', SMR = 99.9999");
        SetBill("BillNo = 'A9999', Name = ?, Addr1 = ?, Addr2 = ?, City = 'WWWWWWWWWWWWWWWWWWWW', "
                "Map = '99-999-99-9999-99999', Desc1 = ?, Desc2 = ?, Desc3 = ?, LDesc = ?, Acreage = '9999.99', "
                "AssLand = 99999999, AssImpr = 99999999, DeedBook = 'WWWWWW', DeedPage = 'WWWWWW', "
                "School = 9999999.99, SDiscount = 9999999.99, SPenalty = 9999999.99, School1 = 9999999.99, "
                "S1Discount = 9999999.99, S1Penalty = 9999999.99, ExcFace = 9999999.99, HSExclusion = 99999999, "
                "FSExclusion = 99999999, HSReduction = 9999999.99, FSReduction = 9999999.99, "
                "Payment1 = 9999999.99, Payment2 = 9999999.99, Payment3 = 9999999.99, PenPayment1 = 9999999.99, "
                "PenPayment2 = 9999999.99, PenPayment3 = 9999999.99",
                {std::string(30, 'W'), std::string(30, 'W'), std::string(30, 'M'), std::string(30, 'W'),
                 std::string(30, 'W'), std::string(30, 'W'), std::string(30, 'W')});
        Execute("Update Millfile set Line1 = ?, Line2 = ?, Line3 = ?", {std::string(30, 'W'), std::string(30, 'W'),
                                                                       std::string(30, 'W')});
        Execute("Update tbl_County set Address1 = ?, Address2 = ?, City = ?",
                {std::string(30, 'W'), std::string(30, 'W'), std::string(20, 'W')});
    }
    // The tax claim bureau's address of the set-up tool's sample county: longer
    // than the room beside the escrow notice.
    void MakeLongBureau()
    {
        Execute("Update tbl_County set Address1 = 'TAX CLAIM BUREAU', Address2 = 'COURTHOUSE, 2 SOUTH MAIN STREET', "
                "City = 'VALCREST', State = 'PA', ZipCode = '17001'");
    }
};

TEST_P(SchoolBillLayoutTest, BillAndAddressPagesAreClean)
{
    const Case &c = GetParam();
    SetSchoolName(c.schoolName);
    if (c.bill == Bill::SecondLevy) {
        Execute("Update Millfile set S1MR = 0.5, S1TaxName = 'DEBT'");
        SetBill("School1 = 50.5, S1Discount = 49.49, S1Penalty = 55.55");
    }
    if (c.bill == Bill::Widest)
        MakeWorstCase();
    if (c.bill == Bill::LongBureau)
        MakeLongBureau();
    const auto pages = Print(c.bill == Bill::Widest ? "A9999" : "1", 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), kNotYetFitted);
}

INSTANTIATE_TEST_SUITE_P(Bills, SchoolBillLayoutTest,
                         ::testing::Values(Case{"General", "VALCREST AREA", Bill::Ordinary},
                                           Case{"GeneralSecondLevy", "VALCREST AREA", Bill::SecondLevy},
                                           Case{"GeneralLongBureau", "VALCREST AREA", Bill::LongBureau},
                                           Case{"GeneralWidest", "VALCREST AREA", Bill::Widest},
                                           Case{"KV", "EAST KELVASTONIA AREA", Bill::Ordinary},
                                           Case{"KVSecondLevy", "EAST KELVASTONIA AREA", Bill::SecondLevy},
                                           Case{"KVWidest", "EAST KELVASTONIA AREA", Bill::Widest}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace school::taxbill::testing
