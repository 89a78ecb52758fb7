// The school one-bill browser: the current version shown with the master row's
// flags, the school and debt amounts by period, the default period, browsing to
// the ends, the exclusion box that cannot be changed, and Clear Screen.
#include "SchoolFixture.h"

#include "core/Globals.h"
#include "core/WritableDatabase.h"
#include "school/shell/SchoolTaxBillForms.h"
#include "school/shell/frmQueryIndividual.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gvPaymentInfo;

namespace stest {
namespace {

using namespace forms;
using school::frmQueryIndividual;

// The three bills put two O'NEILs next to each other, one never adjusted and one adjusted twice,
// so that the tests can tell the master row's values from those of the last adjustment. Bill
// numbers are right-aligned in five characters, which makes text order agree with numeric order: "
// 42", "   43", "  100". Tests reach a bill through SearchName and step on with the arrows.
class QueryIndividualTest : public SchoolTest {
protected:
    QueryIndividualTest()
    {
        // The amounts are blanked on purpose: BrowsingPastEitherEndKeepsTheBillOnTheScreen expects
        // "$.00" for this bill, while the other two keep the fixture's default amounts.
        AddBill({.billNo = "   42", .name = "ADAMS", .control = "000010", .map = "01-001", .school = {}, .sDiscount = {},
                 .sPenalty = {}, .school1 = {}, .s1Discount = {}, .s1Penalty = {}});
        AddBill({.billNo = "  100", .name = "O'NEIL", .control = "000020", .map = "02-001", .payFlag = "I",
                 .adjFlag = "A"});
        AddBill({.billNo = "   43", .name = "O'NEIL", .control = "000030", .map = "03-001"});
        // The two adjustments differ in name and in both amounts, so a form that picked the first
        // one would fail on every one of these values.
        AddAdjustment("  100", 1, "FIRST NAME", vb::Currency(500), vb::Currency(50));
        AddAdjustment("  100", 2, "SECOND NAME", vb::Currency(600), vb::Currency(60), "A");
        // These two flags are set on the master row alone, so the test that reads "D" and "A" back
        // proves that they come from there and not from the adjustment.
        Exec("Update TCMaster set Pay1Flag = 'D', CAddrFlag = 'A' where BillNo = '  100'");
    }

    // Shows the shared form instance and runs one search. An empty name leaves the box untouched,
    // and the search then lands on the first bill of the order. A message that the search itself
    // raises must be registered before this call.
    frmQueryIndividual &SearchName(const std::string &name)
    {
        auto &form = Instance<frmQueryIndividual>();
        form.Show();
        if (!name.empty())
            driver.Type(form.txtName, name);
        driver.Click(form.cmdSearch);
        return form;
    }
};

TEST_F(QueryIndividualTest, AnAdjustedBillShowsItsLastAdjustmentWithTheMasterFlags)
{
    auto &form = SearchName("O'NEIL");
    // Bill-number order within the name: "   43" before "  100".
    EXPECT_EQ(form.txtBillNo1.Text(), "   43");
    // The search stops at the first O'NEIL, bill 43, so one step forward is needed to reach the
    // adjusted bill.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtBillNo1.Text(), "  100");
    EXPECT_EQ(form.txtName1.Text(), "SECOND NAME");
    EXPECT_EQ(form.txtMap1.Text(), "ADJ-MAP");
    EXPECT_EQ(form.chkHFFlag.Value(), vbChecked);
    EXPECT_EQ(form.txtPayFlag.Text(), "I");
    EXPECT_EQ(form.txtPayment1.Text(), "D");
    EXPECT_EQ(form.txtAdjFlag.Text(), "A");
    EXPECT_EQ(form.txtCAddrFlag.Text(), "A");

    // The last adjustment has 600 school and 60 debt. The penalty amounts are 10 and 1 higher, 610
    // + 61 = 671, and the discount amounts are as much lower, 590 + 59 = 649.
    struct Case {
        OptionButton frmQueryIndividual::*option;
        const char *school, *debt, *total;
    } cases[] = {
        {&frmQueryIndividual::optFace, "$600.00", "$60.00", "$660.00"},
        {&frmQueryIndividual::optPenalty, "$610.00", "$61.00", "$671.00"},
        {&frmQueryIndividual::optDiscount, "$590.00", "$59.00", "$649.00"},
    };
    for (const Case &c : cases) {
        driver.Click(form.*c.option);
        EXPECT_EQ(form.txtSchool.Text(), c.school);
        EXPECT_EQ(form.txtSchool1.Text(), c.debt);
        EXPECT_EQ(form.txtTotal.Text(), c.total);
        // Checked again after every period change, because recomputing the amounts must not fall
        // back to the master row's name, O'NEIL.
        EXPECT_EQ(form.txtName1.Text(), "SECOND NAME");
    }

    // The box shows the exclusion; a click does not change it.
    driver.Click(form.chkHFFlag);
    EXPECT_EQ(form.chkHFFlag.Value(), vbChecked);
}

// The exclusion box reads the version's HFFlag by the one flag rule, however
// another program stored the letter (an old file, without the flags' CHECK).
TEST_F(QueryIndividualTest, TheExclusionBoxReadsTheStoredFlagByItsLetter)
{
    struct Case {
        const char *stored; // native SQL
        int shown;
    } cases[] = {{"'A'", vbChecked},    {"'a'", vbChecked},      {"' A'", vbChecked}, {"'A '", vbChecked},
                 {"NULL", vbUnchecked}, {"''", vbUnchecked},     {"' '", vbUnchecked}, {"'Q'", vbUnchecked}};
    // SQLite then accepts values the table's CHECK would refuse, such as 'Q'. The setting belongs
    // to the connection, so it has to be made on the one that runs the updates below.
    core::gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // The stored value is pasted in as an SQL literal with its own quotes, which lets the same
        // statement write NULL. It changes both adjustments of bill 100, the displayed last one
        // included.
        core::gcnWritable.ExecuteNative(std::string("Update TCAdjust set HFFlag = ") + c.stored +
                                        " where BillNo = '  100'");
        auto &form = SearchName("O'NEIL");
        driver.Click(form.cmdForward);
        // Stops the test if the step landed elsewhere, since the box of another bill would say
        // nothing about the flag just stored.
        ASSERT_EQ(form.txtBillNo1.Text(), "  100");
        EXPECT_EQ(form.chkHFFlag.Value(), c.shown);
        // A click keeps the box as the flag reads.
        driver.Click(form.chkHFFlag);
        EXPECT_EQ(form.chkHFFlag.Value(), c.shown);
        form.Unload();
    }
}

TEST_F(QueryIndividualTest, BrowsingPastEitherEndKeepsTheBillOnTheScreen)
{
    auto &form = SearchName("");
    EXPECT_EQ(form.txtName1.Text(), "ADAMS");
    EXPECT_EQ(form.txtSchool.Text(), "$.00");
    // The message is registered before the click because the click is what raises it.
    dialogs.ExpectMessage({"You have reached the beginning of the file", "Query Taxpayers", vbExclamation});
    driver.Click(form.cmdBackward);
    EXPECT_EQ(form.txtName1.Text(), "ADAMS");

    driver.Click(form.cmdForward);
    // The second step reaches the last of the three bills: 42, then 43, then 100.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtBillNo1.Text(), "  100");
    dialogs.ExpectMessage({"You have reached the end of the file", "Query Taxpayers", vbExclamation});
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtBillNo1.Text(), "  100");
    // The refused step leaves a bill on the screen, so the payment button must stay usable.
    EXPECT_TRUE(form.cmdPayment.Enabled());
}

TEST_F(QueryIndividualTest, ANameBeyondTheLastSaysEndOfFileAndShowsNothing)
{
    dialogs.ExpectMessage({"You have reached the end of the file", "Query Taxpayers", vbExclamation});
    auto &form = SearchName("ZZZ");
    EXPECT_EQ(form.txtBillNo1.Text(), "");
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_TRUE(form.cmdForward.Enabled());
    // Without a bill there is nothing to pay, while Search and the arrow above stay enabled for
    // another try.
    EXPECT_FALSE(form.cmdPayment.Enabled());
}

TEST_F(QueryIndividualTest, TheFirstSearchChoosesThePeriodByTodayAndLaterSearchesKeepTheUsersChoice)
{
    const vb::Date today = vb::Date::today();
    // Both limits are inclusive: on the discount date itself the code is still "D", and on the
    // last face date still "F". The dates are counted from today so that the outcome does not
    // depend on the day of the run.
    struct Case {
        vb::Date disc, face2;
        const char *code;
    } cases[] = {
        {today, today, "D"},
        {today.addDays(-1), today, "F"},
        {today.addDays(-2), today.addDays(-1), "P"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Exec("Update Millfile set DiscDate = ?, FaceDate2 = ?", {c.disc, c.face2});
        auto &form = SearchName("ADAMS");
        EXPECT_EQ(form.PeriodCode(), c.code);
        // Face differs from what the date gives in the "D" and "P" cases, so a second search that
        // chose by date again would show up there.
        driver.Click(form.optFace);
        driver.Click(form.cmdClearScreen);
        driver.Click(form.cmdSearch);
        EXPECT_EQ(form.PeriodCode(), "F");
        // The next pass needs a freshly loaded form. Otherwise its search would count as a later
        // one and keep "F" instead of choosing by the new dates.
        form.Unload();
    }
}

TEST_F(QueryIndividualTest, ClearScreenEmptiesTheBillAndLeavesTheFlagsAndArrows)
{
    auto &form = SearchName("O'NEIL");
    driver.Click(form.cmdForward);
    driver.Click(form.cmdClearScreen);
    for (TextBox *b : {&form.txtBillNo1, &form.txtName1, &form.txtSchool, &form.txtTotal, &form.txtPayment1,
                       &form.txtMessage})
        EXPECT_EQ(b->Text(), "") << b->Name();
    EXPECT_EQ(form.chkHFFlag.Value(), vbUnchecked);
    // The flag of the cleared bill stays on the screen, unlike the boxes checked in the loop
    // above.
    EXPECT_EQ(form.txtPayFlag.Text(), "I");
    EXPECT_TRUE(form.cmdForward.Enabled());
    EXPECT_FALSE(form.cmdPayment.Enabled());
    EXPECT_EQ(driver.FocusedName(), "txtName");

    // With no bill shown the period options and the box show nothing.
    driver.Click(form.optPenalty);
    driver.Click(form.chkHFFlag);
    EXPECT_EQ(form.txtSchool.Text(), "");
    EXPECT_EQ(form.chkHFFlag.Value(), vbUnchecked);

    // A step from the emptied boxes starts again from the first bill of the order.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtBillNo1.Text(), "   42");
}

TEST_F(QueryIndividualTest, PrintTaxBillFollowsTheFormsOwnInstallationRow)
{
    UseTaxBillPrinter();
    auto &form = SearchName("ADAMS");
    dialogs.ExpectMessage({"Printing Complete.", "Print Real Estate Tax Bills", vbOKOnly});
    driver.Click(form.cmdPrintTaxBill);
    dialogs.Verify();
    auto &bill = Instance<school::frmPrintTaxBill>();
    const auto &jobs = printing::RecordedJobs();
    // An assertion rather than an expectation, because the lines below index the first job.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(Sheets(jobs[0]), (std::vector<std::string>{"bill"}));
    // The number is printed in its five-character form, so the blank after the sign and the three
    // of "   42" make four.
    EXPECT_NE(jobs[0].pages[0].FindText("BILL #    42"), nullptr) << jobs[0].Dump();
    EXPECT_FALSE(bill.IsLoaded());
    form.Unload();

    // The form was unloaded first, so the next search loads it under the new district.
    SetDistrict("11");
    auto &again = SearchName("ADAMS");
    driver.Click(again.cmdPrintTaxBill);
    EXPECT_EQ(Instance<school::frmPrintTaxBillKV>().txtBillNo.Text(), "   42");
    EXPECT_FALSE(bill.IsLoaded());
    // The list is a live reference, so a count still at one proves that the coupon form was merely
    // shown with the bill and printed nothing.
    EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(QueryIndividualTest, ThePaymentInformationOfTheMasterRowFillsTheMessageBox)
{
    // The text depends on PayFlag and repeats the bill number, which shows that the recordset
    // handed over stands on the displayed bill: nothing for bill 43, a text for bill 100.
    handOffs.paymentInfo = [](db::Recordset &bill) {
        return bill["PayFlag"].text() == "I" ? "PAID IN INSTALLMENTS " + bill["BillNo"].text() : std::string();
    };
    auto &form = SearchName("O'NEIL");
    EXPECT_EQ(form.txtMessage.Text(), "");
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtMessage.Text(), "PAID IN INSTALLMENTS   100");
    // The same text must also be in the global, not just in the box.
    EXPECT_EQ(gvPaymentInfo.text(), "PAID IN INSTALLMENTS   100");
}

} // namespace
} // namespace stest
