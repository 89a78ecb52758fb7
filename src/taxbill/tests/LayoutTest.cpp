// The county tax bill through the layout check, with an ordinary bill and with
// the widest one, at an installation that prints a postage imprint and at one
// that prints the stamp frame.
// Every text the data holds that the bill prints (its list in layout/BillColumns.h)
// prints whole or its cut is reported, on the PDF printer's geometry and on a
// queue's with wider margins.
#include "TaxBillFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/LayoutCheck.h"
#include "layout/SheetPlacement.h"
#include "taxbill/frmPrintTaxBill.h"
#include "layout/WidestCountyBill.h"

#include "printing/Recording.h"

#include "layout/WidestData.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>

using core::gcnWritable;

namespace taxbill::testing {
namespace {

const testsupport::BillDocument kCountyBill{"the county bill", Edition::County, testsupport::CountyBillColumns()};

class TaxBillLayoutTest : public TaxBillTest, public ::testing::WithParamInterface<testsupport::CountyBillCase> {};

// The bill's list of printed columns is what its drawing code prints, on the
// widest bill (every tax line and description filled).
TEST_F(TaxBillTest, TheBillPrintsTheColumnsOfItsList)
{
    testsupport::ExpectColumnsInSchema(kCountyBill);
    const std::string typed = testsupport::PrepareCountyBill({"Tagged", true, "", ""}, kBill);
    const auto tags = testsupport::TagTexts(gcnWritable, Edition::County, testsupport::kBillTables, {});
    PrintBill(typed);
    testsupport::ExpectListMatchesDrawing(gcnWritable, kCountyBill, "A9999", printing::RecordedJobs().back(), tags);
}

// The same of a bill adjusted and moved: its property texts from its last
// adjustment, its name and address from its last change.
TEST_F(TaxBillTest, AnAdjustedAndMovedBillPrintsTheColumnsOfItsList)
{
    AddAdjustment(1, "FIRST ADJ", 11000, "170");
    AddAddress(1, "NEW OWNER", "9 ELM ST");
    const auto tags = testsupport::TagTexts(gcnWritable, Edition::County, testsupport::kBillTables, {});
    PrintBill("1", {"Original Bill Before Adjustment", "Adjustment Encountered", "Address Change Encountered"});
    testsupport::ExpectListMatchesDrawing(gcnWritable, kCountyBill, kBill, printing::RecordedJobs().back(), tags);
}

TEST_P(TaxBillLayoutTest, BillIsClean)
{
    const std::string typed = testsupport::PrepareCountyBill(GetParam(), kBill);
    PrintBill(typed);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnWritable));
    const std::string billNo = GetParam().widest ? "A9999" : kBill;
    EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), testsupport::TextsPrintedWhole(billNo)));
    const std::vector<std::string> texts = testsupport::TextsPrinted(gcnWritable, kCountyBill, billNo);
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
    if (GetParam().pasted) {
        EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), {testsupport::kPastedName}));
    }
    // On a queue with wider margins the bill keeps its place on the sheet, or says why not.
    testsupport::ExpectOnWideMarginsToo(
        [&] {
            auto &form = forms::Instance<frmPrintTaxBill>();
            form.Show();
            driver.Type(form.txtBillNo, typed);
            driver.Click(form.cmdOK);
        },
        testsupport::CountyBillCuts(gcnWritable), texts);
}

// An assessment the column holds beyond the whole numbers prints as stored: its
// thirteen digits and the total's fit their boxes, and the bill lays out clean.
TEST_F(TaxBillTest, AnAssessmentBeyondTheWholeNumbersPrintsWhole)
{
    AddAdjustment(1, "SMITH JOHN", 0, "161.00");
    gcnWritable.Execute("Update TCAdjust set Assland = 1099511627776, AssImpr = 1099511627776 where BillNo = ?",
                        {kBill});
    PrintBill("1", {"Original Bill Before Adjustment", "Adjustment Encountered"});
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnWritable));
    EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), {"1099511627776", "2199023255552"}));
}

// A bill adjusted and moved prints its last adjustment's property texts and its
// last change's name and address, each at its stored length, whole or with its
// cut reported; the first version's texts it does not print.
TEST_F(TaxBillTest, AnAdjustedAndMovedBillPrintsItsCurrentTexts)
{
    AddAdjustment(1, "FIRST ADJ", 11000, "170");
    AddAddress(1, "NEW OWNER", "9 ELM ST");
    for (const char *table : {"TCAdjust", "TCAddress", "Millfile", "Spectax", "tbl_Twpboro", "tbl_County"})
        testsupport::WidenTexts(gcnWritable, table);
    const std::vector<std::string> texts = testsupport::TextsPrinted(gcnWritable, kCountyBill, kBill);
    EXPECT_NE(std::find(texts.begin(), texts.end(), vb::Trim(testsupport::WidestText("TCAddress", "Name"))),
              texts.end());
    PrintBill("1", {"Original Bill Before Adjustment", "Adjustment Encountered", "Address Change Encountered"});
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnWritable));
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
    EXPECT_EQ(printing::RecordedJobs().back().pages[0].FindText("SMITH JOHN"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bills, TaxBillLayoutTest, ::testing::ValuesIn(testsupport::kCountyBillCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace taxbill::testing
