// The county interim tax bill through the layout check, with an ordinary bill
// and with the widest one, at an installation that prints the stamp frame and
// at one that prints a postage imprint.
// Every text the data holds that the bill prints (its list in layout/BillColumns.h)
// prints whole or its cut is reported, on the PDF printer's geometry and on a
// queue's with wider margins.
#include "InterimFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/LayoutCheck.h"
#include "layout/SheetPlacement.h"
#include "county_interim/frmPrintTaxBill.h"
#include "layout/WidestCountyBill.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;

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
    const auto tags = testsupport::TagTexts(gcnWritable, Edition::CountyInterim1, testsupport::kBillTables, {});
    PrintBill(typed);
    testsupport::ExpectListMatchesDrawing(gcnWritable, kInterimBill, "A9999", printing::RecordedJobs().back(), tags);
}

TEST_P(InterimBillLayoutTest, BillIsClean)
{
    const testsupport::CountyBillCase &bill = GetParam();
    const std::string typed = testsupport::PrepareCountyBill(bill, kBill, "BillNo,IBillNo");
    const printing::Page &page = PrintBill(typed);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnWritable));
    const std::vector<std::string> texts =
        testsupport::TextsPrinted(gcnWritable, kInterimBill, bill.widest ? "A9999" : kBill);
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
        testsupport::CountyBillCuts(gcnWritable), texts);
}

INSTANTIATE_TEST_SUITE_P(Bills, InterimBillLayoutTest, ::testing::ValuesIn(testsupport::kCountyBillCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace interim::testing
