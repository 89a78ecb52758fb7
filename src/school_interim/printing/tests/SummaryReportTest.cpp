// The interim tax summary report: the adjustment walk, the receipts, voids and
// distributions on their lines, the second school tax's page, and a run without
// a report printer.
#include "InterimPrintFixture.h"
#include "Receipts.h"

#include "school_interim/printing/frmPrintSummaryReport.h"

#include "core/MdlPublicFunctions.h"
#include "core/ProgramEdition.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::FormatRight;
using core::ProgramEdition;
using core::SetProgramEdition;
using core::gcnWritable;

namespace {

using namespace forms;
using school_interim::frmPrintSummaryReport;
using school_interim::testing::InterimPrintTest;
using school_interim::testing::kBill;
using school_interim::testing::Money;

// Prints the summary report from known bills, adjustments and receipts and compares whole printed
// lines, so a wrong count, amount or column position fails alike. Print() runs the form and
// returns a copy of the new job's pages. Line, WithAmount and Sub rebuild the expected text in the
// report's fixed columns, and Receipt adds the rows behind the receipt, void and distribution
// lines. The sums rest on the fixture's duplicate of three bills, 500.00 + 100.00 + 100.00 =
// 700.00. Tests of a refused run click the button themselves, because Print() expects success.
class SchoolInterimSummary : public InterimPrintTest {
protected:
    // The report's pages; "Printing Complete." must follow.
    std::vector<printing::Page> Print()
    {
        auto &form = Instance<frmPrintSummaryReport>();
        form.Show();
        const std::size_t before = printing::RecordedJobs().size();
        dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
        driver.Click(form.cmdPrint);
        dialogs.Verify();
        EXPECT_FALSE(form.IsLoaded());
        return NewJob(before);
    }

    // A label of 65 characters, a count of 7, a gap of 5 and an amount of 15 make 92 characters. A
    // line without a count pads its label to 65 + 7 + 5 = 77 instead, so that its amount stays in
    // the same column.
    static std::string Line(const std::string &label, int count, const char *face)
    {
        return vb::FixedLength(label, 65) + FormatRight(vb::Variant(long(count)), "###,##0") + "     " +
               FormatRight(vb::Variant(Money(face)), "$###,###,##0.00");
    }
    // Appends one more 15-character amount after a gap. A gap of 5 reaches the discount column;
    // the penalty column is 5 more past that, or 5 + 15 + 5 = 25 from the face when the discount
    // is left out.
    static std::string WithAmount(const std::string &line, std::size_t gap, const char *amount)
    {
        return line + std::string(gap, ' ') + FormatRight(vb::Variant(Money(amount)), "$###,###,##0.00");
    }
    // Forty blanks put the word under "Face" in the heading line of its group.
    static std::string Sub(const char *word) { return std::string(40, ' ') + word; }

    // Adds a row for bill 2 to any of the three receipt tables, which share these columns. The
    // difference is what the payment adds to or takes off the face, such as -2 or 10, and not the
    // full amount that SPenalty holds in TCMaster. It goes to SPenalty for flag P and to SDiscount
    // for the others. Voids are passed with negative amounts.
    void Receipt(const char *table, const char *recNum, const char *payFlag, const char *school,
                 const char *difference = "0")
    {
        // The conversion to std::string makes this compare the characters; two const char pointers
        // would compare as addresses.
        const char *column = std::string(payFlag) == "P" ? "SPenalty" : "SDiscount";
        Execute(std::string("Insert into ") + table + " (Control, BillNo, AdjNo, Recnum, School, " + column +
                    ", School1, PayFlag) values ('012345', '    2', 0, ?, ?, ?, 0, ?)",
                {recNum, vb::Variant(Money(school)), vb::Variant(Money(difference)), payFlag});
    }
};

TEST_F(SchoolInterimSummary, AdjustmentsAreMeasuredFromEachBillAsBilledToItsLastVersion)
{
    // Bill 1 (500.00) adjusted three times to 400.00; bill 2 (100.00) once to 130.00;
    // bill 3 (100.00) exonerated, which counts only on its own line.
    AddAdjustment(0, "450");
    // The middle version goes back up, so the rows must not each be measured against the 500.00
    // billed: that would give -50 - 20 - 100 = -170 instead of -100.
    AddAdjustment(1, "480");
    AddAdjustment(2, "400");
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = '    2'");
    Execute("Insert into TCAdjust (BillNo, AdjNo, School, School1, AdjFlag) values ('    2', 0, 130, 0, 'A')");
    // The X on this row is what makes the bill exonerated; the test leaves its TCMaster row alone.
    Execute("Insert into TCAdjust (BillNo, AdjNo, School, School1, AdjFlag) values ('    3', 0, 100, 0, 'X')");

    const auto pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    const printing::Page &page = pages[0];
    One(page, Line("Tax Duplicate As Originally Billed", 3, "700"));
    One(page, Line("New Bills Added To Tax Duplicate", 0, "0"));
    // Bill 1 changes by 400 - 500 = -100 and bill 2 by 130 - 100 = 30, together -70. The
    // exonerated bill adds nothing here.
    One(page, vb::FixedLength("Adjustments Made To Tax Duplicate", 77) +
                  FormatRight(vb::Variant(Money("-70")), "$###,###,##0.00"));
    One(page, Line("Bills Exonerated From Tax Duplicate", 1, "100"));
    // 700 - 70 - 100 = 530, on the two bills left after the exoneration.
    One(page, Line("Current Net Duplicate Total", 2, "530"));
    // With nothing received, the whole net duplicate is yet to be collected.
    One(page, Line("Current Duplicate Balance Yet To Be Collected", 2, "530"));
}

// Uses one receipt for each way of paying, voids the one at face and distributes the one at
// discount, so every net line differs from the gross lines above it.
TEST_F(SchoolInterimSummary, ReceiptsVoidsAndDistributionsMeetOnTheNetLines)
{
    Receipt("TCReceipt", "202005010001", "F", "100");
    Receipt("TCVoidReceipt", "202005010001", "F", "-100");
    Receipt("TCReceipt", "202005010002", "D", "100", "-2");
    Receipt("TCDistribution", "202005010002", "D", "100", "-2");
    Receipt("TCReceipt", "202005010003", "P", "100", "10");

    // The page is copied out, since the vector Print() returns is gone at the end of this
    // statement.
    const printing::Page page = Print().front();
    One(page, Line("Receipts Taken                          Face", 1, "100"));
    One(page, WithAmount(Line(Sub("Discount"), 1, "100"), 5, "-2"));
    One(page, WithAmount(Line(Sub("Penalty"), 1, "100"), 25, "10"));
    One(page, Line("Voided Receipts                         Face", 1, "-100"));
    // A discount line without rows leaves its discount column empty; a penalty line shows $0.00.
    One(page, Line(Sub("Discount"), 0, "0"));
    One(page, WithAmount(Line(Sub("Penalty"), 0, "0"), 25, "0"));
    // Three receipts less one void leave a count of 2 and a face of 300 - 100 = 200. The voided
    // receipt carried no difference, so the discount and penalty stay whole.
    One(page, WithAmount(WithAmount(Line("Current Net Receipts Taken", 2, "200"), 5, "-2"), 5, "10"));
    // 700 billed less 200 net received leaves 500, and 3 bills less 2 receipts leaves 1.
    One(page, Line("Current Duplicate Balance Yet To Be Collected", 1, "500"));
    One(page, WithAmount(WithAmount(Line("Current Net Receipts Disbursed", 1, "100"), 5, "-2"), 5, "0"));
    // Net receipts of 200 less 100 disbursed, and 2 receipts less 1.
    One(page, Line("Receipts Yet To Be Disbursed", 1, "100"));
}

TEST_F(SchoolInterimSummary, TheSecondSchoolTaxHasAPageOnlyWhenLeviedAndNamed)
{
    struct Case {
        double rate;
        const char *name;
        std::size_t pages;
        const char *collected = nullptr; // a receipt of this much of the second tax
    };
    // Without a rate the tax keeps its page while it has money collected.
    for (const Case c : {Case{0, "LIBRARY", 1}, Case{0.5, "   ", 1}, Case{0.5, "LIBRARY", 2}, Case{0, "LIBRARY", 2, "12"}}) {
        Execute("Update Millfile set S1MR = ?, S1TaxName = ?", {c.rate, c.name});
        if (c.collected) {
            fixtures::Receipt r;
            r.recNum = "202005010002";
            r.billNo = "    2";
            r.control = "012345";
            r.payFlag = "F";
            r.amounts = {{"School1", Money(c.collected)}};
            fixtures::AddReceipt(gcnWritable, Edition::SchoolInterim1, r);
        }
        const auto pages = Print();
        // Stops the test on a wrong page count, since the second page is indexed below.
        ASSERT_EQ(pages.size(), c.pages) << c.rate << " " << c.name;
        const std::string first = pages[0].Texts().front()->text;
        EXPECT_EQ(first, "02-0  " + vb::FixedLength("TARROW BOROUGH", 30) +
                             "     Tax Collector Balance Summary Report For SCHOOL I-1" + std::string(33, ' ') +
                             "Page: 1");
        // The seven characters of "Page: 1" start at offset 125 and end at 131, which makes the
        // heading 132 characters wide. The penalty column ends there too: 92 + 25 + 15 = 132.
        EXPECT_EQ(first.find("Page: 1"), 131u - 6);
        if (c.pages == 2) {
            const std::string second = pages[1].Texts().front()->text;
            // The tax name fills ten characters, as "SCHOOL I-1" does, so LIBRARY takes three
            // blanks and the page number keeps its column.
            EXPECT_NE(second.find("Report For LIBRARY   " + std::string(33, ' ') + "Page: 2"), std::string::npos)
                << second;
            // The second page reads the School1 columns: no bill carries any.
            One(pages[1], Line("Tax Duplicate As Originally Billed", 3, "0"));
        }
        EXPECT_EQ(pages[0].orientation, printing::vbPRORLandscape);
        EXPECT_EQ(pages[0].Texts().front()->font.name, "COURIER NEW");
    }
}

TEST_F(SchoolInterimSummary, EachInterimProgramHeadsTheSchoolPageWithItsOwnInterim)
{
    Execute("Update Millfile set S1MR = 0.5, S1TaxName = 'LIBRARY'");
    // The program edition outlives the test, so it is saved before the loop changes it and put
    // back by the destructor, which also runs when a failed ASSERT leaves the test early.
    struct Restore {
        Edition edition = ProgramEdition().EditionId;
        ~Restore() { SetProgramEdition(edition); }
    } restore;
    for (const auto &[edition, name] : {std::pair{Edition::SchoolInterim1, "SCHOOL I-1"},
                                        std::pair{Edition::SchoolInterim2, "SCHOOL I-2"}}) {
        SCOPED_TRACE(name);
        // The database stays the one the fixture made for interim 1; the heading must follow the
        // program edition alone.
        SetProgramEdition(edition);
        const auto pages = Print();
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_NE(pages[0].Texts().front()->text.find(std::string("Report For ") + name + std::string(33, ' ') +
                                                      "Page: 1"),
                  std::string::npos)
            << pages[0].Texts().front()->text;
        // The second tax keeps its own name in either program.
        EXPECT_NE(pages[1].Texts().front()->text.find("Report For LIBRARY   "), std::string::npos);
    }
}

TEST_F(SchoolInterimSummary, WithoutAReportPrinterNothingIsPrintedAndTheFormStaysOpen)
{
    // Here the printer's row is missing altogether, not just its device name.
    Execute("Delete from tbl_Printers where PrinterType = 'Report'");
    auto &form = Instance<frmPrintSummaryReport>();
    form.Show();
    const std::size_t before = printing::RecordedJobs().size();
    // The second click shows that a refusal leaves the form usable and gives the same answer
    // again.
    for (int click = 0; click < 2; ++click) {
        dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error"});
        driver.Click(form.cmdPrint);
        dialogs.Verify();
    }
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(printing::RecordedJobs().size(), before);
}

TEST_F(SchoolInterimSummary, AnAdjustedBillMissingFromTheDuplicateStopsTheReport)
{
    // Bill 77 has no TCMaster row, so there is no billed amount to measure its adjustment from.
    Execute("Insert into TCAdjust (BillNo, AdjNo, School, School1, AdjFlag) values ('   77', 0, 10, 0, 'A')");
    auto &form = Instance<frmPrintSummaryReport>();
    form.Show();
    const std::size_t before = printing::RecordedJobs().size();
    dialogs.ExpectMessage({"The report stopped before it was finished and nothing was printed.\r\n"
                           "Bill 77 has adjustments but is not in TCMaster.",
                           "Print Tax Summary Report", vbOKOnly | vbCritical});
    driver.Click(form.cmdPrint);
    dialogs.Verify();
    // A report that stops midway must not leave a partial job behind.
    EXPECT_EQ(printing::RecordedJobs().size(), before);
}

} // namespace
