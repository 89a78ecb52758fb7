// The school returns proof: which bills it lists and with what, the totals and
// their page, the interim title, and the stop for a missing adjustment.
#include "SchoolReportsFixture.h"

#include "school/reports/summary/SchoolReturnsProof.h"

#include "printing/Recording.h"
#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include <gmock/gmock.h>

using namespace school::testing;
using forms::vbCritical;
using forms::vbOKOnly;
using ::testing::ElementsAre;

namespace {

class SchoolReturnsProofTest : public SchoolReportsTest {
protected:
    school::frmPrintReturnsProof &Form()
    {
        school::frmPrintReturnsProof &f = forms::Instance<school::frmPrintReturnsProof>();
        f.Show();
        return f;
    }
    school::frmPrintReturnsProof &Run()
    {
        school::frmPrintReturnsProof &f = Form();
        dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
        driver.Click(f.cmdOK);
        return f;
    }
    // The line that starts with the bill number `billText`.
    static std::vector<std::string> LineOf(const printing::Page &page, const std::string &billText)
    {
        const printing::Item *item = page.FindText(billText);
        return item ? LineAt(page, item->y) : std::vector<std::string>{};
    }
};

// Amounts past what the proof can add up, stored by another tool: the run
// stops naming the column and the bill, and sends nothing. The proof reads the
// main database alone: the interim bill's case is the tax returns'.
TEST_F(SchoolReturnsProofTest, AmountsPastWhatTheyHoldAreNamed)
{
    for (const AmountsPastWhatTheyHold &c : kAmountsPastWhatTheyHold) {
        if (c.interim != 0)
            continue;
        SCOPED_TRACE(c.name);
        printing::ClearRecordedJobs();
        Store(c);
        auto &f = Form();
        AnyMessages recorder;
        driver.Click(f.cmdOK);
        ExpectReportStoppedNaming(recorder.messages, c.said);
    }
}

TEST_F(SchoolReturnsProofTest, ListsUnpaidBillsWithTheirCurrentVersionAndTotals)
{
    Bill plain = Owing("    1", "ALPHA ANN", "100.00", "110.00");
    plain.amounts["School1"] = M("10.00");
    plain.amounts["S1Penalty"] = M("11.00");
    AddBill(plain);
    // Billed at nothing, raised by its third adjustment.
    Bill raised = Owing("    2", "BETA BOB", "0.00", "0.00");
    raised.adjFlag = "A";
    AddBill(raised);
    AddAdjustment(Main(), Owing("    2", "BETA BOB", "10.00", "11.00"), 1);
    AddAdjustment(Main(), Owing("    2", "BETA BOB", "40.00", "44.00"), 3);
    // Installment 1 paid: the two others are owed, the second levy not at all.
    Bill parts = Owing("    3", "GAMMA GUS", "300.00", "330.00");
    parts.amounts["School1"] = M("30.00");
    parts.payFlag = "I";
    parts.pay1 = "F";
    for (const char *n : {"1", "2", "3"}) {
        parts.amounts[std::string("Payment") + n] = M("100.00");
        parts.amounts[std::string("PenPayment") + n] = M("110.00");
    }
    AddBill(parts);
    // Adjusted down to nothing: read, neither printed nor counted.
    Bill lowered = Owing("    4", "DELTA DOT");
    lowered.adjFlag = "A";
    AddBill(lowered);
    AddAdjustment(Main(), Owing("    4", "DELTA DOT", "0.00", "0.00"), 1);
    Bill paid = Owing("    5", "PAID PAT");
    paid.payFlag = "F";
    AddBill(paid);
    // Paid in part by installments, its second levy Null: listed like GAMMA GUS.
    Bill nullLevy = parts;
    nullLevy.billNo = "    6";
    nullLevy.name = "EPSILON EVE";
    AddBill(nullLevy);
    Execute("Update TCMaster set School1 = Null where BillNo = '    6'");
    // Every installment paid: not owing, not listed.
    Bill allPaid = parts;
    allPaid.billNo = "    7";
    allPaid.name = "ZETA ZOE";
    allPaid.pay2 = allPaid.pay3 = "F";
    AddBill(allPaid);

    school::frmPrintReturnsProof &f = Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 2u);
    const printing::Page &bills = job.pages[0];
    EXPECT_EQ(bills.orientation, 1);
    EXPECT_NE(bills.FindText("Tax Collector Returns Proof Report - School"), nullptr);
    EXPECT_THAT(LineOf(bills, "1"), ElementsAre("1", "100001", "02-001-001", "ALPHA ANN", "$100.00", "$10.00",
                                                "$110.00"));
    EXPECT_THAT(LineOf(bills, "2"), ElementsAre("2", "-03", "100001", "02-001-001", "BETA BOB", "$40.00", "$.00",
                                                "$40.00"));
    EXPECT_THAT(LineOf(bills, "3"), ElementsAre("3", "100001", "02-001-001", "GAMMA GUS", "$200.00", "$.00",
                                                "$200.00"));
    EXPECT_THAT(LineOf(bills, "6"), ElementsAre("6", "100001", "02-001-001", "EPSILON EVE", "$200.00", "$.00",
                                                "$200.00"));
    for (const char *absent : {"4", "5", "7", "ZETA ZOE"})
        EXPECT_EQ(bills.FindText(absent), nullptr) << absent;

    // The totals stand on a page of their own.
    const printing::Page &totals = job.pages[1];
    EXPECT_EQ(totals.FindText("1"), nullptr);
    const printing::Item *returns = totals.FindText("Number Of Returns:");
    ASSERT_NE(returns, nullptr);
    EXPECT_THAT(LineAt(totals, returns->y),
                ElementsAre("Number Of Returns:", "4", "$540.00", "$10.00", "$550.00"));
    const printing::Item *face = totals.FindText("Total Face Amount:");
    ASSERT_NE(face, nullptr);
    EXPECT_THAT(LineAt(totals, face->y), ElementsAre("Total Face Amount:", "$550.00"));
    // Returned: 110 + 11 + 44 + 220 + 220 (two installments with penalty, twice).
    const printing::Item *penalty = totals.FindText("Total Penalty Amount:");
    ASSERT_NE(penalty, nullptr);
    EXPECT_THAT(LineAt(totals, penalty->y), ElementsAre("Total Penalty Amount:", "$55.00"));
    const printing::Item *returned = totals.FindText("Total Returned:");
    ASSERT_NE(returned, nullptr);
    EXPECT_THAT(LineAt(totals, returned->y), ElementsAre("Total Returned:", "$605.00"));
    EXPECT_EQ(f.ReturnTotals().Returns, 4);
}

TEST_F(SchoolReturnsProofTest, NoUnpaidBillGivesHeaderPageAndZeroTotals)
{
    Execute("Update tbl_District set IntNo = 2");
    Run();
    const printing::Job &job = OnlyJob();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_NE(job.pages[0].FindText("Tax Collector Returns Proof Report - School Interim #2"), nullptr);
    const printing::Item *returns = job.pages[1].FindText("Number Of Returns:");
    ASSERT_NE(returns, nullptr);
    EXPECT_THAT(LineAt(job.pages[1], returns->y), ElementsAre("Number Of Returns:", "0", "$.00", "$.00", "$.00"));
}

TEST_F(SchoolReturnsProofTest, ManyBillsBreakPagesAndStayOnThem)
{
    for (int i = 1; i <= 120; ++i) {
        std::string no = std::to_string(i);
        AddBill(Owing(std::string(5 - no.size(), ' ') + no, "OWNER " + no));
    }
    Run();
    const printing::Job &job = OnlyJob();
    EXPECT_GE(job.pages.size(), 3u);
    ExpectAllOnPage(job);
}

TEST_F(SchoolReturnsProofTest, AdjustedBillWithoutAdjustmentRowsSendsNothing)
{
    Bill b = Owing("    1", "ALPHA ANN");
    b.adjFlag = "A";
    AddBill(b);
    school::frmPrintReturnsProof &f = forms::Instance<school::frmPrintReturnsProof>();
    f.Show();
    dialogs.ExpectMessage({"The system has detected an incomplete adjustment transaction. Please contact SUPPORT.",
                           "Database Integrity Error", vbOKOnly | vbCritical});
    driver.Click(f.cmdOK);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

} // namespace

// A bill whose flag is Null or empty is unpaid: it is listed and counted.
TEST_F(SchoolReturnsProofTest, NullOrEmptyPayFlagIsUnpaid)
{
    AddBill(Owing("    1", "NULL FLAG", "100.00", "110.00"));
    AddBill(Owing("    2", "EMPTY FLAG", "50.00", "55.00"));
    Execute("Update TCMaster set PayFlag = NULL where BillNo = '    1'");
    Execute("Update TCMaster set PayFlag = '' where BillNo = '    2'");
    school::frmPrintReturnsProof &f = Run();
    const printing::Page &page = OnlyJob().pages[0];
    EXPECT_NE(page.FindText("NULL FLAG"), nullptr);
    EXPECT_NE(page.FindText("EMPTY FLAG"), nullptr);
    EXPECT_EQ(f.ReturnTotals().Returns, 2);
    EXPECT_EQ(f.ReturnTotals().SchoolFace, M("150.00"));
}

namespace {

// Installment 1 left unpaid after 2 and 3 were paid: its flag read blank
// whichever way the blank is stored, and returned at its face, since it has no
// penalty amount.
TEST_F(SchoolReturnsProofTest, AnUnpaidFirstInstallmentIsReturnedAtItsFace)
{
    for (const char *blank : std::initializer_list<const char *>{" ", "", nullptr}) {
        SCOPED_TRACE(blank ? "'" + std::string(blank) + "'" : std::string("Null"));
        AddLateFirstInstallment(blank);
        school::frmPrintReturnsProof &f = Run();
        const printing::Job &job = OnlyJob();
        ASSERT_EQ(job.pages.size(), 2u);
        EXPECT_THAT(LineOf(job.pages[0], "LATE LEE"), ElementsAre("1", "100001", "02-001-001", "LATE LEE", "$110.00",
                                                                  "$.00", "$110.00"));
        const printing::Page &totals = job.pages[1];
        const printing::Item *penalty = totals.FindText("Total Penalty Amount:");
        ASSERT_NE(penalty, nullptr);
        EXPECT_THAT(LineAt(totals, penalty->y), ElementsAre("Total Penalty Amount:", "$.00"));
        EXPECT_EQ(f.ReturnTotals().Returns, 1);
    }
}

} // namespace
