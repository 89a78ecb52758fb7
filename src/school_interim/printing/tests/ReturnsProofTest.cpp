// The interim returns proof: which bills are listed and from which version, the
// page breaks, and the totals block on a page of its own.
#include "InterimPrintFixture.h"

#include "school_interim/printing/frmPrintReturnsProof.h"

#include "core/MdlPublicFunctions.h"

#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::FormatRight;

namespace {

using namespace forms;
using school_interim::frmPrintReturnsProof;
using school_interim::testing::InterimPrintTest;
using school_interim::testing::kBill;

// Drives the returns proof form the way a user would and checks what it sends to the recording
// printers. A test first shapes bills in TCMaster and TCAdjust, then Print() opens the form,
// clicks OK and hands back the pages of the new job for checks on texts and positions. Runs that
// must be refused don't go through Print(), because it expects the completion message and a closed
// form; they click OK themselves and compare the job count before and after. The fixture leaves
// one unpaid bill of 500.00, which the expected counts and totals include.
class SchoolInterimReturnsProof : public InterimPrintTest {
protected:
    // Returns the pages by value, so a test can keep them without depending on the recorder's own
    // list of jobs. The job count is taken before the click so that NewJob can tell this run's job
    // from earlier ones, and the message is queued before the click because the run shows it while
    // the click is being handled.
    std::vector<printing::Page> Print()
    {
        auto &form = Instance<frmPrintReturnsProof>();
        form.Show();
        const std::size_t before = printing::RecordedJobs().size();
        dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
        driver.Click(form.cmdOK);
        dialogs.Verify();
        EXPECT_FALSE(form.IsLoaded());
        return NewJob(before);
    }
    static bool Has(const printing::Page &page, std::string_view text) { return page.FindText(text) != nullptr; }
};

// Covers the choice of version from both sides: one bill that looks due in TCMaster but is not,
// and one that looks empty there but is due.
TEST_F(SchoolInterimReturnsProof, ListsTheBillsTheReturnsReturnInTheirCurrentVersion)
{
    // Bill 2: billed 100.00, adjusted down to nothing: not returned, not listed.
    Execute("Update TCMaster set PayFlag = ' ', AdjFlag = 'A', Name = 'JONES MARY' where BillNo = '    2'");
    // Two rows, so that the highest AdjNo has to win: row 0 still owes 50.00 and row 1 owes
    // nothing. A proof that stopped at row 0 would list JONES MARY.
    Execute("Insert into TCAdjust (BillNo, AdjNo, School, School1, SPenalty, S1Penalty, AdjFlag) "
            "values ('    2', 0, 50, 0, 55, 0, 'A'), ('    2', 1, 0, 0, 0, 0, 'A')");
    // Bill 3: billed without school tax and adjusted upward: returned, so listed.
    Execute("Update TCMaster set PayFlag = ' ', AdjFlag = 'A', School = 0, Name = 'RAISED LATER' where BillNo = 'X0001'");
    // The penalty amount of 88 is 8.00 over the face of 80 and feeds the penalty total checked on
    // the last page.
    Execute("Insert into TCAdjust (BillNo, AdjNo, School, School1, SPenalty, S1Penalty, AdjFlag) "
            "values ('X0001', 0, 80, 0, 88, 0, 'A')");
    // A bill paid at penalty is never listed.
    Execute("Insert into TCMaster (BillNo, Control, Name, PayFlag, AdjFlag, School, School1, SPenalty, S1Penalty) "
            "values ('    9', '000009', 'PAID UP', 'P', ' ', 300, 0, 330, 0)");

    const auto pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    const printing::Page &list = pages[0];
    const double W = list.width;
    // x plus width is the right edge, so this and the sums below check right alignment whatever
    // width the text takes in its font.
    EXPECT_EQ(One(list, "1").x + One(list, "1").width, 550);
    One(list, "-00");
    One(list, "RAISED LATER");
    EXPECT_EQ(All(list, "$80.00").size(), 2u); // its face, and the total face returned
    EXPECT_FALSE(Has(list, "JONES MARY"));
    EXPECT_FALSE(Has(list, "PAID UP"));
    const auto faces = All(list, "$500.00");
    ASSERT_EQ(faces.size(), 2u);
    // The bill's own face ends 3000 units left of the page edge, and its total face returned ends
    // at the edge itself.
    EXPECT_NEAR(faces[0]->x + faces[0]->width, W - 3000, 1);
    EXPECT_NEAR(faces[1]->x + faces[1]->width, W, 1);
    EXPECT_EQ(All(list, "$.00").size(), 2u); // the second tax of each
    One(list, "Tax Collector Returns Proof Report - School Interim #1");
    EXPECT_EQ(list.orientation, printing::vbPRORPortrait);

    // The totals stand on a page of their own, under its heading.
    const printing::Page &totals = pages[1];
    One(totals, "Page:    2");
    // Two bills are returned, bill 1 and X0001.
    const printing::Item &count = One(totals, "2");
    EXPECT_NEAR(count.x + count.width, 4500, 1);
    One(totals, "Total Face Amount:");
    // Face is 500.00 + 80.00 = 580.00. With penalty the same bills come to 550.00 + 88.00 =
    // 638.00, which leaves 58.00 as the penalty.
    EXPECT_EQ(All(totals, "$580.00").size(), 3u);
    One(totals, "$58.00");
    const printing::Item &returned = One(totals, "$638.00");
    // Equal y values prove that the amount stands on the line of its label, which finding both
    // texts on the page would not.
    EXPECT_EQ(returned.y, One(totals, "Total Returned:").y);
}

// An empty list is still a complete printout: a list page without bills, then the totals page.
TEST_F(SchoolInterimReturnsProof, WithNoUnpaidBillTheTotalsAreZero)
{
    // There is no where clause, so the fixture's one unpaid bill is marked paid too.
    Execute("Update TCMaster set PayFlag = 'F'");
    const auto pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(Has(pages[0], "Number Of Returns:"));
    One(pages[1], "0");
    EXPECT_EQ(All(pages[1], "$.00").size(), 6u);
}

TEST_F(SchoolInterimReturnsProof, ALongListBreaksItsPagesAboveTheFoot)
{
    // 10 to 149 makes 140 bills, numbered above the fixture's low bill numbers. FormatRight pads
    // each to the five characters a BillNo key holds, as in kBill.
    for (int n = 10; n < 150; ++n)
        Execute("Insert into TCMaster (BillNo, Control, Name, PayFlag, AdjFlag, School, School1, SPenalty, "
                "S1Penalty) values (?, '000001', 'MANY', ' ', ' ', 10, 0, 11, 0)",
                {FormatRight(vb::Variant(n), "####0")});
    const auto pages = Print();
    ASSERT_GE(pages.size(), 3u); // at least two list pages, then the totals
    std::size_t listed = 0;
    for (const printing::Page &page : pages) {
        for (const printing::Item *item : page.Texts()) {
            // The bottom edge of each text must stay on the sheet; a page break that came too late
            // would show here as a row past the foot.
            EXPECT_LE(item->y + item->height, page.height) << item->text;
            listed += item->text == "MANY";
        }
    }
    // No bill may be lost or printed twice where one page ends and the next begins.
    EXPECT_EQ(listed, 140u);
    // The 140 added bills and the fixture's own unpaid bill.
    One(pages.back(), "141");
}

TEST_F(SchoolInterimReturnsProof, AnAdjustmentFlagWithoutItsRowsSendsNothing)
{
    // The flag promises a TCAdjust row, but none is added, so the bill has no current version to
    // list.
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    auto &form = Instance<frmPrintReturnsProof>();
    form.Show();
    const std::size_t before = printing::RecordedJobs().size();
    dialogs.ExpectMessage({std::string("The system has detected an incomplete adjustment transaction. Please got to "
                                       "the UTILITIES menu and run the VERIFY DATA INTEGRITY option to correct this "
                                       "issue."),
                           "Database Integrity Error"});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_EQ(printing::RecordedJobs().size(), before);
}

TEST_F(SchoolInterimReturnsProof, WithoutAReportPrinterTheFormStaysOpen)
{
    // The printer's row stays and loses just its device name, which must count as no printer
    // assigned.
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    auto &form = Instance<frmPrintReturnsProof>();
    form.Show();
    const std::size_t before = printing::RecordedJobs().size();
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error"});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(form.txtControl.Visible());
    EXPECT_EQ(printing::RecordedJobs().size(), before);
}

} // namespace

namespace {

// A bill whose flag is Null or empty is unpaid: it is listed.
TEST_F(SchoolInterimReturnsProof, NullOrEmptyPayFlagIsUnpaid)
{
    // In SQL a comparison with NULL is never true, so a plain test of PayFlag against a blank
    // would silently drop the first of these bills.
    Execute("Insert into TCMaster (BillNo, Control, Name, PayFlag, AdjFlag, School, School1, SPenalty, S1Penalty) "
            "values ('    8', '000008', 'NULL FLAG', NULL, ' ', 30, 0, 33, 0), "
            "('    9', '000009', 'EMPTY FLAG', '', ' ', 40, 0, 44, 0)");
    const auto pages = Print();
    ASSERT_FALSE(pages.empty());
    One(pages[0], "NULL FLAG");
    One(pages[0], "EMPTY FLAG");
}

} // namespace
