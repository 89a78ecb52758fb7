// The school bill page, its coupons and the address page through the layout
// check, in both layouts, with an ordinary bill and with the widest one.
// Every text the data holds that the bill prints (its list in layout/BillColumns.h)
// prints whole or its cut is reported, on the PDF printer's geometry and on a
// queue's with wider margins.
#include "SchoolBillFixture.h"

#include "school/taxbill/BillPage.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/LayoutCheck.h"
#include "layout/WidestCountyBill.h"
#include "layout/SheetPlacement.h"
#include "school/taxbill/frmPrintTaxBill.h"
#include "layout/SchoolBillCuts.h"
#include "layout/WidestData.h"

#include "core/Database.h"
#include "tools/Schema.h"

#include "printing/Recording.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>

using core::gcnWritable;

namespace school::taxbill::testing {
namespace {

// The two layouts' lists of printed columns.
const testsupport::BillDocument kGeneralBill{"the school bill", Edition::School, testsupport::SchoolBillColumns(true)};
const testsupport::BillDocument kKVBill{"the school bill's KV layout", Edition::School,
                                        testsupport::SchoolBillColumns(false)};

enum class Bill { Ordinary, SecondLevy, LongBureau, Widest, WidestDistinct, NullAddressLines, NullTexts, Pasted };

struct Case {
    const char *name;
    const char *schoolName;
    Bill bill;
};

class SchoolBillLayoutTest : public SchoolBillTest, public ::testing::WithParamInterface<Case> {
protected:
    // The widest bill: every text at its stored length (the school's name after
    // the layout's own words), amounts of 9,999,999.99, an added bill's number,
    // both levies at the widest rate and both exclusions.
    void MakeWorstCase(const std::string &schoolName)
    {
        Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999");
        SetBill("BillNo = 'A9999', AssLand = 99999999, AssImpr = 99999999, HSExclusion = 99999999, "
                "FSExclusion = 99999999");
        testsupport::WidenDatabase(gcnWritable, {"SchoolName"});
        const std::size_t length = std::size_t(testsupport::StoredLength("tbl_Twpboro", "SchoolName"));
        SetSchoolName(schoolName + std::string(length - schoolName.size(), 'W'));
    }
    // Every text of the bill's row but its keys stored as Null, as files made
    // elsewhere or restored hold them: each prints as an empty text.
    void MakeNullTexts()
    {
        std::string assignments;
        for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable("TCMaster"), Edition::School))
            if (c.kind == setup::Kind::Text && c.name != "BillNo" && c.name != "District" && c.name != "Ward")
                assignments += (assignments.empty() ? "" : ", ") + c.name + " = Null";
        SetBill(assignments);
    }
    // The tax claim bureau's address of the set-up tool's sample county: longer
    // than the room beside the escrow notice.
    void MakeLongBureau()
    {
        Execute("Update tbl_County set Address1 = 'TAX CLAIM BUREAU', Address2 = 'COURTHOUSE, 2 SOUTH MAIN STREET', "
                "City = 'VALCREST', State = 'PA', ZipCode = '17001'");
    }
};

// Each layout's list of printed columns is what its drawing code prints, on the
// widest bill with its second levy.
class SchoolBillListTest : public SchoolBillLayoutTest {};

TEST_P(SchoolBillListTest, TheBillPrintsTheColumnsOfItsList)
{
    const Case &c = GetParam();
    const bool general = std::string_view(c.name).starts_with("General");
    const testsupport::BillDocument &doc = general ? kGeneralBill : kKVBill;
    testsupport::ExpectColumnsInSchema(doc);
    MakeWorstCase(c.schoolName);
    SetBill("School1 = 50.5, S1Discount = 49.49, S1Penalty = 55.55");
    // The KV layout is the one chosen by the school's name.
    const auto tags = testsupport::TagTexts(gcnWritable, Edition::School, testsupport::kBillTables,
                                            general ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"tbl_Twpboro.SchoolName"});
    Print("A9999", 2);
    testsupport::ExpectListMatchesDrawing(gcnWritable, doc, "A9999", printing::RecordedJobs().back(), tags);
}

// The same of a bill adjusted and moved: its property texts from its last
// adjustment, its name and address from its last change.
TEST_F(SchoolBillTest, AnAdjustedAndMovedBillPrintsTheColumnsOfItsList)
{
    SetSchoolName("VALCREST AREA");
    AddAdjustment(1, "FIRST ADJ", "900");
    AddAddress(1, "new owner", "9 ELM ST", "APT 2");
    const auto tags = testsupport::TagTexts(gcnWritable, Edition::School, testsupport::kBillTables, {});
    Print("1", 2);
    testsupport::ExpectListMatchesDrawing(gcnWritable, kGeneralBill, kBill, printing::RecordedJobs().back(), tags);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SchoolBillListTest,
                         ::testing::Values(Case{"General", "", Bill::Widest},
                                           Case{"KV", "EAST KELVASTONIA ", Bill::Widest}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(SchoolBillLayoutTest, BillAndAddressPagesAreClean)
{
    const Case &c = GetParam();
    const bool widest = c.bill == Bill::Widest || c.bill == Bill::WidestDistinct;
    SetSchoolName(c.schoolName);
    if (c.bill == Bill::SecondLevy) {
        Execute("Update Millfile set S1MR = 0.5, S1TaxName = 'DEBT'");
        SetBill("School1 = 50.5, S1Discount = 49.49, S1Penalty = 55.55");
    }
    if (c.bill == Bill::Widest || c.bill == Bill::WidestDistinct)
        MakeWorstCase(c.schoolName);
    // Each text distinct from the others; the school's name chooses the layout.
    if (c.bill == Bill::WidestDistinct)
        testsupport::MakeTextsDistinct(gcnWritable, testsupport::kBillTables, {"tbl_Twpboro.SchoolName"});
    if (c.bill == Bill::LongBureau)
        MakeLongBureau();
    if (c.bill == Bill::NullAddressLines)
        SetBill("Addr1 = Null, Addr2 = Null");
    if (c.bill == Bill::NullTexts)
        MakeNullTexts();
    // Text as another program left it: the address's blanks non-breaking
    // spaces, the name in Windows-1252 bytes.
    if (c.bill == Bill::Pasted)
        SetBill("Name = ?, Addr1 = ?, Addr2 = ?, City = ?",
                {"MAR\xCD" "A N\xDA\xD1" "EZ-PE\xD1" "A", "1234\u00A0SOUTH\u00A0SUSQUEHANNA\u00A0TRAIL",
                 "PO\u00A0BOX\u00A01411", "SELINSGROVE\u00A0PA"});
    const auto pages = Print(widest ? "A9999" : "1", 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::SchoolBillCuts(gcnWritable));
    // The taxpayer's address, city and ZIP code and (on the general layout,
    // the only one that prints it) the tax claim bureau's address print whole,
    // however a layout would cut them.
    std::vector<std::string> wholes;
    const std::string billNo = widest ? "A9999" : kBill;
    for (const char *column : {"Addr1", "Addr2", "City", "ZipCode"})
        wholes.push_back(Value(std::string("Select ") + column + " from TCMaster where BillNo = ?", {billNo}).text());
    if (std::string_view(c.name).starts_with("General"))
        for (const char *column : {"Address1", "Address2", "City", "ZipCode"})
            wholes.push_back(Value(std::string("Select ") + column + " from tbl_County").text());
    EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), wholes));
    const bool general = std::string_view(c.name).starts_with("General");
    const std::vector<std::string> texts =
        testsupport::TextsPrinted(gcnWritable, general ? kGeneralBill : kKVBill, billNo);
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
    if (c.bill == Bill::Pasted) {
        EXPECT_TRUE(testsupport::PrintsWhole(printing::RecordedJobs().back(), {testsupport::kPastedName}));
    }
    // On a queue with wider margins the bill and its coupons keep their places
    // on the sheet, or say why not.
    testsupport::ExpectOnWideMarginsToo(
        [&] {
            school::frmPrintTaxBill &form = OpenForm();
            form.optBillAddress.SetValue(true);
            form.txtBillNo.SetText("");
            driver.Type(form.txtBillNo, widest ? "A9999" : "1");
            driver.Click(form.cmdOK);
        },
        testsupport::SchoolBillCuts(gcnWritable), texts);
}

// A bill adjusted and moved prints its last adjustment's property texts and its
// last change's name and address, each at its stored length, whole or with its
// cut reported.
TEST_F(SchoolBillTest, AnAdjustedAndMovedBillPrintsItsCurrentTexts)
{
    SetSchoolName("VALCREST AREA");
    AddAdjustment(1, "FIRST ADJ", "900");
    AddAddress(1, "new owner", "9 ELM ST", "APT 2");
    for (const char *table : {"TCAdjust", "TCAddress", "Millfile", "tbl_County"})
        testsupport::WidenTexts(gcnWritable, table);
    const std::vector<std::string> texts = testsupport::TextsPrinted(gcnWritable, kGeneralBill, kBill);
    EXPECT_NE(std::find(texts.begin(), texts.end(), vb::Trim(testsupport::WidestText("TCAdjust", "Desc1"))),
              texts.end());
    const auto pages = Print("1", 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::SchoolBillCuts(gcnWritable));
    EXPECT_TRUE(testsupport::PrintsWholeOrReportsItsCut(printing::RecordedJobs().back(), texts));
}

INSTANTIATE_TEST_SUITE_P(Bills, SchoolBillLayoutTest,
                         ::testing::Values(Case{"General", "VALCREST AREA", Bill::Ordinary},
                                           Case{"GeneralSecondLevy", "VALCREST AREA", Bill::SecondLevy},
                                           Case{"GeneralLongBureau", "VALCREST AREA", Bill::LongBureau},
                                           Case{"GeneralWidest", "", Bill::Widest},
                                           Case{"GeneralWidestDistinct", "", Bill::WidestDistinct},
                                           Case{"GeneralNullAddressLines", "VALCREST AREA", Bill::NullAddressLines},
                                           Case{"GeneralNullTexts", "VALCREST AREA", Bill::NullTexts},
                                           Case{"GeneralPasted", "VALCREST AREA", Bill::Pasted},
                                           Case{"KV", "EAST KELVASTONIA AREA", Bill::Ordinary},
                                           Case{"KVSecondLevy", "EAST KELVASTONIA AREA", Bill::SecondLevy},
                                           Case{"KVWidest", "EAST KELVASTONIA ", Bill::Widest},
                                           Case{"KVWidestDistinct", "EAST KELVASTONIA ", Bill::WidestDistinct},
                                           Case{"KVNullAddressLines", "EAST KELVASTONIA AREA", Bill::NullAddressLines},
                                           Case{"KVNullTexts", "EAST KELVASTONIA AREA", Bill::NullTexts},
                                           Case{"KVPasted", "EAST KELVASTONIA AREA", Bill::Pasted}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace school::taxbill::testing
