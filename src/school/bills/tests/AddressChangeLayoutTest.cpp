// The layout check over what the school change of address prints: the address
// label, and the new bill with its address page at the changed address, for an
// ordinary address and for the widest one the boxes take (30 wide letters in
// the name and both address lines, a 25-letter city, the zip code's extension,
// an added bill's number and a 20-character map number).
#include "SchoolBillsFixture.h"

#include "school/bills/frmAddressChange.h"

#include "apps/EditionHandOffs.h"

#include "PrintedPages.h"

#include "AddressChangeLayoutCases.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/LayoutCheck.h"
#include "layout/SchoolBillCuts.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace {

using namespace forms;
using namespace bills::testing; // the cases and steps every edition shares
using school::testing::kBill;
using school::testing::SchoolBillsTest;

class SchoolAddressChangeLayoutTest : public SchoolBillsTest, public ::testing::WithParamInterface<NewAddress> {
protected:
    // The school program's own bill forms print the new bill.
    testsupport::TestHandOffs program{EditionHandOffs(Edition::School)};
};

TEST_P(SchoolAddressChangeLayoutTest, TheLabelTheNewBillAndItsAddressPageAreClean)
{
    const NewAddress &a = GetParam();
    Execute("Update TCMaster set BillNo = ?, Map = ? where BillNo = ?", {a.number, a.map, kBill});
    Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    school::frmAddressChange &form = Instance<school::frmAddressChange>();
    LookUpAndType(driver, form, a.number, a);
    PrintLabelAndTickBill(driver, dialogs, form);
    driver.Tick(form.chkPrintAddrPage);
    dialogs.ExpectMessage({"Address Changed.", "Change Address"})
        .ExpectMessage({"Printing Complete.", "Print Real Estate Tax Bills"});
    driver.Click(form.cmdAccept);

    const printing::Job *bill = LabelAndBill(2);
    ASSERT_NE(bill, nullptr);
    for (const printing::Page &page : bill->pages)
        // The bill page cuts the name to its box: it starts as typed.
        fixtures::TextStarting(page, a.newName.substr(0, 10));
    EXPECT_LAYOUT_CLEAN(*bill, testsupport::SchoolBillCuts(gcnWritable));
    // The installation's school prints the general layout.
    ExpectTextsOfTheChange(printing::RecordedJobs()[0], *bill,
                           {"the school bill at the changed address", Edition::School,
                            testsupport::SchoolBillColumns(true)},
                           a.number);
}

INSTANTIATE_TEST_SUITE_P(Addresses, SchoolAddressChangeLayoutTest, ::testing::ValuesIn(NewAddresses(kBill)),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
