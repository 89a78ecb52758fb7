// "Maintain Millages" of every edition beside another program on the same file:
// a save writes only the boxes the collector changed, and refuses, writing
// nothing, when a row it writes was changed since the form read it; the
// tolerance is kept to the cent its box shows. And an adjustment worked out
// from rates another program changed since is not recorded.
#include "BillsFixture.h"

#include "bills/frmAdjustTaxBill.h"
#include "bills/frmMaintainMillages.h"
#include "ledger/Installation.h"
#include "school/bills/frmMaintainMillages.h"
#include "school_interim/utilities/frmMaintainMillages.h"

#include "OpenDatabase.h"
#include "Retype.h"
#include "TempDatabase.h"

#include "core/Database.h"
#include "forms/FormDriver.h"

#include <gtest/gtest.h>

#include <functional>

using namespace forms;

namespace {

// One row of the table the tests run over, one per edition. The form is held as a function so that
// its instance is asked for while a test runs, after the fixture has opened the database, and not
// when the static table is built.
struct EditionCase {
    const char *name;
    Edition edition;
    std::function<bills::MillageForm &()> form;
    // A rate of the installation's row, and its box.
    const char *rateColumn;
    // Takes the base form the tests hold and casts it down without a check at run time, so it must
    // be given the form that the same case's form() returned.
    std::function<TextBox &(bills::MillageForm &)> rateBox;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditionCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const EditionCase &c, std::ostream *os) { *os << c.name; }

// Runs each test once per edition, on a fresh database of that edition with two connections: the
// one the form under test works through, and "other", which plays the second program on the same
// file.
class MillagesSinceRead : public forms::testing::FormTest, public ::testing::WithParamInterface<EditionCase> {
protected:
    // The program's database is opened before ReadInstallation, which is handed no connection.
    // District and ward come from the installation, not from constants, so the tests hold for
    // whatever row each edition's database has.
    MillagesSinceRead()
    {
        fixtures::OpenProgramDatabase(db.connectionString());
        const ledger::Installation inst = ledger::ReadInstallation();
        district = inst.District;
        ward = inst.Ward;
        other.Open(db.connectionString());
    }
    // Both connections are closed in the body, which runs before the members are destroyed, so
    // neither is still open when the temporary database goes.
    ~MillagesSinceRead() override
    {
        other.Close();
        fixtures::CloseProgramDatabase();
    }

    // Shows the edition's form, which is the moment it reads the row. Whatever "other" writes
    // after this call is a change since the reading; a test that wants the new values shown must
    // unload the form and call this again.
    bills::MillageForm &Open()
    {
        bills::MillageForm &f = GetParam().form();
        f.Show();
        return f;
    }
    void Retype(TextBox &box, const std::string &text) { fixtures::Retype(driver, box, text); }
    // Reads one column of the installation's row as it stands in the file, not as the form shows
    // it. A column name cannot be a bound parameter, so it is joined into the SQL: pass fixed
    // names only.
    vb::Variant Own(const std::string &column)
    {
        return fixtures::Value("Select " + column + " from Millfile where District = ? and Ward = ?", {district, ward});
    }

    // Declared before "other" because members are destroyed in reverse order: the database
    // outlives the connection to it.
    fixtures::TempDatabase db{GetParam().edition};
    db::Connection other;
    std::string district, ward;
};

TEST_P(MillagesSinceRead, ARowAnotherProgramChangedSinceTheOpeningIsNotWrittenOver)
{
    bills::MillageForm &f = Open();
    // The other program's new rate and tolerance, which the form shows the old of.
    other.Execute("Update Millfile set " + std::string(GetParam().rateColumn) +
                      " = 7.25, Tolerance = 0.5 where District = ? and Ward = ?",
                  {district, ward});
    // Only Line1 is edited, a column the other program left alone. The save must still be refused,
    // since the check is on the row and not only on the columns about to be written.
    Retype(f.txtLine1, "NEW LINE");
    dialogs.ExpectMessage({"The millages were not saved.\r\nAnother program has changed the millages of District " +
                               district + " and Ward " + ward +
                               " since this form was opened. Close the form and open it again to see them as they "
                               "stand.",
                           "Maintain Millages", vbOKOnly | vbCritical});
    driver.Click(f.cmdAccept);
    // The form stays up with the collector's typing, and the file keeps the other program's 7.25
    // and 0.5: the refusal wrote neither the new line nor the old rate.
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_DOUBLE_EQ(Own(GetParam().rateColumn).toDouble(), 7.25);
    EXPECT_EQ(Own("Tolerance").money(), vb::Currency::parse("0.5").value());
    EXPECT_NE(Own("Line1").text(), "NEW LINE");

    // Opened again, it shows them and saves.
    f.Unload();
    bills::MillageForm &again = Open();
    EXPECT_EQ(GetParam().rateBox(again).Text(), "7.25");
    Retype(again.txtLine1, "NEW LINE");
    dialogs.ExpectMessage("Record Changed");
    driver.Click(again.cmdAccept);
    EXPECT_EQ(Own("Line1").text(), "NEW LINE");
    // The second save had Line1 as its only edit, so the other program's rate outlives it.
    EXPECT_DOUBLE_EQ(Own(GetParam().rateColumn).toDouble(), 7.25);
}

TEST_P(MillagesSinceRead, OnlyTheBoxesTheCollectorChangedAreWritten)
{
    // What the boxes show trimmed, or as the database reads it back, is kept as stored.
    fixtures::Execute("Update Millfile set Line2 = '  OFFICE HOURS  ', PenDate = '2019-12-01 00:00:00' "
                      "where District = ? and Ward = ?",
                      {district, ward});
    // Read back after the update instead of being compared with the literal, so the test does not
    // depend on how the database returns a date stored with a time.
    const std::string penDate = Own("PenDate").text();
    bills::MillageForm &f = Open();
    EXPECT_EQ(f.txtLine2.Text(), "OFFICE HOURS");
    Retype(GetParam().rateBox(f), "3.5");
    dialogs.ExpectMessage("Record Changed");
    driver.Click(f.cmdAccept);
    EXPECT_DOUBLE_EQ(Own(GetParam().rateColumn).toDouble(), 3.5);
    // The box showed the text without its outer blanks. Had the save written every box, the stored
    // text would now be "OFFICE HOURS"; the blanks still there prove that the untouched box was
    // left out.
    EXPECT_EQ(Own("Line2").text(), "  OFFICE HOURS  ");
    EXPECT_EQ(Own("PenDate").text(), penDate);
}

TEST_P(MillagesSinceRead, ADiscountDateNotBeforeThePenaltyDateIsRefused)
{
    // The discount test comes first: such dates would give the discount to payments
    // of the penalty period.
    const std::string discount = Own("DiscDate").text();
    // With the penalty date at 07/01/2019 these are the same day, the day after and a day far past
    // it. The same day is the edge: it must be refused too, so the comparison is strict.
    for (const char *typed : {"07/01/2019", "07/02/2019", "12/31/2019"}) {
        SCOPED_TRACE(typed);
        // Each round opens the form anew, so both dates start from the stored ones and nothing
        // typed for the last case carries over.
        bills::MillageForm &f = Open();
        Retype(f.txtPenDate, "07/01/2019");
        Retype(f.txtDiscDate, typed);
        dialogs.ExpectMessage({"Discount Date Must Be Before Penalty Date", "Enter Millage Dates",
                               vbOKOnly | vbExclamation});
        driver.Click(f.cmdAccept);
        // Checked inside the loop so that a message that never came is reported under the date
        // that should have caused it.
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), "txtDiscDate");
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Own("DiscDate").text(), discount);
        f.Unload();
    }
    bills::MillageForm &f = Open();
    Retype(f.txtPenDate, "07/01/2019");
    // One day before the penalty date is the latest discount date accepted; both dates are then
    // written.
    Retype(f.txtDiscDate, "06/30/2019");
    dialogs.ExpectMessage("Record Changed");
    driver.Click(f.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Own("DiscDate").toDate(), vb::Date::fromYMD(2019, 6, 30));
    EXPECT_EQ(Own("PenDate").toDate(), vb::Date::fromYMD(2019, 7, 1));
}

TEST_P(MillagesSinceRead, ARowDeletedSinceTheOpeningIsSaidAndNothingIsWritten)
{
    bills::MillageForm &f = Open();
    other.Execute("Delete from Millfile where District = ? and Ward = ?", {district, ward});
    Retype(f.txtLine1, "NEW LINE");
    dialogs.ExpectMessage({"The millages were not saved.\r\nThere is no millage row for District " + district +
                               " and Ward " + ward + ".",
                           "Maintain Millages", vbOKOnly | vbCritical});
    driver.Click(f.cmdAccept);
    // Counted over the whole table, so the typed line may neither have gone to another row nor
    // have brought the deleted row back.
    EXPECT_EQ(fixtures::Count("Millfile where Line1 = 'NEW LINE'"), 0);
}

TEST_P(MillagesSinceRead, TheToleranceIsKeptToTheCentItsBoxShowsAndRefusedAsTheRatesAre)
{
    struct Case {
        // What is typed, what the box shows once it is left, and what the file holds after the
        // save. 0.005 rounds up to a cent and 0.004 down to nothing, while "1.5" and " 2 " need no
        // rounding and keep their text as typed.
        const char *typed, *shown, *stored;
    } kept[] = {
        {"0.005", "0.01", "0.01"}, // a payment a cent over is an overage, not a refund
        {"0.004", "0.00", "0"},
        {"1.5", "1.5", "1.5"},
        {" 2 ", " 2 ", "2"},
    };
    for (const Case &c : kept) {
        SCOPED_TRACE(c.typed);
        bills::MillageForm &f = Open();
        Retype(f.txtTolerance, c.typed);
        // Leaving the box is what rewrites its text, so the shown value is compared after the Tab
        // and before the save.
        driver.Tab();
        EXPECT_EQ(f.txtTolerance.Text(), c.shown);
        dialogs.ExpectMessage("Record Changed");
        driver.Click(f.cmdAccept);
        EXPECT_EQ(Own("Tolerance").money(), vb::Currency::parse(c.stored).value());
    }
    // The last value kept above was " 2 ", so this is 2, and no refused value may change it.
    const vb::Currency before = Own("Tolerance").money();
    // A currency sign, a thousands comma, a minus and an exponent: each can be read as an amount
    // somewhere, but none is a plain number.
    for (const char *typed : {"$1,234.50", "1,234.50", "-1", "1e1", "$5"}) {
        SCOPED_TRACE(typed);
        bills::MillageForm &f = Open();
        Retype(f.txtTolerance, typed);
        dialogs.ExpectMessage({"Tolerance Must Be Numeric", "Enter Tolerance", vbOKOnly | vbExclamation});
        driver.Tab();
        // The same message is expected twice, once for leaving the box and once for Accept. Being
        // told on leaving does not spare the save its own check.
        dialogs.ExpectMessage({"Tolerance Must Be Numeric", "Enter Tolerance", vbOKOnly | vbExclamation});
        driver.Click(f.cmdAccept);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Own("Tolerance").money(), before);
        // A refused save leaves the form loaded, so it is unloaded here for the next value to
        // start from the stored tolerance.
        f.Unload();
    }
}

// The county editions are tried on TMR and the school editions on SMR. The interim school cases
// create school_interim's form but reach the box through school::frmMaintainMillages, which holds
// only while the one derives from the other.
const EditionCase kEditions[] = {
    {"County", Edition::County, []() -> bills::MillageForm & { return Instance<frmMaintainMillages>(); }, "TMR",
     [](bills::MillageForm &f) -> TextBox & { return static_cast<frmMaintainMillages &>(f).txtTMR; }},
    {"CountyInterim1", Edition::CountyInterim1,
     []() -> bills::MillageForm & { return Instance<frmMaintainMillages>(); }, "TMR",
     [](bills::MillageForm &f) -> TextBox & { return static_cast<frmMaintainMillages &>(f).txtTMR; }},
    {"School", Edition::School, []() -> bills::MillageForm & { return Instance<school::frmMaintainMillages>(); },
     "SMR", [](bills::MillageForm &f) -> TextBox & { return static_cast<school::frmMaintainMillages &>(f).txtSMR; }},
    {"SchoolInterim1", Edition::SchoolInterim1,
     []() -> bills::MillageForm & { return Instance<school_interim::frmMaintainMillages>(); }, "SMR",
     [](bills::MillageForm &f) -> TextBox & { return static_cast<school::frmMaintainMillages &>(f).txtSMR; }},
    {"SchoolInterim2", Edition::SchoolInterim2,
     []() -> bills::MillageForm & { return Instance<school_interim::frmMaintainMillages>(); }, "SMR",
     [](bills::MillageForm &f) -> TextBox & { return static_cast<school::frmMaintainMillages &>(f).txtSMR; }},
};

// Names each run after its edition instead of its index. GoogleTest requires these names to be
// unique and made of letters, digits and underscores, so a new case's name must be too.
INSTANTIATE_TEST_SUITE_P(Editions, MillagesSinceRead, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<EditionCase> &i) { return std::string(i.param.name); });

class AdjustmentRates : public bills::testing::BillsTest {
protected:
    // The adjustment form opened on bill 1 with a new land assessment and a reason typed.
    frmAdjustTaxBill &OpenAndTypeAdjustment()
    {
        frmAdjustTaxBill &form = Instance<frmAdjustTaxBill>();
        form.Show();
        // The action comes first because the bill number is then sent as plain keys, which go to
        // whichever box has the focus. The Tab leaves that box before the land assessment is
        // typed.
        driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdjust);
        driver.Keys("1");
        driver.Tab();
        Retype(form.txtAssLand, "10000");
        driver.Tab();
        Retype(form.txtReason, "APPEAL");
        return form;
    }
};

TEST_F(AdjustmentRates, AnAdjustmentWorkedOutFromRatesChangedSinceTheOpeningIsNotRecorded)
{
    const char *kTitle = "Adjust Tax Bill";
    struct Change {
        const char *name, *sql;
    } changes[] = {
        {"county millage", "Update Millfile set SMR = 5 where District = '00' and Ward = '0'"},
        {"county discount", "Update Millfile set SD = 3 where District = '00' and Ward = '0'"},
        {"township millage", "Update Millfile set TMR = 2.5 where District <> '00'"},
        {"township penalty", "Update Millfile set TP = 9 where District <> '00'"},
        {"local special tax", "Update Spectax set Mill = 1 where District <> '00'"},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        frmAdjustTaxBill &form = OpenAndTypeAdjustment();
        {
            // Opened, used and closed in its own block after the form has been filled in: the form
            // holds the old rates, and no second connection is left on the file when Accept is
            // clicked.
            db::Connection other;
            other.Open(database.connectionString());
            other.Execute(c.sql);
            other.Close();
        }
        dialogs.ExpectMessage({"The millages have changed since this form was opened, so the amounts shown were "
                               "worked out from others. Nothing was recorded: close Adjust Tax Bill and open it again "
                               "to work them out from the millages as they stand.",
                               kTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept);
        // A recorded adjustment would leave two traces, a TCAdjust row and a flag on the bill.
        // Both are checked, so a half-done recording fails as well.
        EXPECT_EQ(Count("TCAdjust"), 0);
        EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {bills::testing::kBill}).text(), " ");
        form.Unload();
        // Put back for the next change.
        Execute("Update Millfile set SMR = 4.6, SD = 2 where District = '00' and Ward = '0'");
        // Every round puts back all five columns whichever one it changed, so each case differs
        // from the known rates in exactly one.
        Execute("Update Millfile set TMR = 2, TP = 10 where District <> '00'");
        Execute("Update Spectax set Mill = 0.75 where District <> '00'");
    }
    // The rates as they stand, read by a new opening, are recorded.
    frmAdjustTaxBill &form = OpenAndTypeAdjustment();
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    // Exactly one row in all: the five refusals before it left none.
    EXPECT_EQ(Count("TCAdjust"), 1);
}

// A rate the file holds as a text that is no number (as another tool can leave
// it), or as a number past what a rate entry takes (1e300 would overflow every
// amount worked out from it), would work the amounts out from 0 mills: the
// adjustment is stopped, saying which rate, and nothing is recorded. Put right,
// a new opening records.
TEST_F(AdjustmentRates, AnAdjustmentFromARateStoredAsNoNumberIsNotRecorded)
{
    // SQL literals, pasted in as they stand, so the text carries its own quotes. SQLite reads
    // 9e999 as infinity. 100000 is an ordinary number and is refused for its size alone.
    for (const char *stored : {"'TWO'", "1e300", "100000", "-1e300", "9e999"}) {
        SCOPED_TRACE(stored);
        // The round before ended with an adjustment recorded and the bill flagged. Both are
        // cleared, or the checks for "nothing recorded" would find the old ones.
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' '");
        // SQLite checks CHECK constraints on an update, so they are switched off for this one
        // statement. The setting belongs to the connection: all three statements must run on the
        // same one, and the last switches the checks on again for the rest of the test.
        core::gcnWritable.ExecuteNative(std::string("PRAGMA ignore_check_constraints = 1; Update Millfile set TMR = ") +
                                        stored + " where District <> '00'; PRAGMA ignore_check_constraints = 0;");
        frmAdjustTaxBill &form = OpenAndTypeAdjustment();
        // Expected only now, after the form was opened and filled in: the bad rate does not stop
        // the opening, only the recording.
        dialogs.ExpectMessage({"The Township/Borough Real Estate Millage stored for this installation is not a number "
                               "the programs can work with, so no amounts can be worked out from it. Nothing was "
                               "recorded: correct it, then open Adjust Tax Bill again.",
                               "Adjust Tax Bill", vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept);
        EXPECT_EQ(Count("TCAdjust"), 0);
        EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {bills::testing::kBill}).text(), " ");
        form.Unload();
        // Runs with the constraints in force again and gives the township its known 2 mills, so
        // the new opening works from a usable rate.
        Execute("Update Millfile set TMR = 2 where District <> '00'");
        frmAdjustTaxBill &again = OpenAndTypeAdjustment();
        dialogs.ExpectMessage("Adjustment Recorded");
        driver.Click(again.cmdAccept);
        EXPECT_EQ(Count("TCAdjust"), 1);
        again.Unload();
    }
}

} // namespace
