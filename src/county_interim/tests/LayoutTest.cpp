// The county interim tax bill through the layout check, with an ordinary bill
// and with the widest one, at an installation that prints the stamp frame and
// at one that prints a postage imprint.
#include "InterimFixture.h"

#include "core/Database.h"
#include "layout/LayoutCheck.h"
#include "layout/SheetPlacement.h"
#include "county_interim/frmPrintTaxBill.h"
#include "layout/WidestCountyBill.h"

#include "core/Database.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace interim::testing {
namespace {

class InterimBillLayoutTest : public InterimTest, public ::testing::WithParamInterface<testsupport::CountyBillCase> {};

TEST_P(InterimBillLayoutTest, BillIsClean)
{
    const testsupport::CountyBillCase &bill = GetParam();
    const std::string typed = testsupport::PrepareCountyBill(bill, kBill, "BillNo,IBillNo");
    const printing::Page &page = PrintBill(typed);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnDatabase));
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(),
                                                        testsupport::NamesOfBill(bill.widest ? "A9999" : kBill)));
    // The notice's bill number and interim number stand on one line.
    EXPECT_NE(page.FindText(bill.widest ? "BILL # A9999  I1-A9999" : "BILL #     1  I1-107"), nullptr);
    // On a queue with wider margins the bill keeps its place on the sheet, or says why not.
    testsupport::ExpectSamePlaceOrRefused(
        [&] {
            auto &form = forms::Instance<county_interim::frmPrintTaxBill>();
            form.Show();
            driver.Type(form.txtBillNo, typed);
            driver.Click(form.cmdOK);
        },
        testsupport::CountyBillCuts(gcnDatabase));
}

INSTANTIATE_TEST_SUITE_P(Bills, InterimBillLayoutTest, ::testing::ValuesIn(testsupport::kCountyBillCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace interim::testing
