// The layout check over what the interim change of address prints: the address
// label, and the interim bill at the changed address, for an ordinary address
// and for the widest one the boxes take (30 wide letters in the name and both
// address lines, a 25-letter city, the zip code's extension, an added interim
// bill's number and a 20-character map number).
#include "InterimPrintFixture.h"

#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"
#include "school_interim/bills/frmAddressChange.h"

#include "PrintedPages.h"

#include "AddressChangeLayoutCases.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/CountyBillCuts.h"
#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

using core::gcnWritable;

namespace {

using namespace forms;
using namespace bills::testing; // the cases and steps every edition shares
using school_interim::testing::InterimPrintTest;
using school_interim::testing::kBill;

// The bill's address changed to `a` with its interim bill number and map, the
// label printed and the new bill accepted.
class InterimAddressChange : public InterimPrintTest {
protected:
    using InterimPrintTest::InterimPrintTest;
    void ChangeAndPrint(const NewAddress &a)
    {
        Execute("Update TCMaster set IBillNo = ?, Map = ? where BillNo = ?", {a.number, a.map, kBill});
        school_interim::frmAddressChange &form = Instance<school_interim::frmAddressChange>();
        LookUpAndType(driver, form, "1", a);
        PrintLabelAndTickBill(driver, dialogs, form);
        // The bill form's lookup tells of the change it prints the bill at.
        dialogs.ExpectMessage({"Address Changed.", "Change Address"})
            .ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill"})
            .ExpectMessage({"Address Change Encountered", "Print Tax Bill"})
            .ExpectMessage({"Printing Complete.", "Print School Real Estate Tax Bills"});
        driver.Click(form.cmdAccept);
    }
};

class InterimAddressChangeLayoutTest : public InterimAddressChange, public ::testing::WithParamInterface<NewAddress> {
protected:
    // The interim program's own bill form prints the new bill.
    testsupport::TestHandOffs program{EditionHandOffs(Edition::SchoolInterim1)};
};

TEST_P(InterimAddressChangeLayoutTest, TheLabelAndTheNewBillAreClean)
{
    const NewAddress &a = GetParam();
    ChangeAndPrint(a);

    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_LAYOUT_CLEAN(jobs[0], testsupport::CountyBillCuts(gcnWritable));
    ASSERT_EQ(jobs[1].pages.size(), 1u);
    fixtures::TextStarting(jobs[1].pages[0], a.newName.substr(0, 10));
    EXPECT_LAYOUT_CLEAN(jobs[1], testsupport::CountyBillCuts(gcnWritable));
    ExpectTextsOfTheChange(jobs[0], jobs[1],
                           {"the interim bill at the changed address", Edition::SchoolInterim1,
                            testsupport::SchoolInterimBillColumns()},
                           kBill);
}

INSTANTIATE_TEST_SUITE_P(Addresses, InterimAddressChangeLayoutTest, ::testing::ValuesIn(NewAddresses("   45")),
                         [](const auto &info) { return std::string(info.param.name); });

// The interim programs have no district coupon bill: the bill a change of
// address asks for is the interim bill, printed in every installation, of
// either interim program, District "06" and "11" too.
class InterimNewBillEveryDistrictTest
    : public InterimAddressChange,
      public ::testing::WithParamInterface<std::tuple<Edition, const char *>> {
protected:
    InterimNewBillEveryDistrictTest() : InterimAddressChange(std::get<0>(GetParam())) {}
    testsupport::TestHandOffs program{EditionHandOffs(std::get<0>(GetParam()))};
};

TEST_P(InterimNewBillEveryDistrictTest, AChangeOfAddressPrintsTheInterimBill)
{
    const std::string district = std::get<1>(GetParam());
    for (const char *table : {"tbl_District", "tbl_Twpboro", "Millfile", "TCMaster"})
        Execute(std::string("Update ") + table + " set District = ?", {district});
    const NewAddress a = NewAddresses("   45").front();
    ChangeAndPrint(a);
    dialogs.Verify();
    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    ASSERT_EQ(jobs[1].pages.size(), 1u);
    fixtures::TextStarting(jobs[1].pages[0], a.newName.substr(0, 10));
}

INSTANTIATE_TEST_SUITE_P(Districts, InterimNewBillEveryDistrictTest,
                         ::testing::Combine(::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2),
                                            ::testing::Values("02", "06", "11")),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == Edition::SchoolInterim1 ? "Interim1_"
                                                                                                    : "Interim2_") +
                                    std::get<1>(info.param);
                         });

// A hand-off to a form the program lacks is refused aloud, never dropped: the
// district coupon bill is the school program's alone.
TEST(EditionHandOffsTest, AHandOffToAFormTheProgramLacksIsRefused)
{
    for (Edition edition : {Edition::County, Edition::CountyInterim1, Edition::SchoolInterim1, Edition::SchoolInterim2})
        EXPECT_THROW(EditionHandOffs(edition).ShowCouponBill("    1"), std::logic_error) << int(edition);
}

} // namespace
