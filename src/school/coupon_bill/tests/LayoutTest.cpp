// Both pages of the district coupon bill through the layout check, with an
// ordinary bill and with the widest one.
// Every text the data holds that the bill prints (its list in layout/BillColumns.h)
// prints whole or its cut is reported, on the PDF printer's geometry and on a
// queue's with wider margins.
#include "CouponBillFixture.h"

#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/SheetPlacement.h"
#include "school/coupon_bill/frmPrintTaxBillKV.h"
#include "layout/WidestCountyBill.h"
#include "layout/WidestData.h"
#include "tools/Schema.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Printer.h"
#include "printing/Recording.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using core::gcnWritable;

namespace coupon_bill::testing {
namespace {


// The vertical cut line of page 2 runs through the horizontal ones; the
// horizontal ones are cut at the printable width.
const testsupport::LayoutRules kDrawnOver{
    {{"cut lines crossing", 2, testsupport::ItemAt(0, 4700), testsupport::TextOver(5770, 4820)},
     {"cut lines crossing", 2, testsupport::ItemAt(0, 10000), testsupport::TextOver(5770, 10120)}},
    {{"a cut line ends at the page's edge", [] {
          std::string line = "-";
          for (int i = 1; i < 99; ++i)
              line += "  -";
          return line;
      }()}}};

// Where the bill cuts a name or a description to its room; a stub's lines start
// from its left at 500 or 600 on the left half, on the right at half the
// printable width and 200 more, as the bill places its right half.
testsupport::LayoutRules WithCuts(testsupport::LayoutRules rules)
{
    using testsupport::AddCutsOfRole;
    using testsupport::TextStartingAt;
    const std::vector<std::string> names{"TCMaster.Name", "TCAddress.Name"};
    AddCutsOfRole(rules, {gcnWritable}, "the taxpayer's name in the bill's address block", names,
                  TextStartingAt(1250));
    // Beside a county's name at its stored length the district's name may lose its tail.
    rules.cuts.push_back({"the district's name beside a long county", "E KELVASTONIA / PELLWORTH TWP"});
    AddCutsOfRole(rules, {gcnWritable}, "the taxpayer's name in the second page's address block", names,
                  TextStartingAt(2000));
    const double rightHalf = std::nearbyint(printing::Printer().ScaleWidth() / 2 + 200);
    for (const double stub : {500.0, 600.0, rightHalf}) {
        AddCutsOfRole(rules, {gcnWritable}, "a stub's property description", testsupport::kPropertyTexts,
                      TextStartingAt(stub + 300));
        AddCutsOfRole(rules, {gcnWritable}, "a stub's taxpayer name", names, TextStartingAt(stub + 1750));
    }
    return rules;
}

const testsupport::BillDocument kCouponBill{"the district coupon bill", Edition::School,
                                            testsupport::CouponBillColumns()};

class CouponBillLayoutTest : public CouponBillTest {
protected:
    // The bill printed clean under `rules`, every text of its columns whole or
    // its cut reported; and on a queue with wider margins both pages keep
    // their places on the sheet, or say why not.
    void ExpectClean(const std::string &typed, const testsupport::LayoutRules &rules)
    {
        EXPECT_LAYOUT_CLEAN(Print(typed), rules);
        const std::string billNo = typed == "A9999" ? typed : kBill;
        const std::vector<std::string> texts = testsupport::TextsPrinted(gcnWritable, kCouponBill, billNo);
        EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
        EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), {CountyName()}));
        testsupport::ExpectOnWideMarginsToo(
            [&] {
                school::frmPrintTaxBillKV &form = OpenForm();
                driver.Click(form.optEntireBill);
                driver.Type(form.txtBillNo, typed);
                driver.Click(form.cmdOK);
            },
            rules, texts);
    }
    // Every text at its stored length, amounts of 9,999,999.99, an added bill's
    // number, both exclusions and the widest millage.
    void MakeWidest()
    {
        Execute("Update TCMaster set BillNo = 'A9999', Assland = 99999999, AssImpr = 99999999, HomesteadFlag = 'H', "
                "FarmsteadFlag = 'F', HSExclusion = 99999999, FSExclusion = 99999999 where BillNo = ?",
                {kBill});
        Execute("Update Millfile set SMR = 99.9999");
        testsupport::WidenDatabase(gcnWritable, {"HomesteadFlag", "FarmsteadFlag"});
    }
    // The county's name as stored: the header and every stub print it whole.
    std::string CountyName() { return Value("Select County from tbl_County").text(); }
};

// The bill's list of printed columns is what its drawing code prints, on the
// widest bill.
TEST_F(CouponBillLayoutTest, TheBillPrintsTheColumnsOfItsList)
{
    testsupport::ExpectColumnsInSchema(kCouponBill);
    MakeWidest();
    const auto tags = testsupport::TagTexts(gcnWritable, Edition::School, testsupport::kBillTables, {});
    Print("A9999");
    testsupport::ExpectListMatchesDrawing(gcnWritable, kCouponBill, "A9999", printing::RecordedJobs().back(), tags);
}

// The same of a bill adjusted and moved: its texts from its last adjustment,
// its name and address from its last change.
TEST_F(CouponBillLayoutTest, AnAdjustedAndMovedBillPrintsTheColumnsOfItsList)
{
    AddAdjustment(1, 30000, "999.99");
    AddAddress(1, "new owner", "9 ELM ST", "");
    const auto tags = testsupport::TagTexts(gcnWritable, Edition::School, testsupport::kBillTables, {});
    Print("42");
    testsupport::ExpectListMatchesDrawing(gcnWritable, kCouponBill, kBill, printing::RecordedJobs().back(), tags);
}

TEST_F(CouponBillLayoutTest, OrdinaryBillIsClean)
{
    ExpectClean("42", kDrawnOver);
}

// Every text of the bill's row but its keys stored as Null prints as an empty text.
TEST_F(CouponBillLayoutTest, ABillWithNullTextsIsClean)
{
    std::string assignments;
    for (const setup::ColumnDef &col : setup::findTable("TCMaster")->columns)
        if (col.kind == setup::Kind::Text && col.name != "BillNo" && col.name != "District" && col.name != "Ward" &&
            assignments.find(" " + col.name + " =") == std::string::npos && testsupport::HasColumn("TCMaster", col.name))
            assignments += (assignments.empty() ? " " : ", ") + col.name + " = Null";
    Execute("Update TCMaster set" + assignments + " where BillNo = ?", {kBill});
    ExpectClean("42", kDrawnOver);
}

// Text as another program left it: the address's blanks non-breaking spaces
// (pasted from a web page), the name in Windows-1252 bytes.
TEST_F(CouponBillLayoutTest, PastedTextIsClean)
{
    Execute("Update TCMaster set Name = ?, Addr1 = ?, Addr2 = ?, City = ? where BillNo = ?",
            {"MAR\xCD" "A N\xDA\xD1" "EZ-PE\xD1" "A", "1234\u00A0SOUTH\u00A0SUSQUEHANNA\u00A0TRAIL",
             "PO\u00A0BOX\u00A01411", "SELINSGROVE\u00A0PA", kBill});
    EXPECT_TRUE(testsupport::PrintsWhole(Print("42"), {testsupport::kPastedName}));
    ExpectClean("42", kDrawnOver);
}

// A real long county's name, stored unpadded, prints whole beside the district's.
TEST_F(CouponBillLayoutTest, ALongCountyIsClean)
{
    Execute("Update tbl_County set County = 'NORTHUMBERLAND COUNTY'");
    ExpectClean("42", kDrawnOver);
}

// Every text at its stored length, amounts of 9,999,999.99, an added bill's
// number, both exclusions and the widest millage.
TEST_F(CouponBillLayoutTest, WidestBillIsClean)
{
    MakeWidest();
    ExpectClean("A9999", WithCuts(kDrawnOver));
}

// The widest bill with every text distinct from the others.
TEST_F(CouponBillLayoutTest, WidestBillWithDistinctTextsIsClean)
{
    MakeWidest();
    testsupport::MakeTextsDistinct(gcnWritable, testsupport::kBillTables);
    ExpectClean("A9999", WithCuts(kDrawnOver));
}

// The widest bill with its address lines each one unbroken word (pasted with
// no blanks) and a payee line that has to break: the stubs keep inside the
// page and the taxpayer block clear of the notices.
TEST_F(CouponBillLayoutTest, WidestBillWithUnbrokenAddressesAndABrokenPayeeLineIsClean)
{
    MakeWidest();
    const std::string word(30, 'W');
    Execute("Update TCMaster set Addr1 = ?, Addr2 = ?", {word, word});
    Execute("Update TCAddress set Addr1 = ?, Addr2 = ?", {word, word});
    ExpectClean("A9999", WithCuts(kDrawnOver));
}

// A bill adjusted and moved prints its last adjustment's texts and its last
// change's name and four address lines, each at its stored length, whole or
// with its cut reported.
TEST_F(CouponBillLayoutTest, AnAdjustedAndMovedBillPrintsItsCurrentTexts)
{
    AddAdjustment(1, 30000, "999.99");
    AddAddress(1, "new owner", "9 ELM ST", "");
    for (const char *table : {"TCAdjust", "TCAddress", "Millfile", "tbl_Twpboro", "tbl_County"})
        testsupport::WidenTexts(gcnWritable, table);
    const std::vector<std::string> texts = testsupport::TextsPrinted(gcnWritable, kCouponBill, kBill);
    EXPECT_NE(std::find(texts.begin(), texts.end(), vb::Trim(testsupport::WidestText("TCAddress", "Addr4"))),
              texts.end());
    EXPECT_LAYOUT_CLEAN(Print("42"), WithCuts(kDrawnOver));
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
}

} // namespace
} // namespace coupon_bill::testing
