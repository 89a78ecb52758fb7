// The school change of address report on the recording printer.
#include "SchoolReportsFixture.h"
#include "TestEnvironment.h"

#include "school/reports/collection/SchoolAddressReport.h"

#include "core/Database.h"

#include "printing/Recording.h"

#include <gmock/gmock.h>

using namespace school::testing;
using forms::vbExclamation;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

constexpr const char *kTitle = "Print Change Of Address Report";

// Drives the form as a user would and reads the result back from the recorded print job, so the
// checks below concern the texts printed and their positions.
class SchoolAddressReportTest : public SchoolReportsTest {
protected:
    school::frmPrintAddressReport &Form()
    {
        auto &f = forms::Instance<school::frmPrintAddressReport>();
        f.Show();
        return f;
    }
    // Picks the print order, types the dates and prints, expecting a run that completes. The
    // reportable box is ticked on request but never unticked, so a later run without it relies on
    // the form coming up with the box clear.
    void Run(forms::OptionButton school::frmPrintAddressReport::*option = &school::frmPrintAddressReport::optControl,
             bool reportableOnly = false, const char *start = "03/01/2019", const char *end = "03/31/2019")
    {
        auto &f = Form();
        driver.Click(f.*option);
        if (reportableOnly)
            driver.Tick(f.chkReportable);
        driver.Type(f.txtStartDate, start);
        driver.Type(f.txtEndDate, end);
        // The expectation has to be in place before the click, because printing raises the message
        // while the click is handled.
        dialogs.ExpectMessage({"Printing complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdPrint);
    }
    // Gathers the plain texts that start exactly at one half's left edge, page by page: x is 250
    // for the left half, or the middle plus 250 for the right, so 6250 on a page 12000 wide. Bold
    // texts are left out.
    static std::vector<std::string> Column(const printing::Job &job, bool right)
    {
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages) {
            const double x = right ? page.width / 2 + 250 : 250;
            for (const printing::Item *item : page.Texts())
                if (item->x == x && !item->font.bold)
                    out.push_back(item->text);
        }
        return out;
    }
};

TEST_F(SchoolAddressReportTest, HeaderNamesTheSchoolOrItsInterim)
{
    AddBill({"    1", "100001"});
    AddChange("100001", "    1", 1, D(2019, 3, 4), "NEW OWNER");
    // An IntNo of 0 prints the plain name, and any other number here is added to it, so 2 gives
    // "School Interim #2".
    struct Case {
        int intNo;
        const char *line;
    } cases[] = {{0, "School"}, {1, "School Interim #1"}, {2, "School Interim #2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Execute("Update tbl_District set IntNo = ?", {vb::Variant(c.intNo)});
        // Each pass prints a job of its own, so the one from the pass before is dropped first.
        printing::ClearRecordedJobs();
        // Typed without leading zeros on purpose: the header checked below must still show
        // 03/01/2019 and 03/31/2019.
        Run(&school::frmPrintAddressReport::optControl, false, "3/1/2019", "3/31/2019");
        const printing::Page &page = OnlyJob().pages[0];
        const double W = page.width;
        const printing::Item *title = page.FindText("Tax Collector Address Change Report");
        ASSERT_NE(title, nullptr);
        // Centred text starts at half of the width left over, and right-aligned text has x plus
        // width equal to W. The small tolerance absorbs floating-point rounding.
        EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
        const printing::Item *line = page.FindText(c.line);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->x, (W - line->width) / 2, 0.01);
        EXPECT_GT(line->y, title->y);
        EXPECT_NE(page.FindText("Transactions From 03/01/2019 To 03/31/2019"), nullptr);
        EXPECT_NE(page.FindText("CENTRAL SD                    "), nullptr);
        const printing::Item *pageNo = page.FindText("Page:    1");
        ASSERT_NE(pageNo, nullptr);
        EXPECT_NEAR(pageNo->x + pageNo->width, W, 0.01);
        const printing::Item *order = page.FindText("Control Number Order ");
        ASSERT_NE(order, nullptr);
        EXPECT_NEAR(order->x + order->width, W, 0.01);
        dialogs.Verify();
    }
}

// The interim editions' tbl_Twpboro has no BTFlag; the header still names the school.
TEST_F(SchoolAddressReportTest, MunicipalityWithoutBoroughFlagStillPrints)
{
    AddBill({"    1", "100001"});
    AddChange("100001", "    1", 1, D(2019, 3, 4), "NEW OWNER");
    Execute("Alter table tbl_Twpboro drop column BTFlag");
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("CENTRAL SD                    "), nullptr);
    EXPECT_NE(page.FindText("School"), nullptr);
    dialogs.Verify();
}

// Three changes to one parcel share a single "before" block, followed by one date line per change.
// The second pass would show repeated or missing lines if the first run left anything behind.
TEST_F(SchoolAddressReportTest, OneBeforeHalfPerParcelAndTheSameReportTwice)
{
    AddBill({"    1", "100001", "DOE JANE", "01-001-001"});
    for (int id = 1; id <= 3; ++id)
        AddChange("100001", "    1", id, D(2019, 3, id), "NEW OWNER");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        printing::ClearRecordedJobs();
        Run();
        const printing::Job &job = OnlyJob();
        EXPECT_THAT(Column(job, false),
                    ElementsAre("Control #: 100001  Map #: 02-001-001", "DOE JANE", "12 MAIN ST",
                                "SPRINGFIELD, PA.  19064", "Change Date: 3/1/2019", "Change Date: 3/2/2019",
                                "Change Date: 3/3/2019"));
        // One new address is printed for each of the three changes. The "-1234" is the second zip
        // part, which CityLine adds only when it is not blank; the old address above has none.
        EXPECT_EQ(All(job.pages[0], "MEDIA, PA.  19063-1234").size(), 3u);
        EXPECT_NE(job.pages[0].FindText("Change #: 3"), nullptr);
        dialogs.Verify();
    }
}

TEST_F(SchoolAddressReportTest, ReportableOnlyFiltersAndRetitles)
{
    AddBill({"    1", "100001"});
    AddBill({"    2", "100002"});
    AddChange("100001", "    1", 1, D(2019, 3, 4), "KEPT OWNER", true);
    // Not reportable and dated on the last day of the range, so this change serves both runs: the
    // ticked box must drop it, and the run without the box must keep it.
    AddChange("100002", "    2", 1, D(2019, 3, 31), "DROPPED OWNER", false);
    Run(&school::frmPrintAddressReport::optName, true);
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("Tax Collector Reportable Address Change Report"), nullptr);
    EXPECT_NE(page.FindText("KEPT OWNER"), nullptr);
    EXPECT_EQ(page.FindText("DROPPED OWNER"), nullptr);
    EXPECT_NE(page.FindText("Name Order           "), nullptr);

    // Without the box the change on the end date itself is included.
    printing::ClearRecordedJobs();
    Run(&school::frmPrintAddressReport::optBill);
    EXPECT_NE(OnlyJob().pages[0].FindText("DROPPED OWNER"), nullptr);
    EXPECT_NE(OnlyJob().pages[0].FindText("Bill Nummber Order   "), nullptr);
}

TEST_F(SchoolAddressReportTest, NothingInTheWindowPrintsNothingAndCloses)
{
    // The date is inside the range but the change is not reportable, so nothing qualifies once the
    // box is ticked.
    AddChange("100001", "    1", 1, D(2019, 3, 4), "NEW OWNER", false);
    auto &f = Form();
    driver.Tick(f.chkReportable);
    driver.Type(f.txtStartDate, "03/01/2019");
    driver.Type(f.txtEndDate, "03/31/2019");
    dialogs.ExpectMessage({"There are no address changes made in this date range.", kTitle, vbOKOnly | vbExclamation});
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // With nothing to print the form unloads after its message, whereas a bad date leaves it open
    // for correction.
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(SchoolAddressReportTest, BadDatesStopBeforeAnythingPrints)
{
    auto &f = Form();
    driver.Type(f.txtStartDate, "1/5/2020");
    driver.Type(f.txtEndDate, "NOT DATE");
    dialogs.ExpectMessage({"End Date Must Be A Valid Date", "Enter End Date", vbOKOnly | vbExclamation});
    driver.Click(f.cmdPrint);
    // The start date was accepted and rewritten with leading zeros before the end date was
    // refused, and the focus then goes to the field at fault.
    EXPECT_EQ(f.txtStartDate.Text(), "01/05/2020");
    EXPECT_EQ(driver.FocusedName(), "txtEndDate");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(SchoolAddressReportTest, PageBreaksKeepEveryBlockOnItsPage)
{
    for (int i = 1; i <= 40; ++i) {
        // The offsets keep every number the same width: parcel 1 gets control 200001 and bill
        // 10001, parcel 40 gets 200040 and 10040.
        const std::string control = std::to_string(200000 + i), bill = std::to_string(10000 + i);
        AddBill({bill, control});
        AddChange(control, bill, 1, D(2019, 3, 4), "NEW OWNER");
    }
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_GT(job.pages.size(), 2u);
    ExpectAllOnPage(job);
    // Blocks are counted across all pages, so one lost or printed twice at a page break would
    // change the total of 40. The heading must also be repeated on each page.
    std::size_t blocks = 0;
    for (const printing::Page &page : job.pages) {
        EXPECT_NE(page.FindText("B E F O R E   C H A N G E"), nullptr);
        blocks += All(page, "Reason: MOVED").size();
    }
    EXPECT_EQ(blocks, 40u);
}

TEST_F(SchoolAddressReportTest, ARunThatFailsPartWaySendsNothing)
{
    AddChange("100001", "    1", 1, D(2019, 3, 4), "NEW OWNER");
    // The form still opens without this table, so the failure comes only when the report is run.
    gcnDatabase.ExecuteNative("Drop Table TCMaster");
    auto &f = Form();
    driver.Type(f.txtStartDate, "03/01/2019");
    driver.Type(f.txtEndDate, "03/31/2019");
    // Collects whatever messages appear instead of expecting one exact text, since only the start
    // of the prompt is checked below.
    AnyMessages messages;
    driver.Click(f.cmdPrint);
    ASSERT_EQ(messages.messages.size(), 1u);
    // A result of 0 from rfind with start position 0 means that the prompt begins with this
    // sentence.
    EXPECT_EQ(messages.messages[0].prompt.rfind("The report stopped before it was finished and nothing was printed.", 0), 0u);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

} // namespace
