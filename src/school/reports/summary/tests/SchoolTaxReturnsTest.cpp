// The school tax returns: the merge of the three databases by current name, each
// bill's block from its own database, the totals per source, page and district,
// page breaks, the certification, and the stops.
#include "SchoolReportsFixture.h"

#include "school/reports/summary/SchoolTaxReturns.h"

#include "core/Database.h"
#include "ledger/InterimFiles.h"

#include "printing/Recording.h"
#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include <gmock/gmock.h>

#include <algorithm>


using namespace school::testing;
using forms::vbCritical;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

class SchoolTaxReturnsTest : public SchoolReportsTest {
protected:
    school::frmPrintLeftForCollectionReport &Form()
    {
        school::frmPrintLeftForCollectionReport &f = forms::Instance<school::frmPrintLeftForCollectionReport>();
        f.Show();
        return f;
    }
    school::frmPrintLeftForCollectionReport &Run()
    {
        school::frmPrintLeftForCollectionReport &f = Form();
        dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
        driver.Click(f.cmdPrint);
        return f;
    }
    // The names printed on the second row of each block, in print order.
    static std::vector<std::string> Names(const printing::Job &job, const std::vector<std::string> &known)
    {
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                if (std::find(known.begin(), known.end(), item->text) != known.end() && item->x == 500)
                    out.push_back(item->text);
        return out;
    }
    // The source lines (the text at x 500 just before each "Bill # ..." row).
    static std::vector<std::string> LineOf(const printing::Page &page, const std::string &text)
    {
        const printing::Item *item = page.FindText(text);
        return item ? LineAt(page, item->y) : std::vector<std::string>{};
    }
};

// Amounts past what the returns can add up, stored by another tool: the run
// stops naming the column and the bill, and sends nothing.
TEST_F(SchoolTaxReturnsTest, AmountsPastWhatTheyHoldAreNamed)
{
    for (const AmountsPastWhatTheyHold &c : kAmountsPastWhatTheyHold) {
        SCOPED_TRACE(c.name);
        printing::ClearRecordedJobs();
        Store(c);
        auto &f = Form();
        AnyMessages recorder;
        driver.Click(f.cmdPrint);
        ExpectReportStoppedNaming(recorder.messages, c.said);
    }
}

TEST_F(SchoolTaxReturnsTest, MergesTheThreeDatabasesByCharacterCode)
{
    // Lower case sorts after capitals by character code.
    AddBill(Owing("    1", "BAKER BEA"));
    AddBill(Owing("    2", "ADAMS AMY"));
    AddBill(Owing("    3", "de la cruz"));
    AddBill(cn1, Owing("    1", "ADAMS AMY", "20.00", "22.00"));
    AddBill(cn1, Owing("    2", "CARTER CY", "30.00", "33.00"));
    AddBill(cn2, Owing("    1", "ADAMS AMY", "40.00", "44.00"));
    AddBill(cn2, Owing("    4", "BAKER BEA", "50.00", "55.00"));
    // Listed under the new owner's name, printed with the new address.
    Bill moved = Owing("    5", "ZED ZOE", "60.00", "66.00");
    moved.addrFlag = "A";
    AddBill(cn2, moved);
    AddAddress(cn2, {"    5", 1, "OLD NAME"});
    AddAddress(cn2, {"    5", 2, "ABBOT AL", "9 ELM ST"});

    school::frmPrintLeftForCollectionReport &f = Run();
    const printing::Job &job = OnlyJob();
    const std::vector<std::string> names = {"ADAMS AMY", "ABBOT AL", "BAKER BEA", "CARTER CY", "de la cruz"};
    EXPECT_THAT(Names(job, names), ElementsAre("ABBOT AL", "ADAMS AMY", "ADAMS AMY", "ADAMS AMY", "BAKER BEA",
                                               "BAKER BEA", "CARTER CY", "de la cruz"));
    // The same bill number in each database, each with its own source and amounts.
    const printing::Page &first = job.pages[0];
    std::vector<std::string> sources;
    for (const printing::Item *item : first.Texts())
        if (item->x == 500 && item->text.starts_with("Interim"))
            sources.push_back(item->text);
    // The main database's bills have an empty source line.
    EXPECT_THAT(sources, ElementsAre("Interim #2", "Interim #1", "Interim #2", "Interim #2", "Interim #1"));
    EXPECT_THAT(LineOf(first, "ABBOT AL"), ElementsAre("ABBOT AL", "LOT 7", "Debt Svc", ".00", ".00", ".00"));
    EXPECT_THAT(LineOf(first, "9 ELM ST"), ElementsAre("9 ELM ST", "HOUSE", "Impr", "2000"));
    EXPECT_NE(first.FindText("MEDIA, PA.  19063 1234"), nullptr);

    const auto &d = f.District();
    EXPECT_EQ(d.Count, 8);
    EXPECT_EQ(d.SchoolFace, M("500.00"));
    EXPECT_EQ(d.SchoolPenalty, M("50.00"));
    EXPECT_EQ(f.Regular().Count, 3);
    EXPECT_EQ(f.Regular().SchoolFace, M("300.00"));
    EXPECT_EQ(f.Interim1().Count, 2);
    EXPECT_EQ(f.Interim1().SchoolFace, M("50.00"));
    EXPECT_EQ(f.Interim2().Count, 3);
    EXPECT_EQ(f.Interim2().SchoolFace, M("150.00"));

    // The closing page: four blocks and the certification.
    const printing::Page &last = job.pages.back();
    for (const char *text : {"Regular Totals: 3", "Interim #1 Totals: 2", "Interim #2 Totals: 3",
                             "District Totals: 8", "Springfield Twp Tax Collector", "Tax Claim Director"})
        EXPECT_NE(last.FindText(text), nullptr) << text << "\n" << last.Dump();
    EXPECT_THAT(LineOf(last, "District Totals: 8"),
                ElementsAre("District Totals: 8", "School R/E", "500.00", "50.00", "550.00"));
    ExpectAllOnPage(job);
}

// The installments split both levies: the entry's second-levy line is 0, as on
// the proof, so the debt is not returned twice; the totals add the entries.
TEST_F(SchoolTaxReturnsTest, InstallmentBillOwesItsUnpaidInstallmentsOnly)
{
    Bill b = Owing("    1", "ALPHA ANN", "1000.00", "1100.00");
    b.amounts["School1"] = M("50.00");
    b.amounts["S1Penalty"] = M("55.00");
    b.payFlag = "I";
    b.pay1 = "F";
    const char *face[] = {"333.34", "333.33", "333.33"};
    const char *pen[] = {"366.67", "366.66", "366.66"};
    for (int i = 0; i < 3; ++i) {
        b.amounts["Payment" + std::to_string(i + 1)] = M(face[i]);
        b.amounts["PenPayment" + std::to_string(i + 1)] = M(pen[i]);
    }
    AddBill(b);
    school::frmPrintLeftForCollectionReport &f = Run();
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("H/F"), nullptr);
    const printing::Item *schoolLine = page.FindText("School R/E");
    ASSERT_NE(schoolLine, nullptr);
    EXPECT_THAT(LineAt(page, schoolLine->y),
                ElementsAre(district + "-" + ward + "-100001", "Bill # 1", "02-001-001", "Land", "1000", "School R/E", "666.66",
                            "66.66", "733.32"));
    EXPECT_THAT(LineOf(page, "Debt Svc"), ElementsAre("ALPHA ANN", "LOT 7", "Debt Svc", ".00", ".00", ".00"));
    for (const auto *t : {&f.Regular(), &f.District()}) {
        EXPECT_EQ(t->Count, 1);
        EXPECT_EQ(t->SchoolFace, M("666.66"));
        EXPECT_EQ(t->SchoolPenalty, M("66.66"));
        EXPECT_EQ(t->School1Face, vb::Currency());
    }
}

TEST_F(SchoolTaxReturnsTest, PageTotalsAddUpToTheDistrictAndNothingFallsBelowThePage)
{
    for (int i = 1; i <= 20; ++i) {
        std::string no = std::to_string(i);
        AddBill(Owing(std::string(5 - no.size(), ' ') + no, "OWNER " + std::string(1, char('A' + i))));
    }
    Bill adjusted = Owing("   30", "ZULU ZED");
    adjusted.adjFlag = "A";
    AddBill(cn1, adjusted);
    AddAdjustment(cn1, Owing("   30", "ZULU ZED", "70.00", "77.00"), 3);
    school::frmPrintLeftForCollectionReport &f = Run();
    const printing::Job &job = OnlyJob();
    ASSERT_GE(job.pages.size(), 3u);
    int counted = 0;
    for (const printing::Page &page : job.pages)
        for (const printing::Item *item : page.Texts())
            if (item->text.starts_with("Page Totals: ")) {
                const int count = std::stoi(item->text.substr(13));
                counted += count;
                // A page of other than eight blocks gets a rule of its own above its totals.
                const bool rule = std::any_of(page.items.begin(), page.items.end(), [](const printing::Item &i) {
                    return i.kind == printing::ItemKind::Line && i.y == 13880 && i.y2 == 13880 && i.x == 500 &&
                           i.x2 == 10750;
                });
                EXPECT_EQ(rule, count != 8) << page.number;
            }
    EXPECT_EQ(counted, 21);
    EXPECT_EQ(f.District().Count, 21);
    EXPECT_EQ(f.District().SchoolFace, M("2070.00"));
    EXPECT_NE(job.pages[job.pages.size() - 2].FindText("Bill # 30-03"), nullptr);
    ExpectAllOnPage(job);
}

TEST_F(SchoolTaxReturnsTest, MissingInterimDataSourcesStopBeforePrinting)
{
    struct Case {
        int removed;
        const char *message;
    };
    for (const Case &c : {Case{2, "Interim #2 File Not Found."}, Case{1, "Interim #1 File Not Found."}}) {
        RemoveInterim(c.removed);
        school::frmPrintLeftForCollectionReport &f = Form();
        dialogs.ExpectMessage({c.message, "Print Returns Report", vbOKOnly});
        driver.Click(f.cmdPrint);
        EXPECT_TRUE(printing::RecordedJobs().empty());
        EXPECT_FALSE(f.Visible());
        if (c.removed == 2) {
            EXPECT_TRUE(ledger::InterimFile(1).IsOpen());
        }
    }
}

TEST_F(SchoolTaxReturnsTest, IncompleteRowsOfAnInterimBillSendNothing)
{
    AddBill(Owing("    1", "ALPHA ANN"));
    struct Case {
        const char *address, *adjustment, *message;
    };
    for (const Case &c : {Case{"A", " ",
                               "The system has detected an incomplete address change transaction. Please got to the "
                               "UTILITIES menu and run the VERIFY DATA INTEGRITY option to correct this issue."},
                          Case{" ", "A",
                               "The system has detected an incomplete adjustment transaction. Please contact "
                               "SUPPORT."}}) {
        // The stop names the database and the bill on a second line.
        cn1.Execute("Delete from TCMaster");
        // Even a bill owing nothing has its rows looked up.
        Bill b = Owing("    9", "ZULU ZED", "0.00", "0.00");
        b.addrFlag = c.address;
        b.adjFlag = c.adjustment;
        AddBill(cn1, b);
        school::frmPrintLeftForCollectionReport &f = Form();
        dialogs.ExpectMessage({std::string(c.message) + "\r\nInterim #1 database, bill 9", "Database Integrity Error",
                               vbOKOnly | vbCritical});
        driver.Click(f.cmdPrint);
        EXPECT_TRUE(printing::RecordedJobs().empty());
        EXPECT_FALSE(ledger::InterimFile(1).IsOpen());
    }
}

// A missing levy amount counts as nothing owed on that levy, not as a reason to
// leave out what the other levy still owes.
TEST_F(SchoolTaxReturnsTest, NullSchoolAmountStillReturnsTheSecondLevy)
{
    Bill b = Owing("    1", "ALPHA ANN", "0.00", "0.00");
    b.amounts["School1"] = M("25.00");
    b.amounts["S1Penalty"] = M("27.50");
    AddBill(b);
    Execute("Update TCMaster set School = Null, SPenalty = Null");
    school::frmPrintLeftForCollectionReport &f = Run();
    EXPECT_EQ(f.District().Count, 1);
    EXPECT_EQ(f.District().School1Face, M("25.00"));
    EXPECT_EQ(f.District().School1Penalty, M("2.50"));
    EXPECT_EQ(f.District().SchoolFace, vb::Currency());
}

TEST_F(SchoolTaxReturnsTest, NoUnpaidBillPrintsHeadingAndClosingPageOnly)
{
    Execute("Update Millfile set S1TaxName = ''");
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 2u);
    for (const printing::Page &page : job.pages)
        for (const printing::Item *item : page.Texts())
            EXPECT_FALSE(item->text.starts_with("Page Totals")) << item->text;
    const printing::Page &last = job.pages[1];
    EXPECT_THAT(LineOf(last, "Interim #2 Totals: 0"),
                ElementsAre("Interim #2 Totals: 0", "School R/E", ".00", ".00", ".00"));
    // No second levy: one tax line per block.
    int schoolLines = 0;
    for (const printing::Item *item : last.Texts())
        schoolLines += item->text == "School R/E";
    EXPECT_EQ(schoolLines, 4);
}

} // namespace

namespace {

// A bill whose flag is Null or empty is unpaid: it is returned and counted.
TEST_F(SchoolTaxReturnsTest, NullOrEmptyPayFlagIsReturned)
{
    AddBill(Owing("    1", "ADAMS NULL"));
    AddBill(Owing("    2", "BAKER EMPTY"));
    Execute("Update TCMaster set PayFlag = NULL where BillNo = '    1'");
    Execute("Update TCMaster set PayFlag = '' where BillNo = '    2'");
    school::frmPrintLeftForCollectionReport &f = Run();
    EXPECT_EQ(f.Regular().Count, 2);
    EXPECT_EQ(f.District().SchoolFace, M("200.00"));
}

} // namespace

namespace {

// Installment 1 left unpaid after 2 and 3 were paid: its flag read blank
// whichever way the blank is stored, and returned at its face with no penalty.
TEST_F(SchoolTaxReturnsTest, AnUnpaidFirstInstallmentIsReturnedAtItsFace)
{
    for (const char *blank : std::initializer_list<const char *>{" ", "", nullptr}) {
        SCOPED_TRACE(blank ? "'" + std::string(blank) + "'" : std::string("Null"));
        AddLateFirstInstallment(blank);
        school::frmPrintLeftForCollectionReport &f = Run();
        EXPECT_EQ(f.Regular().Count, 1);
        EXPECT_EQ(f.District().SchoolFace, M("110.00"));
        EXPECT_EQ(f.District().SchoolPenalty, vb::Currency());
    }
}

} // namespace
