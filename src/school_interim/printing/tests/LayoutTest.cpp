// The school interim tax bill through the layout check, with an ordinary bill
// and with the widest one, on both interim files.
// Every text the data holds that the bill prints (its list in layout/BillColumns.h)
// prints whole or its cut is reported, on the PDF printer's geometry and on a
// queue's with wider margins.
#include "InterimPrintFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/CountyBillCuts.h"
#include "layout/WidestCountyBill.h"
#include "layout/LayoutCheck.h"
#include "layout/SheetPlacement.h"
#include "school_interim/printing/frmPrintTaxBill.h"
#include "layout/WidestData.h"

#include "printing/Recording.h"
#include "vb/CodePage.h"
#include "vb/Runtime.h"
#include "tools/Schema.h"

#include <algorithm>

#include <gtest/gtest.h>

using core::gcnWritable;

namespace school_interim::testing {
namespace {

testsupport::BillDocument InterimBill(Edition edition)
{
    return {edition == Edition::SchoolInterim1 ? "the interim bill of file 1" : "the interim bill of file 2", edition,
            testsupport::SchoolInterimBillColumns()};
}

class InterimBillLayoutTest : public InterimPrintTest, public ::testing::WithParamInterface<Edition> {
protected:
    InterimBillLayoutTest() : InterimPrintTest(GetParam()) {}
    const testsupport::BillDocument bill = InterimBill(GetParam());

    // Bill 1 printed clean, and on a queue with wider margins it keeps its
    // place on the sheet, or says why not.
    void ExpectBillOneClean()
    {
        PrintBill("1");
        EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnWritable));
        const std::vector<std::string> texts = testsupport::TextsPrinted(gcnWritable, bill, kBill);
        EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
        testsupport::ExpectOnWideMarginsToo(
            [&] {
                auto &form = forms::Instance<frmPrintTaxBill>();
                form.Show();
                driver.Type(form.txtBillNo, "1");
                driver.Click(form.cmdOK);
            },
            testsupport::CountyBillCuts(gcnWritable), texts);
    }
};

// The bill's list of printed columns is what its drawing code prints, on the
// widest bill.
TEST_P(InterimBillLayoutTest, TheBillPrintsTheColumnsOfItsList)
{
    testsupport::ExpectColumnsInSchema(bill);
    Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999");
    Execute("Update TCMaster set IBillNo = 'A9999', AssLand = 99999999, AssImpr = 99999999, OldImpr = 99999999 "
            "where BillNo = ?",
            {kBill});
    testsupport::WidenDatabase(gcnWritable);
    const auto tags = testsupport::TagTexts(gcnWritable, GetParam(), testsupport::kBillTables, {});
    PrintBill("1");
    testsupport::ExpectListMatchesDrawing(gcnWritable, bill, kBill, printing::RecordedJobs().back(), tags);
}

// The same of a bill adjusted and moved: its property texts from its last
// adjustment, its name and address from its last change.
TEST_P(InterimBillLayoutTest, AnAdjustedAndMovedBillPrintsTheColumnsOfItsList)
{
    AddAdjustment(1, "420");
    AddAddress(1, "NEW OWNER");
    const auto tags = testsupport::TagTexts(gcnWritable, GetParam(), testsupport::kBillTables, {});
    PrintBill("1", {"Original Bill Before Adjustment", "Adjustment Encountered", "Address Change Encountered"});
    testsupport::ExpectListMatchesDrawing(gcnWritable, bill, kBill, printing::RecordedJobs().back(), tags);
}

TEST_P(InterimBillLayoutTest, OrdinaryBillIsClean)
{
    ExpectBillOneClean();
}

// Every text at the length the file stores, amounts of 9,999,999.99, both levies
// at the widest rate, a five-character interim bill number.
TEST_P(InterimBillLayoutTest, WidestBillIsClean)
{
    Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999");
    Execute("Update TCMaster set IBillNo = 'A9999', AssLand = 99999999, AssImpr = 99999999, OldImpr = 99999999 "
            "where BillNo = ?",
            {kBill});
    testsupport::WidenDatabase(gcnWritable);
    ExpectBillOneClean();
}

// The widest bill with every text distinct from the others.
TEST_P(InterimBillLayoutTest, WidestBillWithDistinctTextsIsClean)
{
    Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999");
    Execute("Update TCMaster set IBillNo = 'A9999', AssLand = 99999999, AssImpr = 99999999, OldImpr = 99999999 "
            "where BillNo = ?",
            {kBill});
    testsupport::WidenDatabase(gcnWritable);
    testsupport::MakeTextsDistinct(gcnWritable, testsupport::kBillTables);
    ExpectBillOneClean();
}

// Every text of the bill's row but its keys stored as Null prints as an empty text.
TEST_P(InterimBillLayoutTest, ABillWithNullTextsIsClean)
{
    std::string assignments;
    for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable("TCMaster"), GetParam()))
        if (c.kind == setup::Kind::Text && c.name != "BillNo" && c.name != "IBillNo" && c.name != "District" &&
            c.name != "Ward")
            assignments += (assignments.empty() ? "" : ", ") + c.name + " = Null";
    Execute("Update TCMaster set " + assignments + " where BillNo = ?", {kBill});
    ExpectBillOneClean();
}

// Text as another program left it: the address's blanks non-breaking spaces
// (pasted from a web page), the name in Windows-1252 bytes.
TEST_P(InterimBillLayoutTest, PastedTextIsClean)
{
    Execute("Update TCMaster set Name = ?, Addr1 = ?, Addr2 = ?, City = ? where BillNo = ?",
            {"MAR\xCD" "A N\xDA\xD1" "EZ-PE\xD1" "A", "1234\u00A0SOUTH\u00A0SUSQUEHANNA\u00A0TRAIL",
             "PO\u00A0BOX\u00A01411", "SELINSGROVE\u00A0PA", kBill});
    PrintBill("1");
    EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), {testsupport::kPastedName}));
    ExpectBillOneClean();
}

// The municipality at the 40 letters its column holds, some of two and three
// bytes: the bill prints it whole, or reports a cut made between letters.
TEST_P(InterimBillLayoutTest, AFullLengthMunicipalityWithWideLettersIsClean)
{
    const std::string name = "NORTH SEWICKLEY \u00d1\u00da\u00cd\u00c9 \u20ac\u20ac TOWNSHIP PE\u00d1ASES";
    ASSERT_EQ(vb::Len(name), 40);
    Execute("Update tbl_Twpboro set Twpboro = ?", {name});
    PrintBill("1");
    const printing::Job &job = printing::RecordedJobs().back();
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(job, {name}));
    for (const printing::Cut &cut : job.cuts)
        EXPECT_TRUE(vb::IsUtf8(cut.text.substr(0, cut.kept))) << cut.text;
    ExpectBillOneClean();
}

INSTANTIATE_TEST_SUITE_P(Files, InterimBillLayoutTest,
                         ::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2),
                         [](const auto &info) {
                             return std::string(info.param == Edition::SchoolInterim1 ? "Interim1" : "Interim2");
                         });

} // namespace
} // namespace school_interim::testing
