// The change of address report on the recording printer.
#include "ReportsFixture.h"

#include "reports/collection/frmPrintAddressReport.h"

#include "core/Database.h"

#include "printing/Recording.h"

#include <gmock/gmock.h>

using namespace reports::testing;
using forms::vbExclamation;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

constexpr const char *kTitle = "Print Change Of Address Report";

struct Change {
    std::string control = "100001";
    std::string billNo = "    1";
    int addrID = 1;
    std::string name = "NEW OWNER";
    std::string map = "01-001-001";
    std::string city = "MEDIA", state = "PA", zip = "19063", zip2 = "";
    vb::Date when = D(2019, 3, 4);
    std::string reason = "MOVED";
    bool reportable = false;
};

class AddressReportTest : public ReportsTest {
protected:
    void AddChange(const Change &c)
    {
        Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
                "ZipCode2, ADate, Reason, Reportable) values (?, ?, ?, ?, ?, '5 OAK LN', '', ?, ?, ?, ?, ?, ?, ?)",
                {c.control, c.billNo, c.addrID, c.name, c.map, c.city, c.state, c.zip, c.zip2, vb::Variant(c.when),
                 c.reason, c.reportable});
    }
    frmPrintAddressReport &Form()
    {
        frmPrintAddressReport &f = forms::Instance<frmPrintAddressReport>();
        f.Show();
        return f;
    }
    void Run(forms::OptionButton frmPrintAddressReport::*option = &frmPrintAddressReport::optControl,
             bool reportableOnly = false, const char *start = "03/01/2019", const char *end = "03/31/2019")
    {
        frmPrintAddressReport &f = Form();
        driver.Click(f.*option);
        if (reportableOnly)
            driver.Tick(f.chkReportable);
        driver.Type(f.txtStartDate, start);
        driver.Type(f.txtEndDate, end);
        dialogs.ExpectMessage({"Printing complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdPrint);
    }
    // The left column's texts, then the right column's, of every entry.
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

TEST_F(AddressReportTest, FormOpensOnControlOrderWithTheFocusOnIt)
{
    frmPrintAddressReport &f = Form();
    EXPECT_TRUE(f.optControl.Value());
    EXPECT_EQ(driver.FocusedName(), "optControl");
    EXPECT_EQ(f.chkReportable.Value(), forms::vbUnchecked);
    EXPECT_DOUBLE_EQ(f.Width(), 4800);
    EXPECT_DOUBLE_EQ(f.Height(), 4620);
    driver.Type(f.txtStartDate, "03/01/2019");
    EXPECT_EQ(driver.FocusedName(), "txtEndDate");
    driver.Type(f.txtEndDate, "03/31/2019");
    EXPECT_EQ(driver.FocusedName(), "cmdPrint");
}

TEST_F(AddressReportTest, NothingSelectedPrintsNothingAndCloses)
{
    AddChange({});
    frmPrintAddressReport &f = Form();
    // A start after the end selects nothing; the dates are not compared.
    driver.Type(f.txtStartDate, "04/01/2019");
    driver.Type(f.txtEndDate, "03/01/2019");
    dialogs.ExpectMessage({"There are no address changes made in this date range.", kTitle, vbOKOnly | vbExclamation});
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(AddressReportTest, EntryShowsTheBilledAddressBesideTheChange)
{
    AddBill({"    1", "100001", "DOE JANE", "01-001-001"});
    Change c;
    c.zip2 = "1234";
    AddChange(c);
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 1u);
    const printing::Page &page = job.pages[0];
    EXPECT_EQ(page.orientation, printing::vbPRORPortrait);
    EXPECT_THAT(Column(job, false), ElementsAre("Control #: 100001  Map #: 01-001-001", "DOE JANE", "12 MAIN ST",
                                                "SPRINGFIELD, PA.  19064", "Change Date: 3/4/2019"));
    EXPECT_THAT(Column(job, true), ElementsAre("Change #: 1", "NEW OWNER", "5 OAK LN", "MEDIA, PA.  19063-1234",
                                               "Reason: MOVED"));
    const printing::Item *changeDate = page.FindText("Change Date: 3/4/2019");
    const printing::Item *reason = page.FindText("Reason: MOVED");
    EXPECT_EQ(changeDate->y, reason->y);
    EXPECT_EQ(changeDate->font.size, 9);
    // Two column heads between two rules.
    const printing::Item *before = page.FindText("B E F O R E   C H A N G E");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->x, 250);
    EXPECT_EQ(page.FindText("A F T E R    C H A N G E")->x, page.width / 2 + 250);
}

TEST_F(AddressReportTest, BeforeColumnOnlyOnTheFirstOfConsecutiveChangesOfAControl)
{
    AddBill({"    1", "100001", "DOE JANE", "01-001-001"});
    AddBill({"    2", "100002", "ROE RICHARD", "01-001-002"});
    Change first;
    first.name = "ALPHA";
    Change other;
    other.control = "100002";
    other.billNo = "    2";
    other.name = "BRAVO";
    Change second;
    second.addrID = 2;
    second.name = "CHARLIE";
    for (const Change *c : {&first, &other, &second})
        AddChange(*c);

    Run();
    std::vector<std::string> left = Column(OnlyJob(), false);
    // 100001 twice in a row: the second entry keeps only its change date.
    EXPECT_THAT(left, ElementsAre("Control #: 100001  Map #: 01-001-001", "DOE JANE", "12 MAIN ST",
                                  "SPRINGFIELD, PA.  19064", "Change Date: 3/4/2019", "Change Date: 3/4/2019",
                                  "Control #: 100002  Map #: 01-001-001", "ROE RICHARD", "12 MAIN ST",
                                  "SPRINGFIELD, PA.  19064", "Change Date: 3/4/2019"));

    // By name the other control comes between: the bill is shown again.
    printing::ClearRecordedJobs();
    dialogs.Verify();
    Run(&frmPrintAddressReport::optName);
    left = Column(OnlyJob(), false);
    EXPECT_EQ(std::count(left.begin(), left.end(), "DOE JANE"), 2);
    EXPECT_NE(OnlyJob().pages[0].FindText("Name Order           "), nullptr);
}

TEST_F(AddressReportTest, ShortControlNumbersAndMissingBills)
{
    // A control shorter than six characters never equals the one kept.
    AddBill({"    1", "1001", "DOE JANE", "01-001-001"});
    Change a;
    a.control = "1001";
    Change b = a;
    b.addrID = 2;
    Change lost;
    lost.control = "999999";
    lost.billNo = "  999";
    AddChange(a);
    AddChange(b);
    AddChange(lost);
    Run();
    std::vector<std::string> left = Column(OnlyJob(), false);
    EXPECT_EQ(std::count(left.begin(), left.end(), "DOE JANE"), 2);
    // The change whose bill is not on file has an empty before column.
    EXPECT_EQ(std::count(left.begin(), left.end(), "Change Date: 3/4/2019"), 3);
    EXPECT_EQ(left.size(), 2u * 5 + 1);
}

TEST_F(AddressReportTest, CityLine)
{
    struct Case {
        const char *city, *zip2, *line;
    } cases[] = {
        {"  MEDIA  ", "", "MEDIA, PA.  19063"},
        {"MEDIA", "    ", "MEDIA, PA.  19063"},
        {"MEDIA", "0042", "MEDIA, PA.  19063-0042"},
    };
    int id = 1;
    for (const Case &c : cases) {
        Change ch;
        ch.addrID = id++;
        ch.city = c.city;
        ch.zip2 = c.zip2;
        AddChange(ch);
    }
    Run();
    std::vector<std::string> right = Column(OnlyJob(), true);
    EXPECT_THAT(right, ::testing::IsSupersetOf({"MEDIA, PA.  19063", "MEDIA, PA.  19063-0042"}));
    EXPECT_EQ(std::count(right.begin(), right.end(), "MEDIA, PA.  19063"), 2);
}

TEST_F(AddressReportTest, ReportableOnlyFiltersAndRetitles)
{
    Change kept;
    kept.reportable = true;
    kept.name = "KEPT";
    Change dropped;
    dropped.addrID = 2;
    dropped.name = "DROPPED";
    AddChange(kept);
    AddChange(dropped);
    Run(&frmPrintAddressReport::optBill, true);
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("Tax Collector Reportable Address Change Report"), nullptr);
    EXPECT_NE(page.FindText("KEPT"), nullptr);
    EXPECT_EQ(page.FindText("DROPPED"), nullptr);
    EXPECT_NE(page.FindText("Bill Nummber Order   "), nullptr);
}

TEST_F(AddressReportTest, HeaderLines)
{
    Execute("Update tbl_District set IntNo = 1");
    Execute("Update tbl_Twpboro set BTFlag = 'B'");
    AddChange({});
    Run(&frmPrintAddressReport::optControl, false, "3/1/2019", "3/31/2019");
    const printing::Page &page = OnlyJob().pages[0];
    const double W = page.width;
    const printing::Item *title = page.FindText("Tax Collector Address Change Report");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
    EXPECT_NE(page.FindText("County/Borough Interim #1"), nullptr);
    EXPECT_NE(page.FindText("Transactions From 03/01/2019 To 03/31/2019"), nullptr);
    const printing::Item *order = page.FindText("Control Number Order ");
    ASSERT_NE(order, nullptr);
    EXPECT_NEAR(order->x + order->width, W, 0.01);
    const printing::Item *pageNo = page.FindText("Page:    1");
    ASSERT_NE(pageNo, nullptr);
    EXPECT_EQ(pageNo->y, page.FindText("SPRINGFIELD                   ")->y - pageNo->height);
}

TEST_F(AddressReportTest, PageBreaksKeepEveryEntryOnItsPage)
{
    for (int i = 1; i <= 40; ++i) {
        Change c;
        c.control = std::to_string(200000 + i);
        c.addrID = 1;
        c.billNo = std::to_string(10000 + i);
        AddChange(c);
    }
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_GT(job.pages.size(), 2u);
    ExpectAllOnPage(job);
    std::size_t entries = 0;
    for (const printing::Page &page : job.pages) {
        EXPECT_NE(page.FindText("B E F O R E   C H A N G E"), nullptr);
        entries += All(page, "Reason: MOVED").size();
        // The break comes once the line is below the page less 2500 twips.
        const printing::Item *last = nullptr;
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Change #: ", 0) == 0)
                last = item;
        ASSERT_NE(last, nullptr);
        if (&page != &job.pages.back()) {
            EXPECT_GT(last->y + 7 * last->height, page.height - 2500 - 7 * last->height);
        }
    }
    EXPECT_EQ(entries, 40u);
}

} // namespace
