// The interim tax bill on the recording printer: the interim numbers where the
// notice, the collector copy and the mailer print them, the installation's own
// District, Ward and postage permit, and runs that print nothing.
#include "InterimFixture.h"

#include "county_interim/frmPrintTaxBill.h"

#include "queries/frmQueryTC.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace forms;
using interim::testing::InterimTest;
using interim::testing::kBill;

class InterimBill : public InterimTest {};

TEST_F(InterimBill, TheInterimNumberFollowsTheBillNumberWithoutItsBlanks)
{
    // IBillNo is stored right-aligned in five characters. The bill number keeps its padding in
    // print while the interim number loses it: "  107" becomes "I1-107", and a zero still prints
    // as "I1-0".
    struct Case {
        const char *stored, *printed;
    };
    for (const Case c : {Case{"  107", "I1-107"}, Case{"    0", "I1-0"}, Case{"   12", "I1-12"}}) {
        Execute("Update TCMaster set IBillNo = ? where BillNo = ?", {c.stored, kBill});
        const printing::Page &page = PrintBill("1");
        const std::string suffix = c.printed;

        // Notice: from X 8000 in 14-point bold, two 9-point bold lines below the county name.
        const printing::Item &notice = One(page, "BILL #     1  " + suffix);
        // Positions are exact where the form sets them outright; those reached by adding line
        // heights are allowed one unit for rounding.
        EXPECT_EQ(notice.x, 8000);
        EXPECT_NEAR(notice.y, 925 + 2 * LineHeight(9, true), 1);
        EXPECT_EQ(notice.font.size, 14);
        EXPECT_TRUE(notice.font.bold);

        // Collector copy: the bill number from 9400, the interim number on its own line at 9350.
        const printing::Item &number = One(page, "BILL #     1");
        EXPECT_EQ(number.x, 9400);
        EXPECT_EQ(number.y, 7000);
        const printing::Item &interim = One(page, " " + suffix);
        EXPECT_EQ(interim.x, 9350);
        // One 12-point bold line below the bill number at 7000, then raised by 50. The title
        // checked next stands on that line without the raise, hence interim.y + 50.
        EXPECT_NEAR(interim.y, 7000 + LineHeight(12, true) - 50, 1);
        EXPECT_EQ(interim.font.size, 12);
        const printing::Item &title = One(page, "REAL ESTATE TAX NOTICE FOR TAX YEAR 2019 - VALCREST");
        EXPECT_NEAR(All(page, title.text).back()->y, interim.y + 50, 1);

        // Mailer key line.
        const printing::Item &key = One(page, "01-0-012345 CT R     1  " + suffix);
        // The key line joins district, ward and control number with the bill number and the same
        // interim suffix, so all three places must change together.
        EXPECT_EQ(key.x, 1000);
        EXPECT_EQ(key.y, 11200);
    }
}

TEST_F(InterimBill, AnAdjustedBillPrintsItsLastVersionsNumbersAndAmounts)
{
    // Two adjustments in a row, the second made on the first. The run announces the original once
    // and then each adjustment, which gives the three messages expected below.
    AddAdjustment(0, 1, "  200", "150");
    AddAdjustment(1, 2, "  300", "180");
    const printing::Page &page =
        PrintBill("1", {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered"});
    One(page, "BILL #     1  I2-300");
    One(page, " I2-300");
    One(page, "01-0-012345 CT R     1  I2-300");
    One(page, "180.00");
    EXPECT_EQ(All(page, "ADJUSTED LOT").size(), 2u);
    // Neither the notice, the collector copy nor the mailer may keep the original's number once
    // the bill is adjusted.
    EXPECT_TRUE(All(page, "I1-107").empty());
}

TEST_F(InterimBill, PropertyBlocksTakeTheInstallationsDistrictAndWard)
{
    // The bill's own District and Ward are made to differ from the installation's 01 and 0, so a
    // block that read them from TCMaster would print 99-9 and fail.
    Execute("Update TCMaster set District = '99', Ward = '9' where BillNo = ?", {kBill});
    const printing::Page &page = PrintBill("1");
    const auto controls = All(page, "Control #: 01-0-012345");
    // An assertion that stops the test, because the elements are indexed below: the first is the
    // notice's, the second the collector copy's.
    ASSERT_EQ(controls.size(), 2u);

    // The notice: from 3200 in 9 points, a line left between the descriptions and the assessments.
    const double line = LineHeight(9, false);
    // With the blank line, the land row is four lines below the control number here and three on
    // the collector copy. The tolerance of 4 leaves room for rounding over several lines.
    EXPECT_EQ(controls[0]->y, 3200);
    EXPECT_EQ(controls[0]->font.size, 9);
    const auto land = All(page, "ASSESSED LAND -");
    ASSERT_EQ(land.size(), 2u);
    EXPECT_NEAR(land[0]->y, 3200 + 4 * line, 4);
    // The collector copy's rows follow one another.
    EXPECT_NEAR(land[1]->y, controls[1]->y + 3 * line, 4);
    EXPECT_EQ(All(page, "35000").size(), 2u);
}

TEST_F(InterimBill, TheTaxpayerCopyStartsBothBlocksAt4850WithoutTheBankruptcyNotice)
{
    const printing::Page &page = PrintBill("1");
    const printing::Item &due = One(page, "Pay Tax Collector before 06/30/2020");
    EXPECT_EQ(due.x, 4700);
    EXPECT_EQ(due.y, 4850);
    EXPECT_EQ(due.font.size, 9);
    EXPECT_FALSE(due.font.bold);
    EXPECT_EQ(One(page, "Taxes are due and payable and payment is").y, 4850);
    // Searches every text on the page for the word, so the notice is caught in whatever wording or
    // place it is printed.
    for (const printing::Item *item : page.Texts())
        EXPECT_EQ(item->text.find("bankruptcy"), std::string::npos) << item->text;
}

TEST_F(InterimBill, ThePostagePermitIsTheInstallationsOwn)
{
    struct Case {
        const char *district, *ward, *town, *permit;
    };
    // The permit goes by district, not by town: 03 and 12 share a town but not a number, while 07
    // and 10 share a number but not a town. The null entries mark an installation without a
    // permit, which prints the stamp frame instead.
    const Case cases[] = {
        {"03", "0", "Quenlow, PA.", "Permit No. 68"},
        {"12", "0", "Quenlow, PA.", "Permit No. 61"},
        {"07", "0", "Oskavale, PA.", "Permit No. 97"},
        {"10", "0", "Wystrel, PA.", "Permit No. 97"},
        {"11", "0", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SetInstallation(c.district, c.ward, "B");
        const printing::Page &page = PrintBill("1");
        if (!c.town) {
            EXPECT_EQ(One(page, "     Place").x, 10000) << c.district;
            EXPECT_TRUE(All(page, "First Class Mail").empty()) << c.district;
            continue;
        }
        EXPECT_TRUE(All(page, "     Place").empty()) << c.district;
        const printing::Item &town = One(page, c.town);
        // The town is centred in a box 2200 wide starting at 8800: a text 1000 wide starts at 8800
        // + 600 = 9400. The width comes from the printed item, so the check holds for each town's
        // name.
        EXPECT_EQ(town.x, 8800 + std::nearbyint((2200 - town.width) / 2)) << c.district;
        const printing::Item &permit = One(page, c.permit);
        EXPECT_GT(permit.y, town.y);
        // The key line shows that the changed installation, not just its permit, reached the bill.
        One(page, std::string(c.district) + "-" + c.ward + "-012345 CT R     1  I1-107");
    }
}

TEST_F(InterimBill, WithoutATaxBillPrinterOrItsRowsNothingIsPrinted)
{
    auto &form = Instance<county_interim::frmPrintTaxBill>();
    form.Show();
    // Counted once before both attempts, so the last check covers the two failures together.
    const std::size_t before = printing::RecordedJobs().size();

    Execute("Delete from tbl_Printers where PrinterType = 'TaxBill'");
    form.txtBillNo.SetText("1");
    dialogs.ExpectMessage({"There is currently no tax bill printer assigned.", "Printer Error"});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_TRUE(form.IsLoaded());

    // The printer is put back so that the second click gets past the printer check and stops at
    // the missing county row. The form stayed loaded and still holds bill 1.
    Execute("Insert into tbl_Printers (PrinterType, DeviceName) values ('TaxBill', 'Tax Bills')");
    Execute("Delete from tbl_County");
    dialogs.ExpectMessage({"The tax bill was not printed.\r\nThere is no county row in tbl_County.", "Print Tax Bill",
                           vbOKOnly | vbCritical});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_EQ(printing::RecordedJobs().size(), before);
}

TEST_F(InterimBill, TheTaxpayerQueryPrintsTheInterimBill)
{
    frmQueryTC &query = Instance<frmQueryTC>();
    query.Show();
    driver.Click(query.optBill);
    driver.Type(query.txtBillNo, "1");
    driver.Click(query.cmdSearch);
    // Printing from the query must add exactly one job and leave the interim bill form unloaded
    // afterwards.
    const std::size_t before = printing::RecordedJobs().size();
    dialogs.ExpectMessage("Printing Complete.");
    driver.Click(query.cmdPrintTaxBill);
    dialogs.Verify();
    ASSERT_EQ(printing::RecordedJobs().size(), before + 1);
    One(printing::RecordedJobs().back().pages.front(), "BILL #     1  I1-107");
    EXPECT_FALSE(Instance<county_interim::frmPrintTaxBill>().IsLoaded());
}

} // namespace
