// The interim "Adjust Tax Bill" driven as the collector works it: what each
// action writes of the interim numbers, its refusals, and a recording that fails
// part-way leaving nothing behind.
#include "InterimFixture.h"

#include "county_interim/frmAdjustTaxBill.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "queries/frmQueryTC.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gbFromQuery;
using core::gcnWritable;

namespace {

using namespace forms;
using county_interim::frmAdjustTaxBill;
using forms::testing::ExpectedMessage;
using interim::testing::InterimTest;
using interim::testing::kBill;
using interim::testing::Money;

const char *kTitle = "Adjust Tax Bill";

// Each test starts with the form on show and the counter of added bills at a known number. The
// base constructor has opened the database before the form reference below is bound.
class InterimAdjust : public InterimTest {
protected:
    frmAdjustTaxBill &form = Instance<frmAdjustTaxBill>();
    void SetUp() override
    {
        form.Show();
        // The next added bill is then A0057. The counter is set after Show, so StartAdd relies on
        // the form reading it when the action is chosen.
        Execute("Update TCBillNum set BillNum = 57");
    }

    // Leaving the box with Tab is what starts the lookup, so any message it raises must be
    // expected before this is called. A typed "1" finds the bill stored as "    1". A failed
    // ASSERT ends only this helper, not the test that called it.
    void LookUp(int action, const std::string &typed)
    {
        driver.Choose(form.cboAction, action);
        ASSERT_EQ(driver.FocusedName(), "txtBillNo");
        driver.Keys(typed);
        driver.Tab();
    }

    // An adjustment of the bill to land 12000, recorded with Accept.
    void Adjust(const std::vector<ExpectedMessage> &lookupMessages = {})
    {
        // Queued ahead of the lookup, which shows these while Tab is still being handled.
        for (const auto &m : lookupMessages)
            dialogs.ExpectMessage(m);
        LookUp(frmAdjustTaxBill::ActionAdjust, "1");
        // The bill's land is 10000, so 12000 in a row shows that it holds the adjusted value and
        // not the billed one.
        Retype(form.txtAssLand, "12000");
        driver.Tab();
        Retype(form.txtReason, "APPEAL");
        dialogs.ExpectMessage({"Adjustment Recorded", kTitle, vbOKOnly});
        driver.Click(form.cmdAccept);
        // Checks here that every expected message came, so a second Adjust in the same test starts
        // with none outstanding.
        dialogs.Verify();
    }

    // Choosing Add numbers the bill at once, before anything is typed: counter 57 gives "A" and
    // four digits, A0057.
    void StartAdd()
    {
        driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdd);
        ASSERT_EQ(form.txtBillNo.Text(), "A0057");
    }
};

// Only control, name, land use and reason are typed; the other values checked come from the
// installation, the land use code or the form's defaults.
TEST_F(InterimAdjust, AnAddedBillIsNumberedZeroInTheInstallationsRunAndBlankFilled)
{
    StartAdd();
    driver.Type(form.txtControl, "654321");
    driver.Type(form.txtName, "O'BRIEN PAT");
    driver.Type(form.cboLandUse, "R");
    driver.Type(form.txtReason, "NEW HOUSE");
    dialogs.ExpectMessage({"Adjustment Recorded", kTitle, vbOKOnly});
    driver.Click(form.cmdAccept);

    db::Recordset bill = Query("Select * from TCMaster where BillNo = 'A0057'");
    ASSERT_FALSE(bill.Eof());
    // Four blanks and a zero fill the five characters. The run 1 is the IntNo the fixture gave
    // tbl_District.
    EXPECT_EQ(bill["IBillNo"].text(), "    0");
    EXPECT_EQ(bill["IntNo"].toLong(), 1);
    EXPECT_EQ(bill["District"].text(), "01");
    EXPECT_EQ(bill["Ward"].text(), "0");
    EXPECT_EQ(bill["Name"].text(), "O'BRIEN PAT");
    // The description follows from land use "R" and is stored padded with blanks to 30 characters.
    EXPECT_EQ(bill["LDesc"].text(), vb::FixedLength("RESIDENTIAL", 30));
    EXPECT_EQ(bill["Acreage"].text(), "0");
    EXPECT_EQ(bill["AssLand"].toLong(), 0);
    EXPECT_EQ(bill["MVLand"].toLong(), 0);
    EXPECT_EQ(bill["MVImpr"].toLong(), 0);
    // Text that was not entered is stored as one blank, neither null nor an empty string, so code
    // reading these columns can compare with " ".
    for (const char *column : {"Map", "Addr1", "Addr2", "City", "State", "ZipCode", "ZipCode2", "Desc1", "Desc2",
                               "Desc3", "DeedBook", "DeedPage", "AdjFlag", "PayFlag", "CAddrFlag"})
        EXPECT_EQ(bill[column].text(), " ") << column;

    db::Recordset added = Query("Select * from TCAdds where BillNo = 'A0057'");
    ASSERT_FALSE(added.Eof());
    EXPECT_EQ(added["IBillNo"].text(), "    0");
    EXPECT_EQ(added["Control"].text(), "654321");
    EXPECT_EQ(added["Reason"].text(), "NEW HOUSE");
    // Recording moves the counter from 57 to 58, so the next added bill gets a new number.
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 58);
    EXPECT_EQ(driver.FocusedName(), "cboAction");
}

// Each case has a single fault, so the message, its title and the box that gets the focus can be
// tied to that fault. All cases run on one form, one after the other.
TEST_F(InterimAdjust, AnAddedBillIsRefusedBeforeAnythingIsWritten)
{
    StartAdd();
    // Typed once: the cases retype only the control, name and reason, and a refusal must leave the
    // land use standing.
    driver.Type(form.cboLandUse, "R");
    struct Case {
        const char *control, *name, *reason;
        const char *message, *title, *focus;
    };
    // The control number is refused both for its length (five digits) and for a letter among six
    // characters. A name of three blanks counts as no name.
    const Case cases[] = {
        {"654321", "SMITH", "", "Reason must be specified", "Enter Reason", "txtReason"},
        {"12345", "SMITH", "NEW", "Invalid control number", "Enter Control Number", "txtControl"},
        {"12A456", "SMITH", "NEW", "Invalid control number", "Enter Control Number", "txtControl"},
        {"654321", "   ", "NEW", "Name must be specified", "Enter Name", "txtName"},
    };
    for (const Case &c : cases) {
        Retype(form.txtControl, c.control);
        Retype(form.txtName, c.name);
        Retype(form.txtReason, c.reason);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), c.focus) << c.message;
        // A refusal has to clear the busy flag as well, since the next case clicks Accept on the
        // same form.
        EXPECT_FALSE(form.mbBusy) << c.message;
    }
    EXPECT_EQ(Count("TCMaster where BillNo = 'A0057'"), 0);
    EXPECT_EQ(Count("TCAdds where BillNo = 'A0057'"), 0);
    // A refused bill uses up no number: the counter is still 57.
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 57);
}

// The two interim columns have different sources. The run comes from the installation's district
// row (1), the interim bill number from the bill itself, cut or filled to five characters.
TEST_F(InterimAdjust, AdjustmentRowsTakeTheInstallationsRunAndTheBillsInterimNumber)
{
    // The bill was raised in another run; the adjustment belongs to this one.
    struct Case {
        const char *stored, *written;
    };
    // "  123" already has five characters and is kept with its leading blanks; "123" is filled on
    // the right to "123  ", not moved to the right edge.
    for (const Case c : {Case{"  123", "  123"}, Case{"123", "123  "}}) {
        // Without this the second pass would find the first pass's rows, and its first Adjust
        // would meet lookup messages it does not expect.
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' ', IntNo = 7, IBillNo = ? where BillNo = ?", {c.stored, kBill});
        Adjust();
        // An earlier adjustment row holding another number does not carry it on.
        Execute("Update TCAdjust set IBillNo = '99999', IntNo = 5");
        // The first Adjust wrote row 0, so this lookup reports the original bill and one
        // adjustment, and the new row gets AdjNo 1.
        Adjust({"Original Bill Before Adjustment", "Adjustment Encountered"});

        db::Recordset rows = Query("Select * from TCAdjust where BillNo = ? order by AdjNo", {kBill});
        ASSERT_EQ(rows.RecordCount(), 2);
        rows.MoveLast();
        EXPECT_EQ(rows["AdjNo"].toLong(), 1);
        EXPECT_EQ(rows["IntNo"].toLong(), 1);
        EXPECT_EQ(rows["IBillNo"].text(), c.written) << c.stored;
        EXPECT_EQ(rows["AssLand"].toLong(), 12000);
        EXPECT_EQ(rows["AdjFlag"].text(), "A");
        // Adjusting leaves the bill's own run alone: it stays 7 although the adjustment row says
        // 1.
        EXPECT_EQ(Value("Select IntNo from TCMaster where BillNo = ?", {kBill}).toLong(), 7);
    }
}

// Exonerating adds a row after the last adjustment, and unexonerating takes that row away again.
// Both are recorded from the answer Yes during the lookup, with no click on Accept.
TEST_F(InterimAdjust, ExonerationAndUnexonerationAreRecordedFromTheConfirmation)
{
    // The county amounts 150 and 155 differ from each other and from the bill's 161.00, so the
    // amount in the new row shows which row it was copied from.
    AddAdjustment(0, 1, "  107", "150");
    AddAdjustment(1, 1, "  107", "155");
    for (const char *m : {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered"})
        dialogs.ExpectMessage(m);
    dialogs.ExpectMessage({"Do you want to exonerate this tax bill?", "Exonerate Tax Bill", vbYesNo | vbQuestion},
                          vbYes);
    dialogs.ExpectMessage({"Adjustment Recorded", kTitle, vbOKOnly});
    LookUp(frmAdjustTaxBill::ActionExonerate, "1");
    dialogs.Verify();

    db::Recordset row = Query("Select * from TCAdjust where BillNo = ? and AdjNo = 2", {kBill});
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row["AdjFlag"].text(), "X");
    EXPECT_EQ(row["Reason"].text(), "EXONERATION");
    EXPECT_EQ(row["IntNo"].toLong(), 1);
    EXPECT_EQ(row["IBillNo"].text(), "  107");
    // 155 is the amount of adjustment 1, the latest; the exoneration carries on neither the bill's
    // 161.00 nor adjustment 0's 150.
    EXPECT_EQ(row["County"].money(), Money("155"));
    // The two one-character flags are read as one text: adjusted "A", then exonerated "X".
    EXPECT_EQ(Value("Select AdjFlag + PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "AX");

    // One message more than before, because the exoneration row now counts as an adjustment as
    // well.
    for (const char *m : {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered",
                          "Adjustment Encountered"})
        dialogs.ExpectMessage(m);
    dialogs.ExpectMessage({"This tax bill has been exonerated. Do you want to unexonerate this tax bill?",
                           "Unexonerate Tax Bill", vbYesNo | vbQuestion},
                          vbYes);
    dialogs.ExpectMessage({"Adjustment Recorded", kTitle, vbOKOnly});
    LookUp(frmAdjustTaxBill::ActionUnexonerate, "1");
    dialogs.Verify();
    // Rows 0 and 1 remain. The pay flag goes back to blank while the adjustment flag stays "A", as
    // the bill still has adjustments.
    EXPECT_EQ(Count("TCAdjust where BillNo = ?", {kBill}), 2);
    EXPECT_EQ(Value("Select AdjFlag + PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "A ");
}

// Here the exoneration is the bill's only row, so it gets AdjNo 0, and removing it must also blank
// the adjustment flag.
TEST_F(InterimAdjust, UnexoneratingABillWithoutEarlierAdjustmentsLeavesItAsBilled)
{
    dialogs.ExpectMessage({"Do you want to exonerate this tax bill?", "Exonerate Tax Bill", vbYesNo | vbQuestion},
                          vbYes);
    dialogs.ExpectMessage("Adjustment Recorded");
    LookUp(frmAdjustTaxBill::ActionExonerate, "1");
    dialogs.Verify();
    EXPECT_EQ(Value("Select AdjNo from TCAdjust where BillNo = ?", {kBill}).toLong(), 0);

    dialogs.ExpectMessage("Original Bill Before Adjustment");
    dialogs.ExpectMessage("Adjustment Encountered");
    dialogs.ExpectMessage({"This tax bill has been exonerated. Do you want to unexonerate this tax bill?",
                           "Unexonerate Tax Bill", vbYesNo | vbQuestion},
                          vbYes);
    dialogs.ExpectMessage("Adjustment Recorded");
    LookUp(frmAdjustTaxBill::ActionUnexonerate, "1");
    dialogs.Verify();
    EXPECT_EQ(Count("TCAdjust where BillNo = ?", {kBill}), 0);
    // Two blanks, one for each flag: nothing marks the bill as adjusted any more.
    EXPECT_EQ(Value("Select AdjFlag + PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "  ");
}

TEST_F(InterimAdjust, TheSpecialTaxBoxesAreCheckedWhenLeft)
{
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    // Text that is no amount brings the focus back to the box instead of letting Tab move on.
    Retype(form.txtSpecFace(2), "ABC");
    dialogs.ExpectMessage({"Amounts must be numeric", kTitle, vbOKOnly});
    driver.Tab();
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtSpecFace(2)");

    Retype(form.txtSpecFace(2), "12.5");
    driver.Tab();
    EXPECT_EQ(form.txtSpecFace(2).Text(), "$12.50");
    EXPECT_EQ(form.txtTTotal.Text(), "$108.75"); // 70.00 + 26.25 + 12.50
    // The installation's discount of 2 and penalty of 10 percent apply to the new face: 12.50 less
    // 0.25 is 12.25, and 12.50 plus 1.25 is 13.75.
    EXPECT_EQ(form.mcurDiscount[bills::S2Face], Money("12.25"));
    EXPECT_EQ(form.mcurPenalty[bills::S2Face], Money("13.75"));

    // While a query hands a bill over the box is not checked.
    form.txtSpecFace(3).SetText("XYZ");
    // The flag is global, so it is set only around this one call; left on, it would switch the
    // check off for whatever runs next. The handler is called directly, so no focus change is
    // involved.
    gbFromQuery = true;
    form.txtSpecFace_LostFocus(3);
    gbFromQuery = false;
    EXPECT_EQ(form.txtSpecFace(3).Text(), "XYZ");
}

// The failure is made in the database itself, so the form's real recording runs into it.
TEST_F(InterimAdjust, ARecordingThatFailsPartWayWritesNothingAndSaysSo)
{
    // Only inserts into TCAdds are stopped. The bill's row and the counter could still be written,
    // so the checks at the end show whether they are undone with the rest.
    Execute("Create Trigger NoAdds Before Insert On TCAdds Begin Select Raise(Abort, 'the disk is full'); End");
    std::string failure;
    // Runs the failing insert once by itself to learn how the database words the error, since the
    // form's message must repeat that text after its own first line.
    try {
        db::Transaction probe(gcnWritable);
        Execute("Insert into TCAdds (BillNo) values ('PROBE')");
    } catch (const vb::Error &e) {
        failure = e.description();
    }
    // An empty text would mean the trigger did not stop the insert, and the rest of the test would
    // prove nothing.
    ASSERT_FALSE(failure.empty());

    StartAdd();
    driver.Type(form.txtControl, "654321");
    driver.Type(form.txtName, "NEW OWNER");
    driver.Type(form.cboLandUse, "R");
    driver.Type(form.txtReason, "NEW HOUSE");
    dialogs.ExpectMessage({"The new tax bill was not added.\r\n" + failure, kTitle, vbOKOnly | vbCritical});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCMaster where BillNo = 'A0057'"), 0);
    // The counter is undone too, so A0057 is still free for the next attempt.
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 57);
    EXPECT_FALSE(form.mbBusy);
}

// Follows one bill from the query's grid to the adjustment form and back, with both forms open.
TEST_F(InterimAdjust, TheTaxpayerQueryHandsItsBillOverAndShowsTheNewFlags)
{
    frmQueryTC &query = Instance<frmQueryTC>();
    query.Show();
    driver.Click(query.optBill);
    driver.Type(query.txtBillNo, "1");
    driver.Click(query.cmdSearch);
    ASSERT_EQ(query.dtgMasterList.Columns("Bill #").Value().text(), kBill);

    driver.Click(query.cmdAdjust);
    EXPECT_EQ(App().ActiveForm(), static_cast<Form *>(&form));
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    // Choosing the action looks the handed bill up at once.
    driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdjust);
    EXPECT_EQ(driver.FocusedName(), "txtAssLand");
    // No amount is changed here: a reason alone is enough for Accept to record an adjustment.
    Retype(form.txtReason, "APPEAL");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    // The grid shows the new flag without another search, so recording must have refreshed the
    // query that handed the bill over.
    EXPECT_EQ(query.dtgMasterList.Columns("Adj").Value().text(), "A");
    EXPECT_EQ(Value("Select IBillNo from TCAdjust where BillNo = ?", {kBill}).text(), "  107");
}

} // namespace
