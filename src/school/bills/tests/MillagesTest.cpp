// The school millage form: the one update of the installation's row, its date
// checks and its number checks.
#include "SchoolBillsFixture.h"

#include "school/bills/frmMaintainMillages.h"
#include "core/frmMessage.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::frmMessage;

namespace {

using namespace forms;
using school::testing::SchoolBillsTest;

const char *kTitle = "Maintain Millages";

// The tests change the form's boxes, click Accept and compare the installation's row in Millfile.
// SetUp shows the form while that row exists, so a test needing another starting state unloads the
// form, changes the data and shows it again.
class Millages : public SchoolBillsTest {
protected:
    school::frmMaintainMillages &form = Instance<school::frmMaintainMillages>();
    void SetUp() override { form.Show(); }
    // Queries anew on each call, so it shows the row as stored at that moment.
    db::Recordset Row() { return Query("Select * from Millfile where District = ? and Ward = ?", {district, ward}); }
};

TEST_F(Millages, TheRowIsWrittenBackWithBlankRatesAsZeroAndNoInstallmentDates)
{
    EXPECT_EQ(form.txtSMR.Text(), "20");
    Retype(form.txtSD, "");
    // The apostrophes must reach the row unchanged and must not end a text within the statement.
    Retype(form.txtLine1, "PAY AT O'BRIEN'S BANK");
    // With all three installment dates empty the date check lets them pass, and they are stored as
    // null.
    for (TextBox *t : {&form.txtPayment1Date, &form.txtPayment2Date, &form.txtPayment3Date})
        Retype(*t, "");
    Retype(form.txtHSExclusion, "15000");
    Retype(form.txtTolerance, "1.50");
    dialogs.ExpectMessage({"Record Changed", kTitle, vbOKOnly});
    driver.Click(form.cmdAccept);
    EXPECT_FALSE(form.IsLoaded());
    db::Recordset r = Row();
    EXPECT_EQ(r["SD"].toDouble(), 0);
    // Not retyped, so the rate must survive the update, which writes the whole row back.
    EXPECT_EQ(r["SMR"].toDouble(), 20);
    EXPECT_EQ(r["Line1"].text(), "PAY AT O'BRIEN'S BANK");
    EXPECT_EQ(r["HSExclusion"].toDouble(), 15000);
    EXPECT_EQ(r["Tolerance"].money(), Money("1.5"));
    for (const char *col : {"Payment1Date", "Payment2Date", "Payment3Date"})
        EXPECT_TRUE(r[col].isNull()) << col;
}

TEST_F(Millages, AcceptRefusesBadDatesAndNumbersWritingNothing)
{
    struct Case {
        TextBox *box;
        const char *text;
        const char *message, *title;
    } cases[] = {
        {&form.txtMailDate, "13/45/2019", "Mail Date Must Be A Valid Date", "Enter Millage Dates"},
        // Only the second installment date given: all three are checked.
        {&form.txtPayment1Date, "", "Payment1 Date Must Be A Valid Date", "Enter Millage Dates"},
        {&form.txtSMR, "1.2.3", "School Real Estate Millage Must Be Numeric", "Enter Millages"},
        {&form.txtFSExclusion, "ABC", "Farmstead Exclusion Must Be Numeric", "Enter Millages"},
        // Only plain numbers: each of these would have been stored as another number.
        {&form.txtSMR, "4,6", "School Real Estate Millage Must Be Numeric", "Enter Millages"},
        {&form.txtSD, "(2)", "School Discount Must Be Numeric", "Enter Millages"},
        {&form.txtHSExclusion, "1e1", "Homestead Exclusion Must Be Numeric", "Enter Millages"},
        {&form.txtTolerance, "1,5", "Tolerance Must Be Numeric", "Enter Tolerance"},
    };
    // Read before the loop and compared once after it, so a write by any of the refused cases that
    // altered this rate would show.
    const double before = Row()["SMR"].toDouble();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Loading the form again brings back the stored values; otherwise the bad text of one case
        // would still be there to stop the next.
        form.Unload();
        form.Show();
        // Emptying the third date as well leaves the second alone, which is what makes the empty
        // first one an error.
        if (c.box == &form.txtPayment1Date) {
            form.txtPayment3Date.SetText("");
        }
        c.box->SetText(c.text);
        dialogs.ExpectMessage({c.message, c.title, vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_TRUE(form.IsLoaded());
        // The focus goes to the box at fault, so the user lands on the entry that was refused.
        EXPECT_EQ(driver.FocusedName(), c.box->Name());
        EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    }
    EXPECT_EQ(Row()["SMR"].toDouble(), before);
}

// Without the installation's row the form says so once it is up and saves
// nothing: its UPDATE would change no row and still say "Record Changed".
TEST_F(Millages, WithoutTheInstallationsRowTheFormSaysSoAndSavesNothing)
{
    // SetUp has already loaded the form with its row present. It has to be loaded again after the
    // delete for the missing row to be noticed.
    form.Unload();
    Execute("Delete from Millfile where District = ? and Ward = ?", {district, ward});
    dialogs.ExpectMessage({"There is no millage row for District " + district + " and Ward " + ward +
                               ".\r\nThe millages cannot be saved.",
                           kTitle, vbOKOnly | vbExclamation});
    form.Show();
    // Accept is disabled, so the update cannot be started at all.
    EXPECT_FALSE(form.cmdAccept.Enabled());
    EXPECT_EQ(form.txtSMR.Text(), "");
}

} // namespace
