// The distributed refunds report: the number checks, the five-line entries in
// receipt order, the totals and where they fall.
#include "ReportTestDatabase.h"

#include "reports/distribution/frmPrintDistributionRefunds.h"
#include "core/frmZendral.h"

#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gmock/gmock.h>

#include <iostream>

using core::frmZendral;

using namespace reports::testing;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

// Titles the completion and no-refunds messages. The number checks answer under another title,
// "Print Refund Distributions", which NumberChecks spells out itself.
constexpr const char *kTitle = "Print Distributed Refunds";

class RefundsReportTest : public ReportDatabaseTest {
protected:
    // Instance hands back the form by reference, so after a rejected number the same loaded form
    // comes back with its old text still in the box. Tests that go round after a failure have to
    // allow for that.
    frmPrintDistributionRefunds &Form()
    {
        frmPrintDistributionRefunds &f = forms::Instance<frmPrintDistributionRefunds>();
        f.Show();
        return f;
    }
    // The expected message is registered before the click, because the click is what runs the
    // report and raises the box. The number is typed without emptying the box first, so Run counts
    // on a form that has closed since its last use. It does not call dialogs.Verify; tests that
    // run it in a loop may do so themselves.
    void Run(const std::string &number)
    {
        frmPrintDistributionRefunds &f = Form();
        driver.Type(f.txtDisbNum, number);
        dialogs.ExpectMessage({"Printing Complete", kTitle, vbOKOnly});
        driver.Click(f.cmdOK);
    }
    // Every text printed at x, page after page.
    static std::vector<std::string> Column(const printing::Job &job, double x)
    {
        // Items are kept in the order Texts() gives them, so a comparison with ElementsAre checks
        // the sequence of the entries as well as their wording. Bold text at the same x is left
        // out, and x is matched within 0.01 twip because positions are floating point.
        std::vector<std::string> out;
        for (const printing::Page &page : job.pages)
            for (const printing::Item *item : page.Texts())
                if (std::abs(item->x - x) < 0.01 && !item->font.bold)
                    out.push_back(item->text);
        return out;
    }
};

TEST_F(RefundsReportTest, NumberChecks)
{
    // The default refund carries distribution number 1, so the two cases that come to 1 have
    // something to print.
    AddRefund({});
    struct Case {
        const char *typed;
        const char *message; // null: the report prints
    };
    // The cases climb through the checks: blank or spaces, not a number, then a number that is not
    // acceptable. 2.5 fails for its fraction and 40000 although it is whole, so there is an upper
    // limit too. " 1 " and "1.0" both come to 1 and print.
    const Case cases[] = {
        {"", "Distribution number must be specified."},
        {"   ", "Distribution number must be specified."},
        {"AB", "Distribution number must be numeric."},
        {"2.5", "Invalid Distribution number."},
        {"40000", "Invalid Distribution number."},
        {" 1 ", nullptr},
        {"1.0", nullptr},
    };
    for (const Case &c : cases) {
        // OnlyJob and the empty check below look at the whole recording, so jobs of an earlier
        // case must be gone first.
        printing::ClearRecordedJobs();
        frmPrintDistributionRefunds &f = Form();
        // A rejected case leaves the form loaded with its text, so the box is emptied before the
        // next number is typed.
        f.txtDisbNum.SetText("");
        driver.Type(f.txtDisbNum, c.typed);
        if (c.message) {
            dialogs.ExpectMessage({c.message, "Print Refund Distributions", vbOKOnly | vbCritical});
            driver.Click(f.cmdOK);
            // After a rejected number the focus is back in the box and the form is still open,
            // ready for another try without reopening it.
            EXPECT_EQ(driver.FocusedName(), "txtDisbNum") << c.typed;
            EXPECT_TRUE(f.IsLoaded()) << c.typed;
            EXPECT_TRUE(printing::RecordedJobs().empty()) << c.typed;
        } else {
            dialogs.ExpectMessage({"Printing Complete", kTitle, vbOKOnly});
            driver.Click(f.cmdOK);
            EXPECT_FALSE(f.IsLoaded()) << c.typed;
            ASSERT_EQ(printing::RecordedJobs().size(), 1u) << c.typed;
            // " 1 " and "1.0" must print as plain 1, which shows that the heading uses the
            // converted number and not the typed text.
            EXPECT_NE(OnlyJob().pages[0].FindText("Distribution # 1"), nullptr) << c.typed;
        }
        // Checked inside the loop, so that a message that did not appear is charged to its own
        // case and not to a later one.
        dialogs.Verify();
    }
}

// 2 and -1 pass the number checks but match no row, since the one refund has number 1. A negative
// number is therefore not an input error here. The form closes after the message, unlike after a
// rejected number, which is why the box needs no emptying between the two passes.
TEST_F(RefundsReportTest, NoRefundsWithTheNumberPrintsNothingAndCloses)
{
    AddRefund({});
    for (const char *typed : {"2", "-1"}) {
        frmPrintDistributionRefunds &f = Form();
        driver.Type(f.txtDisbNum, typed);
        dialogs.ExpectMessage({"There are no refunds to print.", kTitle, vbOKOnly | vbExclamation});
        driver.Click(f.cmdOK);
        EXPECT_FALSE(f.IsLoaded());
        dialogs.Verify();
    }
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(RefundsReportTest, NoReportPrinterKeepsTheFormOpen)
{
    // A printable refund is present, so the missing printer is the one thing that can stop the
    // run.
    AddRefund({});
    Execute("Delete from tbl_Printers where PrinterType = 'Report'");
    frmPrintDistributionRefunds &f = Form();
    driver.Type(f.txtDisbNum, "1");
    dialogs.ExpectMessage({"There is currently no report printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(RefundsReportTest, EntriesInReceiptOrderWithTheirFiveLines)
{
    // The rows go in out of order: receipt 201904030005 with RecNumID 2, then the same receipt
    // with RecNumID 1, then the earlier receipt 201904010001. The expected sequence therefore
    // needs sorting by receipt number first and by RecNumID within it; insertion order would fail.
    Refund second;
    second.recNum = "201904030005";
    second.recNumID = 2;
    second.name = "SECOND PAYEE";
    second.adjNo = 2;
    second.refund = M("0.5");
    // An empty second zip part still leaves the blank that stands before it, hence "19063 " with a
    // trailing space in the expected lines. The copy made for FIRST PAYEE inherits this.
    second.zip2 = "";
    AddRefund(second);
    Refund first = second;
    first.recNumID = 1;
    // The outer blanks must be gone on paper: the expected entry reads "FIRST PAYEE".
    first.name = "  FIRST PAYEE  ";
    first.refund = M("1234.56");
    AddRefund(first);
    Refund earlier;
    earlier.recNum = "201904010001";
    earlier.name = "EARLIEST";
    AddRefund(earlier);
    Refund other = earlier;
    other.recNum = "201904010009";
    // Number 0 keeps this refund out of the run for number 1. It shares the remaining values of
    // the earliest entry, so listing it would add a fourth entry and another 5.00 to the total.
    other.disbNum = 0;
    other.name = "NOT DISTRIBUTED";
    AddRefund(other);
    Run("1");

    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 1u);
    const printing::Page &page = job.pages[0];
    const double W = page.width;
    EXPECT_EQ(page.orientation, printing::vbPRORPortrait);
    // The totals start at the same x as the payee lines and so close this column. Three entries
    // are counted, and 5.00 + 1,234.56 + 0.50 gives 1,240.06.
    EXPECT_THAT(Column(job, 100),
                ElementsAre("EARLIEST", "12 MAIN ST", "APT 2", "MEDIA, PA.  19063 1234", "Refund Date: 04/02/2019",
                            "FIRST PAYEE", "12 MAIN ST", "APT 2", "MEDIA, PA.  19063 ", "Refund Date: 04/02/2019",
                            "SECOND PAYEE", "12 MAIN ST", "APT 2", "MEDIA, PA.  19063 ", "Refund Date: 04/02/2019",
                            "Total Refunds Printed: 3", "Total Refund Amount: $1,240.06"));
    // The right half holds four texts per entry in this column. An adjustment number of 0 is not
    // shown ("123"), while 2 is appended ("123-2"). Amounts below a dollar print without a leading
    // zero, as in "$.50".
    EXPECT_THAT(Column(job, W / 2 + 100),
                ElementsAre("Bill #:   123", "Receipt #: 201904010001", "Refund: $5.00", "Reason: OVERPAID",
                            "Bill #:   123-2", "Receipt #: 201904030005", "Refund: $1,234.56", "Reason: OVERPAID",
                            "Bill #:   123-2", "Receipt #: 201904030005", "Refund: $.50", "Reason: OVERPAID"));
    EXPECT_THAT(Column(job, W / 2 + 1600),
                ElementsAre("Control #: 100001", "Control #: 100001", "Control #: 100001"));
    const printing::Item *name = page.FindText("EARLIEST");
    EXPECT_EQ(name->font.size, 8);
    // The bill number starts on the same line as the payee's name, so both halves of an entry
    // begin level.
    EXPECT_EQ(page.FindText("Bill #:   123")->y, name->y);

    const printing::Item *title = page.FindText("Tax Collector Distributed Refunds - County / Township");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 12);
    // Centred on the page width: what is left after the title's own width is split evenly on both
    // sides.
    EXPECT_NEAR(title->x, (W - title->width) / 2, 0.01);
    const printing::Item *pageNo = page.FindText("Page:    1");
    ASSERT_NE(pageNo, nullptr);
    EXPECT_EQ(pageNo->y, title->y);
    EXPECT_NEAR(pageNo->x + pageNo->width, W, 0.01);
    EXPECT_NE(page.FindText("Distribution # 1"), nullptr);
}

TEST_F(RefundsReportTest, InterimBoroughTitle)
{
    // The fixture starts with IntNo 0 and flag 'T', so both have to change before the title can
    // read Borough and carry the interim number.
    Execute("Update tbl_District set IntNo = 1");
    Execute("Update tbl_Twpboro set BTFlag = 'B'");
    AddRefund({});
    Run("1");
    EXPECT_NE(OnlyJob().pages[0].FindText("Tax Collector Distributed Refunds - County / Borough Interim #1"), nullptr);
}

TEST_F(RefundsReportTest, NoEntryOrTotalFallsBelowThePage)
{
    // However many entries there are, the last one and the totals stay on paper.
    for (int n = 1; n <= 30; ++n) {
        Refund r;
        // Twelve digits and the terminating zero: the eight of the date and a four-digit counter,
        // so n = 7 gives 201904010007. The padding keeps text order equal to number order.
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190401%04d", n);
        r.recNum = recNum;
        AddRefund(r);
        printing::ClearRecordedJobs();
        Run("1");
        const printing::Job &job = OnlyJob();
        ExpectAllOnPage(job);
        // Each refund is the default 5.00, so the total is n times 5 in whole dollars and the
        // cents can be appended as text; n = 30 expects $150.00. Taking the last item of the
        // column also proves that nothing follows the total there.
        EXPECT_EQ(Column(job, 100).back(), "Total Refund Amount: $" + vb::Format(vb::Variant(n * 5), "###,###,###") +
                                               ".00");
        dialogs.Verify();
        // Stops at the first count that fails and dumps its pages, since the following counts
        // would mostly repeat the same failure.
        if (HasFailure()) {
            for (const printing::Page &page : job.pages)
                std::cerr << page.Dump();
            break;
        }
    }
}

} // namespace

namespace {

// The form stands higher than centred: half the backdrop's height less its own,
// minus 390.
TEST_F(RefundsReportTest, FormStandsAboveTheCentre)
{
    frmPrintDistributionRefunds &f = Form();
    // With a backdrop 9000 high and a form 3000 high, the top would be at 3000 - 390 = 2610.
    EXPECT_EQ(f.Top(), (forms::Instance<frmZendral>().Height() - f.Height()) / 2 - 390);
}

} // namespace

namespace {

// The municipality stands under the date beside the 12-point title, which on a
// portrait page leaves it about 2,500 twips: a longer name prints up to two
// points smaller there, and one too long even so stands under the title's first
// line, beside the distribution line only, at its own size. No word is lost.
TEST_F(RefundsReportTest, ALongMunicipalityShrinksOrStandsUnderTheTitleWhole)
{
    // The two flags exclude each other in these cases: a name that fits beside the title by
    // shrinking stays up there, and one that moves lower goes back to its own size.
    struct Case {
        const char *municipality;
        bool smaller, lower;
    };
    const Case cases[] = {
        {"SMITHTOWN BOROUGH", false, false},
        {"UPPER MOUNT BETHEL TOWNSHIP", true, false},
        {"UPPER MOUNT BETHEL TOWNSHIP UP", false, true},
    };
    AddRefund({});
    for (const Case &c : cases) {
        printing::ClearRecordedJobs();
        Execute("Update tbl_Twpboro set Twpboro = ?", {c.municipality});
        Run("1");
        const printing::Page &page = OnlyJob().pages.at(0);
        // Both texts are looked up at the left margin, x = 0, which tells the municipality from
        // the same words elsewhere on the page. Trailing blanks are trimmed before the comparison.
        const printing::Item *date = nullptr, *name = nullptr;
        for (const printing::Item *item : page.Texts()) {
            if (item->x == 0 && item->text.rfind("Date: ", 0) == 0)
                date = item;
            else if (item->x == 0 && vb::RTrim(item->text) == c.municipality)
                name = item;
        }
        ASSERT_NE(date, nullptr) << c.municipality;
        ASSERT_NE(name, nullptr) << c.municipality << "\n" << page.Dump();
        const printing::Item *title = page.FindText("Tax Collector Distributed Refunds - County / Township");
        const printing::Item *number = page.FindText("Distribution # 1");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(number, nullptr);
        // The name's own size is 9 points, so anything below 9 counts as shrunk and 7 is the least
        // allowed.
        EXPECT_EQ(name->font.size < 9, c.smaller) << c.municipality;
        EXPECT_GE(name->font.size, 7) << c.municipality;
        EXPECT_LT(name->x + name->width, number->x) << c.municipality;
        if (c.lower) {
            // A lowered name must start no higher than the foot of the title's line and end no
            // lower than the foot of the distribution line, which keeps it within the heading.
            EXPECT_GE(name->y, title->y + title->height - 0.01) << c.municipality;
            EXPECT_LE(name->y + name->height, number->y + number->height + 0.01) << c.municipality;
        } else {
            // On the foot of the line under the date.
            EXPECT_NEAR(name->y + name->height, date->y + 2 * date->height, 0.01) << c.municipality;
            EXPECT_LT(name->x + name->width, title->x) << c.municipality;
        }
    }
}

} // namespace
