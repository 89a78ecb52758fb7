// The county tax bill through the layout check, with an ordinary bill and with
// the widest one, at an installation that prints a postage imprint and at one
// that prints the stamp frame.
#include "TaxBillFixture.h"

#include "core/Database.h"
#include "layout/LayoutCheck.h"
#include "layout/SheetPlacement.h"
#include "taxbill/frmPrintTaxBill.h"
#include "layout/WidestCountyBill.h"

#include "core/Database.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace taxbill::testing {
namespace {

class TaxBillLayoutTest : public TaxBillTest, public ::testing::WithParamInterface<testsupport::CountyBillCase> {};

TEST_P(TaxBillLayoutTest, BillIsClean)
{
    const std::string typed = testsupport::PrepareCountyBill(GetParam(), kBill);
    PrintBill(typed);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnDatabase));
    const std::string billNo = GetParam().widest ? "A9999" : kBill;
    EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), testsupport::TextsPrintedWhole(billNo)));
    EXPECT_TRUE(
        testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), testsupport::NamesOfBill(billNo)));
    if (GetParam().pasted) {
        EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), {testsupport::kPastedName}));
    }
    // On a queue with wider margins the bill keeps its place on the sheet, or says why not.
    testsupport::ExpectSamePlaceOrRefused(
        [&] {
            auto &form = forms::Instance<frmPrintTaxBill>();
            form.Show();
            driver.Type(form.txtBillNo, typed);
            driver.Click(form.cmdOK);
        },
        testsupport::CountyBillCuts(gcnDatabase));
}

INSTANTIATE_TEST_SUITE_P(Bills, TaxBillLayoutTest, ::testing::ValuesIn(testsupport::kCountyBillCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace taxbill::testing
