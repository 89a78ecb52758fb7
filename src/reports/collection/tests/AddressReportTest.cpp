// The change of address report of every edition on the recording printer. The
// cases the editions share run over the county and the school edition; the
// header lines of each stand apart.
#include "ReportsDatabase.h"
#include "TestEnvironment.h"

#include "reports/collection/frmPrintAddressReport.h"
#include "school/reports/collection/SchoolAddressReport.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "printing/Recording.h"

#include <gmock/gmock.h>

using core::gcnWritable;

using namespace fixtures;
using forms::vbExclamation;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

// Caption of the box that reports a finished run and of the one that finds no changes. The message
// about a bad end date has a caption of its own, so that test spells it out.
constexpr const char *kTitle = "Print Change Of Address Report";

// One row for TCAddress. The defaults agree with each other and with the tests' first bill:
// control 100001, bill "    1", and a date within the March 2019 range that Run types unless told
// otherwise. A test therefore sets only the fields it is about.
struct Change {
    std::string control = "100001";
    // Right-aligned in five characters, as the tests also pass it to AddBill; the two must be
    // spelled alike for a change to find its bill.
    std::string billNo = "    1";
    // Printed as "Change #: 1". Tests that add several changes of one control give each its own
    // number.
    int addrID = 1;
    std::string name = "NEW OWNER";
    std::string map = "01-001-001";
    std::string city = "MEDIA", state = "PA", zip = "19063", zip2 = "";
    vb::Date when = D(2019, 3, 4);
    std::string reason = "MOVED";
    bool reportable = false;
};

struct EditionCase {
    Edition edition;
    const char *name;
};

const EditionCase kEditions[] = {{Edition::County, "County"}, {Edition::School, "School"}};

// GoogleTest finds this overload through the namespace of EditionCase and so names the edition in
// its output; without it the parameter would be shown as raw bytes.
void PrintTo(const EditionCase &c, std::ostream *os) { *os << c.name; }

// The runs of the report and what is read back from its pages, on a database of
// the edition.
class AddressReportRuns : public ReportsTest {
protected:
    explicit AddressReportRuns(Edition edition) : ReportsTest(edition) {}

    // The street is the fixed '5 OAK LN' with an empty second line, so every change prints the
    // same street in its right half. The other twelve values are bound by position: a new column
    // needs its question mark and its value at the same place in both lists.
    void AddChange(const Change &c)
    {
        Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
                "ZipCode2, ADate, Reason, Reportable) values (?, ?, ?, ?, ?, '5 OAK LN', '', ?, ?, ?, ?, ?, ?, ?)",
                {c.control, c.billNo, c.addrID, c.name, c.map, c.city, c.state, c.zip, c.zip2, vb::Variant(c.when),
                 c.reason, c.reportable});
    }
    // The edition's form, shown.
    frmPrintAddressReport &Form()
    {
        // The cast gives both branches of the conditional one type, so the tests drive either
        // edition's form through the same members.
        frmPrintAddressReport &f = IsSchoolEdition(edition())
                                       ? static_cast<frmPrintAddressReport &>(
                                             forms::Instance<school::frmPrintAddressReport>())
                                       : forms::Instance<frmPrintAddressReport>();
        f.Show();
        return f;
    }
    void Run(forms::OptionButton frmPrintAddressReport::*option = &frmPrintAddressReport::optControl,
             bool reportableOnly = false, const char *start = "03/01/2019", const char *end = "03/31/2019")
    {
        // This is for runs that print: it sets the form, queues the one message of a finished
        // report and clicks. A test that expects another outcome drives the form itself. With
        // `reportableOnly` false the box is not touched, so it stays as the form opened it.
        frmPrintAddressReport &f = Form();
        driver.Click(f.*option);
        if (reportableOnly)
            driver.Tick(f.chkReportable);
        driver.Type(f.txtStartDate, start);
        driver.Type(f.txtEndDate, end);
        // Queued before the click, because the whole run and its closing message happen inside
        // that click.
        dialogs.ExpectMessage({"Printing complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdPrint);
    }
    // The left column's texts, then the right column's, of every entry.
    static std::vector<std::string> Column(const printing::Job &job, bool right)
    {
        // Entries of all pages go into one list, in the order Texts gives them, so a test can
        // compare a half of the whole report at once.
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages) {
            // A text belongs to a half by its exact left edge: 250 for the left one, half the page
            // width plus 250 for the right one. The column heads start at the same two places, and
            // leaving out bold text keeps them off the list.
            const double x = right ? page.width / 2 + 250 : 250;
            for (const printing::Item *item : page.Texts())
                if (item->x == x && !item->font.bold)
                    out.push_back(item->text);
        }
        return out;
    }
};

// A change to "MEDIA, PA.  19063-1234" of the bill, map 02-001-001.
Change SchoolChange(const std::string &control, const std::string &billNo, int addrID, vb::Date when,
                    const std::string &name, bool reportable = true)
{
    Change c;
    c.control = control;
    c.billNo = billNo;
    c.addrID = addrID;
    c.when = when;
    c.name = name;
    // True unless the caller says otherwise, the opposite of the default in Change.
    c.reportable = reportable;
    // Differs on purpose from the 01-001-001 that the tests give the bill, so a printed map number
    // shows which of the two records it was read from.
    c.map = "02-001-001";
    c.zip2 = "1234";
    return c;
}

// Each TEST_P on this fixture runs once per entry of kEditions, on a database of that edition.
class AddressReport : public AddressReportRuns, public ::testing::WithParamInterface<EditionCase> {
protected:
    AddressReport() : AddressReportRuns(GetParam().edition) {}
};

// The generator ends each test's name in County or School instead of an index. GoogleTest accepts
// only letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Editions, AddressReport, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<EditionCase> &info) { return info.param.name; });

class AddressReportTest : public AddressReportRuns {
protected:
    AddressReportTest() : AddressReportRuns(Edition::County) {}
};

class SchoolAddressReportTest : public AddressReportRuns {
protected:
    SchoolAddressReportTest() : AddressReportRuns(Edition::School) {}
};

TEST_P(AddressReport, FormOpensOnControlOrderWithTheFocusOnIt)
{
    frmPrintAddressReport &f = Form();
    EXPECT_TRUE(f.optControl.Value());
    EXPECT_EQ(driver.FocusedName(), "optControl");
    EXPECT_EQ(f.chkReportable.Value(), forms::vbUnchecked);
    EXPECT_DOUBLE_EQ(f.Width(), 4800);
    EXPECT_DOUBLE_EQ(f.Height(), 4620);
    // The test makes no focus move of its own: entering the start date has to lead to the end
    // date, and entering that one to the print button.
    driver.Type(f.txtStartDate, "03/01/2019");
    EXPECT_EQ(driver.FocusedName(), "txtEndDate");
    driver.Type(f.txtEndDate, "03/31/2019");
    EXPECT_EQ(driver.FocusedName(), "cmdPrint");
}

TEST_P(AddressReport, EntryShowsTheBilledAddressBesideTheChange)
{
    // Only number, control, name and map are given; the street and city expected on the left come
    // from AddBill's defaults.
    AddBill({"    1", "100001", "DOE JANE", "01-001-001"});
    Change c;
    c.zip2 = "1234";
    AddChange(c);
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 1u);
    const printing::Page &page = job.pages[0];
    EXPECT_EQ(page.orientation, printing::vbPRORPortrait);
    // ElementsAre fixes the order and the number of lines as well as their text: five on each side
    // for a billed change.
    EXPECT_THAT(Column(job, false), ElementsAre("Control #: 100001  Map #: 01-001-001", "DOE JANE", "12 MAIN ST",
                                                "SPRINGFIELD, PA.  19064", "Change Date: 3/4/2019"));
    EXPECT_THAT(Column(job, true), ElementsAre("Change #: 1", "NEW OWNER", "5 OAK LN", "MEDIA, PA.  19063-1234",
                                               "Reason: MOVED"));
    const printing::Item *changeDate = page.FindText("Change Date: 3/4/2019");
    const printing::Item *reason = page.FindText("Reason: MOVED");
    // The last lines of the two halves must share a height, whatever was printed above them.
    EXPECT_EQ(changeDate->y, reason->y);
    EXPECT_EQ(changeDate->font.size, 9);
    // Two column heads between two rules.
    const printing::Item *before = page.FindText("B E F O R E   C H A N G E");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->x, 250);
    EXPECT_EQ(page.FindText("A F T E R    C H A N G E")->x, page.width / 2 + 250);
}

TEST_P(AddressReport, BeforeColumnOnlyOnTheFirstOfConsecutiveChangesOfAControl)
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
    // Stored as 100001, 100002, 100001, so the two changes of 100001 come together only if the
    // report sorts them.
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
    // Checks that the first run's message was shown before the second run queues the same one.
    dialogs.Verify();
    // Name order gives ALPHA, BRAVO, CHARLIE, that is controls 100001, 100002, 100001. The bill of
    // 100001 is therefore no longer suppressed for its second change, and DOE JANE is counted
    // twice.
    Run(&frmPrintAddressReport::optName);
    left = Column(OnlyJob(), false);
    EXPECT_EQ(std::count(left.begin(), left.end(), "DOE JANE"), 2);
    // The blanks after the order's name are part of the printed text and have to be in the text
    // looked for.
    EXPECT_NE(OnlyJob().pages[0].FindText("Name Order           "), nullptr);
}

TEST_P(AddressReport, ShortControlNumbersAndMissingBills)
{
    // A control shorter than six characters never equals the one kept.
    AddBill({"    1", "1001", "DOE JANE", "01-001-001"});
    // Two changes of control 1001 follow each other, yet both show the bill, unlike the
    // six-character controls of the test above.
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
    // Two changes with a full left half of five lines each, and one without a bill that has only
    // its change date: 11 lines.
    EXPECT_EQ(left.size(), 2u * 5 + 1);
}

TEST_P(AddressReport, CityLine)
{
    // The city loses its outer blanks, and an empty or blank second zip part leaves no hyphen
    // behind. A part such as 0042 keeps its leading zeros.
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
    // The first two cases must come out as the same line; the superset check above would already
    // pass with one of them.
    EXPECT_EQ(std::count(right.begin(), right.end(), "MEDIA, PA.  19063"), 2);
}

TEST_P(AddressReport, ReportableOnlyFiltersAndRetitles)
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

TEST_P(AddressReport, OneBeforeHalfPerParcelAndTheSameReportTwice)
{
    AddBill({"    1", "100001", "DOE JANE", "01-001-001"});
    // Three changes of one bill on March 1, 2 and 3: the first prints the whole before half, the
    // others only their dates.
    for (int id = 1; id <= 3; ++id)
        AddChange(SchoolChange("100001", "    1", id, D(2019, 3, id), "NEW OWNER"));
    // The second pass shows that the control remembered for suppressing the before half does not
    // outlive a run. If it did, the second report would open without DOE JANE's address.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        printing::ClearRecordedJobs();
        Run();
        const printing::Job &job = OnlyJob();
        EXPECT_THAT(Column(job, false),
                    ElementsAre("Control #: 100001  Map #: 02-001-001", "DOE JANE", "12 MAIN ST",
                                "SPRINGFIELD, PA.  19064", "Change Date: 3/1/2019", "Change Date: 3/2/2019",
                                "Change Date: 3/3/2019"));
        EXPECT_EQ(All(job.pages[0], "MEDIA, PA.  19063-1234").size(), 3u);
        EXPECT_NE(job.pages[0].FindText("Change #: 3"), nullptr);
        dialogs.Verify();
    }
}

TEST_P(AddressReport, ReportableOnlyByNameAndWithoutTheBox)
{
    AddBill({"    1", "100001"});
    AddBill({"    2", "100002"});
    AddChange(SchoolChange("100001", "    1", 1, D(2019, 3, 4), "KEPT OWNER", true));
    // Dated on the last day of the range, so in the first run it is the box alone that leaves it
    // out; the second run then has to list it.
    AddChange(SchoolChange("100002", "    2", 1, D(2019, 3, 31), "DROPPED OWNER", false));
    Run(&frmPrintAddressReport::optName, true);
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("Tax Collector Reportable Address Change Report"), nullptr);
    EXPECT_NE(page.FindText("KEPT OWNER"), nullptr);
    EXPECT_EQ(page.FindText("DROPPED OWNER"), nullptr);
    EXPECT_NE(page.FindText("Name Order           "), nullptr);

    // Without the box the change on the end date itself is included.
    printing::ClearRecordedJobs();
    Run(&frmPrintAddressReport::optBill);
    EXPECT_NE(OnlyJob().pages[0].FindText("DROPPED OWNER"), nullptr);
    EXPECT_NE(OnlyJob().pages[0].FindText("Bill Nummber Order   "), nullptr);
}

TEST_P(AddressReport, NothingSelectedPrintsNothingAndCloses)
{
    struct Case {
        const char *what;
        bool reportable, reportableOnly;
        const char *start, *end;
    } cases[] = {
        // A start after the end selects nothing; the dates are not compared.
        {"start after the end", false, false, "04/01/2019", "03/01/2019"},
        {"no reportable change", false, true, "03/01/2019", "03/31/2019"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves just this case's change on file, so the result does not depend on the case before
        // it.
        Execute("Delete from TCAddress");
        Change change;
        change.reportable = c.reportable;
        AddChange(change);
        frmPrintAddressReport &f = Form();
        if (c.reportableOnly)
            driver.Tick(f.chkReportable);
        driver.Type(f.txtStartDate, c.start);
        driver.Type(f.txtEndDate, c.end);
        dialogs.ExpectMessage(
            {"There are no address changes made in this date range.", kTitle, vbOKOnly | vbExclamation});
        driver.Click(f.cmdPrint);
        dialogs.Verify();
        EXPECT_TRUE(printing::RecordedJobs().empty());
        // The form closes after the message, and the next case gets it through Form() again.
        EXPECT_FALSE(f.IsLoaded());
    }
}

TEST_P(AddressReport, BadDatesStopBeforeAnythingPrints)
{
    frmPrintAddressReport &f = Form();
    driver.Type(f.txtStartDate, "1/5/2020");
    driver.Type(f.txtEndDate, "NOT DATE");
    dialogs.ExpectMessage({"End Date Must Be A Valid Date", "Enter End Date", vbOKOnly | vbExclamation});
    driver.Click(f.cmdPrint);
    // The valid start date has already been rewritten with two-digit month and day when the end
    // date is refused. The form stays open with the focus on the box to correct.
    EXPECT_EQ(f.txtStartDate.Text(), "01/05/2020");
    EXPECT_EQ(driver.FocusedName(), "txtEndDate");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_P(AddressReport, ARunThatFailsPartWaySendsNothing)
{
    AddChange(SchoolChange("100001", "    1", 1, D(2019, 3, 4), "NEW OWNER"));
    // The changes can still be selected from TCAddress, but the bills' table is gone, so the run
    // breaks off after it has begun.
    gcnWritable.ExecuteNative("Drop Table TCMaster");
    frmPrintAddressReport &f = Form();
    driver.Type(f.txtStartDate, "03/01/2019");
    driver.Type(f.txtEndDate, "03/31/2019");
    // Collects whatever is shown instead of expecting a fixed text. It has to exist before the
    // click.
    AnyMessages messages;
    driver.Click(f.cmdPrint);
    ASSERT_EQ(messages.messages.size(), 1u);
    // Only the start of the message is compared; `rfind` with position 0 matches nowhere else.
    EXPECT_EQ(messages.messages[0].prompt.rfind("The report stopped before it was finished and nothing was printed.", 0), 0u);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

// Forty changes, of bills not on file and then of bills on file.
TEST_P(AddressReport, PageBreaksKeepEveryEntryOnItsPage)
{
    // Entries with a bill have a full left half and those without have only the date there, so the
    // breaks are tried with both kinds.
    for (bool billed : {false, true}) {
        SCOPED_TRACE(billed ? "bills on file" : "no bills");
        Execute("Delete from TCAddress");
        printing::ClearRecordedJobs();
        for (int i = 1; i <= 40; ++i) {
            Change c;
            // Every change has its own control, so no billed entry has its left half suppressed.
            c.control = std::to_string(200000 + i);
            c.addrID = 1;
            c.billNo = std::to_string(10000 + i);
            if (billed)
                AddBill({c.billNo, c.control});
            AddChange(c);
        }
        Run();
        dialogs.Verify();
        const printing::Job &job = OnlyJob();
        ASSERT_GT(job.pages.size(), 2u);
        ExpectAllOnPage(job);
        std::size_t entries = 0;
        for (const printing::Page &page : job.pages) {
            EXPECT_NE(page.FindText("B E F O R E   C H A N G E"), nullptr);
            // Each entry prints one reason line; a total of 40 over the pages means none was lost
            // or repeated at a break.
            entries += All(page, "Reason: MOVED").size();
            // The break comes once the line is below the page less 2500 twips.
            const printing::Item *last = nullptr;
            for (const printing::Item *item : page.Texts())
                if (item->text.rfind("Change #: ", 0) == 0)
                    last = item;
            ASSERT_NE(last, nullptr);
            if (&page != &job.pages.back()) {
                // Guards against breaking too early. With a page 15840 high and lines of 200, the
                // last entry's first line must lie below 15840 - 2500 - 14 * 200 = 10540. The
                // final page is exempt, as it ends where the changes run out.
                EXPECT_GT(last->y + 7 * last->height, page.height - 2500 - 7 * last->height);
            }
        }
        EXPECT_EQ(entries, 40u);
    }
}

// The county's own header lines: its kind of installation and the interim.
TEST_F(AddressReportTest, HeaderLines)
{
    // IntNo 1 supplies "Interim #1" and the flag 'B' supplies "Borough" in the line expected
    // below.
    Execute("Update tbl_District set IntNo = 1");
    Execute("Update tbl_Twpboro set BTFlag = 'B'");
    AddChange({});
    // Typed without leading zeros; the header must still show 03/01/2019 and 03/31/2019.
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
    // The page number stands exactly one line above the municipality's name.
    EXPECT_EQ(pageNo->y, page.FindText("SPRINGFIELD                   ")->y - pageNo->height);
}

// The school's own header lines: the school or its interim, with or without
// the borough flag.
TEST_F(SchoolAddressReportTest, HeaderNamesTheSchoolOrItsInterim)
{
    AddBill({"    1", "100001"});
    AddChange(SchoolChange("100001", "    1", 1, D(2019, 3, 4), "NEW OWNER"));
    struct Case {
        int intNo;
        // Interim number 0 prints the bare "School"; any other case adds its number.
        const char *line;
    } cases[] = {{0, "School"}, {1, "School Interim #1"}, {2, "School Interim #2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Execute("Update tbl_District set IntNo = ?", {vb::Variant(c.intNo)});
        printing::ClearRecordedJobs();
        Run(&frmPrintAddressReport::optControl, false, "3/1/2019", "3/31/2019");
        const printing::Page &page = OnlyJob().pages[0];
        const double W = page.width;
        const printing::Item *title = page.FindText("Tax Collector Address Change Report");
        ASSERT_NE(title, nullptr);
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
    AddChange(SchoolChange("100001", "    1", 1, D(2019, 3, 4), "NEW OWNER"));
    // A query naming the column would now fail. Run expects the completion message, so a report
    // that stopped here would fail the test.
    Execute("Alter table tbl_Twpboro drop column BTFlag");
    Run();
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("CENTRAL SD                    "), nullptr);
    EXPECT_NE(page.FindText("School"), nullptr);
    dialogs.Verify();
}

} // namespace

TEST_P(AddressReport, ABillSharingItsParcelShowsItsOwnBilledAddress)
{
    // Two bills of one parcel; the second is the one whose address changed, and
    // the change of the first follows on the same control number.
    AddBill({"    1", "100001", "DOE JANE", "01-001-001"});
    AddBill({"    2", "100001", "ROE RICHARD", "01-001-001"});
    // Stored first and with the lower change number, so only sorting by bill can put it second.
    Change second;
    second.billNo = "    2";
    second.name = "BRAVO";
    Change first;
    first.addrID = 2;
    first.name = "ALPHA";
    AddChange(second);
    AddChange(first);
    Run(&frmPrintAddressReport::optBill);
    const std::vector<std::string> left = Column(OnlyJob(), false);
    // Both changes carry control 100001 and follow each other, so suppressing by control alone
    // would drop the second bill's name. One of each shows that the bill counts too.
    EXPECT_EQ(std::count(left.begin(), left.end(), "ROE RICHARD"), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), "DOE JANE"), 1);
    // Bill order: bill 1's change comes first, under its own billed name.
    const auto doe = std::find(left.begin(), left.end(), "DOE JANE");
    const auto roe = std::find(left.begin(), left.end(), "ROE RICHARD");
    EXPECT_LT(doe, roe);
}

// A change stored without its date could have been made on any day: it is
// listed whatever the report's dates, a dated one only in its range.
TEST_P(AddressReport, AChangeWithoutItsDateIsListedOnEveryReport)
{
    Change undated;
    undated.name = "UNDATED OWNER";
    Change dated;
    dated.control = "100002";
    dated.billNo = "    2";
    dated.name = "DATED OWNER";
    AddChange(undated);
    AddChange(dated);
    // Only control 100001 loses its date; the other change keeps 3/4/2019.
    Execute("Update TCAddress set ADate = Null where Control = '100001'");
    for (auto [start, end] : {std::pair{"03/01/2019", "03/31/2019"}, {"01/01/2030", "12/31/2030"}}) {
        SCOPED_TRACE(start);
        printing::ClearRecordedJobs();
        Run(&frmPrintAddressReport::optControl, false, start, end);
        dialogs.Verify();
        const printing::Page &page = OnlyJob().pages[0];
        EXPECT_NE(page.FindText("UNDATED OWNER"), nullptr);
        // `start` is a character pointer; making it a string compares the text, not the address.
        // Only the March range may list the dated change.
        EXPECT_EQ(page.FindText("DATED OWNER") != nullptr, std::string(start) == "03/01/2019");
    }
}

// Another tool's dates, written past the file's checks: a change with a time of
// day is in every range that holds its day; one on a day the calendar lacks is
// a change without its date, listed on every report.
TEST_P(AddressReport, AnotherToolsDatesAreReadByTheirDay)
{
    Change timed;
    timed.name = "TIMED OWNER";
    Change impossible;
    impossible.control = "100002";
    impossible.billNo = "    2";
    impossible.name = "APRIL 31 OWNER";
    AddChange(timed);
    AddChange(impossible);
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON; "
                              "Update TCAddress set ADate = '2019-03-31 14:30:00' where Control = '100001'; "
                              "Update TCAddress set ADate = '2019-04-31' where Control = '100002'; "
                              "PRAGMA ignore_check_constraints = OFF");
    const struct {
        const char *start, *end;
        // The time 14:30 on March 31 must not push the change past a range ending that day, as
        // comparing with the day's midnight would. A range ending on March 30 or starting on April
        // 1 leaves it out.
        bool timedListed;
    } cases[] = {{"03/01/2019", "03/31/2019", true}, {"03/31/2019", "03/31/2019", true},
                 {"03/01/2019", "03/30/2019", false}, {"04/01/2019", "04/30/2019", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        printing::ClearRecordedJobs();
        // Each of the four ranges prints something, because the change with the impossible day is
        // always listed; that is why Run's completion message fits even where the timed one is
        // absent.
        Run(&frmPrintAddressReport::optControl, false, c.start, c.end);
        dialogs.Verify();
        const printing::Page &page = OnlyJob().pages[0];
        EXPECT_EQ(page.FindText("TIMED OWNER") != nullptr, c.timedListed);
        EXPECT_NE(page.FindText("APRIL 31 OWNER"), nullptr);
    }
}
