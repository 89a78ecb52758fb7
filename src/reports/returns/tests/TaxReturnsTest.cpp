// The tax returns on the recording printer: the merge of the main and interim #1
// bills, each entry's identification, address and tax lines, page totals and page
// breaks, the closing totals and the certification, and the runs that stop.
#include "ReturnsFixture.h"

#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "reports/returns/frmPrintReturnsProof.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "ledger/InterimFiles.h"

#include "printing/Recording.h"
#include "StoppedRuns.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>

using core::gcnWritable;

using namespace returns::testing;
using forms::vbCritical;
using forms::vbOKOnly;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr const char *kTitle = "Print Returns Report";
// A bill of the main database has ten blanks where an interim bill says Interim #1, so each entry
// has a source text by which it can be found.
const std::string kMainSource(10, ' ');

// One entry as printed: the texts of its eight lines, left to right.
struct Entry {
    // Page, top and line height are kept so that the tests of page breaks can work out where an
    // entry ends: y plus eight line heights.
    int page = 0;
    double y = 0;
    double lineHeight = 0;
    std::vector<std::vector<std::string>> lines;
    // Entries() builds an entry from its source text, so the first line has at least that one
    // text.
    const std::string &source() const { return lines[0][0]; }
    // The name is the first text of the third line; a line with no text at all gives an empty name
    // instead of reading past the end.
    std::string name() const { return lines[2].empty() ? "" : lines[2][0]; }
};

// Shared steps for the tests of the tax returns. Bills go into the main or the interim database,
// Run() prints them, and Entries(), Names() and ClosingLine() turn the positioned texts of the job
// back into rows that can be compared. Tests in which the run stops click the button themselves
// and look at the messages and at the missing job.
class TaxReturnsTest : public ReturnsTest {
protected:
    frmPrintLeftForCollectionReport &Form()
    {
        frmPrintLeftForCollectionReport &f = forms::Instance<frmPrintLeftForCollectionReport>();
        f.Show();
        return f;
    }
    const printing::Job &Run()
    {
        frmPrintLeftForCollectionReport &f = Form();
        // Expected before the click, since the message comes up while the click is still being
        // handled.
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdPrint);
        return OnlyJob();
    }
    // The entries of the job: each begins with its 7-point source line at x = 500.
    static std::vector<Entry> Entries(const printing::Job &job)
    {
        std::vector<Entry> out;
        // Looks for the source text in 7-point type at x = 500, then reads eight lines downwards
        // at steps of one line height. Entries come out in printed order, page by page.
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                if (item->font.size == 7 && item->x == 500 && (item->text == kMainSource || item->text == "Interim #1")) {
                    Entry e;
                    e.page = page.number;
                    e.y = item->y;
                    e.lineHeight = item->height;
                    for (int line = 0; line < 8; ++line)
                        e.lines.push_back(LineAt(page, item->y + line * item->height));
                    out.push_back(e);
                }
        return out;
    }
    static std::vector<std::string> Names(const printing::Job &job)
    {
        std::vector<std::string> out;
        for (const Entry &e : Entries(job))
            out.push_back((e.source() == "Interim #1" ? "I:" : "R:") + e.name());
        return out;
    }
    // The texts on the line of `label` on the closing page.
    static std::vector<std::string> ClosingLine(const printing::Job &job, const std::string &label, int nth = 0)
    {
        // A label such as County R/E is repeated in the blocks of the last page; nth, counted from
        // 0, chooses which one.
        const printing::Page &page = job.pages.back();
        std::vector<const printing::Item *> items = All(page, label);
        // A missing label gives an empty line, so the comparison in the test fails with a readable
        // message instead of reading outside the list.
        if (int(items.size()) <= nth)
            return {};
        return LineAt(page, items[nth]->y);
    }
};

TEST_F(TaxReturnsTest, FormLoadsCentredAndExitCloses)
{
    frmPrintLeftForCollectionReport &f = Form();
    EXPECT_EQ(f.Caption(), "Print Tax Returns");
    EXPECT_DOUBLE_EQ(f.Width(), 4800);
    EXPECT_DOUBLE_EQ(f.Height(), 3690);
    EXPECT_EQ(f.cmdPrint.Caption(), "&Print");
    EXPECT_TRUE(f.cmdExit.Cancel());
    EXPECT_FALSE(f.lblControl.VisibleFlag());
    driver.Click(f.cmdExit);
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(TaxReturnsTest, MissingInterimDatabaseStopsBeforeThePrinterIsSought)
{
    AddBill(Owing("    1", "SMITH JOHN"));
    RemoveInterim();
    // The printers are removed too, so both conditions fail at once. The single message about the
    // interim file shows that this is checked first.
    Execute("Delete from tbl_Printers");
    frmPrintLeftForCollectionReport &f = Form();
    dialogs.ExpectMessage({"Interim #1 File Not Found.", kTitle, vbOKOnly});
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // A missing interim file closes the form, while a missing printer leaves it open for another
    // try.
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(ledger::InterimFile(1).IsOpen());
}

TEST_F(TaxReturnsTest, NoReportPrinterKeepsTheFormForASecondRun)
{
    AddBill(Owing("    1", "SMITH JOHN"));
    // Here the printer's row exists but has no device name, which is treated in the same way as
    // having no row.
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    frmPrintLeftForCollectionReport &f = Form();
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // Asserted, because the second run below is meant to go through the same form after the
    // printer is assigned.
    ASSERT_TRUE(f.IsLoaded());

    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    const printing::Job &job = Run();
    // One page for the single entry and one for the closing totals.
    EXPECT_EQ(job.pages.size(), 2u);
    EXPECT_NE(job.pages[0].FindText("Page: 1"), nullptr);
    EXPECT_EQ(Entries(job).size(), 1u);
    // The interim database is opened by the run and has to be closed again when the run ends.
    EXPECT_FALSE(ledger::InterimFile(1).IsOpen());
}

TEST_F(TaxReturnsTest, BillsOfBothDatabasesMergeInNameOrder)
{
    // The names do not follow the bill numbers: EVANS is bill 5 but must print ahead of SMITH,
    // bill 3.
    for (auto [billNo, name] : {std::pair{"    1", "BAKER"}, {"    2", "DAVIS"}, {"    3", "SMITH"}, {"    5", "EVANS"}})
        AddBill(Owing(billNo, name));
    // Placed by the name of its latest address change; the box shows the billed name.
    Bill moved = Owing("    4", "AARON");
    AddBill(moved);
    // Two changes of address for one bill. The higher AddrID wins, so the entry goes to the end
    // under ZIMMER, not to the front under AARON or between GARCIA and SMITH under MIDDLE.
    AddAddress(gcnWritable(), {"    4", 1, "MIDDLE"});
    AddAddress(gcnWritable(), {"    4", 2, "ZIMMER"});
    // Its only address change has no AddrID: still returned, under that change's name.
    AddBill(Owing("    6", "BILLED GARCIA"));
    Execute("Insert into TCAddress (BillNo, AddrID, Name) values ('    6', Null, 'GARCIA')");
    // The same bill number as a main bill, in the interim database.
    // A lower-case name sorts among the others, as each list sorts it.
    for (auto [billNo, name] :
         {std::pair{"    1", "ADAMS"}, {"    2", "CARTER"}, {"    9", "SMITH"}, {"    8", "de la Cruz ANA"}})
        AddBill(cnInterim, Owing(billNo, name, "20.00", "22.00"));

    const printing::Job &job = Run();
    // AARON has no address-change flag: its entry prints the name it is sorted by.
    EXPECT_THAT(Names(job), ElementsAre("I:ADAMS", "R:BAKER", "I:CARTER", "R:DAVIS", "I:de la Cruz ANA", "R:EVANS",
                                        "R:GARCIA", "R:SMITH", "I:SMITH", "R:ZIMMER"));
    // Six regular bills of 100.00 with a penalty of 10.00 each make 600.00, 60.00 and 660.00.
    EXPECT_THAT(ClosingLine(job, "Regular Totals: 6"), ElementsAre("Regular Totals: 6", "County R/E", "600.00",
                                                                   "60.00", "660.00"));
    // Four interim bills of 20.00 with a penalty of 2.00 each make 80.00, 8.00 and 88.00.
    EXPECT_THAT(ClosingLine(job, "Interim #1 Totals: 4"), ElementsAre("Interim #1 Totals: 4", "County R/E", "80.00",
                                                                      "8.00", "88.00"));
    // The district block adds the two above it: 600.00 + 80.00 = 680.00, 60.00 + 8.00 = 68.00, and
    // 748.00 together.
    EXPECT_THAT(ClosingLine(job, "District Totals: 10"), ElementsAre("District Totals: 10", "County R/E", "680.00",
                                                                     "68.00", "748.00"));
    EXPECT_FALSE(ledger::InterimFile(1).IsOpen());
}

TEST_F(TaxReturnsTest, EntryTakesTheLatestAddressAndAdjustmentOfItsOwnDatabase)
{
    Bill b = Owing("   15", "ORIGINAL OWNER");
    b.control = "123456";
    b.map = "07-007-007";
    b.adjFlag = "A";
    b.addrFlag = "A";
    AddBill(cnInterim, b);
    // Both the address and the adjustment have an older and a newer row, so an entry that took the
    // first row found would show FIRST MOVE or 90.00.
    AddAddress(cnInterim, {"   15", 1, "FIRST MOVE"});
    AddressChange latest{"   15", 2, "NEW OWNER"};
    AddAddress(cnInterim, latest);
    // The name in the adjustment row must not reach the printout; the address change supplies the
    // name, the adjustment the assessment and the amounts.
    Bill v = Owing("   15", "IGNORED", "60.00", "66.00");
    v.land = 500;
    v.impr = 700;
    AddAdjustment(cnInterim, Owing("   15", "IGNORED", "90.00", "99.00"), 0);
    AddAdjustment(cnInterim, v, 2);
    // The main database's rows of the same bill number play no part.
    AddAddress(gcnWritable(), {"   15", 7, "WRONG DATABASE"});

    const std::vector<Entry> entries = Entries(Run());
    ASSERT_EQ(entries.size(), 1u);
    const Entry &e = entries[0];
    EXPECT_THAT(e.lines[0], ElementsAre("Interim #1"));
    // The suffix -02 is the version used. The three amounts are face, penalty and their sum: 66.00
    // - 60.00 = 6.00.
    EXPECT_THAT(e.lines[1], ElementsAre(district + "-" + ward + "-123456", "Bill # 15-02", "07-007-007", "Land", "500",
                                        "County R/E", "60.00", "6.00", "66.00"));
    EXPECT_THAT(e.lines[2], ElementsAre("NEW OWNER", "LOT 7", "Library", ".00", ".00", ".00"));
    EXPECT_THAT(e.lines[3], ElementsAre("5 OAK LN", "HOUSE", "Impr", "700", "COMM COLL ", ".00", ".00", ".00"));
    EXPECT_THAT(e.lines[4], ElementsAre("MEDIA, PA.  19063 1234", "GARAGE", "County Tot", "60.00", "6.00", "66.00"));
    // The total assessment is added up from the version's own figures, 500 + 700 = 1200.
    EXPECT_THAT(e.lines[5], ElementsAre("Deed Book/Page: 0123/0456", "Total", "1200", "Twp R/E", ".00", ".00", ".00"));
    EXPECT_THAT(e.lines[6], ElementsAre("LandUse: R1   Acreage: 1.25", "Total Tax", "60.00", "6.00", "66.00"));
    EXPECT_TRUE(e.lines[7].empty());
}

// One address to store and the texts expected at the left of the entry, from top to bottom.
struct AddressCase {
    const char *addr1, *addr2, *zip2;
    std::vector<std::string> atLeft; // rows 3 to 6 at x = 500
};

TEST_F(TaxReturnsTest, AddressLinesCloseUpOverBlankLines)
{
    // An empty line or one of blanks takes no row, and the lines below it move up. The town line
    // is printed in each case, and keeps the space after the ZIP code when the second part is
    // empty.
    const AddressCase cases[] = {
        {"12 MAIN ST", "APT 2", "1234", {"12 MAIN ST", "APT 2", "SPRINGFIELD, PA.  19064 1234"}},
        {"", "", "", {"SPRINGFIELD, PA.  19064 "}},
        {"", "PO BOX 9", "", {"PO BOX 9", "SPRINGFIELD, PA.  19064 "}},
        {"12 MAIN ST", "  ", "", {"12 MAIN ST", "SPRINGFIELD, PA.  19064 "}},
    };
    int n = 0;
    for (const AddressCase &c : cases) {
        const std::string number = std::to_string(++n);
        // The names end in the running number, so the order by name is the order of the cases and
        // entries[i] belongs to cases[i].
        Bill b = Owing(std::string(5 - number.size(), ' ') + number, "TAXPAYER " + number);
        b.addr1 = c.addr1;
        b.addr2 = c.addr2;
        b.zip2 = c.zip2;
        AddBill(b);
    }
    const std::vector<Entry> entries = Entries(Run());
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::vector<std::string> left;
        // Where the address has run out, the first text of a row belongs to another column. The
        // property descriptions and the deed and land use texts are therefore left out, and the
        // rest is the address.
        for (int line = 3; line <= 6; ++line)
            if (entries[i].lines[line].size() && entries[i].lines[line][0].rfind("Deed", 0) != 0 &&
                entries[i].lines[line][0].rfind("LandUse", 0) != 0 && entries[i].lines[line][0] != "HOUSE" &&
                entries[i].lines[line][0] != "GARAGE")
                left.push_back(entries[i].lines[line][0]);
        EXPECT_EQ(left, cases[i].atLeft) << "case " << i;
    }
}

// One combination of county tax names and municipal flag, with the tax labels expected from top to
// bottom and whether a rule is drawn above the total.
struct NamesCase {
    const char *county1, *county2, *btFlag;
    std::vector<std::string> labels;
    bool rules;
};

TEST_F(TaxReturnsTest, TaxLinesFollowTheNamedBodiesAndTheMunicipalKind)
{
    // A county body without a name has no line. The first name is put in capitals and small
    // letters and cut to ten characters, ST. LUKE.HOSP becoming St. Luke.H; comm coll prints in
    // capitals, padded to ten. As on the proof, a small b counts as a township.
    const NamesCase cases[] = {
        {"", "", "T", {"County R/E", "County Tot", "Twp R/E", "Total Tax"}, false},
        {"", "", "b", {"County R/E", "County Tot", "Twp R/E", "Total Tax"}, false},
        {"LIBRARY", "", "B", {"County R/E", "Library", "County Tot", "Boro R/E", "Total Tax"}, true},
        {"", "comm coll", "T", {"County R/E", "COMM COLL ", "County Tot", "Twp R/E", "Total Tax"}, true},
        {"ST. LUKE.HOSP", "COMM COLL", "B",
         {"County R/E", "St. Luke.H", "COMM COLL ", "County Tot", "Boro R/E", "Total Tax"}, true},
    };
    Bill b = Owing("    1", "SMITH JOHN");
    // Every body owes something; the local special taxes go into the municipal line.
    const std::pair<const char *, const char *> bodies[] = {{"C1Face", "PC1Face"}, {"C2Face", "PC2Face"},
                                                            {"Twp", "PTwp"},       {"S1Face", "PS1Face"},
                                                            {"S2Face", "PS2Face"}, {"S3Face", "PS3Face"}};
    // Six bodies at 10.00 and 11.00 are added to the county's 100.00 and 110.00, so that an amount
    // left out or counted twice shows in the sums.
    for (auto [face, penaltyPeriod] : bodies) {
        b.amounts[face] = M("10.00");
        b.amounts[penaltyPeriod] = M("11.00");
    }
    AddBill(b);
    for (const NamesCase &c : cases) {
        printing::ClearRecordedJobs();
        // The bill stays the same for all cases; only the names and the flag change, so any
        // difference in the entry comes from them.
        Execute("Update Millfile set S1TaxName = ? where District = '00' and Ward = '0'", {c.county1});
        Execute("Update Spectax set Desc1 = ? where District = '00'", {c.county2});
        Execute("Update tbl_Twpboro set BTFlag = ? where District = ? and Ward = ?", {c.btFlag, district, ward});
        const printing::Job &job = Run();
        const std::vector<Entry> entries = Entries(job);
        ASSERT_EQ(entries.size(), 1u);
        std::vector<std::string> labels;
        // The tax labels of an entry are the 7-point texts at x = 7350, and their order on the
        // page is the order compared.
        for (const printing::Item *item : job.pages[0].Texts())
            if (item->x == 7350 && item->font.size == 7)
                labels.push_back(item->text);
        EXPECT_EQ(labels, c.labels) << c.county1 << "/" << c.county2;
        const printing::Item *municipal = job.pages[0].FindText(c.labels[c.labels.size() - 2]);
        // The municipal line is the last but one: the township's own 10.00 and three local special
        // taxes of 10.00 make 40.00.
        EXPECT_THAT(LineAt(job.pages[0], municipal->y), ::testing::Contains("40.00"));
        const printing::Item *total = job.pages[0].FindText("Total Tax");
        // The total is the same whichever bodies are named: 100.00 + 6 x 10.00 = 160.00, with a
        // penalty of 16.00. Amounts owed to a body without a name still count.
        EXPECT_THAT(LineAt(job.pages[0], total->y), ::testing::IsSupersetOf({"160.00", "16.00", "176.00"}));
        bool rules = false;
        // Picks out a rule that ends at the right margin, starts in the amount columns and lies 5
        // units above the total's text. It is expected when at least one county body is named.
        for (const printing::Item &item : job.pages[0].items)
            if (item.kind == printing::ItemKind::Line && item.x2 == 10750 && item.x > 9000 &&
                std::abs(item.y - (total->y - 5)) < 1)
                rules = true;
        EXPECT_EQ(rules, c.rules) << c.county1 << "/" << c.county2;
    }
}

TEST_F(TaxReturnsTest, OnlyBillsWhoseCurrentFacesAddUpToMoreThanZeroAreReturned)
{
    // Bill 1 has no face at all, bill 2 loses its face by adjustment, bill 3 gets one by
    // adjustment, bill 4 is paid. The current face decides, not the billed one.
    AddBill(Owing("    1", "NOTHING DUE", "0", "0"));
    Bill lowered = Owing("    2", "LOWERED TO ZERO");
    lowered.adjFlag = "A";
    AddBill(lowered);
    AddAdjustment(gcnWritable(), Owing("    2", "LOWERED TO ZERO", "0", "0"), 0);
    Bill raised = Owing("    3", "RAISED FROM ZERO", "0", "0");
    raised.adjFlag = "A";
    AddBill(raised);
    AddAdjustment(gcnWritable(), Owing("    3", "RAISED FROM ZERO", "50.00", "50.00"), 0);
    Bill paid = Owing("    4", "PAID");
    paid.payFlag = "F";
    AddBill(paid);
    Bill nullFace = Owing("    5", "NULL FACE");
    AddBill(nullFace);
    // The county face of 100.00 is still owed, so the Null in one body's columns must not turn the
    // whole sum into Null and lose the bill.
    Execute("Update TCMaster set S3Face = Null, PS3Face = Null where BillNo = '    5'");

    const printing::Job &job = Run();
    EXPECT_THAT(Names(job), ElementsAre("R:NULL FACE", "R:RAISED FROM ZERO"));
    // Penalty-period amount equal to the face: no penalty, one more return.
    EXPECT_THAT(ClosingLine(job, "Regular Totals: 2"), ElementsAre("Regular Totals: 2", "County R/E", "150.00",
                                                                   "10.00", "160.00"));
    // A database without returns still has its block, filled with zeros.
    EXPECT_THAT(ClosingLine(job, "Interim #1 Totals: 0"), ElementsAre("Interim #1 Totals: 0", "County R/E", ".00",
                                                                      ".00", ".00"));

    // The proof of the same database lists exactly the bills returned, at their
    // current faces, so its total proves the returns'.
    frmPrintReturnsProof &proof = forms::Instance<frmPrintReturnsProof>();
    proof.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
    driver.Click(proof.cmdOK);
    // The second job of this test, after the returns; hence the last recorded one is taken.
    const printing::Job &proofJob = printing::RecordedJobs().back();
    std::vector<std::string> listed;
    for (const printing::Page &page : proofJob.pages)
        for (const char *name : {"NOTHING DUE", "LOWERED TO ZERO", "RAISED FROM ZERO", "PAID", "NULL FACE"})
            if (page.FindText(name))
                listed.push_back(name);
    EXPECT_THAT(listed, ElementsAre("RAISED FROM ZERO", "NULL FACE"));
    const printing::Page &totals = proofJob.pages.back();
    const printing::Item *count = totals.FindText("Number Of Returns:");
    ASSERT_NE(count, nullptr);
    EXPECT_THAT(LineAt(totals, count->y), ElementsAre("Number Of Returns:", "2", "$150.00", "$.00", "$.00", "$.00",
                                                      "$.00", "$.00", "$.00", "$150.00"));
}

TEST_F(TaxReturnsTest, ExitPressedDuringTheRunDiscardsTheJobAndSaysNothing)
{
    for (int n = 1; n <= 30; ++n)
        AddBill(Owing(std::string(5 - std::to_string(n).size(), ' ') + std::to_string(n), "OWNER " + std::to_string(n)));
    forms::App().SetPaintInterval(std::chrono::milliseconds(0));
    frmPrintLeftForCollectionReport &f = Form();
    int looks = 0;
    // Clicks Exit from inside the run at the tenth call, while most of the thirty bills can still
    // be outstanding.
    forms::App().SetDoEventsHandler([&] {
        if (++looks == 10)
            driver.Click(f.cmdExit);
    });
    driver.Click(f.cmdPrint);
    // The count stays at ten, so the run did not let events through again after the click.
    EXPECT_EQ(looks, 10);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // Breaking off the run must also close the interim database, or it would stay open for
    // whatever comes next.
    EXPECT_FALSE(ledger::InterimFile(1).IsOpen());
}

// One broken bill: its two flags, its county amount, the database it is stored in and the message
// that must stop the run.
struct StopCase {
    const char *adjFlag, *addrFlag, *county;
    bool interim;
    const char *message;
};

TEST_F(TaxReturnsTest, FlagsWithoutTheirRowsStopTheRunAndDiscardTheJob)
{
    // With both kinds of rows missing, the address is reported first. In the fourth case nothing
    // is owed, yet the missing address row still stops the run.
    const StopCase cases[] = {
        {" ", "A", "100.00", false, returns::kIncompleteAddress},
        {"A", " ", "100.00", false, returns::kIncompleteAdjustment},
        {"A", "A", "100.00", false, returns::kIncompleteAddress},
        {" ", "A", "0", false, returns::kIncompleteAddress},
        {"A", " ", "100.00", true, returns::kIncompleteAdjustment},
    };
    for (const StopCase &c : cases) {
        Execute("Delete from TCMaster");
        cnInterim.Execute("Delete from TCMaster");
        printing::ClearRecordedJobs();
        // A sound bill whose name sorts ahead of the broken one, so that a job sent in spite of
        // the stop would not be empty.
        AddBill(Owing("    1", "ADAMS FIRST"));
        Bill broken = Owing("    2", "ZIMMER BROKEN", c.county, c.county);
        broken.adjFlag = c.adjFlag;
        broken.addrFlag = c.addrFlag;
        AddBill(c.interim ? cnInterim : gcnWritable(), broken);
        frmPrintLeftForCollectionReport &f = Form();
        // The stop names the database and the bill on a second line.
        const std::string where = c.interim ? "Interim #1 database, bill 2" : "Regular database, bill 2";
        dialogs.ExpectMessage({std::string(c.message) + "\r\n" + where, returns::kIntegrityTitle,
                               vbOKOnly | vbCritical});
        driver.Click(f.cmdPrint);
        // Checked within the loop, so that a message that did not come is blamed on its own case
        // and not on a later one.
        dialogs.Verify();
        EXPECT_TRUE(printing::RecordedJobs().empty());
        EXPECT_FALSE(f.IsLoaded());
    }
    // The next run prints afresh.
    Execute("Delete from TCMaster");
    cnInterim.Execute("Delete from TCMaster");
    AddBill(Owing("    1", "ADAMS FIRST"));
    // Shows that a stopped run leaves nothing behind that would block the next one or appear in
    // it.
    EXPECT_THAT(Names(Run()), ElementsAre("R:ADAMS FIRST"));
}

TEST_F(TaxReturnsTest, FullPagesCloseWithTheirTotalsAndEveryEntryStaysAbove)
{
    const int bills = 21;
    for (int n = 1; n <= bills; ++n) {
        const std::string number = std::to_string(n);
        // The names are padded with a zero below 10, since the entries are sorted as text and
        // TAXPAYER 10 would otherwise come before TAXPAYER 2.
        AddBill(Owing(std::string(5 - number.size(), ' ') + number, "TAXPAYER " + std::string(n < 10 ? "0" : "") +
                                                                      number));
    }
    const printing::Job &job = Run();
    ExpectAllOnPage(job);
    const std::vector<Entry> entries = Entries(job);
    ASSERT_EQ(entries.size(), std::size_t(bills));
    int counted = 0;
    // Leaves out the last page, which holds the closing totals and no entries.
    for (std::size_t i = 0; i + 1 < job.pages.size(); ++i) {
        const printing::Page &page = job.pages[i];
        int onPage = 0;
        double lastEnd = 0;
        for (const Entry &e : entries)
            if (e.page == page.number) {
                ++onPage;
                // An entry is printed whole on one page, so the room is checked at its start, 10
                // units above its first text. The reserve of 2600 covers its eight lines and the
                // page totals.
                EXPECT_LE(e.y - 10, page.height - 2600);
                lastEnd = e.y + 8 * e.lineHeight;
            }
        const printing::Item *totals = nullptr;
        for (const printing::Item *item : page.Texts())
            if (item->text.rfind("Page Totals: ", 0) == 0)
                totals = item;
        ASSERT_NE(totals, nullptr) << "page " << page.number;
        // The page totals count the entries of their own page, not a running number.
        EXPECT_EQ(totals->text, "Page Totals: " + std::to_string(onPage));
        // Entries end above y = 13880 and the totals stand below it, so the two cannot overlap
        // even on a full page.
        EXPECT_LT(lastEnd, 13880);
        EXPECT_GT(totals->y, 13880);
        counted += onPage;
        // A page that was left full: the next entry would have begun past the limit.
        if (i + 2 < job.pages.size()) {
            // The next entry would have started beyond the limit, so the page was not closed while
            // there was still room.
            EXPECT_GT(lastEnd + 20, page.height - 2600);
        }
        EXPECT_NE(page.FindText("Page: " + std::to_string(page.number)), nullptr);
    }
    // The counts of the pages add up to the 21 bills, so no entry was lost or repeated at a break.
    EXPECT_EQ(counted, bills);
    EXPECT_NE(job.pages.back().FindText("District Totals: 21"), nullptr);
    // The last page has the column heads of the totals, not those of the entries.
    EXPECT_EQ(job.pages.back().FindText("Control Number"), nullptr);
    EXPECT_NE(job.pages.back().FindText("Total Returns"), nullptr);
}

TEST_F(TaxReturnsTest, PageTotalsOfEightReturnsDrawNoRuleAbove)
{
    // Eight returns on the page are the case without the rule; three stand for a page that has it.
    for (int count : {8, 3}) {
        Execute("Delete from TCMaster");
        printing::ClearRecordedJobs();
        for (int n = 1; n <= count; ++n)
            AddBill(Owing("    " + std::to_string(n), "TAXPAYER " + std::to_string(n)));
        const printing::Job &job = Run();
        const printing::Page &page = job.pages[0];
        bool rule = false;
        // The rule is recognised by its exact position: across the full print area from x = 500 to
        // x = 10750 at y = 13880.
        for (const printing::Item &item : page.items)
            if (item.kind == printing::ItemKind::Line && item.y == 13880 && item.x == 500 && item.x2 == 10750)
                rule = true;
        EXPECT_EQ(rule, count != 8) << count;
        const printing::Item *totals = page.FindText("Page Totals: " + std::to_string(count));
        ASSERT_NE(totals, nullptr);
        // The totals stand one line height below y = 13880 whether or not the rule is drawn.
        EXPECT_NEAR(totals->y, 13880 + totals->height, 0.5);
    }
}

TEST_F(TaxReturnsTest, ClosingSectionsItemiseTheLocalTaxesAndTreatTotLabelsAsTotals)
{
    // Four local names are stored, but the closing sections have three local tax lines: FOURTH
    // appears nowhere in the labels below.
    SetSpecialTaxes({}, {"FIRE", "SCH TOT", "AB", "FOURTH"});
    Execute("Update Millfile set S1TaxName = '' where District = '00' and Ward = '0'");
    Execute("Update tbl_Twpboro set BTFlag = 'B' where District = ? and Ward = ?", {district, ward});
    Bill b = Owing("    1", "SMITH JOHN");
    // S2Face belongs to the second local tax, here named SCH TOT, so its line must show 5.00 while
    // Fire and Ab stay at zero.
    b.amounts["S2Face"] = M("5.00");
    b.amounts["PS2Face"] = M("6.00");
    AddBill(b);
    const printing::Job &job = Run();
    const printing::Page &page = job.pages.back();
    std::vector<std::string> labels;
    // The regular, interim and district blocks use the same labels. Stopping at the heading of the
    // interim block keeps the labels of the regular one.
    for (const printing::Item *item : page.Texts())
        if (item->x == 3500 && item->y < page.FindText("Interim #1 Totals: 0")->y)
            labels.push_back(item->text);
    EXPECT_THAT(labels, ElementsAre("County R/E", "County Tot", "Boro R/E", "Fire", "Sch Tot", "Ab", "Boro Tot",
                                    "Total Tax"));
    EXPECT_THAT(ClosingLine(job, "Sch Tot"), ElementsAre("Sch Tot", "5.00", "1.00", "6.00"));
    // The municipal total adds the municipality's own tax and its special taxes: 0 + 5.00 here,
    // with a penalty of 6.00 - 5.00 = 1.00.
    EXPECT_THAT(ClosingLine(job, "Boro Tot"), ElementsAre("Boro Tot", "5.00", "1.00", "6.00"));
    // "Sch Tot" is followed by an empty line and carries the sum rules, like the real totals.
    const printing::Item *sch = page.FindText("Sch Tot");
    const printing::Item *ab = page.FindText("Ab");
    // Two line heights instead of one, which is the empty line after a label treated as a total.
    EXPECT_NEAR(ab->y - sch->y, 2 * sch->height, 0.5);
    int rules = 0;
    for (const printing::Item &item : page.items)
        if (item.kind == printing::ItemKind::Line && std::abs(item.y - (sch->y - 5)) < 1)
            ++rules;
    // One rule for each of the three amounts: face, penalty and their sum.
    EXPECT_EQ(rules, 3);
    // The entry itself has no line for the special taxes: they are in its municipal line.
    const printing::Item *boro = job.pages[0].FindText("Boro R/E");
    const std::vector<std::string> line = LineAt(job.pages[0], boro->y);
    // The tax label and its three amounts are the last four texts of the line; the texts before
    // them belong to the property's columns.
    EXPECT_THAT(std::vector<std::string>(line.end() - 4, line.end()), ElementsAre("Boro R/E", "5.00", "1.00", "6.00"));
}

TEST_F(TaxReturnsTest, HeadingsAndCertificationNameTheInstallation)
{
    Execute("Update tbl_Twpboro set Twpboro = 'UPPER DARBY' where District = ? and Ward = ?", {district, ward});
    // No bills are stored, so the job is a headed page without entries and the closing page, which
    // is enough to check the headings.
    const printing::Job &job = Run();
    ASSERT_EQ(job.pages.size(), 2u);
    for (const printing::Page &page : job.pages) {
        const printing::Item *county = page.FindText("VALCREST");
        ASSERT_NE(county, nullptr);
        EXPECT_EQ(county->font.size, 10);
        // Centred between x = 500 and x = 10750, a width of 10250, with the text width rounded
        // first. A text 1250 wide would start at (10250 - 1250) / 2 + 500 = 5000.
        EXPECT_NEAR(county->x, std::nearbyint((10250 - std::nearbyint(county->width)) / 2 + 500), 0.5);
        EXPECT_NE(page.FindText("RETURN OF UNCOLLECTED TAXES FOR TAX YEAR 2019"), nullptr);
        EXPECT_NE(page.FindText(district + "-" + ward + " UPPER DARBY"), nullptr);
        const printing::Item *number = page.FindText("Page: " + std::to_string(page.number));
        ASSERT_NE(number, nullptr);
        EXPECT_DOUBLE_EQ(number->y, county->y);
        EXPECT_NEAR(number->x + number->width, 10750, 1);
        // The tax labels are absent from the first page because it has no entries, and present on
        // the second because the closing totals print even when empty.
        EXPECT_EQ(page.FindText("County R/E") == nullptr, page.number == 1);
    }
    const printing::Page &closing = job.pages[1];
    // The certification writes the stored capitals as a name, Upper Darby, while the page heading
    // keeps UPPER DARBY.
    EXPECT_NE(closing.FindText("Upper Darby Tax Collector"), nullptr);
    EXPECT_NE(closing.FindText("by the Upper Darby Tax Collector as signed above."), nullptr);
    const printing::Item *first = closing.FindText(
        "I hereby certify that the above amounts and tax returns are correct and complete.");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->font.size, 12);
    // Two signature lines of 43 underscores each.
    EXPECT_EQ(All(closing, std::string(43, '_')).size(), 2u);
    EXPECT_NE(closing.FindText("Tax Claim Director"), nullptr);
    EXPECT_NE(closing.FindText("District Totals: 0"), nullptr);
    ExpectAllOnPage(job);
}

TEST_F(TaxReturnsTest, NullColumnsPrintAsBlanksAndZeros)
{
    Bill b = Owing("    1", "SMITH JOHN");
    AddBill(b);
    Execute("Update TCMaster set PCounty = Null, AssLand = Null, City = Null, ZipCode2 = Null, Desc1 = Null, "
            "DeedBook = Null, Control = Null");
    const std::vector<Entry> entries = Entries(Run());
    ASSERT_EQ(entries.size(), 1u);
    // A Null control number leaves the dash before it in place, a Null assessment prints as 0, and
    // the penalty is 100.00 - 100.00.
    EXPECT_THAT(entries[0].lines[1], ElementsAre(district + "-" + ward + "-", "Bill # 1", "02-001-001", "Land", "0",
                                                 "County R/E", "100.00", ".00", "100.00"));
    // The Null penalty amount stands for the face: returned at 100.00, not .00.
    EXPECT_THAT(entries[0].lines[4], ElementsAre(", PA.  19064 ", "GARAGE", "County Tot", "100.00", ".00", "100.00"));
}

// Records every message and answers OK, for a message whose wording ends with a
// reason of the database layer.
class RecordMessages : public forms::DialogService {
public:
    // Takes over as the application's dialog service for as long as it lives, and the destructor
    // puts the former one back. It is therefore used as a local variable, declared just before the
    // click whose messages it collects.
    RecordMessages() : previous_(forms::App().GetDialogService()) { forms::App().SetDialogService(this); }
    ~RecordMessages() override { forms::App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        messages.push_back({prompt, title, style});
        return forms::vbOK;
    }
    // Unloads a modal form at once, so that the caller is not left waiting for a user.
    void ShowModal(forms::Form &form) override { form.Unload(); }
    std::vector<forms::testing::RecordedMessage> messages;

private:
    // Borrowed, not owned: it has to outlive this object, which hands it back at the end.
    forms::DialogService *previous_;
};

TEST_F(TaxReturnsTest, ARunThatFailsPartWayDiscardsItsJob)
{
    // The heading is printed when the bill's versions cannot be read.
    Bill adjusted = Owing("    1", "SMITH JOHN");
    adjusted.adjFlag = "A";
    AddBill(adjusted);
    // Reading the bills succeeds and reading the versions fails, so the error comes from the
    // database layer and not from a check of the report itself.
    Execute("Drop table TCAdjust");
    frmPrintLeftForCollectionReport &f = Form();
    RecordMessages recorder;
    driver.Click(f.cmdPrint);
    ASSERT_EQ(recorder.messages.size(), 1u);
    // Only the beginning is compared, because the reason added after it is worded by the database
    // layer.
    EXPECT_THAT(recorder.messages[0].prompt, ::testing::StartsWith("The report stopped before it was finished"));
    EXPECT_EQ(recorder.messages[0].title, kTitle);
    EXPECT_EQ(recorder.messages[0].Icon(), vbCritical);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_FALSE(ledger::InterimFile(1).IsOpen());
}

// Whole numbers the columns admit past the 32 bits the programs take, written by
// another tool: an assessment is only printed, as stored; a version number
// stands beside the bill's, and the run stops naming it, sending nothing.
TEST_F(TaxReturnsTest, AWholeNumberBeyondTheProgramsPrintsAsStoredOrIsNamed)
{
    Bill b = Owing("   15", "OWNER");
    b.adjFlag = "A";
    AddBill(b);
    Bill v = Owing("   15", "OWNER", "60.00", "66.00");
    v.impr = 700;
    AddAdjustment(gcnWritable(), v, 2);
    // 2 to the power of 40, beyond 32 bits. It is set in the row of version 2, the one the entry
    // prints.
    Execute("Update TCAdjust set AssLand = 1099511627776");
    {
        const std::vector<Entry> entries = Entries(Run());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_THAT(entries[0].lines[1], ::testing::Contains("1099511627776"));
        // The total assessment is added without being cut to 32 bits: 1099511627776 + 700 =
        // 1099511628476.
        EXPECT_THAT(entries[0].lines[5], ::testing::Contains("1099511628476"));
    }

    printing::ClearRecordedJobs();
    // The same value is now in the version number, which the program has to hold as an integer to
    // print the suffix, so this run must stop where the one before went through.
    Execute("Update TCAdjust set AdjNo = 1099511627776");
    frmPrintLeftForCollectionReport &f = Form();
    RecordMessages recorder;
    driver.Click(f.cmdPrint);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_THAT(recorder.messages[0].prompt, ::testing::StartsWith("The report stopped before it was finished"));
    EXPECT_THAT(recorder.messages[0].prompt, HasSubstr("TCAdjust.AdjNo of bill 15 holds 1099511627776"));
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

// Amounts past what the returns can add up, stored by another tool, in an
// entry, the page totals or the closing totals: the run stops naming the
// column, the bill and its database, and sends nothing.
TEST_F(TaxReturnsTest, AmountsPastWhatTheyHoldAreNamed)
{
    for (const AmountsPastWhatTheyHold &c : kAmountsPastWhatTheyHold) {
        SCOPED_TRACE(c.name);
        // Both databases are emptied, as a case may store its rows in either of them.
        for (db::Connection cn : {gcnWritable(), cnInterim}) {
            cn.Execute("Delete from TCMaster");
            cn.Execute("Delete from TCAdjust");
        }
        printing::ClearRecordedJobs();
        Store(c);
        frmPrintLeftForCollectionReport &f = Form();
        RecordMessages recorder;
        driver.Click(f.cmdPrint);
        ExpectReportStoppedNaming(recorder.messages, c.said);
        // The interim database must be closed after each stopped run as well, since the next case
        // uses it again.
        EXPECT_FALSE(ledger::InterimFile(1).IsOpen());
    }
}

} // namespace

namespace {

// A bill whose flag is Null or empty is unpaid: it is returned and counted.
TEST_F(TaxReturnsTest, NullOrEmptyPayFlagIsReturned)
{
    AddBill(Owing("    1", "ADAMS NULL"));
    AddBill(Owing("    2", "BAKER EMPTY"));
    // Null does not satisfy a comparison in SQL, so it needs its own handling in the selection;
    // the empty text in the next statement is a different value and is tested beside it.
    Execute("Update TCMaster set PayFlag = NULL where BillNo = '    1'");
    Execute("Update TCMaster set PayFlag = '' where BillNo = '    2'");
    const printing::Job &job = Run();
    EXPECT_THAT(Names(job), ElementsAre("R:ADAMS NULL", "R:BAKER EMPTY"));
    // A missing label would give an empty line, so this shows that both bills were counted in the
    // totals.
    EXPECT_FALSE(ClosingLine(job, "Regular Totals: 2").empty());
}

// Every body named, the local ones as totals ("... TOT" takes a second line):
// the closing blocks and the certification take more than the closing page, and
// the page they go on is headed like it.
TEST_F(TaxReturnsTest, ClosingSectionsThatSpillGoUnderThePageHeading)
{
    // Names one county body and three local ones. Each local name ends in TOT and so takes an
    // empty line after it, which makes the three blocks of totals longer than in the other tests.
    SetSpecialTaxes({"COMM COLL"}, {"FIRE TOT", "LIGHT TOT", "HYD TOT"});
    AddBill(Owing("    1", "SMITH JOHN"));
    const printing::Job &job = Run();
    // The page of the entry and at least two closing pages; with fewer, the overflow would not
    // have been tested.
    ASSERT_GE(job.pages.size(), 3u);
    // Begins with the first closing page and goes through the ones that continue it. Each needs
    // its own page number and the heads of the totals, or its amounts would stand under no
    // heading.
    for (std::size_t i = 1; i < job.pages.size(); ++i) {
        const printing::Page &page = job.pages[i];
        EXPECT_NE(page.FindText("Page: " + std::to_string(i + 1)), nullptr) << "page " << i + 1;
        EXPECT_NE(page.FindText("REAL ESTATE"), nullptr) << "page " << i + 1;
        EXPECT_NE(page.FindText("Total Returns"), nullptr) << "page " << i + 1;
    }
}

} // namespace
