// The bill page of both layouts, its coupons and the address page, read from the
// items the recording printer kept.
#include "SchoolBillFixture.h"
#include "school/taxbill/frmPrintTaxBill.h"

#include "core/MdlPublicFunctions.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using core::ProperCase;

namespace school::taxbill::testing {
namespace {

using printing::Item;
using printing::ItemKind;
using printing::Page;

// Switches a test to the KV layout: the layout follows the stored school name, so passing this to
// SetSchoolName is enough. The general layout is had with another name, such as VALCREST AREA.
constexpr const char *kKV = "EAST KELVASTONIA AREA";

// Gives each test the bill page or the address page as a value, so that a page printed before a
// data change can be held and compared with one printed after it.
class BillPageTest : public SchoolBillTest {
protected:
    // The form reads the Millfile row when it loads: each sheet is printed by a
    // newly loaded form, so changes made before it count.
    Page Bill()
    {
        forms::App().Reset();
        // The second argument picks the form's option: 0 prints the bill page, 1 in Mailer the
        // address page. Only the first sheet is handed on.
        const auto pages = Print("1", 0);
        // Calling front() on an empty vector is undefined, so a print run that gave no sheet
        // yields an empty page, on which the text a test looks for is simply not found.
        return pages.empty() ? Page() : pages.front();
    }
    Page Mailer()
    {
        forms::App().Reset();
        const auto pages = Print("1", 1);
        return pages.empty() ? Page() : pages.front();
    }
    // The height of one line of plain Arial 9, the unit in which the tests count down the page. It
    // is worked out while the fixture is constructed, thus before SetUp runs.
    const double h9 = LineHeight("ARIAL", 9, false);
};

// ---- heading ----

TEST_F(BillPageTest, TitleNamesTheYearsAndTheSchoolInBothLayouts)
{
    // The stored name carries trailing blanks and capitals; the title must drop the blanks before
    // it adds "School Dist." and turn the name to proper case.
    SetSchoolName("VALCREST AREA     ");
    const Page general = Bill();
    const Item &title = One(general, "SCHOOL REAL ESTATE TAX NOTICE FOR TAX YEAR 2019-2020 - Valcrest Area School Dist.");
    EXPECT_DOUBLE_EQ(title.pageY, 650);
    EXPECT_EQ(title.color, 0xFFFFFF);
    // The title is centred in a band that starts at 500 and is 10550 wide, so its middle must lie
    // at 500 + 5275 = 5775 whatever the school's name measures.
    EXPECT_NEAR(title.pageX + title.width / 2, 500 + 10550 / 2.0, 0.01);

    SetSchoolName("east kelvastonia area");
    // The KV title names the single year 2019 where the general one names 2019-2020. The name is
    // stored in small letters here and still chooses the KV layout.
    One(Bill(), "SCHOOL REAL ESTATE TAX NOTICE FOR TAX YEAR 2019 - East Kelvastonia Area School Dist.");
}

TEST_F(BillPageTest, OfficeHoursStandClearOfTheWidestPayeeLineUpTo4000)
{
    // Emptying the three collector lines leaves the municipality's line as the widest of the payee
    // block, so its width alone decides where the hours column starts.
    Execute("Update Millfile set Line1 = '', Line2 = '', Line3 = ''");
    const double municipality = Width("Oska Township Tax Coll.", "ARIAL", 9, false);
    // Payee lines start at 600, so a column at the rounded width + 1000 leaves a gap of 400 after
    // the widest line.
    EXPECT_DOUBLE_EQ(One(Bill(), "Office Hours:").pageX, std::nearbyint(municipality) + 1000);

    // This line is wide enough for width + 1000 to pass 4000, so the cap applies. The hours
    // themselves stay indented by 100 from their heading, at 4100.
    Execute("Update Millfile set Line2 = 'A VERY LONG SECOND LINE OF THE COLLECTOR ADDRESS'");
    const Page page = Bill();
    EXPECT_DOUBLE_EQ(One(page, "Office Hours:").pageX, 4000);
    EXPECT_DOUBLE_EQ(One(page, "MON-FRI 9 AM - 4 PM").pageX, 4100);
}

TEST_F(BillPageTest, KvPayeeBlockOfDistrict06LeavesOutTheMunicipalityButBandTopHolds)
{
    SetSchoolName(kKV);
    // The district number is held in four tables. They are changed together so that the bill, its
    // rates, its municipality and its district still agree.
    Execute("Update tbl_District set District = '06'");
    Execute("Update Millfile set District = '06'");
    Execute("Update tbl_Twpboro set District = '06'");
    Execute("Update TCMaster set District = '06'");
    const Page page = Bill();
    EXPECT_EQ(page.FindText("Oska Township Tax Coll."), nullptr);
    // Counted from the block's top at 1025, the street is the third line and the telephone number
    // the fifth. The offsets show that nothing is left blank where the municipality would have
    // stood.
    EXPECT_NEAR(One(page, "100 MAIN STREET").pageY, 1025 + 2 * h9, 0.01);
    EXPECT_NEAR(One(page, "(717) 555-0142").pageY, 1025 + 4 * h9, 0.01);
    // The tax table's top: seven hours lines below 1025, plus 50.
    EXPECT_DOUBLE_EQ(One(page, "BILLING DATE: 07/01/2019").pageY, std::nearbyint(1025 + 7 * h9 + 50));
}

// However long the county's name (30 characters at most), it prints whole and
// takes the bill number along to the left.
TEST_F(BillPageTest, BillNumberStandsUnderTheCountyNamesLeftEdge)
{
    // The names have 25, 30 and 30 characters; thirty W's are far wider than an ordinary name of
    // that length and test the room to the left.
    for (const std::string &name :
         {std::string("A MUCH LONGER COUNTY NAME"), std::string("NORTHUMBERLAND AND MOUNT BETHE"), std::string(30, 'W')}) {
        SCOPED_TRACE(name);
        Execute("Update tbl_County set County = ?", {name});
        const Page page = Bill();
        const Item &county = One(page, name);
        const Item &bill = One(page, "BILL #     1");
        // The county's name is set against the right edge at 11050, so its left edge moves with
        // its width. The bill number must take that moved edge, not a fixed one, and stands one
        // bold line and 50 twips lower.
        EXPECT_NEAR(county.pageX + county.width, 11050, 0.5);
        EXPECT_NEAR(bill.pageX, county.pageX, 0.5);
        EXPECT_NEAR(bill.pageY, 1025 + LineHeight("ARIAL", 9, true) + 50, 0.01);
        EXPECT_TRUE(printing::RecordedJobs().back().cuts.empty());
    }
}

// A municipality's long name leaves its payee line whole in both layouts: the
// line prints up to two points smaller in the room the hours column leaves,
// and breaks at a blank beyond that, never losing a word to " Tax Coll.".
TEST_F(BillPageTest, ALongMunicipalityPrintsItsWholePayeeLine)
{
    // The long collector line pushes the hours column to its cap of 4000. That fixes the room for
    // the municipality's line: from 600 to 3950, the column less a margin of 50.
    Execute("Update Millfile set Line2 = 'A VERY LONG SECOND LINE OF THE COLLECTOR ADDRESS'");
    struct Case {
        const char *municipality;
        const char *school;
    };
    for (const Case c : {Case{"UPPER MOUNT BETHEL TOWNSHIP", "VALCREST AREA"}, Case{"UPPER MOUNT BETHEL TOWNSHIP", kKV},
                         Case{"WWWWWWWWWWWWWWW WWWWWWWWWWWWWW", "VALCREST AREA"}}) {
        SCOPED_TRACE(std::string(c.municipality) + " / " + c.school);
        SetSchoolName(c.school);
        Execute("Update tbl_Twpboro set Twpboro = ?", {std::string(c.municipality)});
        const Page page = Bill();
        const double hoursX = One(page, "Office Hours:").pageX;
        EXPECT_DOUBLE_EQ(hoursX, 4000);
        const std::string expected = ProperCase(c.municipality) + " Tax Coll.";
        std::string line;
        // Puts the payee line together again from its pieces. A piece starts at the left edge 600
        // and is part of the expected text; texts of three characters or fewer are passed over, as
        // they could match by chance. "Upper Mount Bethel" and "Township Tax Coll." would join to
        // the whole line, and a lost word makes the comparison below fail.
        for (const Item *item : page.Texts())
            if (item->pageX == 600 && item->text.size() > 3 && expected.find(item->text) != std::string::npos) {
                line += (line.empty() ? "" : " ") + item->text;
                // The line is normally Arial 9, so two points smaller gives 7 as the least size.
                EXPECT_GE(item->font.size, 7);
                EXPECT_LE(item->pageX + item->width, hoursX - 50 + 0.5) << item->text;
            }
        EXPECT_EQ(line, expected);
        for (const printing::Cut &cut : printing::RecordedJobs().back().cuts)
            EXPECT_EQ(cut.text.find("Tax Coll."), std::string::npos) << cut.text;
    }
}

// ---- tax table ----

TEST_F(BillPageTest, PercentagesKeepUpToTwoDecimalsAsTheCouponsDo)
{
    struct Case {
        double rate;
        const char *text;
    };
    // Zeros at the end and a bare decimal point are dropped, so 2 prints as "2%" and not "2.00%"
    // or "2.%", while a rate of 0 still prints its digit.
    for (const Case &c : {Case{2, "(School @ 2%)"}, Case{1.5, "(School @ 1.5%)"}, Case{1.25, "(School @ 1.25%)"},
                          Case{0, "(School @ 0%)"}}) {
        Execute("Update Millfile set SD = ?", {c.rate});
        One(Bill(), c.text);
    }
}

// Prints the same data in both layouts and compares the shared texts by exact position, so moving
// one of them in a single layout fails here.
TEST_F(BillPageTest, TaxTableHeadsPeriodsAndPercentagesDifferOnlyInTheRateHeadAndDateLabel)
{
    Execute("Update Millfile set SD = 1.4, SP = 10");
    const Page general = Bill();
    SetSchoolName(kKV);
    const Page kv = Bill();
    for (const char *text : {"DISCOUNT AMOUNT", "Until 08/31/19", "Between 09/01/19", "And 10/31/19",
                             "Starting 11/01/19", "(School @ 1.4%)", "(School @ 10%)", "TAXES"}) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(One(general, text).pageX, One(kv, text).pageX);
        EXPECT_DOUBLE_EQ(One(general, text).pageY, One(kv, text).pageY);
    }
    One(general, "MAILING DATE: 07/01/2019");
    EXPECT_EQ(general.FindText("MILLAGE"), nullptr);
    const Item &millage = One(kv, "MILLAGE");
    // The KV rate head takes two lines: the first is raised 100 above the line of "TAXES", and the
    // second follows one line of bold Arial Narrow 9 below it.
    EXPECT_DOUBLE_EQ(millage.pageY, One(kv, "TAXES").pageY - 100);
    EXPECT_NEAR(One(kv, "TAX RATE").pageY, millage.pageY + LineHeight("ARIAL NARROW", 9, true), 0.01);

    // Centred in the 1400-twip columns, on three lines 25 below the grid's top.
    const Item &until = One(general, "Until 08/31/19");
    // A middle of 3800 in a column 1400 wide means that the discount column runs from 3100 to
    // 4500.
    EXPECT_NEAR(until.pageX + until.width / 2, 3800, 0.01);
    // The mailing date is drawn at the top of the table's band, so its position serves as the
    // reference for the heads.
    const double band = One(general, "MAILING DATE: 07/01/2019").pageY;
    EXPECT_DOUBLE_EQ(One(general, "DISCOUNT AMOUNT").pageY, band + 25);
}

TEST_F(BillPageTest, AnEmptyDiscountDateStopsTheBill)
{
    // A discount line without its date would tell the taxpayer nothing.
    Execute("Update Millfile set DiscDate = Null");
    // The form is worked by hand here because the message opens inside the click on cmdOK: the
    // expected text must be registered before the click. No job may be recorded, so the check has
    // to come before printing begins.
    school::frmPrintTaxBill &form = OpenForm();
    dialogs.ExpectMessage({"The tax bill was not printed.\r\nThe installation's Discount Date is not set.\r\n"
                           "Set them under Utilities, Maintain Millages.",
                           "Print Real Estate Tax Bills", forms::vbOKOnly | forms::vbExclamation});
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_EQ(Jobs(), 0u);
}

// ---- tax lines ----

TEST_F(BillPageTest, SchoolLineShowsTheFaceBeforeTheExclusionAndTheTotalsTheStoredAmounts)
{
    // The stored tax is 1000.00 after an exclusion of 200.00, so the school line shows 1000 + 200
    // = 1200.00. The totals are the stored 980.00, 1000.00 and 1100.00, that is the face less 2 %
    // and plus 10 %.
    const Page general = Bill();
    const Item &school = One(general, "SCHOOL");
    EXPECT_DOUBLE_EQ(One(general, "1200.00").pageY, school.pageY);
    EXPECT_NEAR(One(general, "1200.00").pageX + One(general, "1200.00").width, 5850, 0.5);
    const auto exclusion = All(general, "-200.00");
    // The general layout takes the exclusion off in the discount, face and penalty columns alike;
    // the KV layout prints it once, in the face column that ends at 5850.
    ASSERT_EQ(exclusion.size(), 3u);
    const Item &total = One(general, "TOTAL TAX DUE");
    EXPECT_DOUBLE_EQ(One(general, "980.00").pageY, total.pageY);
    EXPECT_DOUBLE_EQ(One(general, "1000.00").pageY, total.pageY);
    EXPECT_DOUBLE_EQ(One(general, "1100.00").pageY, total.pageY);
    EXPECT_NEAR(exclusion[0]->pageY, school.pageY + h9, 0.01);

    SetSchoolName(kKV);
    const Page kv = Bill();
    const auto kvExclusion = All(kv, "-200.00");
    ASSERT_EQ(kvExclusion.size(), 1u);
    EXPECT_NEAR(kvExclusion[0]->pageX + kvExclusion[0]->width, 5850, 0.5);
    One(kv, "HOME/FARMSTD");
    EXPECT_NEAR(One(kv, "TOTAL TAX DUE").pageY, One(kv, "SCHOOL").pageY + 2 * h9 + 50, 1);
}

// The exclusion mask's minus is printed text: a negative exclusion shows its own
// sign alone, in every column of both layouts.
TEST_F(BillPageTest, ANegativeExclusionPrintsOneSignThatAdds)
{
    // Printed "less", a negative exclusion would read as an ordinary one (or
    // with two minus signs); it adds to the tax, and says so.
    SetBill("ExcFace = -200");
    for (const char *school : {"VALCREST AREA", kKV}) {
        SetSchoolName(school);
        const Page page = Bill();
        // The string_view makes this a comparison of characters; == between two char pointers
        // would compare addresses. One sign is expected in the KV layout and three in the general
        // one.
        EXPECT_EQ(All(page, "+200.00").size(), std::string_view(school) == kKV ? 1u : 3u) << school;
        EXPECT_EQ(page.FindText("-200.00"), nullptr) << school;
        EXPECT_EQ(page.FindText("--200.00"), nullptr) << school;
    }
}

TEST_F(BillPageTest, WithoutAnExclusionABlankLineKeepsTheTotalInPlace)
{
    // The position is taken while the bill still has its exclusion. The total must not move up
    // when the exclusion line falls away.
    const double withExclusion = One(Bill(), "TOTAL TAX DUE").pageY;
    SetBill("ExcFace = 0");
    const Page page = Bill();
    EXPECT_EQ(page.FindText("ACT 1 EXCL."), nullptr);
    One(page, "1000.00");
    EXPECT_DOUBLE_EQ(One(page, "TOTAL TAX DUE").pageY, withExclusion);
}

TEST_F(BillPageTest, MillageRatesKeepUpToFourDecimals)
{
    struct Case {
        double rate;
        const char *text;
    };
    // The mask rounds to four decimals and drops zeros at the end, but it keeps the decimal point
    // and prints no leading zero: 12 gives "12. ML", 0.75 gives ".75 ML" and 1.23456 gives "1.2346
    // ML".
    for (const Case &c : {Case{12.5, "12.5 ML"}, Case{12, "12. ML"}, Case{0.75, ".75 ML"}, Case{1.23456, "1.2346 ML"}}) {
        SCOPED_TRACE(c.text);
        Execute("Update Millfile set SMR = ?", {c.rate});
        const Item &rate = One(Bill(), c.text);
        EXPECT_NEAR(rate.pageX + rate.width, 3000, 0.5);
    }
}

TEST_F(BillPageTest, ASecondLevyPrintsOnEveryBillOfItsDistrictAndEntersTheTotals)
{
    // Only the district's rate is set at first. The levy's line must then print with .00 amounts,
    // so it is the rate and not the bill's own amount that brings the line out.
    Execute("Update Millfile set S1MR = 0.5, S1TaxName = 'DEBT'");
    Page page = Bill();
    const Item &debt = One(page, "DEBT");
    EXPECT_NEAR(debt.pageY, One(page, "SCHOOL").pageY + h9 + 50, 1);
    EXPECT_DOUBLE_EQ(All(page, ".00").front()->pageY, debt.pageY);

    SetBill("School1 = 50.5, S1Discount = 49.49, S1Penalty = 55.55");
    page = Bill();
    One(page, "50.50");
    const double total = One(page, "TOTAL TAX DUE").pageY;
    // Each total is the sum of both levies: 980 + 49.49, 1000 + 50.50 and 1100 + 55.55.
    for (const char *amount : {"1029.49", "1050.50", "1155.55"})
        EXPECT_DOUBLE_EQ(One(page, amount).pageY, total) << amount;
}

// The taxpayer block stands at the band's top + 1350 with one levy, in both
// layouts; only a second levy's line grows the table and moves it down.
TEST_F(BillPageTest, OnlyASecondLevyMovesTheTaxpayerBlockDown)
{
    struct Case {
        const char *school, *caption, *date;
    };
    for (const Case &c : {Case{"VALCREST AREA", "Taxes are due and payable and", "MAILING DATE: "},
                          Case{kKV, "TAXPAYER:", "BILLING DATE: "}}) {
        SCOPED_TRACE(c.school);
        SetSchoolName(c.school);
        // Puts the table back to one levy, since the round before this one left the second levy's
        // rate in the Millfile row.
        Execute("Update Millfile set S1MR = 0");
        Page page = Bill();
        const double bandTop = Starting(page, c.date).pageY;
        EXPECT_DOUBLE_EQ(One(page, c.caption).pageY, bandTop + 1350);
        Execute("Update Millfile set S1MR = 0.5, S1TaxName = 'DEBT'");
        page = Bill();
        // The band's top is read again from the new page, so the comparison shows that the table
        // itself grew and not that the whole band moved.
        EXPECT_GT(One(page, c.caption).pageY, Starting(page, c.date).pageY + 1350);
    }
}

TEST_F(BillPageTest, WithoutAnyLevyTheTotalsArePrintedAsZero)
{
    Execute("Update Millfile set SMR = 0, S1MR = 0");
    SetBill("School = 0, School1 = 0, ExcFace = 0");
    const Page page = Bill();
    EXPECT_EQ(page.FindText("SCHOOL"), nullptr);
    const Item &total = One(page, "TOTAL TAX DUE");
    int zeros = 0;
    // The text .00 may stand elsewhere on the page too, so only those on the total's line are
    // counted: one each for discount, face and penalty.
    for (const Item *item : All(page, ".00"))
        zeros += item->pageY == total.pageY;
    EXPECT_EQ(zeros, 3);
}

// ---- property block and exclusions ----

TEST_F(BillPageTest, WithoutExclusionsTheRowsAndSummaryAreLeftOutAndTheNoticesStayPut)
{
    const Page with = Bill();
    SetBill("HSExclusion = 0, FSExclusion = 0");
    const Page without = Bill();
    for (const char *text : {"ACT 1 EXCLUSION -", "ACT 1 ADJUSTED TOTAL -", "Homestead Exclusion",
                             "Total Act 1 Exclusion"})
        EXPECT_EQ(without.FindText(text), nullptr) << text;
    for (const char *text : {"If the tax office is not accessible to", "TAXPAYER OR MORTGAGE HOLDER COPY",
                             "Pay Tax Collector before 12/31/2019. On or after 01/01/2020,"})
        EXPECT_DOUBLE_EQ(One(without, text).pageY, One(with, text).pageY) << text;

    // A negative total counts as none.
    SetBill("HSExclusion = 100, FSExclusion = -200");
    // The two exclusions add up to 100 - 200 = -100. The sum decides, so the positive homestead
    // exclusion alone does not bring the rows back.
    EXPECT_EQ(Bill().FindText("ACT 1 EXCLUSION -"), nullptr);
}

TEST_F(BillPageTest, AFarmsteadExclusionAloneIsSubtractedAndSummarised)
{
    SetBill("HSExclusion = 0, FSExclusion = 5000");
    const Page page = Bill();
    EXPECT_DOUBLE_EQ(One(page, "-5000").pageY, One(page, "ACT 1 EXCLUSION -").pageY);
    // The assessment of 35000 less the farmstead exclusion of 5000 leaves 30000. The homestead row
    // is still printed, with a 0, because the summary appears as a whole or not at all.
    EXPECT_DOUBLE_EQ(One(page, "30000").pageY, One(page, "ACT 1 ADJUSTED TOTAL -").pageY);
    const Item &homestead = One(page, "Homestead Exclusion");
    EXPECT_DOUBLE_EQ(One(page, "0").pageY, homestead.pageY);
    // The amount 5000 stands both in the farmstead row and in the total; the last one recorded is
    // the total's.
    EXPECT_DOUBLE_EQ(All(page, "5000").back()->pageY, One(page, "Total Act 1 Exclusion").pageY);
}

TEST_F(BillPageTest, KvSummaryShowsTheReductionsAndItsBlockOnlyTheDescription)
{
    SetSchoolName(kKV);
    // The reductions are tax money, not assessments, and print with a dollar sign, thousands comma
    // and cents: 1234.5 becomes $1,234.50. A zero reduction still prints as $0.00.
    SetBill("HSReduction = 1234.5, FSReduction = 0");
    Page page = Bill();
    One(page, "Parcel #: 03-1-001234");
    One(page, "LOT 7 OAK ST");
    for (const char *text : {"Map #: 01-02-003", "OSKA TOWNSHIP", "RESIDENTIAL", "HOUSE", "Deed Ref: 1234/0567",
                             "Acreage: 1.25"})
        EXPECT_EQ(page.FindText(text), nullptr) << text;
    const double h8 = LineHeight("ARIAL", 8, false);
    EXPECT_NEAR(One(page, "ASSESSED LAND -").pageY, One(page, "Parcel #: 03-1-001234").pageY + 2 * h8 + 50, 0.01);
    One(page, "ASSESSED BLDG -");
    One(page, "LESS EXCLUSION -");
    One(page, "NET BASE ASSESSMENT -");
    One(page, "$1,234.50");
    One(page, "$0.00");
    EXPECT_EQ(All(page, "$1,234.50").size(), 2u); // the homestead row and the total
    One(page, "Total Exclusion");

    // Reductions without exclusions print no summary.
    SetBill("HSExclusion = 0, FSExclusion = 0");
    // The reduction of 1234.50 is still stored at this point. The exclusions alone decide whether
    // the summary is printed.
    page = Bill();
    EXPECT_EQ(page.FindText("$1,234.50"), nullptr);
}

TEST_F(BillPageTest, DeedAndAcreageTexts)
{
    struct Case {
        const char *book, *page, *acreage;
        const char *deed, *acres;
    };
    // The slash follows the book even when the page is missing, but disappears when both are
    // blank. Texts of blanks count as empty, and the acreage keeps three decimals.
    for (const Case &c : {Case{"1234", "", "", "Deed Ref: 1234/", "Acreage: "},
                          Case{"", "  ", "  ", "Deed Ref: ", "Acreage: "},
                          Case{"12", "34", "10.12345", "Deed Ref: 12/34", "Acreage: 10.123"}}) {
        SCOPED_TRACE(c.deed);
        SetBill("DeedBook = ?, DeedPage = ?, Acreage = ?", {c.book, c.page, c.acreage});
        const Page page = Bill();
        One(page, c.deed);
        One(page, c.acres);
    }
}

// ---- notices and taxpayer block ----

TEST_F(BillPageTest, TaxpayerBlockTakesTheSameHeightWhateverAddressLinesItHas)
{
    struct Case {
        const char *addr1, *addr2;
        std::vector<const char *> lines; // under the name, in order
    };
    // The cases leave two, one, one and no address lines. A blank first line gives its place to
    // the second, and the city follows directly, yet what stands below the block must not move.
    const std::vector<Case> cases{{"12 OAK ST", "APT 2", {"12 OAK ST", "APT 2"}},
                                  {"12 OAK ST", "", {"12 OAK ST"}},
                                  {"   ", "APT 2", {"APT 2"}},
                                  {"", "", {}}};
    // A value below zero means not yet measured: the first case sets the reference, and the later
    // ones must match it exactly.
    double dueY = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.size());
        SetBill("Addr1 = ?, Addr2 = ?", {c.addr1, c.addr2});
        const Page page = Bill();
        const Item &name = One(page, "SMITH JOHN");
        EXPECT_TRUE(name.font.bold);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_NEAR(All(page, c.lines[i]).front()->pageY, name.pageY + (i + 1) * h9, 0.05) << c.lines[i];
        EXPECT_NEAR(One(page, "VALCREST PA  17001").pageY, name.pageY + (c.lines.size() + 1) * h9, 0.05);
        const double y = Starting(page, "Pay Tax Collector before ").pageY;
        if (dueY < 0)
            dueY = y;
        EXPECT_DOUBLE_EQ(y, dueY);
    }
}

// A Null address line, as a file made elsewhere or restored holds it, prints
// as a blank one: nothing under the taxpayer block moves up into the notices.
TEST_F(BillPageTest, ANullAddressLinePrintsAsABlankOneInBothLayouts)
{
    struct Case {
        const char *blank, *null;
    } cases[] = {{"Addr1 = ''", "Addr1 = Null"},
                 {"Addr2 = ''", "Addr2 = Null"},
                 {"Addr1 = '', Addr2 = ''", "Addr1 = Null, Addr2 = Null"}};
    for (const char *school : {"VALCREST AREA", kKV}) {
        SetSchoolName(school);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(school) + ": " + c.null);
            // Fills both address lines again, because the case before may have left one of them
            // Null or empty and would otherwise change this one.
            SetBill("Addr1 = '12 OAK ST', Addr2 = 'APT 2'");
            SetBill(c.blank);
            const Page blank = Bill();
            SetBill(c.null);
            const Page null = Bill();
            // Compares the pages as whole dumps and not by chosen texts, so a shift further down
            // the page shows up as well.
            EXPECT_EQ(null.Dump(), blank.Dump());
        }
    }
}

TEST_F(BillPageTest, GeneralNoticesAndBoxesStandByTheirTextWidths)
{
    const Page page = Bill();
    One(page, "Pay Tax Collector before 12/31/2019. On or after 01/01/2020,");
    One(page, "1 COURT SQ  ROOM 5  VALCREST, PA.  17001");
    EXPECT_EQ(page.FindText("CERTIFIED CHECK OR MONEY"), nullptr);
    // This is the widest line of the access notice. The notice starts at 7250 less that width, so
    // the line ends at 7250, 50 short of the box's right edge at 7300.
    const double w = std::nearbyint(Width("made to accommodate the disabled.", "ARIAL", 9, false));
    const Item &access = One(page, "If the tax office is not accessible to");
    EXPECT_DOUBLE_EQ(access.pageX, 7250 - w);
    const Item &escrow = One(page, "If taxes are escrowed, forward bill to mortgage holder for payment");
    EXPECT_NEAR(escrow.pageX + escrow.width, 11000, 0.5);
    bool accessBox = false, escrowBox = false;
    // The boxes are found by their edges, as they carry no text. The escrow box starts 25 above
    // its notice and ends at 11050, 50 to the right of it.
    for (const Item *box : Shapes(page, ItemKind::Box)) {
        // 600 high, as drawn.
        accessBox |= box->pageX2 == 7300 && box->pageY == access.pageY &&
                     box->pageY2 - box->pageY == 600;
        escrowBox |= box->pageX2 == 11050 && box->pageY == escrow.pageY - 25;
    }
    EXPECT_TRUE(accessBox);
    EXPECT_TRUE(escrowBox);
    // An empty second address line of the bureau leaves four blanks.
    Execute("Update tbl_County set Address2 = ''");
    // Two blanks part each piece of the address from the next, so an empty piece in the middle
    // leaves the pairs on both its sides.
    One(Bill(), "1 COURT SQ    VALCREST, PA.  17001");
}

TEST_F(BillPageTest, KvNoticesReplaceTheDueAndEscrowNotices)
{
    SetSchoolName(kKV);
    SetBill("ZipCode2 = ''");
    const Page page = Bill();
    EXPECT_EQ(page.FindText("If taxes are escrowed, forward bill to mortgage holder for payment"), nullptr);
    EXPECT_EQ(page.FindText("charges are added and unpaid taxes are payable to Tax Claim Bureau,"), nullptr);
    One(page, "TAXPAYER:");
    // The blank before the second part of the ZIP code is printed even when that part is empty,
    // hence the blank at the end.
    One(page, "VALCREST PA  17001 ");
    EXPECT_TRUE(One(page, "CERTIFIED CHECK OR MONEY").font.bold);
    EXPECT_DOUBLE_EQ(One(page, "If the tax office is not accessible to").pageX, 7800);
    const Item &to = One(page, "UNPAID ACCOUNTS RETURNED FOR COLLECTION AFTER DEC. 31 TO ");
    const Item &bureau = One(page, "COUNTY TAX CLAIM BUREAU.");
    EXPECT_DOUBLE_EQ(bureau.pageY, to.pageY);
    // The sentence is drawn in two pieces, because its second half is bold. The bold text must
    // start exactly where the plain one ends; the blank after "TO" makes the gap.
    EXPECT_NEAR(bureau.pageX, to.pageX + to.width, 0.01);
    EXPECT_TRUE(bureau.font.bold);
    EXPECT_FALSE(to.font.bold);
    // The bankruptcy notice follows the receipt captions, in Arial 12.
    const Item &captions = One(page, "Tax Collector");
    const Item &first =
        One(page, "If you have filed for bankruptcy, this Notice is being provided for information purposes only;");
    EXPECT_NEAR(first.pageY, captions.pageY + 2 * h9, 0.05);
    EXPECT_EQ(first.pageX, 1000);
    EXPECT_EQ(first.font.size, 12);
}

TEST_F(BillPageTest, CopyStripCaptionsShareTheRulesLine)
{
    const Page page = Bill();
    const Item &paid = One(page, "Amount Paid");
    EXPECT_DOUBLE_EQ(One(page, "Date").pageY, paid.pageY);
    EXPECT_DOUBLE_EQ(One(page, "Tax Collector").pageX, 9950);
    bool rule = false;
    for (const Item *line : Shapes(page, ItemKind::Line))
        rule |= line->pageX == 7000 && line->pageX2 == 11000 && line->pageY == paid.pageY;
    EXPECT_TRUE(rule);
}

// ---- coupons ----

TEST_F(BillPageTest, ABillWithoutInstallmentsGetsACutLineAndTheFullPaymentStubOnly)
{
    // A first payment of 0 marks a bill that is not paid in installments, so the stubs for them
    // are left out.
    SetBill("Payment1 = 0");
    const Page page = Bill();
    const auto cuts = [&] {
        std::vector<const Item *> out;
        for (const Item *item : page.Texts())
            if (item->text.starts_with("- - "))
                out.push_back(item);
        return out;
    }();
    ASSERT_EQ(cuts.size(), 2u);
    // The copy strip's last line ends below 6400: the coupons start under it.
    const Item &strip = One(page, "Tax Collector");
    // The coupons start at the strip's bottom edge rounded up to a whole twip, so the cut line
    // cannot run into the captions. The full payment stub's own cut line lies 3440 further down.
    const double top = std::ceil(strip.pageY + strip.height);
    EXPECT_GT(top, 6400);
    EXPECT_DOUBLE_EQ(cuts[0]->pageY, top);
    EXPECT_DOUBLE_EQ(cuts[1]->pageY, top + 3440);
    EXPECT_EQ(All(page, "TAX COLLECTOR COPY - MUST RETURN WITH PAYMENT FOR PROPER CREDIT").size(), 1u);
    EXPECT_EQ(page.FindText("If you are paying your bill in full please return this portion"), nullptr);
    for (const Item *item : page.Texts())
        EXPECT_EQ(item->text.find("Installment Payment #"), std::string::npos) << item->text;
    One(page, "$980.00");
    const Item &control = One(page, "Control #: 001234     Tax Map 01-02-003");
    EXPECT_DOUBLE_EQ(control.pageX, 500);
}

TEST_F(BillPageTest, InstallmentStubsAreStackedAboveTheFullPaymentStub)
{
    const Page page = Bill();
    const auto headers = All(page, "TAX COLLECTOR COPY - MUST RETURN WITH PAYMENT FOR PROPER CREDIT");
    // Two installment stubs and the full payment stub each carry the header. The stubs run from
    // the third installment down to the second.
    ASSERT_EQ(headers.size(), 3u);
    const Item &third = One(page, "Installment Payment # 3");
    const Item &second = One(page, "Installment Payment # 2");
    EXPECT_LT(third.pageY, second.pageY);
    // The installments are 400, 400 and 200 of the face of 1000. Their penalty amounts add 10 %:
    // 440.00 for the second and 220.00 for the third.
    One(page, "Due 12/31/2019 Pay Face Amount of $200.00");
    One(page, "After 10/31/2019 Pay Penalty Amount of $440.00");
    One(page, "Due 08/31/2019 Pay Face Amount of $400.00");
    One(page, "After 08/31/2019 no installment payments allowed by resolution");
    // The second stub's cut line follows the third stub's last line directly.
    const Item &lastOfThird = One(page, "After 12/31/2019 Pay Penalty Amount of $220.00");
    EXPECT_NEAR(headers[1]->pageY, lastOfThird.pageY + 2 * h9, 0.05);
    const Item &full = One(page, "If you are paying your bill in full please return this portion");
    EXPECT_DOUBLE_EQ(full.pageY, All(page, "Control #: 001234     Tax Map 01-02-003").back()->pageY);
    const Item &bill = *All(page, "BILL #     1").back();
    EXPECT_NEAR(bill.pageX + bill.width, 11050, 0.01);
    // The payment box shows the school levy alone, with its percentages.
    SetBill("School1 = 99, S1Discount = 97, S1Penalty = 109");
    const Page withDebt = Bill();
    // With the second levy added in, the discount amount would read 980 + 97 = $1,077.00. The
    // percentages come from the school levy as well: 20 off 1000 is 2.00%, and 100 on top is
    // 10.00%.
    for (const char *text : {"$980.00", "$1,000.00", "$1,100.00", "2.00%", "10.00%"})
        One(withDebt, text);
}

TEST_F(BillPageTest, CouponAddressPullsThePayeeUpHalfALineWhenALineIsBlank)
{
    const Page one = Bill();
    // The name stands first in the taxpayer block and then on the coupon, so index 1 is the
    // coupon's.
    const Item &name = *All(one, "SMITH JOHN")[1];
    const double hH = h9; // the recording printer's "H" is one line high
    // The ordinary bill has one address line, and the payee follows 4.5 lines below the name. With
    // a second address line it is 5, so a blank line takes away half a line and not a whole one.
    EXPECT_NEAR(All(one, "Payable to: JANE Q COLLECTOR").front()->pageY - name.pageY, 4.5 * hH, 0.05);
    SetBill("Addr2 = 'APT 2'");
    const Page two = Bill();
    EXPECT_NEAR(All(two, "Payable to: JANE Q COLLECTOR").front()->pageY - All(two, "SMITH JOHN")[1]->pageY, 5 * hH,
                0.05);
}

// ---- address page ----

TEST_F(BillPageTest, AddressPageKeyLineReturnAddressAndStampBox)
{
    SetBill("Control = '001234', BillNo = '  567'");
    // The bill number is stored with leading blanks and typed without them, and must still be
    // found. The key line prints it as stored, which gives three blanks before 567.
    const auto pages = Print("567", 1);
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages[0];
    EXPECT_DOUBLE_EQ(One(page, "03-1-001234 SC RE   567").pageY, 1000);
    One(page, "OSKA TOWNSHIP TAX COLL.");
    EXPECT_DOUBLE_EQ(One(page, "*** OFFICIAL SCHOOL REAL ESTATE TAX BILL  ***").pageY, 3000);
    EXPECT_DOUBLE_EQ(One(page, "SMITH JOHN").pageY, 4250);
    EXPECT_EQ(Shapes(page, ItemKind::Line).size(), 5u);
    EXPECT_EQ(One(page, "   Postage").pageX, 9260);
}

TEST_F(BillPageTest, AddressPageOfKvLeavesOutTheMunicipalityAndEmptyLines)
{
    SetSchoolName(kKV);
    Execute("Update Millfile set Line2 = '', Line3 = '  '");
    SetBill("Addr1 = '', Addr2 = '', City = '', State = '', ZipCode = ''");
    const Page page = Mailer();
    for (const Item *item : page.Texts())
        EXPECT_EQ(item->text.find("TAX COLL."), std::string::npos) << item->text;
    const Item &line1 = One(page, "JANE Q COLLECTOR");
    const Item &endorsement = One(page, "Address Service Requested");
    EXPECT_NEAR(endorsement.pageY, line1.pageY + 2 * h9, 0.05);
    const double h12 = LineHeight("ARIAL", 12, false);
    // With city, state and ZIP code empty, only the three blanks between them remain, and they are
    // still printed as a line. It stands directly under the name, since the two empty address
    // lines take no room.
    EXPECT_NEAR(One(page, "   ").pageY, One(page, "SMITH JOHN").pageY + h12, 0.05);
}

} // namespace
} // namespace school::taxbill::testing
