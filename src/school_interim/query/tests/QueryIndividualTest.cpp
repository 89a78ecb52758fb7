// The interim one-bill browser: the current version shown with the master row's
// flags and no installment boxes, the interim payment information, the warnings
// at the ends of the order, and Clear Screen.
#include "school_interim/tests/InterimFixture.h"

#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"
#include "core/Globals.h"
#include "school_interim/InterimPaymentInfo.h"
#include "school_interim/query/frmQueryIndividual.h"

#include <gtest/gtest.h>

#include <vector>

using core::HandOffs;
using core::gvPaymentInfo;

namespace school_interim::testing {
namespace {

using namespace forms;

// Each test gets bills whose names fix the order the form steps through. Every bill is first named
// after its place in bill number order, and then kBill is moved to the end as O'NEIL.
class InterimQueryIndividualTest : public InterimTest {
protected:
    InterimQueryIndividualTest()
    {
        // Names that order the bills: "ADAMS n" by bill number, kBill renamed last.
        db::Recordset rs = Query("Select BillNo from TCMaster order by BillNo");
        // The bill numbers are collected before anything is updated, so the renaming never changes
        // rows under an open recordset.
        for (; !rs.Eof(); rs.MoveNext())
            bills.push_back(rs["BillNo"].text());
        // Names are compared as text, so "ADAMS 10" would sort before "ADAMS 2". The numbering
        // agrees with the bill order only up to ten bills.
        for (std::size_t i = 0; i < bills.size(); ++i)
            Execute("Update TCMaster set Name = ? where BillNo = ?", {"ADAMS " + std::to_string(i), bills[i]});
        // This must follow the loop, which gave kBill an ADAMS name too. The apostrophe in O'NEIL
        // also makes every search for this bill pass a quote through the form.
        Execute("Update TCMaster set Name = ?, Control = '000777', Map = '07-007' where BillNo = ?",
                {"O'NEIL", kBill});
    }

    // As the program connects them.
    testsupport::TestHandOffs handOffs{EditionHandOffs(Edition::SchoolInterim1)};

    // The discount and penalty amounts are derived from school: 400 gives 390 and 410. The debt is
    // fixed at 10, 9 and 11, so totals differ between adjustments only by the school part.
    void Adjust(int adjNo, const std::string &name, int school)
    {
        Execute("Insert into TCAdjust (BillNo, AdjNo, Control, Name, Map, School, SDiscount, SPenalty, School1, "
                "S1Discount, S1Penalty) values (?, ?, '000888', ?, 'ADJ-MAP', ?, ?, ?, 10, 9, 11)",
                {kBill, adjNo, name, school, school - 10, school + 10});
        // The row in TCAdjust alone is not the whole state of an adjusted bill; the master row
        // carries the flag as well.
        Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    }

    // An empty name skips the typing and searches with what the box already holds. A message the
    // search will raise must be expected before this is called.
    frmQueryIndividual &SearchName(const std::string &name)
    {
        auto &form = Instance<frmQueryIndividual>();
        form.Show();
        if (!name.empty())
            driver.Type(form.txtName, name);
        driver.Click(form.cmdSearch);
        return form;
    }

    // Gives the enabled state of the five buttons in one vector, to compare with kAllOn or
    // kAllOff. Inside the fixture this name hides core::HandOffs.
    static std::vector<bool> HandOffs(frmQueryIndividual &form)
    {
        return {form.cmdPayment.Enabled(), form.cmdAdjust.Enabled(), form.cmdAddress.Enabled(),
                form.cmdPrintTaxBill.Enabled(), form.cmdPaymentInfo.Enabled()};
    }

    // All bill numbers in ascending order. The size also tells the stepping test how many presses
    // lead from the first bill to the last.
    std::vector<std::string> bills;
};

// The length must match the vector HandOffs returns, because comparing vectors compares their
// sizes too.
const std::vector<bool> kAllOn(5, true), kAllOff(5, false);

TEST_F(InterimQueryIndividualTest, AnAdjustedBillShowsItsLastAdjustmentWithTheMasterFlags)
{
    // The first adjustment is there to be passed over: its name or its 300 on the form would mean
    // the wrong row was read.
    Adjust(1, "FIRST NAME", 300);
    Adjust(2, "SECOND NAME", 400);
    // Only the master row gets this flag; the adjustments are inserted without one. The "A"
    // expected in txtCAddrFlag therefore has to come from TCMaster.
    Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {kBill});

    auto &form = SearchName("O'NEIL");
    EXPECT_EQ(form.txtBillNo1.Text(), kBill);
    EXPECT_EQ(form.txtName1.Text(), "SECOND NAME");
    EXPECT_EQ(form.txtControl1.Text(), "000888");
    EXPECT_EQ(form.txtMap1.Text(), "ADJ-MAP");
    EXPECT_EQ(form.txtPayFlag.Text(), " ");
    EXPECT_EQ(form.txtAdjFlag.Text(), "A");
    EXPECT_EQ(form.txtCAddrFlag.Text(), "A");
    EXPECT_EQ(HandOffs(form), kAllOn);
    // After a hit the search controls are locked, so a test that searches again must unload or
    // clear the form first.
    EXPECT_FALSE(form.cmdSearch.Enabled());
    EXPECT_FALSE(form.optName.Enabled());
    EXPECT_FALSE(form.fraName.Enabled());

    // The amounts are those of the second adjustment, made with school 400. At penalty, 400 + 10 =
    // 410 and the debt is 11, which totals 421.
    struct Case {
        OptionButton frmQueryIndividual::*option;
        const char *school, *debt, *total;
    } cases[] = {
        {&frmQueryIndividual::optFace, "$400.00", "$10.00", "$410.00"},
        {&frmQueryIndividual::optPenalty, "$410.00", "$11.00", "$421.00"},
        {&frmQueryIndividual::optDiscount, "$390.00", "$9.00", "$399.00"},
    };
    for (const Case &c : cases) {
        // The member access binds before the pointer-to-member operator, so this clicks the option
        // that c.option points to.
        driver.Click(form.*c.option);
        EXPECT_EQ(form.txtSchool.Text(), c.school);
        EXPECT_EQ(form.txtSchool1.Text(), c.debt);
        EXPECT_EQ(form.txtTotal.Text(), c.total);
    }
}

TEST_F(InterimQueryIndividualTest, AnUnadjustedBillShowsTheMasterRowAndAFlaggedBillWithoutAdjustmentsToo)
{
    // On the second pass the master row says adjusted while the fixture has emptied TCAdjust, and
    // the form has to fall back to the master row.
    for (bool flagged : {false, true}) {
        Execute("Update TCMaster set AdjFlag = ? where BillNo = ?", {flagged ? "A" : " ", kBill});
        auto &form = SearchName("O'NEIL");
        EXPECT_EQ(form.txtName1.Text(), "O'NEIL");
        EXPECT_EQ(form.txtControl1.Text(), "000777");
        EXPECT_EQ(form.txtMap1.Text(), "07-007");
        EXPECT_EQ(form.txtBillNo1.Text(), kBill);
        driver.Click(form.optFace);
        EXPECT_EQ(form.txtSchool.Text(), "$500.00");
        EXPECT_EQ(form.txtTotal.Text(), "$550.00");
        // The search button is disabled once a bill is shown, so the next pass needs the form
        // loaded anew.
        form.Unload();
    }
}

TEST_F(InterimQueryIndividualTest, ThePaymentInformationIsTheInterimText)
{
    auto &form = SearchName("O'NEIL");
    EXPECT_EQ(form.txtMessage.Text(), "");
    form.Unload();

    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    auto &again = SearchName("O'NEIL");
    db::Recordset bill = Query("Select * from TCMaster where BillNo = ?", {kBill});
    // The expected text comes from the same function the form relies on. This test covers the way
    // from the function to the box and to gvPaymentInfo, not the wording.
    const std::string expected = GetPaymentInfo(bill);
    // Without this check an empty text on both sides would pass.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(again.txtMessage.Text(), expected);
    EXPECT_EQ(gvPaymentInfo.text(), expected);
}

TEST_F(InterimQueryIndividualTest, StepsPastEitherEndWarnAndKeepTheBillShown)
{
    auto &form = SearchName("ADAMS");
    const std::string first = form.txtBillNo1.Text();
    // The second press shows that a refused step leaves the position where it was, so the same
    // warning comes again.
    for (int i = 0; i < 2; ++i) {
        dialogs.ExpectMessage({"You have reached the beginning of the file", "Query Taxpayers", vbExclamation});
        driver.Click(form.cmdBackward);
        EXPECT_EQ(form.txtBillNo1.Text(), first);
    }

    // O'NEIL sorts after every ADAMS: the last bill of the name order.
    for (std::size_t i = 1; i < bills.size(); ++i)
        driver.Click(form.cmdForward);
    // The search stopped at the first bill, so bills.size() - 1 steps end on the last one; with
    // five bills that is four.
    EXPECT_EQ(form.txtBillNo1.Text(), kBill);
    for (int i = 0; i < 2; ++i) {
        dialogs.ExpectMessage({"You have reached the end of the file", "Query Taxpayers", vbExclamation});
        driver.Click(form.cmdForward);
        EXPECT_EQ(form.txtBillNo1.Text(), kBill);
        EXPECT_EQ(form.txtName1.Text(), "O'NEIL");
    }
    dialogs.Verify();
}

TEST_F(InterimQueryIndividualTest, ClearScreenEmptiesTheBoxesAndKeepsTheSteps)
{
    auto &form = SearchName("O'NEIL");
    // A period is chosen first so that the amount boxes are filled before the clearing, and so
    // that the option can be seen to survive it.
    driver.Click(form.optFace);
    driver.Click(form.cmdClearScreen);
    for (TextBox *b : {&form.txtName, &form.txtControl1, &form.txtName1, &form.txtMap1, &form.txtBillNo1,
                       &form.txtMessage, &form.txtSchool, &form.txtSchool1, &form.txtTotal})
        EXPECT_EQ(b->Text(), "") << b->Name();
    EXPECT_EQ(HandOffs(form), kAllOff);
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_TRUE(form.optName.Enabled());
    EXPECT_TRUE(form.fraName.Enabled());
    EXPECT_TRUE(form.cmdForward.Enabled());
    EXPECT_TRUE(form.cmdBackward.Enabled());
    EXPECT_TRUE(form.optFace.Value());

    // The emptied form steps from the start of the order again.
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.txtName1.Text(), "ADAMS 0");
}

TEST_F(InterimQueryIndividualTest, ANameSearchPastEveryBillWarnsAndStaysSearching)
{
    auto &form = Instance<frmQueryIndividual>();
    form.Show();
    // No bill has a name at or after ZZZ, O'NEIL being the last, so the search runs off the end.
    driver.Type(form.txtName, "ZZZ");
    dialogs.ExpectMessage({"You have reached the end of the file", "Query Taxpayers", vbExclamation});
    driver.Click(form.cmdSearch);
    dialogs.Verify();
    EXPECT_EQ(HandOffs(form), kAllOff);
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_EQ(form.txtBillNo1.Text(), "");
    // Nothing to read yet: the button and the period options do not fail.
    driver.Click(form.optPenalty);
    EXPECT_EQ(form.txtSchool.Text(), "");
}

} // namespace
} // namespace school_interim::testing
