// The interim bill adjustment form: the versions it walks, and what each action
// records with the old assessment, the interim date and the interim numbers.
#include "school_interim/tests/InterimFixture.h"

#include "school_interim/adjust/frmAdjustTaxBill.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/WritableDatabase.h"

#include "db/Codec.h"
#include "vb/Runtime.h"

#include "DatabaseFileCheck.h"
#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using core::gbFromQuery;

namespace {

using namespace forms;
using school_interim::testing::kBill;
using school_interim::testing::Money;

// Title the tests expect on the form's own message boxes; the exoneration question and the field
// prompts carry other titles.
const char *kTitle = "Adjust Tax Bill";
// The three action texts are passed to Choose on cboAction, so they must match the combo's entries
// to the letter.
const char *kAdjust = "Adjust An Existing Tax Bill";
const char *kAdd = "Add A New Tax Bill To The Duplicate";
const char *kExonerate = "Exonerate An Existing Tax Bill";

// Fixture around one open adjustment form and one bill on file, kBill. SetUp writes the rates, old
// assessment and counter that the expected figures in the tests are worked from, so changing a
// value there changes the results below. Expected messages are registered before the step that
// raises them, because the form shows them while that step is still running.
class InterimAdjust : public school_interim::testing::InterimTest {
protected:
    // Points at the object Instance hands out. A test that resets the application or unloads the
    // form must fetch it again.
    school_interim::frmAdjustTaxBill *form = nullptr;
    // The installation's run number, read from tbl_District so that tests can compare it with the
    // IntNo written on new rows.
    vb::Variant intNo;

    void SetUp() override
    {
        db::Recordset inst = Query("Select * from tbl_District");
        intNo = inst["IntNo"];
        // Two percent discount and ten percent penalty: a face of 500 gives 490 and 550. The debt
        // millage is above zero here; one test sets it to 0.
        Execute("Update Millfile set SD = 2, SP = 10, S1MR = 1.5");
        // The old assessment adds up to 3000, the figure expected in txtOldTotal. The interim
        // number is stored five wide, padded on the left.
        Execute("Update TCMaster set LandUse = 'R', IBillNo = '   17', OldLand = 1000, OldImpr = 2000, "
                "IntDate = '2019-03-15' where BillNo = ?",
                {kBill});
        // The next added bill is therefore A0007, and the counter stands at 8 once it is recorded.
        Execute("Update TCBillNum set BillNum = 7");
        form = &Instance<school_interim::frmAdjustTaxBill>();
        form->Show();
    }
    // The action is chosen first, then the number is typed; the Tab that leaves the box starts the
    // lookup. An exoneration runs to its end inside this call, so its messages must be registered
    // beforehand.
    void LookUp(const char *action, const std::string &billNo)
    {
        driver.Choose(form->cboAction, action);
        driver.Type(form->txtBillNo, billNo);
        driver.Tab();
    }
    // Works for an adjustment and for an added bill, as both end in the same message.
    void AcceptRecorded()
    {
        dialogs.ExpectMessage({"Adjustment Recorded", kTitle, vbOKOnly});
        driver.Click(form->cmdAccept);
    }
    // The bill adjusted once, exonerated after: the original and the
    // adjustment are shown on the way.
    void ExonerateTheAdjustedBill()
    {
        // All four messages belong to the single lookup below: two from walking the versions, then
        // the question and the confirmation. Accept is not clicked for an exoneration.
        dialogs.ExpectMessage("Original Bill Before Adjustment");
        dialogs.ExpectMessage("Adjustment Encountered");
        dialogs.ExpectMessage("Do you want to exonerate this tax bill?", vbYes);
        dialogs.ExpectMessage({"Adjustment Recorded", kTitle});
        LookUp(kExonerate, "2");
        dialogs.Verify();
    }
    // Versions are numbered from 0, so AdjNo 0 is the first change to the bill and not the
    // original, which stays in TCMaster.
    db::Recordset Version(int adjNo)
    {
        return Query("Select * from TCAdjust where BillNo = ? and AdjNo = ?", {kBill, adjNo});
    }
    // The number must be given as stored: "A0007" for a counted bill, "  901" with its padding for
    // a typed one.
    db::Recordset Master(const std::string &billNo = kBill)
    {
        return Query("Select * from TCMaster where BillNo = ?", {billNo});
    }
    // Fills the entry boxes of an added bill but leaves the action and the bill number to the
    // caller. The control number is a parameter so that invalid ones can be tried.
    void FillNewBill(const std::string &control)
    {
        Retype(form->txtControl, control);
        // The apostrophe would end a quoted SQL text early if the name were pasted into the
        // statement; the test of the added bill reads it back whole.
        Retype(form->txtName, "O'BRIEN PAT");
        Retype(form->txtAddr1, "12 MILL ST");
        form->cboLandUse.SetText("R");
        Retype(form->txtOldLand, "1500");
        Retype(form->txtAssLand, "2500");
        Retype(form->txtIntDate, "06/01/2019");
        Retype(form->txtReason, "NEW HOUSE");
        Retype(form->txtSchool, "1234.56");
        // Leaving the last box makes the form take up the school face, which then reads
        // "$1,234.56" where "1234.56" was typed.
        driver.Tab();
    }
};

// As in the school edition, the map is entered right after the control number.
TEST_F(InterimAdjust, TheOrderOfEntryRunsFromTheControlNumberThroughTheMapToTheName)
{
    // Choosing the action already puts the focus on the control number, since the counter supplies
    // the bill number; the loop then follows the Tab key from there.
    driver.Choose(form->cboAction, kAdd);
    ASSERT_EQ(driver.FocusedName(), "txtControl");
    for (const char *next : {"txtMap", "txtName", "txtAddr1"}) {
        driver.Tab();
        EXPECT_EQ(driver.FocusedName(), next);
    }
}

// Follows an added bill from the empty form to its rows in TCMaster and TCAdds, and checks what
// stands in columns the collector left alone.
TEST_F(InterimAdjust, AnAddedBillTakesTheCounterAndCarriesTheInterimColumns)
{
    driver.Choose(form->cboAction, kAdd);
    EXPECT_EQ(form->txtBillNo.Text(), "A0007");
    // The number comes from the counter, so the collector cannot type over it.
    EXPECT_FALSE(form->txtBillNo.Enabled());
    // Number boxes start at "0" and not empty, so an untouched one still reads as a number.
    for (TextBox *t : {&form->txtAssLand, &form->txtOldImpr, &form->txtSchool, &form->txtTotal})
        EXPECT_EQ(t->Text(), "0");
    EXPECT_EQ(driver.FocusedName(), "txtControl");
    FillNewBill("200001");
    EXPECT_EQ(form->txtSchool.Text(), "$1,234.56");
    AcceptRecorded();

    // Recording the bill moved the counter on from 7, so the next added bill gets a new number.
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 8);
    db::Recordset m = Master("A0007");
    ASSERT_FALSE(m.Eof());
    EXPECT_EQ(m["Name"].text(), "O'BRIEN PAT");
    // An added bill has no interim number, which is stored as a zero padded to five places, not as
    // Null or an empty text.
    EXPECT_EQ(m["IBillNo"].text(), "    0");
    EXPECT_EQ(m["IntNo"].toLong(), intNo.toLong());
    // The second address line was never typed and is stored as one blank; the acreage, also
    // untouched, is stored as 0.
    EXPECT_EQ(m["Addr2"].text(), " ");
    EXPECT_EQ(m["Acreage"].text(), "0");
    EXPECT_EQ(m["OldLand"].toLong(), 1500);
    EXPECT_EQ(m["AssLand"].toLong(), 2500);
    EXPECT_FALSE(m["IntDate"].isNull());
    EXPECT_EQ(m["School"].money(), Money("1234.56"));
    // Two percent off 1234.56 is 1209.8688, stored as 1209.87; ten percent on top is 1358.016,
    // stored as 1358.02.
    EXPECT_EQ(m["SDiscount"].money(), Money("1209.87"));
    EXPECT_EQ(m["SPenalty"].money(), Money("1358.02"));
    // The description follows from land use code R, which is all that was entered.
    EXPECT_EQ(vb::Trim(m["LDesc"].text()), "RESIDENTIAL");
    // The flags start as a single blank. Other tests compare with that same blank to tell that a
    // bill is unchanged.
    for (const char *flag : {"AdjFlag", "PayFlag", "CAddrFlag"})
        EXPECT_EQ(m[flag].text(), " ") << flag;
    // The added bill has a second row in TCAdds, which holds the reason and the date of the entry.
    db::Recordset adds = Query("Select * from TCAdds where BillNo = 'A0007'");
    ASSERT_FALSE(adds.Eof());
    EXPECT_EQ(adds["IBillNo"].text(), "    0");
    EXPECT_EQ(adds["Reason"].text(), "NEW HOUSE");
    EXPECT_FALSE(adds["AdjDate"].isNull());
    // After recording, the form is back at its start with no action chosen, ready for the next
    // bill.
    EXPECT_EQ(form->cboAction.ListIndex(), -1);
    EXPECT_EQ(driver.FocusedName(), "cboAction");
}

// With District 06 and Ward 0 the collector types the bill number, so the box is open and gets the
// focus first, and the counter must stay where it is.
TEST_F(InterimAdjust, AnInstallationThatTypesItsBillNumbersLeavesTheCounter)
{
    Execute("Update tbl_District set District = '06', Ward = '0'");
    Execute("Update Millfile set District = '06', Ward = '0'");
    // SetUp showed the form before the district was changed. The reset and the second fetch make
    // it open again on the changed rows.
    form->Hide();
    App().Reset();
    form = &Instance<school_interim::frmAdjustTaxBill>();
    form->Show();
    driver.Choose(form->cboAction, kAdd);
    EXPECT_TRUE(form->txtBillNo.Enabled());
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");
    driver.Type(form->txtBillNo, "901");
    driver.Tab();
    // The number is padded to five places as the box is left, and the bill is stored under that
    // padded text.
    EXPECT_EQ(form->txtBillNo.Text(), "  901");
    EXPECT_EQ(driver.FocusedName(), "txtControl");
    FillNewBill("200002");
    AcceptRecorded();
    // Still the 7 from SetUp: a typed number uses up nothing.
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 7);
    db::Recordset m = Master("  901");
    ASSERT_FALSE(m.Eof());
    EXPECT_EQ(m["District"].text() + m["Ward"].text(), "060");
}

// Three control numbers that fail in different ways: too short, a letter in the sixth place, and
// six characters that read as a number but are not all digits. The dates are a missing one and one
// with no such month or day.
TEST_F(InterimAdjust, AnAddedBillNeedsASixDigitControlNumberAndAnInterimDate)
{
    struct Case {
        const char *control, *date, *message, *title;
    } cases[] = {{"12345", "06/01/2019", "Invalid control number", "Enter Control Number"},
                 {"12345A", "06/01/2019", "Invalid control number", "Enter Control Number"},
                 {"12.345", "06/01/2019", "Invalid control number", "Enter Control Number"},
                 {"200001", "", "Invalid Interim Date", "Enter Interim Date"},
                 {"200001", "13/45/2019", "Invalid Interim Date", "Enter Interim Date"}};
    // Taken before the loop, because the check is that no case adds a row, not that the table is
    // empty.
    const long adds = Count("TCAdds");
    for (const Case &c : cases) {
        driver.Choose(form->cboAction, kAdd);
        FillNewBill(c.control);
        // Replaces the good date FillNewBill typed, so that in the last two cases the date alone
        // is wrong.
        form->txtIntDate.SetText(c.date);
        dialogs.ExpectMessage({c.message, c.title, vbExclamation});
        driver.Click(form->cmdAccept);
        EXPECT_EQ(Count("TCAdds"), adds) << c.control << " " << c.date;
        // A refused bill must not use up a number, or the numbers of added bills would have gaps.
        EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 7);
        // The refusal must also leave the form out of its busy state, as the next case goes on
        // with the same form.
        EXPECT_FALSE(form->mbBusy);
        driver.Click(form->cmdClearScreen);
    }
}

// An assessment is a plain whole number; a face typed with more decimals has the
// period amounts of the face as it is stored, to the cent.
TEST_F(InterimAdjust, AssessmentsArePlainNumbersAndTypedFacesCountToTheCent)
{
    LookUp(kAdjust, "2");
    struct Case {
        TextBox *box;
        // Both texts are ways to write a negative amount, which an assessment box refuses with the
        // same message as letters.
        const char *text, *message;
    } cases[] = {{&form->txtAssLand, "(500)", "Assessed land must be numeric"},
                 {&form->txtAssImpr, "-500", "Assessed improvements must be numeric"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Retype(*c.box, c.text);
        dialogs.ExpectMessage({c.message, kTitle, vbOKOnly});
        driver.Tab();
        dialogs.Verify();
        // The focus is back in the refused box, so the collector cannot tab past the error.
        EXPECT_EQ(driver.FocusedName(), c.box->Name());
        // A valid number has to be in place before the next case, otherwise leaving the box would
        // raise the message again.
        Retype(*c.box, "1000");
        driver.Tab();
    }
    // The face is stored as 10000.11, and two percent off that is 9800.1078, so 9800.11. Worked
    // from the typed 10000.106 it would be 9800.10388 and end a cent lower.
    Retype(form->txtSchool, "10000.106");
    driver.Tab();
    EXPECT_EQ(form->txtSchool.Text(), "$10,000.11");
    EXPECT_EQ(form->mcurSDiscount, Money("9800.11"));
    EXPECT_EQ(form->mcurSPenalty, Money("11000.12"));
}

// A face typed with a half cent or less counts as the box stores it: the period
// amounts of "12.345" are those of 12.35, for both levies.
TEST_F(InterimAdjust, TypedHalfCentFacesHaveThePeriodAmountsOfTheStoredFace)
{
    // The penalties show which face was used: 12.35 and ten percent is 13.585, so 13.59, while
    // 12.345 would give 13.5795 and 13.58. Likewise 12.34 gives 13.574, so 13.57, and the typed
    // 12.3449 would give 13.58.
    struct Case {
        const char *typed, *face, *discount, *penalty;
    } cases[] = {{"12.345", "12.35", "12.10", "13.59"},
                 {"12.3449", "12.34", "12.09", "13.57"},
                 {"0.005", "0.01", "0.01", "0.01"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the bill back to never adjusted, so that each case writes version 0 again and the
        // lookup shows no messages about earlier versions.
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' '");
        LookUp(kAdjust, "2");
        Retype(form->txtSchool, c.typed);
        Retype(form->txtSchool1, c.typed);
        Retype(form->txtReason, "REVIEW");
        AcceptRecorded();
        db::Recordset v = Version(0);
        ASSERT_FALSE(v.Eof());
        for (const char *levy : {"School", "School1"}) {
            SCOPED_TRACE(levy);
            // The period columns carry a short prefix in place of the levy's name: School goes
            // with SDiscount, School1 with S1Discount.
            const std::string prefix = std::string(levy) == "School" ? "S" : "S1";
            EXPECT_EQ(v[levy].money(), Money(c.face));
            EXPECT_EQ(v[prefix + "Discount"].money(), Money(c.discount));
            EXPECT_EQ(v[prefix + "Penalty"].money(), Money(c.penalty));
        }
    }
}

// Adjusts the same bill twice. The second lookup must start from the first adjustment's figures
// and offer the next version number.
TEST_F(InterimAdjust, AdjustmentsAreNumberedFromZeroAndLeaveThePayFlag)
{
    LookUp(kAdjust, "2");
    EXPECT_EQ(form->txtBillNo.Text(), kBill);
    // The sum of the old land and improvements from SetUp, 1000 and 2000.
    EXPECT_EQ(form->txtOldTotal.Text(), "3000");
    EXPECT_EQ(form->txtIntDate.Text(), "03/15/2019");
    // No version exists yet, so the first one recorded gets number 0.
    EXPECT_EQ(form->mintNextAdjNo, 0);
    // Interim date and old assessment are closed for a bill on file; the new version takes them
    // over from the bill. The first box to fill is therefore the new land assessment.
    EXPECT_FALSE(form->txtIntDate.Enabled());
    EXPECT_FALSE(form->txtOldLand.Enabled());
    EXPECT_EQ(driver.FocusedName(), "txtAssLand");
    Retype(form->txtSchool, "600");
    driver.Tab();
    Retype(form->txtReason, "REASSESSED");
    AcceptRecorded();

    db::Recordset v = Version(0);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["AdjFlag"].text(), "A");
    EXPECT_EQ(v["IBillNo"].text(), "   17");
    EXPECT_EQ(v["IntNo"].toLong(), intNo.toLong());
    EXPECT_EQ(v["OldLand"].toLong(), 1000);
    EXPECT_EQ(v["OldImpr"].toLong(), 2000);
    EXPECT_FALSE(v["IntDate"].isNull());
    EXPECT_EQ(v["School"].money(), Money("600"));
    // Two percent off the new face of 600. The debt face was not touched and stays 50, so its
    // penalty below is 55.
    EXPECT_EQ(v["SDiscount"].money(), Money("588"));
    EXPECT_EQ(v["S1Penalty"].money(), Money("55"));
    db::Recordset m = Master();
    EXPECT_EQ(m["AdjFlag"].text(), "A");
    // An adjustment marks only AdjFlag on the bill; it is the exoneration that writes X into
    // PayFlag.
    EXPECT_EQ(m["PayFlag"].text(), " ");

    // Now that a version exists, the lookup shows the original first and then the adjustment, with
    // a message for each.
    dialogs.ExpectMessage({"Original Bill Before Adjustment", kTitle, vbOKOnly});
    dialogs.ExpectMessage({"Adjustment Encountered", kTitle, vbOKOnly});
    LookUp(kAdjust, "2");
    EXPECT_EQ(form->txtAdjNo.Text(), "0");
    // The face shown is the one of the last version, 600, and not the bill's original 500.
    EXPECT_EQ(form->txtSchool.Text(), "$600.00");
    EXPECT_EQ(form->mintNextAdjNo, 1);
    Retype(form->txtReason, "AGAIN");
    AcceptRecorded();
    EXPECT_FALSE(Version(1).Eof());
    // The version number is cleared after recording, so it cannot be taken for that of the next
    // bill.
    EXPECT_EQ(form->txtAdjNo.Text(), "");
}

// A query form can leave a bill number in the box before an action is chosen. Adjust must then
// look the bill up without the number being typed or the box being left.
TEST_F(InterimAdjust, ABillHandedOverByAQueryIsLookedUpWhenAdjustIsChosen)
{
    auto handOver = [this] {
        // The flag is up only while the screen is cleared and the number set, and is lowered again
        // at once because it is a global that other forms and tests share.
        gbFromQuery = true;
        form->cmdClearScreen_Click();
        form->txtBillNo.SetText(kBill);
        gbFromQuery = false;
    };
    handOver();
    driver.Choose(form->cboAction, kAdjust);
    EXPECT_EQ(form->txtName.Text(), school_interim::testing::kOwner);
    EXPECT_EQ(driver.FocusedName(), "txtAssLand");

    driver.Click(form->cmdClearScreen);
    EXPECT_FALSE(form->mbBusy);
    handOver();
    driver.Choose(form->cboAction, kAdd);
    // An added bill takes its number from the counter, so the number handed over gives way to
    // A0007.
    EXPECT_EQ(form->txtBillNo.Text(), "A0007");
}

// Goes through the exoneration three times: declined, confirmed, and then an adjustment tried on
// the exonerated bill.
TEST_F(InterimAdjust, AConfirmedExonerationKeepsTheBillsFaces)
{
    dialogs.ExpectMessage({"Do you want to exonerate this tax bill?", "Exonerate Tax Bill", vbYesNo | vbQuestion},
                          vbNo);
    dialogs.ExpectMessage({"Tax bill NOT exonerated", "Exonerate Tax Bill", vbExclamation});
    LookUp(kExonerate, "2");
    // Answering No writes no version at all.
    EXPECT_EQ(Count("TCAdjust"), 0);

    dialogs.ExpectMessage("Do you want to exonerate this tax bill?", vbYes);
    dialogs.ExpectMessage("Adjustment Recorded");
    LookUp(kExonerate, "2");
    db::Recordset v = Version(0);
    ASSERT_FALSE(v.Eof());
    // X stands on the version and in the bill's PayFlag, while the bill's AdjFlag gets the same A
    // as for an adjustment.
    EXPECT_EQ(v["AdjFlag"].text(), "X");
    EXPECT_EQ(v["Reason"].text(), "EXONERATION");
    // The amounts are kept rather than set to zero: 500 and 50, with a penalty of 550 on the
    // first.
    EXPECT_EQ(v["School"].money(), Money("500"));
    EXPECT_EQ(v["School1"].money(), Money("50"));
    EXPECT_EQ(v["SPenalty"].money(), Money("550"));
    db::Recordset m = Master();
    EXPECT_EQ(m["AdjFlag"].text(), "A");
    EXPECT_EQ(m["PayFlag"].text(), "X");

    // The lookup still walks the versions before it finds the X and refuses, so both version
    // messages come ahead of the refusal.
    dialogs.ExpectMessage("Original Bill Before Adjustment");
    dialogs.ExpectMessage("Adjustment Encountered");
    dialogs.ExpectMessage({"This Tax Bill Has ALREADY Been Exonerated", kTitle, vbExclamation});
    LookUp(kAdjust, "2");
    EXPECT_EQ(Count("TCAdjust"), 1);
}

TEST_F(InterimAdjust, ABillWithoutInterimDateIsExoneratedAndAdjustedWithoutOne)
{
    // The date box is not open for a bill on file: the version's date, Null too,
    // is carried as it stands rather than asked of the collector.
    Execute("Update TCMaster set IntDate = NULL where BillNo = ?", {kBill});
    LookUp(kAdjust, "2");
    // A Null date shows as an empty box, and Accept below must not demand one as it does for an
    // added bill.
    EXPECT_EQ(form->txtIntDate.Text(), "");
    Retype(form->txtReason, "REVIEW");
    AcceptRecorded();
    db::Recordset adjusted = Version(0);
    ASSERT_FALSE(adjusted.Eof());
    EXPECT_TRUE(adjusted["IntDate"].isNull());

    ExonerateTheAdjustedBill();
    // The adjustment took number 0, so the exoneration is version 1.
    db::Recordset exonerated = Version(1);
    ASSERT_FALSE(exonerated.Eof());
    EXPECT_EQ(exonerated["AdjFlag"].text(), "X");
    EXPECT_TRUE(exonerated["IntDate"].isNull());
    EXPECT_EQ(Master()["PayFlag"].text(), "X");
    EXPECT_FALSE(form->mbBusy);
}

// The interim date as another tool stored it: each shape a date column admits
// reads as its day, and an adjustment and then an exoneration carry that day;
// a value an earlier set-up's file let in that reads as no date (April 31) is
// carried as it is stored, never written back as none.
TEST_F(InterimAdjust, AVersionCarriesTheInterimDateWhateverItsShape)
{
    // Runs both actions on a bill reset to unadjusted, which leaves the adjustment as version 0
    // and the exoneration as version 1.
    auto adjustThenExonerate = [&](const std::string &stored) {
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ' where BillNo = ?", {kBill});
        fixtures::Native(database.path(), "PRAGMA ignore_check_constraints = 1; Update TCMaster set IntDate = '" +
                                              stored + "' where BillNo = '" + kBill + "'");
        LookUp(kAdjust, "2");
        Retype(form->txtReason, "REVIEW");
        AcceptRecorded();
        ExonerateTheAdjustedBill();
    };
    // A time after a blank, a time after a T, a trailing blank, and the plain day. All four must
    // come out as the same day.
    for (const char *stored : {"2019-03-01 00:00", "2019-03-01T00:00", "2019-03-01 ", "2019-03-01"}) {
        SCOPED_TRACE(std::string("'") + stored + "'");
        adjustThenExonerate(stored);
        for (int adjNo : {0, 1})
            EXPECT_EQ(vb::Format(Version(adjNo)["IntDate"], "mm/dd/yyyy"), "03/01/2019") << "version " << adjNo;
    }
    // A file of an earlier set-up, whose interim date columns took any text
    // that began with a day's digits.
    std::string script = "PRAGMA writable_schema = ON;";
    // Both tables get the looser check here, so that the version can take the same text as the
    // bill.
    for (const char *table : {"TCMaster", "TCAdjust"}) {
        // This has to equal the column's definition in the stored schema exactly; replace() leaves
        // the text as it is when nothing matches.
        const std::string now = "IntDate DATETIME CHECK (" + db::storedDateCheck("IntDate") + ")";
        const std::string earlier =
            "IntDate DATETIME CHECK (IntDate IS NULL OR IntDate GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]*')";
        // The definitions contain quotes themselves, which are doubled because both stand inside
        // quoted SQL texts.
        script += "update sqlite_master set sql = replace(sql, '" + vb::Replace(now, "'", "''") + "', '" +
                  vb::Replace(earlier, "'", "''") + "') where name = '" + table + "';";
    }
    // Raising the schema version makes connections that are already open read the altered
    // definitions instead of keeping the ones they hold.
    const int version = std::stoi(fixtures::FirstValue(database.path(), "PRAGMA schema_version"));
    fixtures::Native(database.path(),
                     script + "PRAGMA schema_version = " + std::to_string(version + 1) + "; PRAGMA writable_schema = OFF;");
    adjustThenExonerate("2019-04-31");
    // Read as raw text and not through Format, since April 31 has no day to format and the check
    // is on the stored characters.
    for (int adjNo : {0, 1})
        EXPECT_EQ(fixtures::FirstValue(database.path(), "select IntDate from TCAdjust where BillNo = '" +
                                                            std::string(kBill) + "' and AdjNo = " + std::to_string(adjNo)),
                  "2019-04-31")
            << "version " << adjNo;
}

// A bill's interim date that an earlier set-up's file let in and that the
// versions' table no longer takes (TCMaster of the earlier set-up, TCAdjust of
// today's): the adjustment goes through as for a bill whose date is unknown,
// with no message at all beside its own.
TEST_F(InterimAdjust, AnInterimDateTheVersionsNoLongerTakeIsAdjustedAsAnUnknownDate)
{
    // Only TCMaster is altered below. TCAdjust keeps today's check, so the bill can hold a date
    // its versions refuse.
    const std::string now = "IntDate DATETIME CHECK (" + db::storedDateCheck("IntDate") + ")";
    const std::string earlier =
        "IntDate DATETIME CHECK (IntDate IS NULL OR IntDate GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]*')";
    const int version = std::stoi(fixtures::FirstValue(database.path(), "PRAGMA schema_version"));
    fixtures::Native(database.path(), "PRAGMA writable_schema = ON; update sqlite_master set sql = replace(sql, '" +
                                          vb::Replace(now, "'", "''") + "', '" + vb::Replace(earlier, "'", "''") +
                                          "') where name = 'TCMaster'; PRAGMA schema_version = " +
                                          std::to_string(version + 1) + "; PRAGMA writable_schema = OFF;");
    // All three begin with a day's digits, which is all the earlier check asked for: a day that
    // does not exist, a stray letter, and a time with PM.
    for (const char *stored : {"2019-04-31", "2019-07-17x", "2019-07-17 2:30 PM"}) {
        SCOPED_TRACE(stored);
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ' where BillNo = ?", {kBill});
        fixtures::Native(database.path(),
                         "Update TCMaster set IntDate = '" + std::string(stored) + "' where BillNo = '" + kBill + "'");
        LookUp(kAdjust, "2");
        Retype(form->txtReason, "REVIEW");
        AcceptRecorded();
        dialogs.Verify();
        // The version gets Null in place of the refused text, while the bill itself keeps its text
        // unchanged.
        EXPECT_TRUE(Version(0)["IntDate"].isNull());
        EXPECT_EQ(Version(0)["Reason"].text().substr(0, 6), "REVIEW");
        EXPECT_EQ(fixtures::FirstValue(database.path(), "select IntDate from TCMaster where BillNo = '" +
                                                            std::string(kBill) + "'"),
                  stored);
    }
}

// With its period amounts at 0 the bill could be paid without its debt.
TEST_F(InterimAdjust, ADebtFaceWithoutADebtMillageKeepsItsPeriodAmounts)
{
    // SetUp has already shown the form with a debt millage of 1.5, so it is reset and opened again
    // to work with 0.
    Execute("Update Millfile set S1MR = 0");
    form->Hide();
    App().Reset();
    form = &Instance<school_interim::frmAdjustTaxBill>();
    form->Show();
    LookUp(kAdjust, "2");
    Retype(form->txtSchool1, "50");
    driver.Tab();
    EXPECT_EQ(form->txtSchool1.Text(), "$50.00");
    // The school face of 500 and the debt face of 50. The debt's period amounts are still two
    // percent off and ten percent on: 49 and 55.
    EXPECT_EQ(form->txtTotal.Text(), "$550.00");
    EXPECT_EQ(form->mcurS1Discount, Money("49"));
    EXPECT_EQ(form->mcurS1Penalty, Money("55"));
}

// Uses the Add action because the old assessment boxes are closed for a bill on file.
TEST_F(InterimAdjust, LettersInTheOldAssessmentAreRefusedWhenTheBoxIsLeft)
{
    driver.Choose(form->cboAction, kAdd);
    Retype(form->txtOldLand, "ABC");
    dialogs.ExpectMessage({"Old assessed land must be numeric", kTitle, vbOKOnly});
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtOldLand");
    // An emptied box is not an error: it turns into "0" on leaving, and the total follows.
    form->txtOldLand.SetText("");
    driver.Tab();
    EXPECT_EQ(form->txtOldLand.Text(), "0");
    EXPECT_EQ(form->txtOldTotal.Text(), "0");
}

} // namespace

// The installation's run number goes onto every row an action writes: one past
// the programs' whole numbers is said naming its column, and nothing is
// recorded; the largest they take is recorded as it stands.
TEST_F(InterimAdjust, ARunNumberBeyondTheWholeNumbersIsNamedAndNothingIsRecorded)
{
    // Changes the run number and opens the form anew, so that it works from the changed row. The
    // number is put into the statement as text, as it may be too large for a whole number here.
    auto reopen = [this](const std::string &stored) {
        Execute("Update tbl_District set IntNo = " + stored);
        form->Unload();
        form = &Instance<school_interim::frmAdjustTaxBill>();
        form->Show();
    };
    // One past the largest, 2 to the 40th, and one below the smallest. The second has only zeros
    // in its low 32 bits, so cutting it down would quietly give 0.
    for (const char *stored : {"2147483648", "1099511627776", "-2147483649"}) {
        SCOPED_TRACE(stored);
        reopen(stored);
        // The sentence depends on the sign: a negative number is called too small and named with
        // the lower limit, the others with the upper one.
        const std::string named = std::string("tbl_District.IntNo of the installation row holds ") + stored +
                                  (stored[0] == '-'
                                       ? ", a number smaller than the programs can work with (at least -2147483648). "
                                       : ", a number larger than the programs can work with (at most 2147483647). ") +
                                  "Correct that row, or restore the last backup made before it was changed.";
        LookUp(kAdjust, "2");
        Retype(form->txtReason, "REASSESSED");
        // The adjustment is refused at Accept, but the exoneration further down already during the
        // lookup, so its messages are registered before LookUp.
        dialogs.ExpectMessage({"The adjustment was not recorded.\r\n" + named, kTitle, vbOKOnly | vbCritical});
        driver.Click(form->cmdAccept);
        dialogs.Verify();
        driver.Click(form->cmdClearScreen);
        dialogs.ExpectMessage("Do you want to exonerate this tax bill?", vbYes);
        dialogs.ExpectMessage({"The exoneration was not recorded.\r\n" + named, kTitle, vbOKOnly | vbCritical});
        LookUp(kExonerate, "2");
        dialogs.Verify();
        // Neither attempt may leave a trace: no version and no flag on the bill, though the
        // exoneration had been confirmed.
        EXPECT_EQ(Count("TCAdjust"), 0);
        db::Recordset m = Master();
        EXPECT_EQ(m["AdjFlag"].text(), " ");
        EXPECT_EQ(m["PayFlag"].text(), " ");
    }
    // The limit itself is still valid and must go through unchanged.
    reopen("2147483647");
    LookUp(kAdjust, "2");
    Retype(form->txtReason, "REASSESSED");
    AcceptRecorded();
    EXPECT_EQ(Version(0)["IntNo"].toLong(), 2147483647);
}

// The old assessment is not open to the collector on an adjustment or an
// exoneration: one past the programs' whole numbers is shown as stored and the
// new version carries it as stored, not as 0.
TEST_F(InterimAdjust, AnOldAssessmentBeyondTheWholeNumbersIsShownAndCarriedAsStored)
{
    // Old land is 2 to the 40th and old improvements 2 to the 31st, both outside the whole
    // numbers; their sum of 1101659111424 must show in the total.
    Execute("Update TCMaster set OldLand = 1099511627776, OldImpr = 2147483648 where BillNo = ?", {kBill});
    LookUp(kAdjust, "2");
    EXPECT_EQ(form->txtOldLand.Text(), "1099511627776");
    EXPECT_EQ(form->txtOldImpr.Text(), "2147483648");
    EXPECT_EQ(form->txtOldTotal.Text(), "1101659111424");
    Retype(form->txtSchool, "600");
    driver.Tab();
    Retype(form->txtReason, "REASSESSED");
    AcceptRecorded();
    ExonerateTheAdjustedBill();
    for (int adjNo : {0, 1}) {
        SCOPED_TRACE(adjNo);
        // The database does the comparison, so the large values need not pass through the whole
        // numbers this test is about. Version 0 is the adjustment, version 1 the exoneration.
        EXPECT_EQ(Query("Select Count(*) as n from TCAdjust where BillNo = ? and AdjNo = ? and OldLand = "
                        "1099511627776 and OldImpr = 2147483648",
                        {kBill, adjNo})["n"]
                      .toLong(),
                  1);
    }
}

// Amounts another program stored too large to add up (ten-thousandths at
// 2^63-1 beside the bill's others): the lookup says the largest by its column
// and bill, as the form's other read failures, and changes nothing.
TEST_F(InterimAdjust, AmountsTooLargeToAddUpAreNamedAtTheLookupAndNothingIsChanged)
{
    // One case is a face met by an adjustment, the other a penalty met by an exoneration, so both
    // actions are shown to stop at the lookup.
    const struct Case {
        const char *column, *action;
    } cases[] = {{"School", kAdjust}, {"S1Penalty", kExonerate}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        Execute("Update TCMaster set School = 100 where BillNo = ?", {kBill});
        // Written natively, the number is the raw count of ten-thousandths: 9223372036854775807
        // stands for 922337203685477.5807, which the message gives as 922337203685477.58.
        core::gcnWritable.ExecuteNative(std::string("Update TCMaster set ") + c.column +
                                        " = 9223372036854775807 where BillNo = '    2'");
        AnyMessages said;
        LookUp(c.action, "2");
        ExpectBillUnreadNaming(said.messages, std::string("TCMaster.") + c.column + " of bill 2 holds 922337203685477.58");
        EXPECT_EQ(Count("TCAdjust"), 0);
        EXPECT_EQ(Master()["PayFlag"].text(), " ");
        // The bill number is cleared as well, so no unread bill is left on the form to be
        // accepted.
        EXPECT_EQ(form->txtBillNo.Text(), "");
        // Takes the huge amount out again, as it would otherwise spoil the next case, which tests
        // another column.
        core::gcnWritable.ExecuteNative(std::string("Update TCMaster set ") + c.column + " = 0");
    }
}

// A face another program stored that an amount holds but its penalty amount
// does not (900000000000000.00 and ten percent): the form takes it for no face,
// as one that does not read as money, rather than stopping as the assessment
// is left; Accept refuses and records nothing.
TEST_F(InterimAdjust, AFaceWhosePenaltyNoAmountHoldsIsRefusedAndNothingIsRecorded)
{
    const struct Case {
        const char *column, *message, *box;
    } cases[] = {{"School", "School Amounts must be numeric", "txtSchool"},
                 {"School1", "Amounts must be numeric", "txtSchool1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        // Both faces are made small first, so that only the column under test is too large.
        Execute("Update TCMaster set School = 100, School1 = 0 where BillNo = ?", {kBill});
        // With ten percent this would be 990000000000000, above the 922337203685477.5807 an amount
        // can hold.
        Execute(std::string("Update TCMaster set ") + c.column + " = 900000000000000 where BillNo = ?", {kBill});
        LookUp(kAdjust, "2");
        // Leaving the assessment box makes the form work with the face. No message is expected at
        // this point; the refusal comes at Accept.
        Retype(form->txtAssLand, "12000");
        driver.Tab();
        Retype(form->txtReason, "REVIEW");
        dialogs.ExpectMessage({c.message, kTitle, vbOKOnly});
        driver.Click(form->cmdAccept);
        dialogs.Verify();
        // The focus lands on the box of the levy that was refused, which tells the collector which
        // face to correct.
        EXPECT_EQ(driver.FocusedName(), c.box);
        EXPECT_EQ(Count("TCAdjust"), 0);
        EXPECT_EQ(Master()["AdjFlag"].text(), " ");
        driver.Click(form->cmdClearScreen);
    }
}
