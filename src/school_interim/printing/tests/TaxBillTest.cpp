// The school interim tax bill on the recording printer: the interim numbers and
// the interim assessment where the sections print them, the current version and
// the current address, the lookup's announcements, and runs that print nothing.
#include "InterimPrintFixture.h"
#include "Receipts.h"

#include "school_interim/printing/frmPrintTaxBill.h"
#include "county_interim/InterimBill.h"

#include "printing/Printer.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Recording.h"
#include "vb/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using core::gcnWritable;

namespace {

using namespace forms;
using school_interim::frmPrintTaxBill;
using school_interim::testing::InterimPrintTest;
using school_interim::testing::kBill;

// Most tests follow one pattern: change the rows with Execute, queue the messages the form must
// show, drive the form or call PrintBill, then read the recorded page. A queued message is checked
// by dialogs.Verify, and the page items are checked by text, position and font.
class SchoolInterimBill : public InterimPrintTest {};

// The years are the database's tax year and the next, as on the school bill,
// whatever the clock says.
TEST_F(SchoolInterimBill, TheNoticeTitleNamesTheTaxYearAndTheNext)
{
    // The district name arrives padded with blanks and the title drops them; the second year is
    // the first plus one.
    EXPECT_EQ(school_interim::NoticeTitle("2019", "TARROW SD    "),
              "SCHOOL REAL ESTATE INTERIM TAX NOTICE FOR TAX YEAR 2019-2020 - TARROW SD");
    // Either interim run, and a year other than the clock's.
    for (const auto &[run, year, years] : {std::tuple{1, "2019", "2019-2020"}, {2, "2031", "2031-2032"}}) {
        SCOPED_TRACE(years);
        // The run number is written to the district and to every bill, so the two agree whichever
        // interim is being tried.
        Execute("Update tbl_District set IntNo = ?", {run});
        Execute("Update TCMaster set IntNo = ?", {run});
        Execute("Update Millfile set TaxYear = ?", {std::string(year)});
        const printing::Page &page = PrintBill("1");
        // The title must occur twice on the page: once on the notice and once on the collector
        // copy.
        EXPECT_EQ(All(page, std::string("SCHOOL REAL ESTATE INTERIM TAX NOTICE FOR TAX YEAR ") + years +
                                " - TARROW SCHOOL DISTRICT")
                      .size(),
                  2u);
    }
}

// This needs no database, form or printer, so it is a plain TEST without the fixture and only asks
// PermitFor.
TEST(SchoolInterimPostage, EachCodeHasItsOwnImprint)
{
    struct Case {
        const char *code, *postOffice, *permit;
    };
    // Town and permit have to be compared together: 030 and 120 share Quenlow under different
    // permits, while 070 and 100 share Permit No. 97 in different towns. A null post office marks
    // a code for which PermitFor must return null.
    const Case cases[] = {
        {"020", "Tarrowby Ferry, PA.", "Permit No. 95"}, {"030", "Quenlow, PA.", "Permit No. 68"},
        {"120", "Quenlow, PA.", "Permit No. 61"},        {"070", "Oskavale, PA.", "Permit No. 97"},
        {"100", "Wystrel, PA.", "Permit No. 97"},        {"130", "Oskavale, PA.", "Permit No. 63"},
        {"080", nullptr, nullptr},                       {"110", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        // The county interim bill's permits: the one table of them.
        const auto *indicium = county_interim::PermitFor(c.code);
        if (!c.postOffice) {
            EXPECT_EQ(indicium, nullptr) << c.code;
            continue;
        }
        // ASSERT stops the test here, because the next lines dereference the pointer.
        ASSERT_NE(indicium, nullptr) << c.code;
        EXPECT_STREQ(indicium->town, c.postOffice);
        EXPECT_STREQ(indicium->permit, c.permit);
    }
}

TEST_F(SchoolInterimBill, TheInterimNumberFollowsTheBillNumberWithoutItsBlanks)
{
    struct Case {
        const char *stored;
        int run;
        const char *printed;
    };
    // The stored number is padded to five characters. "   45" in run 2 prints as I2-45, and "
    // 0" in run 1 keeps its zero and prints as I1-0.
    for (const Case c : {Case{"   45", 2, "I2-45"}, Case{"    0", 1, "I1-0"}}) {
        Execute("Update TCMaster set IBillNo = ?, IntNo = ? where BillNo = ?", {c.stored, c.run, kBill});
        const printing::Page &page = PrintBill("1");
        const std::string suffix = c.printed;

        // Notice: from X 8000 in 14-point bold, two 9-point bold lines below the county name.
        const printing::Item &notice = One(page, "BILL #     1  " + suffix);
        EXPECT_EQ(notice.x, 8000);
        EXPECT_NEAR(notice.y, 925 + 2 * LineHeight(9, true), 1);
        EXPECT_EQ(notice.font.size, 14);
        EXPECT_TRUE(notice.font.bold);
        // Adding the width to x gives the right edge, so this checks that the county name ends at
        // 11050 however wide its text is.
        EXPECT_EQ(One(page, "VALCREST").x + One(page, "VALCREST").width, 11050);

        // Collector copy: the interim number under the bill number, 50 twips above the title beside it.
        EXPECT_EQ(One(page, "BILL #     1").x, 9400);
        // The interim number is an item of its own here, with a leading blank, and starts 50 twips
        // left of the bill number at 9400.
        const printing::Item &interim = One(page, " " + suffix);
        EXPECT_EQ(interim.x, 9350);
        // One 12-point bold line below 7000, less 50. The title beside it therefore lies exactly
        // one such line below 7000, as checked next.
        EXPECT_NEAR(interim.y, 7000 + LineHeight(12, true) - 50, 1);
        const std::string title = school_interim::NoticeTitle("2020", "TARROW SCHOOL DISTRICT");
        const auto titles = All(page, title);
        // The second title is indexed below, so a missing one must end the test instead of reading
        // past the vector.
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_NEAR(titles[1]->y, interim.y + 50, 1);
        EXPECT_EQ(titles[1]->x, 500);

        const printing::Item &key = One(page, "02-0-012345 S R     1  " + suffix);
        EXPECT_EQ(key.x, 1000);
        EXPECT_EQ(key.y, 11200);
    }
}

TEST_F(SchoolInterimBill, TheNoticeTitleIsCentredWhiteOnTheBlackBar)
{
    const printing::Page &page = PrintBill("1");
    const std::string title = school_interim::NoticeTitle("2020", "TARROW SCHOOL DISTRICT");
    // The title is on the page twice; the first is the notice's, at the top, and the second
    // belongs to the collector copy.
    const printing::Item &item = *All(page, title).front();
    EXPECT_EQ(item.y, 625);
    // The centre is the left edge plus half the width, with 1 twip allowed for rounding.
    EXPECT_NEAR(item.x + item.width / 2, 5775, 1);
    EXPECT_EQ(item.color, printing::vbWhite);
    // The bar has to be the first item of the page: drawn after the title, a filled box would
    // cover the white text.
    const printing::Item &bar = page.items.front();
    EXPECT_EQ(bar.kind, printing::ItemKind::Box);
    EXPECT_TRUE(bar.filled);
    EXPECT_EQ(bar.x, 500);
    EXPECT_EQ(bar.y2, 850);
}

TEST_F(SchoolInterimBill, TheTaxTableScheduleAndPropertyBlockOfTheNotice)
{
    // An acreage of 0 leaves "ACREAGE: " alone; a lower improvement gives a negative interim assessment.
    Execute("Update TCMaster set Acreage = '0', SDiscount = 0.5 where BillNo = ?", {kBill});
    // A discount rate of 0 must still print, as ".00%", and the discount of 0.5 set above as
    // ".50": neither gets a leading zero.
    Execute("Update Millfile set SD = 0");
    const printing::Page &page = PrintBill("1");

    const printing::Item &rate = One(page, "12.500 ML");
    // The columns are aligned on their right edges, so x plus width is compared instead of x
    // alone.
    EXPECT_NEAR(rate.x + rate.width, 3000, 1);
    EXPECT_EQ(rate.y, 2375);
    const auto face = All(page, "500.00");
    // The test reads the first two matches by index, so it must stop if they are not there.
    ASSERT_GE(face.size(), 3u); // tax row, total, schedule
    EXPECT_NEAR(face[0]->x + face[0]->width, 4450, 1);
    EXPECT_EQ(face[1]->y, 4425);
    const auto noDiscount = All(page, ".00%");
    ASSERT_EQ(noDiscount.size(), 2u);
    EXPECT_NEAR(noDiscount[0]->x + noDiscount[0]->width, 7700, 1);
    EXPECT_EQ(All(page, ".50").size(), 2u);
    One(page, "10.00%");
    One(page, "MAILING DATE: 04/01/2020");

    const auto controls = All(page, "Control #: 02-0-012345");
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]->y, 3200);
    const auto interim = All(page, "-5000");
    // The interim assessment appears on both copies, minus sign included.
    ASSERT_EQ(interim.size(), 2u);
    EXPECT_NEAR(interim[0]->x + interim[0]->width, 7500, 1);
    // The notice leaves a line between the descriptions and the assessments; the collector copy does not.
    const auto land = All(page, "ASSESSED LAND -");
    // Four lines below the control number at 3200 on the notice, against three on the collector
    // copy in the next check; the difference is the blank line.
    EXPECT_NEAR(land[0]->y, 3200 + 4 * LineHeight(9, false), 4);
    EXPECT_NEAR(land[1]->y, controls[1]->y + 3 * LineHeight(9, false), 4);
    EXPECT_EQ(All(page, "ACREAGE: ").size(), 2u);
    EXPECT_EQ(All(page, "INTERIM DATE: 03/15/2020").size(), 2u);
    EXPECT_EQ(All(page, "35000").size(), 2u);
    EXPECT_EQ(All(page, "TARROW BOROUGH").size(), 2u);
}

TEST_F(SchoolInterimBill, TheTaxpayerCopyAndItsReceiptLine)
{
    const printing::Page &page = PrintBill("1");
    const double line = LineHeight(9, false);
    EXPECT_EQ(One(page, "Taxes are due and payable and payment is").y, 4850);
    // Each further line of the block is measured from its first line at 4850, so a line added
    // above would shift every later one.
    EXPECT_NEAR(One(page, "Pay Tax Collector before 12/31/2020").y, 4850 + line, 1);
    One(page, "After 01/15/2021, taxes are payable to Tax Claim Bureau,");
    One(page, "COURTHOUSE, VALCREST, PA.  17001");
    EXPECT_EQ(One(page, "INTERIM TAX BILL").font.size, 12);
    // The city line keeps the blank after an empty extension; an empty Addr2 still takes its line.
    const auto city = All(page, "VALCREST PA  17001 ");
    // Three copies carry the address: the notice, the collector copy and the mailer. The trailing
    // blank is part of the text searched for.
    ASSERT_EQ(city.size(), 3u);
    EXPECT_NEAR(city[0]->y, 4850 + 6 * line, 4);
    for (const char *label : {"Amount Paid", "Date", "Tax Collector"})
        EXPECT_EQ(One(page, label).y, 6375) << label;
    const printing::Item &caption = One(page, "TAXPAYER COPY");
    EXPECT_NEAR(caption.y, 6375 + line, 1);
    EXPECT_EQ(caption.font.size, 12);
    // The note's box is 100 twips wider than the note.
    const printing::Item &note = One(page, "Return both copies with a self addressed stamped envelope for receipt");
    // The flag turns true only for a box starting at 500, 6375. With that left edge, a box 100
    // twips wider than the note ends at 600 + note.width.
    bool boxed = false;
    for (const printing::Item &item : page.items)
        if (item.kind == printing::ItemKind::Box && item.x == 500 && item.y == 6375)
            boxed = std::abs(item.x2 - (600 + note.width)) < 1 && item.y2 == 6625;
    // On failure the dump of the page shows which boxes were drawn.
    EXPECT_TRUE(boxed) << page.Dump();
}

TEST_F(SchoolInterimBill, TheMailerLeavesOutEmptyAddressLinesAndStampsWithoutAPermit)
{
    // An address line of nothing but blanks counts as empty.
    Execute("Update TCMaster set Addr1 = '   ' where BillNo = ?", {kBill});
    // The district code is changed in all three tables so that they agree; 080 is one of the codes
    // for which the postage test expects no permit.
    Execute("Update tbl_District set District = '08'");
    Execute("Update tbl_Twpboro set District = '08'");
    Execute("Update Millfile set District = '08'");
    const printing::Page &page = PrintBill("1");
    const printing::Item &heading = One(page, "*** OFFICIAL SCHOOL INTERIM TAX BILL  ***");
    EXPECT_EQ(heading.x, 3250);
    EXPECT_EQ(heading.y, 12700);
    const auto names = All(page, "SMITH JOHN");
    ASSERT_EQ(names.size(), 3u);
    const double line = LineHeight(12, false);
    // The third name is the mailer's. The city must follow it by one line, which proves that
    // neither the blank Addr1 nor the empty Addr2 took up space.
    EXPECT_NEAR(names[2]->y, 13150 + 2 * line, 2);
    EXPECT_NEAR(All(page, "VALCREST PA  17001 ")[2]->y, names[2]->y + line, 2);
    EXPECT_EQ(One(page, "     Place").x, 10000);
    // Without a permit the stamp wording is printed and the First Class Mail imprint must be
    // absent.
    EXPECT_TRUE(All(page, "First Class Mail").empty());
    One(page, "08-0-012345 S R     1  I1-45");
}

// With several versions stored, the last adjustment supplies the amounts and the last address
// change supplies the name and address.
TEST_F(SchoolInterimBill, AnAdjustedBillWithAChangedAddressPrintsItsCurrentVersionAndAddress)
{
    AddAdjustment(0, "450");
    AddAdjustment(1, "420");
    AddAddress(1, "FIRST BUYER");
    AddAddress(2, "NEW OWNER");
    // The messages are expected in the order of the lookup: the original bill, one for each of the
    // two adjustments, then one for each of the two address changes.
    const printing::Page &page =
        PrintBill("1", {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered",
                        "Address Change Encountered", "Address Change Encountered"});
    EXPECT_GE(All(page, "420.00").size(), 3u);
    EXPECT_EQ(All(page, "410.00").size(), 2u);
    EXPECT_EQ(All(page, "470.00").size(), 2u);
    // The original amount must be gone from every part of the page, not just from the tax row.
    EXPECT_TRUE(All(page, "500.00").empty());
    EXPECT_EQ(All(page, "ADJUSTED LOT").size(), 2u);
    EXPECT_EQ(All(page, "NEW OWNER").size(), 3u);
    EXPECT_EQ(All(page, "QUENLOW PA  17002 1234").size(), 3u);
    // The adjustment has an owner name as well, but the changed address takes precedence over it,
    // and the earlier buyer must not show either.
    EXPECT_TRUE(All(page, "ADJUSTED OWNER").empty());
    EXPECT_TRUE(All(page, "FIRST BUYER").empty());
}

TEST_F(SchoolInterimBill, TheLookupShowsEachVersionAndKeepsTheAdjustmentNumber)
{
    AddAdjustment(0, "450");
    AddAdjustment(1, "420");
    auto &form = Instance<frmPrintTaxBill>();
    form.Show();
    std::vector<std::string> shown;
    // Records the adjustment number and name as the form shows them at the moment of the call.
    auto note = [&] { shown.push_back(form.txtAdjNo.Text() + " " + form.txtName.Text()); };
    dialogs.ExpectMessage({"Original Bill Before Adjustment", "Print Tax Bill", vbOKOnly}, vbOK);
    dialogs.ExpectMessage("Adjustment Encountered").ExpectMessage("Adjustment Encountered");
    // The box is typed as "0001" and must come back as the padded bill number the table stores.
    driver.Type(form.txtBillNo, "0001");
    form.txtBillNo_LostFocus();
    note();
    dialogs.Verify();
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_TRUE(form.bBillLoaded);
    // Without an address change, the name is that of the last adjustment, number 1.
    EXPECT_EQ(shown.back(), "1 ADJUSTED OWNER");
    EXPECT_EQ(form.txtAssTotal.Text(), "35000");
    EXPECT_EQ(form.txtOldImpr.Text(), "");

    driver.Click(form.cmdClearScreen);
    EXPECT_EQ(form.txtName.Text(), "");
    EXPECT_EQ(form.txtIntDate.Text(), "");
    // Clearing empties the name and date and drops the loaded flag, but the adjustment number
    // stays at 1.
    EXPECT_EQ(form.txtAdjNo.Text(), "1");
    EXPECT_FALSE(form.bBillLoaded);
}

TEST_F(SchoolInterimBill, TypedLettersAreCapitalsAndOnlyWholeNumbersAreReadAsNumbers)
{
    // Bill 2 is renamed to a number containing a letter, and its PayFlag is blanked.
    Execute("Update TCMaster set BillNo = 'A0001', IBillNo = '    0', PayFlag = ' ' where BillNo = '    2'");
    auto &form = Instance<frmPrintTaxBill>();
    form.Show();
    driver.Type(form.txtBillNo, "a0001");
    EXPECT_EQ(form.txtBillNo.Text(), "A0001");
    form.txtBillNo_LostFocus();
    EXPECT_TRUE(form.bBillLoaded);
    // A number with a letter is looked up as it stands, without the padding that "0001" receives.
    EXPECT_EQ(form.txtBillNo.Text(), "A0001");

    // "1.0" is no bill number: it must not find bill 1.
    form.txtBillNo.SetText("1.0");
    dialogs.ExpectMessage("Bill Number Not On File");
    form.txtBillNo_LostFocus();
    dialogs.Verify();
    // The failed lookup must also drop the flag left true by A0001, or OK could act on the earlier
    // bill.
    EXPECT_FALSE(form.bBillLoaded);
}

TEST_F(SchoolInterimBill, APaidBillIsAnnouncedAndStillPrints)
{
    Execute("Update TCMaster set PayFlag = 'D' where BillNo = ?", {kBill});
    fixtures::Receipt r;
    r.recNum = "202005010001";
    r.billNo = kBill;
    r.control = "012345";
    r.payor = "SMITH JOHN";
    r.checkNum = "1001";
    r.payFlag = "D";
    // The amount in the message is the sum of these two: 1000 - 20 = 980.00. The discount is
    // stored as a negative number.
    r.amounts = {{"School", vb::Currency(1000)}, {"SDiscount", vb::Currency(-20)}};
    fixtures::AddReceipt(gcnWritable, Edition::SchoolInterim1, r);
    // The paid message is the only extra one, and the bill goes on to print after it.
    PrintBill("1", {{"Bill Paid In Full at Discount by SMITH JOHN - Receipt # 202005010001 - Check # 1001\n\r\n\r"
                     " Amount Paid $980.00",
                     "Enter Bill Number", vbOKOnly | vbExclamation}});
}

TEST_F(SchoolInterimBill, RunsThatFindNoPrintableBillPrintNothing)
{
    auto &form = Instance<frmPrintTaxBill>();
    form.Show();
    // The count is taken before the first attempt, so one comparison at the end covers all the
    // refused runs.
    const std::size_t before = printing::RecordedJobs().size();

    // OK with a number no bill has: the lookup's message, the form stays open and empty.
    driver.Type(form.txtBillNo, "999");
    dialogs.ExpectMessage({"Bill Number Not On File", "Enter Bill Number", vbOKOnly | vbExclamation});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.txtBillNo.Text(), "");

    // An exonerated bill cannot be printed; the emptied box is then looked up in its turn.
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    form.txtBillNo.SetText("1");
    dialogs.ExpectMessage({"This Tax Bill Paid Has Been Exonerated", "Print Tax Bill", vbOKOnly | vbExclamation});
    form.txtBillNo_LostFocus();
    dialogs.Verify();
    EXPECT_FALSE(form.bBillLoaded);
    EXPECT_EQ(form.txtName.Text(), "");
    form.txtBillNo.SetText("1");
    // Leaving the box refuses the bill and empties the box; OK then finds nothing loaded and looks
    // up the empty number, which gives the second message.
    dialogs.ExpectMessage("This Tax Bill Paid Has Been Exonerated").ExpectMessage("Bill Number Not On File");
    form.txtBillNo_LostFocus();
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_EQ(printing::RecordedJobs().size(), before);
}

TEST_F(SchoolInterimBill, WithoutATaxBillPrinterOrAnInstallationRowNothingIsPrinted)
{
    auto &form = Instance<frmPrintTaxBill>();
    form.Show();
    const std::size_t before = printing::RecordedJobs().size();

    // The lookup does not need the printer, so the bill loads and the fault shows only when
    // printing is tried.
    Execute("Delete from tbl_Printers where PrinterType = 'TaxBill'");
    driver.Type(form.txtBillNo, "1");
    dialogs.ExpectMessage({"There is currently no tax bill printer assigned.", "Printer Error"});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_TRUE(form.IsLoaded());
    // The form stays open with the bill loaded, so the second OK below needs no retyping.
    EXPECT_TRUE(form.bBillLoaded);

    // A missing Millfile row would leave the bill half filled: the job is discarded.
    Execute("Insert into tbl_Printers (PrinterType, DeviceName) values ('TaxBill', 'Tax Bills')");
    Execute("Delete from Millfile");
    dialogs.ExpectMessage({"The tax bill was not printed.\r\nThere is no Millfile row for the installation.",
                           "Print Tax Bill", vbOKOnly | vbCritical});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    // Neither attempt may leave a job in the recorder, including the one given up for want of a
    // Millfile row.
    EXPECT_EQ(printing::RecordedJobs().size(), before);
    EXPECT_TRUE(form.IsLoaded());
}

TEST_F(SchoolInterimBill, ANumberTypedOverTheLoadedBillIsLookedUpBeforeOK)
{
    Execute("Update TCMaster set PayFlag = ' ' where BillNo = '    2'");
    auto &form = Instance<frmPrintTaxBill>();
    form.Show();
    driver.Type(form.txtBillNo, "1");
    form.txtBillNo_LostFocus();
    ASSERT_TRUE(form.bBillLoaded);
    // Typed without leaving the box, then OK (Enter).
    form.txtBillNo.SetText("2");
    dialogs.ExpectMessage({"Printing Complete.", "Print School Real Estate Tax Bills", vbOKOnly});
    form.cmdOK_Click();
    dialogs.Verify();
    ASSERT_FALSE(printing::RecordedJobs().empty());
    // The trailing blank in the prefix ends the bill number, and the interim number follows it.
    Starting(printing::RecordedJobs().back().pages.at(0), "BILL #     2 ");
}

TEST_F(SchoolInterimBill, TheBillIsLetterPortraitAfterALandscapeJob)
{
    Execute("Update tbl_Printers set DeviceName = 'Gone Away' where PrinterType = 'TaxBill'");
    // An earlier job leaves these settings on the shared Printer object, so the bill must set its
    // own orientation and paper size or it would print landscape on legal paper.
    printing::Printer().Orientation(printing::vbPRORLandscape);
    printing::Printer().PaperSize(printing::vbPRPSLegal);
    const printing::Page &page = PrintBill("1");
    EXPECT_EQ(page.orientation, printing::vbPRORPortrait);
    EXPECT_EQ(page.paperSize, printing::vbPRPSLetter);
}

TEST_F(SchoolInterimBill, AfterAPrintedBillTheFormHasClosed)
{
    PrintBill("1");
    auto &form = Instance<frmPrintTaxBill>();
    EXPECT_FALSE(form.IsLoaded());
    // Showing the form again must start afresh: neither the number nor the loaded flag of the
    // printed bill may survive the unload.
    form.Show();
    EXPECT_FALSE(form.bBillLoaded);
    EXPECT_EQ(form.txtBillNo.Text(), "");
}

} // namespace
