// The layout check over what the county interim program's change of address
// prints: the address label, and its own interim bill at the changed address,
// for an ordinary address and for the widest one the boxes take.
#include "InterimFixture.h"

#include "AddressChangeLayoutCases.h"
#include "bills/frmAddressChange.h"

#include "core/Database.h"
#include "layout/CountyBillCuts.h"
#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace interim::testing {
namespace {

class InterimAddressChangeLayoutTest : public InterimTest,
                                       public ::testing::WithParamInterface<bills::testing::NewAddress> {};

TEST_P(InterimAddressChangeLayoutTest, TheLabelAndTheNewBillAreClean)
{
    using namespace bills::testing;
    const NewAddress &a = GetParam();
    Execute("Update TCMaster set BillNo = ?, Map = ? where BillNo = ?", {a.number, a.map, kBill});
    Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    frmAddressChange &form = forms::Instance<frmAddressChange>();
    LookUpAndType(driver, form, a.number, a);
    PrintLabelAndTickBill(driver, dialogs, form);
    dialogs.ExpectMessage({"Address Changed.", "Change Address"})
        .ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill"})
        .ExpectMessage({"Address Change Encountered", "Print Tax Bill"})
        .ExpectMessage({"Printing Complete.", "Print Tax Bill"});
    driver.Click(form.cmdAccept);

    const printing::Job *bill = LabelAndBill(1);
    ASSERT_NE(bill, nullptr);
    EXPECT_NE(bill->pages[0].FindText(a.newName), nullptr);
    EXPECT_LAYOUT_CLEAN(*bill, testsupport::CountyBillCuts(gcnDatabase));
    ExpectTextsOfTheChange(printing::RecordedJobs()[0], *bill,
                           {"the county interim bill at the changed address", Edition::CountyInterim1,
                            testsupport::CountyInterimBillColumns()},
                           a.number);
}

INSTANTIATE_TEST_SUITE_P(Addresses, InterimAddressChangeLayoutTest,
                         ::testing::ValuesIn(bills::testing::NewAddresses(kBill)),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace interim::testing
