// The county interim tax bill through the layout check, with an ordinary bill
// and with the widest one, at an installation that prints the stamp frame and
// at one that prints a postage imprint.
#include "InterimFixture.h"

#include "AddressChangeLayoutCases.h"
#include "bills/frmAddressChange.h"

#include "core/Database.h"
#include "layout/LayoutCheck.h"
#include "layout/SheetPlacement.h"
#include "county_interim/frmPrintTaxBill.h"
#include "layout/WidestCountyBill.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace interim::testing {
namespace {

const testsupport::BillDocument kInterimBill{"the county interim bill", Edition::CountyInterim1,
                                             testsupport::CountyInterimBillColumns()};

class InterimBillLayoutTest : public InterimTest, public ::testing::WithParamInterface<testsupport::CountyBillCase> {};

// The bill's list of printed columns is what its drawing code prints, on the
// widest bill (every tax line and description filled).
TEST_F(InterimTest, TheBillPrintsTheColumnsOfItsList)
{
    testsupport::ExpectColumnsInSchema(kInterimBill);
    const std::string typed = testsupport::PrepareCountyBill({"Tagged", true, "", ""}, kBill, "BillNo,IBillNo");
    const auto tags = testsupport::TagTexts(gcnDatabase, Edition::CountyInterim1, testsupport::kBillTables, {});
    PrintBill(typed);
    testsupport::ExpectListMatchesDrawing(kInterimBill, printing::RecordedJobs().back(), tags);
}

TEST_P(InterimBillLayoutTest, BillIsClean)
{
    const testsupport::CountyBillCase &bill = GetParam();
    const std::string typed = testsupport::PrepareCountyBill(bill, kBill, "BillNo,IBillNo");
    const printing::Page &page = PrintBill(typed);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnDatabase));
    const std::vector<std::string> texts =
        testsupport::TextsPrinted(gcnDatabase, kInterimBill, bill.widest ? "A9999" : kBill);
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
    // The notice's bill number and interim number stand on one line.
    EXPECT_NE(page.FindText(bill.widest ? "BILL # A9999  I1-A9999" : "BILL #     1  I1-107"), nullptr);
    // On a queue with wider margins the bill keeps its place on the sheet, or says why not.
    testsupport::ExpectOnWideMarginsToo(
        [&] {
            auto &form = forms::Instance<county_interim::frmPrintTaxBill>();
            form.Show();
            driver.Type(form.txtBillNo, typed);
            driver.Click(form.cmdOK);
        },
        testsupport::CountyBillCuts(gcnDatabase), texts);
}

INSTANTIATE_TEST_SUITE_P(Bills, InterimBillLayoutTest, ::testing::ValuesIn(testsupport::kCountyBillCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The county interim program's change of address prints the label and its own
// interim bill at the changed address, the widest address the boxes take too.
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
