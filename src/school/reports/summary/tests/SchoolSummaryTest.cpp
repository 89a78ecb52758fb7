// The school tax summary report: the fixed-pitch columns, which levies get a
// page, the duplicate, receipts and distribution figures, and the failures.
#include "SchoolReportsFixture.h"
#include "Receipts.h"

#include "school/reports/summary/SchoolSummaryReport.h"

#include "core/Database.h"

#include "printing/Recording.h"

#include "StoppedRuns.h"
#include "TestEnvironment.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace school::testing;
using forms::vbCritical;
using forms::vbOKOnly;

namespace {

constexpr const char *kTitle = "Print Summary Report";

// Labels fill columns 1 to 65 by default, which puts the count that follows at column 66.
std::string Pad(const std::string &text, std::size_t width = 65) { return vb::FixedLength(text, width); }
// The second text starts at column 41, as "Face" does after "Receipts Taken".
std::string Pad2(const std::string &first, const std::string &second) { return Pad(Pad(first, 40) + second); }
// Right-aligns: R("6", 7) is six blanks and the 6. The text must not be longer than the width,
// because the unsigned subtraction would wrap to a huge length.
std::string R(const std::string &text, std::size_t width) { return std::string(width - text.size(), ' ') + text; }
// A standard line: count in columns 66-72, face in 78-92.
std::string Std(const std::string &label, const std::string &count, const std::string &face)
{
    // The label must already be 65 wide. With 7 for the count, 5 blanks and 15 for the face, the
    // line ends at 65 + 7 + 5 + 15 = 92.
    return label + R(count, 7) + "     " + R(face, 15);
}

// Drives the summary form against the main database and compares the printed lines with ones built
// by the helpers above, blanks included, so that a figure in the wrong column fails as a wrong
// figure does.
class SchoolSummaryTest : public SchoolReportsTest {
protected:
    void Run()
    {
        // For runs that finish: the closing message is expected before the click, since the click
        // runs the whole report. Tests of a stopped run drive the form themselves.
        school::frmPrintSummaryReport &f = forms::Instance<school::frmPrintSummaryReport>();
        f.Show();
        dialogs.ExpectMessage({"Printing Complete.", kTitle, vbOKOnly});
        driver.Click(f.cmdPrint);
    }
    // Every line of a page, top to bottom (blank lines print nothing).
    static std::vector<std::string> Lines(const printing::Page &page) { return Texts(page); }
    static bool Has(const printing::Page &page, const std::string &line)
    {
        return page.FindText(line) != nullptr;
    }
    // A row of bill 1 in TCReceipt, TCVoidReceipt (its amounts as the void holds
    // them), TCDistribution or TCVoidDistribution.
    void Receipt(const std::string &table, const std::string &recNum, const std::string &payFlag,
                 std::map<std::string, vb::Currency> amounts, std::vector<std::string> flags = {" ", " ", " "})
    {
        // Receipts and voids go through the shared builder, while the two distribution tables get
        // a row by the insert below. Whatever the table, the row belongs to bill 1, so a test that
        // needs a receipt of another bill cannot use this method.
        if (table == "TCReceipt" || table == "TCVoidReceipt") {
            fixtures::Receipt r;
            r.recNum = recNum;
            r.billNo = "    1";
            r.payFlag = payFlag;
            // The three flags are joined into one text, so "F", "F" and a blank become "FF "; the
            // list must hold at least three entries.
            r.installmentFlags = flags[0] + flags[1] + flags[2];
            r.amounts = amounts;
            if (table == "TCReceipt")
                fixtures::AddReceipt(Main(), Edition::School, r);
            else {
                // The builder negates the receipt's amounts into the void's.
                for (auto &[column, amount] : r.amounts)
                    amount = -amount;
                // The caller gives a void's amounts as stored, such as -95.00. The loop turns that
                // into 95.00 and the builder negates it again, so -95.00 reaches the table.
                // Without the loop the void would add to the receipts instead of cancelling one.
                fixtures::AddVoid(Main(), Edition::School, r, vb::Date::fromYMD(2019, 4, 2));
            }
            return;
        }
        // Names and values grow side by side in the same order: six fixed columns here, then
        // twelve amounts from the loop.
        std::string columns = "BillNo, Recnum, PayFlag, Pay1Flag, Pay2Flag, Pay3Flag";
        db::Params values{"    1", recNum, payFlag, flags[0], flags[1], flags[2]};
        for (const char *c : {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty", "Payment1",
                              "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"}) {
            columns += std::string(", ") + c;
            // An amount the caller left out is stored as a default Currency. The count comes first
            // because amounts[c] would add the missing key to the map.
            values.emplace_back(amounts.count(c) ? amounts[c] : vb::Currency());
        }
        std::string marks;
        // One mark for each value, 18 in all. The table and column names are joined into the SQL,
        // since a parameter can stand for a value but not for a name.
        for (std::size_t i = 0; i < values.size(); ++i)
            marks += i ? ", ?" : "?";
        Execute("Insert into " + table + " (" + columns + ") values (" + marks + ")", values);
    }
};

TEST_F(SchoolSummaryTest, EmptyDatabasePrintsZeroLinesInFixedColumns)
{
    // The fixture gives the second levy a rate of 1 and a name. At rate 0, with no bill or receipt
    // to keep it, its page goes away.
    Execute("Update Millfile set S1MR = 0");
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 1u); // no rate: no second levy page
    const printing::Page &page = job.pages[0];
    const std::vector<std::string> lines = Lines(page);
    ASSERT_GE(lines.size(), 5u);
    // District-Ward, two blanks and the 30-character municipality come first.
    EXPECT_EQ(vb::Mid(lines[0], 37, 46), "     Tax Collector Balance Summary Report For ");
    // The levy's name takes columns 83 to 92. The 33 blanks and the seven characters of "Page: 1"
    // then bring the heading to 92 + 40 = 132, the full width of a line.
    EXPECT_EQ(vb::Mid(lines[0], 83, 10), "SCHOOL    ");
    EXPECT_TRUE(lines[0].ends_with(std::string(33, ' ') + "Page: 1"));
    EXPECT_EQ(lines[2].size(), 132u);
    EXPECT_EQ(lines[3].size(), 132u);
    // A zero count among the deductions prints as (0) after six blanks, while a count of one
    // prints as -1 ending in column 72. Adjustments have no count, so their label runs to column
    // 77 and the amount still ends at 92. Further amounts end at 112 for discounts and at 132 for
    // penalties, which is why the penalty line has 25 blanks after its face. Bills paid in full
    // have no amount, so that line is cut at column 72.
    for (const std::string &expected : {
             Std(Pad("Tax Duplicate As Originally Billed"), "0", "$0.00"),
             Pad("Tax Duplicate As Originally Billed - Non Taxable") + "      (0)",
             Pad("Tax Duplicate As Originally Billed - Zero Homestead Values") + "      (0)",
             Pad("Tax Duplicate As Originally Billed - Zero Values") + "      (0)",
             Std(Pad("New Bills Added To Tax Duplicate"), "0", "$0.00"),
             Pad("Adjustments Made To Tax Duplicate", 77) + R("$0.00", 15),
             Std(Pad("Bills Exonerated From Tax Duplicate"), "0", "$0.00"),
             Std(Pad("Current Net Duplicate Total"), "0", "$0.00"),
             Std(Pad2("", "Penalty"), "0", "$0.00") + std::string(25, ' ') + R("$0.00", 15),
             Std(Pad("Current Net Receipts Taken"), "0", "$0.00") + "     " + R("$0.00", 15) + "     " +
                 R("$0.00", 15),
             Std(Pad("Current Net Bills Paid In Full"), "0", "").substr(0, 72),
             std::string(65, ' ') + "-------",
             Std(Pad("Receipts Yet To Be Disbursed"), "0", "$0.00"),
         })
        EXPECT_TRUE(Has(page, expected)) << "missing: [" << expected << "]\n" << page.Dump();
    for (const std::string &line : lines)
        EXPECT_LE(line.size(), 132u) << line;
    ExpectAllOnPage(job);
}

TEST_F(SchoolSummaryTest, SecondLevyPageOnlyWithRateAndName)
{
    struct Case {
        const char *rate, *name;
        std::size_t pages;
    };
    // No bill is stored, so the page depends on the rate and the name alone: lacking either one
    // leaves a single page.
    for (const Case &c : {Case{"0", "DEBT SVC", 1}, Case{"1", "", 1}, Case{"1.5", "DEBT SVC", 2}}) {
        printing::ClearRecordedJobs();
        Execute("Update Millfile set S1MR = ?, S1TaxName = ?", {*vb::Currency::parse(c.rate), std::string(c.name)});
        Run();
        const printing::Job &job = OnlyJob();
        ASSERT_EQ(job.pages.size(), c.pages) << c.rate << " " << c.name;
        if (c.pages == 2) {
            const std::string head = Texts(job.pages[1]).front();
            EXPECT_EQ(vb::Mid(head, 83, 10), "DEBT SVC  ");
            EXPECT_TRUE(head.ends_with("Page: 2"));
        }
        forms::App().Reset();
    }
}

// A second levy kept without a rate still has money to account for: its page
// stays while any of it was billed, adjusted or collected.
TEST_F(SchoolSummaryTest, ASecondLevyWithoutARateKeepsItsPageWhileItHasMoney)
{
    // The name stays while the rate goes, so that money is the one thing left that can keep the
    // page.
    Execute("Update Millfile set S1MR = 0, S1TaxName = 'DEBT SVC'");
    struct Case {
        const char *where;
        std::function<void()> put;
        std::size_t pages;
    };
    Bill plain = Owing("    1", "DOE JANE");
    Bill levied = plain;
    levied.amounts["School1"] = M("12.00");
    // The 12.00 of the second levy stands in one place per case: the bill, its adjustment or a
    // receipt. The first case has the same bill without it and must lose the page, which shows
    // that the bill alone does not keep it.
    const Case cases[] = {
        {"nowhere", [&] { AddBill(plain); }, 1},
        {"billed", [&] { AddBill(levied); }, 2},
        {"adjusted", [&] { AddBill(plain); AddAdjustment(Main(), levied, 1); }, 2},
        {"collected", [&] { AddBill(plain); Receipt("TCReceipt", "201904010001", "F", {{"School1", M("12.00")}}); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // These are the tables the cases write to. Left over, the 12.00 of one case would keep the
        // page for the next.
        for (const char *t : {"TCMaster", "TCAdjust", "TCReceipt"})
            Execute(std::string("Delete from ") + t);
        printing::ClearRecordedJobs();
        c.put();
        Run();
        const printing::Job &job = OnlyJob();
        ASSERT_EQ(job.pages.size(), c.pages);
        if (c.pages == 2) {
            EXPECT_EQ(vb::Mid(Texts(job.pages[1]).front(), 83, 10), "DEBT SVC  ");
        }
        forms::App().Reset();
    }
}

// One duplicate with an added, a non-taxable, a zero homestead and a zero value
// bill, a bill adjusted twice, one adjusted and then exonerated, receipts at
// face (voided), at discount and by installments, and their distributions.
TEST_F(SchoolSummaryTest, FiguresOfBothLeviesReconcile)
{
    // The penalty-period amount equals the face on both levies, so no bill carries a penalty that
    // could blur the sums.
    auto bill = [&](const char *no, const char *school, const char *school1) {
        Bill b = Owing(no, "DOE JANE", school, school);
        b.amounts["School1"] = M(school1);
        b.amounts["S1Penalty"] = M(school1);
        return b;
    };
    // Goes from 100.00 to 90.00 to 95.00, a net lowering of 5.00, and on the second levy from
    // 10.00 to 9.00 and back, a net of nothing. Counting every step against the billed amount
    // would give a different total.
    Bill b1 = bill("    1", "100.00", "10.00");
    b1.adjFlag = "A";
    AddBill(b1);
    AddAdjustment(Main(), bill("    1", "90.00", "9.00"), 1);
    AddAdjustment(Main(), bill("    1", "95.00", "10.00"), 2);
    Bill b2 = bill("    2", "200.00", "20.00");
    b2.adjFlag = "A";
    AddBill(b2);
    AddAdjustment(Main(), bill("    2", "160.00", "20.00"), 1);
    // Type X with zero amounts is the exoneration. It takes away what adjustment 1 left, 160.00
    // and 20.00, and not the 200.00 billed.
    AddAdjustment(Main(), bill("    2", "0.00", "0.00"), 2, "X");
    // Differs from bill 7 in its number alone, yet this one counts as non-taxable and bill 7 as a
    // zero value.
    AddBill(bill("X0003", "0.00", "0.00"));
    AddBill(bill("A0004", "50.00", "5.00"));
    // The row in TCAdds moves the bill from the original duplicate to the additions; without it
    // the first line would count 7 bills and $650.00.
    Execute("Insert into TCAdds (BillNo) values ('A0004')");
    Bill b5 = bill("    5", "0.00", "0.00");
    // A zero levy with an amount here counts among the zero homestead values and not among the
    // zero values.
    b5.amounts["ExcFace"] = M("30.00");
    AddBill(b5);
    Bill b6 = bill("    6", "300.00", "30.00");
    b6.payFlag = "I";
    b6.pay1 = "F";
    b6.pay2 = "F";
    AddBill(b6);
    AddBill(bill("    7", "0.00", "0.00"));

    // R1 is taken and voided, so it leaves nothing. R2 pays two installments and counts twice, and
    // R3 is paid at discount. At face that is 3 receipts and 95 + 200 = 295.00; the net is 3 + 1 -
    // 1 = 3 receipts and 295 + 50 - 95 = 250.00.
    Receipt("TCReceipt", "R1", "F", {{"School", M("95.00")}, {"School1", M("10.00")}});
    Receipt("TCVoidReceipt", "R1", "F", {{"School", M("-95.00")}, {"School1", M("-10.00")}});
    Receipt("TCReceipt", "R2", "I", {{"Payment1", M("100.00")}, {"Payment2", M("100.00")}}, {"F", "F", " "});
    Receipt("TCReceipt", "R3", "D",
            {{"School", M("50.00")}, {"SDiscount", M("-1.00")}, {"School1", M("5.00")}, {"S1Discount", M("-0.10")}});
    // R3 has no distribution, so it is what remains to be disbursed: 3 - 2 = 1 receipt and 250 -
    // 200 = 50.00.
    Receipt("TCDistribution", "R1", "F", {{"School", M("95.00")}, {"School1", M("10.00")}});
    Receipt("TCDistribution", "R2", "I", {{"Payment1", M("100.00")}, {"Payment2", M("100.00")}}, {"F", "F", " "});
    Receipt("TCVoidDistribution", "R1", "F", {{"School", M("-95.00")}, {"School1", M("-10.00")}});

    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 2u);
    const std::string money25 = std::string(25, ' ');
    // Seven bills less the added one give 6, and 100 + 200 + 300 gives $600.00. The net count is 6
    // - 3 + 1 - 1 = 3 and the net amount 600 + 50 - 45 - 160 = $445.00. The balance is 445 - 250 =
    // $195.00 over 3 - 1 = 2 bills, because R3 counts as one bill paid in full.
    const std::vector<std::string> schoolLines = {
        Std(Pad("Tax Duplicate As Originally Billed"), "6", "$600.00"),
        Pad("Tax Duplicate As Originally Billed - Non Taxable", 64) + "      -1",
        Pad("Tax Duplicate As Originally Billed - Zero Homestead Values", 64) + "      -1",
        Pad("Tax Duplicate As Originally Billed - Zero Values", 64) + "      -1",
        Std(Pad("New Bills Added To Tax Duplicate"), "1", "$50.00"),
        // Lowered by 5.00 and by 40.00.
        Pad("Adjustments Made To Tax Duplicate", 77) + R("-$45.00", 15),
        // The 160.00 the exoneration took, not the 200.00 first billed: the
        // lowering to 160.00 is already among the adjustments.
        Pad("Bills Exonerated From Tax Duplicate", 64) + "      -1" + "    " + R("-$160.00", 16),
        // Bills 1, 4 and 6 at 95.00, 50.00 and 300.00.
        Std(Pad("Current Net Duplicate Total"), "3", "$445.00"),
        // At face, with the two installments of receipt R2.
        Std(Pad2("Receipts Taken", "Face"), "3", "$295.00"),
        Std(Pad2("", "Discount"), "1", "$50.00") + "     " + R("-$1.00", 15),
        Std(Pad2("Voided Receipts", "Face"), "-1", "-$95.00"),
        Std(Pad("Current Net Receipts Taken"), "3", "$250.00") + "     " + R("-$1.00", 15) + "     " +
            R("$0.00", 15),
        Pad("Current Net Bills Paid In Full") + R("1", 7),
        Std(Pad("Current Duplicate Balance Yet To Be Collected"), "2", "$195.00"),
        Std(Pad2("Receipts Reported As Distributed", "Face"), "3", "$295.00"),
        Std(Pad2("Voided Receipts Reported As Distributed", "Face"), "-1", "-$95.00"),
        Std(Pad("Current Net Receipts Disbursed"), "2", "$200.00") + "     " + R("$0.00", 15) + "     " +
            R("$0.00", 15),
        Std(Pad("Receipts Yet To Be Disbursed"), "1", "$50.00"),
    };
    for (const std::string &expected : schoolLines)
        EXPECT_TRUE(Has(job.pages[0], expected)) << "missing: [" << expected << "]\n" << job.pages[0].Dump();

    // The same bills on the second levy: 10 + 20 + 30 = $60.00 billed, and 60 + 5 - 20 = $45.00
    // net. Receipts net 10 + 5 - 10 = $5.00, which leaves $40.00 to collect. R1's distribution is
    // voided too, so that $5.00 is still to be disbursed.
    const std::vector<std::string> levyLines = {
        Std(Pad("Tax Duplicate As Originally Billed"), "6", "$60.00"),
        Pad("Adjustments Made To Tax Duplicate", 77) + R("$0.00", 15),
        Pad("Bills Exonerated From Tax Duplicate", 64) + "      -1" + "    " + R("-$20.00", 16),
        Std(Pad("Current Net Duplicate Total"), "3", "$45.00"),
        // No installments on the second levy; a void's count shows positive.
        Std(Pad2("Receipts Taken", "Face"), "1", "$10.00"),
        Std(Pad2("", "Discount"), "1", "$5.00") + "     " + R("-$0.10", 15),
        Std(Pad2("Voided Receipts", "Face"), "1", "-$10.00"),
        Std(Pad("Current Duplicate Balance Yet To Be Collected"), "2", "$40.00"),
        Std(Pad2("Voided Receipts Reported As Distributed", "Face"), "1", "-$10.00"),
        Std(Pad("Receipts Yet To Be Disbursed"), "1", "$5.00"),
    };
    for (const std::string &expected : levyLines)
        EXPECT_TRUE(Has(job.pages[1], expected)) << "missing: [" << expected << "]\n" << job.pages[1].Dump();
    // The count of bills paid in full is printed for the school levy and must not be repeated
    // here.
    EXPECT_EQ(job.pages[1].FindText(Pad("Current Net Bills Paid In Full") + R("1", 7)), nullptr);
    ExpectAllOnPage(job);
}

TEST_F(SchoolSummaryTest, NoReportPrinterPrintsNothingAndKeepsTheForm)
{
    // The printer's row stays and loses its device name, which the report must treat as no printer
    // assigned.
    Execute("Update tbl_Printers set DeviceName = Null where PrinterType = 'Report'");
    school::frmPrintSummaryReport &f = forms::Instance<school::frmPrintSummaryReport>();
    f.Show();
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_TRUE(f.Visible());
}

// Sums the school's own figures take past what an amount holds stop the run
// before a page is printed, naming the column and the row: the installments'
// payments of two receipts, and an added bill listed twice among the additions
// (its amounts summed once for each).
TEST_F(SchoolSummaryTest, SumsPastWhatAnAmountHoldsStopTheRunNamingTheRow)
{
    // This is 2^62 in raw units: one fits, but two make 2^63, one more than an int64_t holds.
    const vb::Currency half = vb::Currency::fromRaw(INT64_MAX / 2 + 1);
    struct Case {
        const char *name;
        std::function<void()> fill;
        const char *said;
    };
    // Either amount fits by itself, so the run can stop only at the second addition. The
    // installments must therefore name the second receipt. The other case has one bill and two
    // TCAdds rows, so the bill itself is named.
    const Case cases[] = {
        {"installments",
         [&] {
             Receipt("TCReceipt", "201904010001", "I", {{"Payment1", half}}, {"F", " ", " "});
             Receipt("TCReceipt", "201904010002", "I", {{"Payment1", half}}, {"F", " ", " "});
         },
         "TCReceipt.Payment1 of receipt # 201904010002 holds "},
        {"an addition listed twice",
         [&] {
             Bill added = Owing("A0004", "DOE JANE");
             added.amounts["School"] = half;
             AddBill(added);
             Execute("Insert into TCAdds (BillNo) values ('A0004')");
             Execute("Insert into TCAdds (BillNo) values ('A0004')");
         },
         "TCMaster.School of bill A0004 holds "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All five tables are emptied, since a half left by the first case would add to the sums
        // of the second.
        for (const char *t : {"TCMaster", "TCAdjust", "TCAdds", "TCReceipt", "TCVoidReceipt"})
            Execute(std::string("Delete from ") + t);
        c.fill();
        printing::ClearRecordedJobs();
        school::frmPrintSummaryReport &f = forms::Instance<school::frmPrintSummaryReport>();
        f.Show();
        // Takes whatever message the run shows, so it must exist before the click; the text is
        // compared afterwards.
        AnyMessages messages;
        driver.Click(f.cmdPrint);
        ExpectReportStoppedNaming(messages.messages, c.said);
    }
}

TEST_F(SchoolSummaryTest, AdjustedBillMissingFromMasterDiscardsTheJob)
{
    // The adjustment is stored without its bill. The run must name the bill and leave no recorded
    // job, not even the pages before the fault was met.
    AddAdjustment(Main(), Owing("    9", "GONE"), 1);
    school::frmPrintSummaryReport &f = forms::Instance<school::frmPrintSummaryReport>();
    f.Show();
    dialogs.ExpectMessage(std::string("The report stopped before it was finished and nothing was printed.\r\n") +
                          "Bill 9 has adjustments but is not in TCMaster.");
    driver.Click(f.cmdPrint);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

} // namespace

namespace {

// A bill counted out of the duplicate as billed at 0 is not counted again
// when it is exonerated, while the amount it was raised to leaves the duplicate
// and the balance to collect with the exoneration, on each levy's page.
TEST_F(SchoolSummaryTest, ExonerationOfABillBilledAtZeroTakesItsAmountNotItsCount)
{
    struct Case {
        const char *name;
        const char *raisedSchool, *raisedSchool1; // the version before the exoneration
        const char *schoolLine, *levyLine;        // the exonerated amount on each page
    };
    // In the first case School goes from 0 to 50.00 by adjustment 1 and back to 0 by the
    // exoneration: 0 + 50 - 50 = 0. In the second the levy is billed at 20.00 from the start, and
    // 20 - 20 = 0.
    const Case cases[] = {
        {"raised from 0 and exonerated", "50.00", "0.00", "-$50.00", "$0.00"},
        {"the second levy alone exonerated", "0.00", "20.00", "$0.00", "-$20.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printing::ClearRecordedJobs();
        Execute("Delete from TCMaster");
        Execute("Delete from TCAdjust");
        Execute("Update Millfile set S1MR = 1, S1TaxName = 'DEBT SVC'");
        Bill b = Owing("    1", "DOE JANE", "0.00", "0.00");
        b.adjFlag = "A";
        // The second levy's amount goes into the bill as billed, while School's goes into an
        // adjustment below, so School is billed at 0 in both cases.
        if (std::string(c.raisedSchool1) != "0.00")
            b.amounts["School1"] = M(c.raisedSchool1);
        AddBill(b);
        // Adjustment 1 exists only where School was raised; the exoneration is number 2 either
        // way.
        if (std::string(c.raisedSchool) != "0.00") {
            Bill raised = Owing("    1", "DOE JANE", c.raisedSchool, "55.00");
            AddAdjustment(Main(), raised, 1);
        }
        AddAdjustment(Main(), Owing("    1", "DOE JANE", "0.00", "0.00"), 2, "X");
        Run();
        const printing::Job &job = OnlyJob();
        ASSERT_EQ(job.pages.size(), 2u);
        // Both pages must show the same counts; the exonerated amount is what differs between
        // them.
        for (std::size_t n = 0; n < 2; ++n) {
            const printing::Page &page = job.pages[n];
            const char *amount = n == 0 ? c.schoolLine : c.levyLine;
            // Among the zero values as billed, the bill is no exonerated bill of the count.
            EXPECT_TRUE(Has(page, Pad("Tax Duplicate As Originally Billed - Zero Values", 64) + "      -1"))
                << page.Dump();
            // The count stays 0 because the zero-value line has already taken the bill out: 1 - 1
            // = 0. Taking it out again would make the net count -1.
            EXPECT_TRUE(Has(page, Std(Pad("Bills Exonerated From Tax Duplicate"), "0", amount))) << page.Dump();
            EXPECT_TRUE(Has(page, Std(Pad("Current Net Duplicate Total"), "0", "$0.00"))) << page.Dump();
            EXPECT_TRUE(Has(page, Std(Pad("Current Duplicate Balance Yet To Be Collected"), "0", "$0.00")))
                << page.Dump();
        }
        // The raise shows as an adjustment of its own on the school page, and it is this 50.00
        // that the exoneration cancels.
        EXPECT_TRUE(Has(job.pages[0], Pad("Adjustments Made To Tax Duplicate", 77) +
                                          R(std::string(c.raisedSchool) == "0.00" ? "$0.00" : "$50.00", 15)));
        forms::App().Reset();
    }
}

} // namespace
