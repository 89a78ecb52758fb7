// The interim millage form: the installation's row read and written back whole,
// blanks stored as zeros, apostrophes kept single, the dates checked in order,
// and other installations' rows left alone.
#include "school_interim/tests/InterimFixture.h"

#include "school_interim/utilities/frmMaintainMillages.h"

#include <gtest/gtest.h>

namespace school_interim::testing {
namespace {

using namespace forms;

// Gives the installation's own millage row known values before each test and remembers its
// District and Ward, the key by which the tests find that row again.
class InterimMillagesTest : public InterimTest {
protected:
    InterimMillagesTest()
    {
        db::Recordset inst = Query("Select District, Ward from tbl_District");
        district = inst["District"].text();
        ward = inst["Ward"].text();
        // Runs before any form is opened, so the form loads these values. SMO and Tolerance are
        // left as the base data has them.
        Execute("Update Millfile set SMR = 12.5, S1TaxName = 'DEBT', Line1 = 'FIRST LINE', MailDate = '03/01/2019', "
                "FaceDate1 = '05/01/2019', FaceDate2 = '06/30/2019', LastDate = '12/31/2019', "
                "TaxDate = '01/15/2020' where District = ? and Ward = ?",
                {district, ward});
    }

    // Reads one column of the installation's row. The column name is joined into the SQL because a
    // name cannot be a bound parameter, so callers must pass a real column name and not data.
    vb::Variant Column(const std::string &column)
    {
        return Value("Select " + column + " from Millfile where District = ? and Ward = ?", {district, ward});
    }

    // Showing the form is what loads the row, so a test must finish changing the table before it
    // calls this.
    frmMaintainMillages &Open()
    {
        auto &form = Instance<frmMaintainMillages>();
        form.Show();
        return form;
    }

    std::string district, ward;
};

TEST_F(InterimMillagesTest, LoadsTheInstallationRowAndAcceptWritesItBack)
{
    auto &form = Open();
    EXPECT_EQ(form.txtSMR.Text(), "12.5");
    EXPECT_EQ(form.txtS1TaxName.Text(), "DEBT");
    EXPECT_EQ(form.txtLine1.Text(), "FIRST LINE");
    EXPECT_EQ(form.txtLine1.MaxLength(), 30);

    // Three blanks in a rate box must be stored as 0 and not be refused as non-numeric.
    Retype(form.txtSMO, "   ");
    Retype(form.txtS1TaxName, "O'DEBT");
    Retype(form.txtLine2, "IT'S DUE");
    dialogs.ExpectMessage({"Record Changed", "Maintain Millages", vbOKOnly});
    driver.Click(form.cmdAccept);
    dialogs.Verify();

    EXPECT_DOUBLE_EQ(Column("SMR").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Column("SMO").toDouble(), 0);
    EXPECT_EQ(Column("S1TaxName").text(), "O'DEBT");
    // Line1 was not edited, yet Accept must write it back unchanged.
    EXPECT_EQ(Column("Line1").text(), "FIRST LINE");
    EXPECT_EQ(Column("Line2").text(), "IT'S DUE");
    EXPECT_EQ(Column("Tolerance").money(), Money("5"));
    // A successful save closes the form.
    EXPECT_FALSE(form.IsLoaded());
}

TEST_F(InterimMillagesTest, TheFirstBadDateStopsTheSaveAndTheNextAcceptReportsTheNext)
{
    auto &form = Open();
    // Two dates are bad at once, and only the mail date is reported at first. The penalty date's
    // message comes on the next Accept, once the mail date has been corrected.
    Retype(form.txtMailDate, "13/45/2019");
    Retype(form.txtPenDate, "NOT A DATE");
    Retype(form.txtSMR, "9");
    dialogs.ExpectMessage({"Mail Date Must Be A Valid Date", "Enter Millage Dates", vbOKOnly | vbExclamation});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(driver.FocusedName(), "txtMailDate");
    Retype(form.txtMailDate, "03/02/2019");
    dialogs.ExpectMessage({"Penalty Date Must Be A Valid Date", "Enter Millage Dates", vbOKOnly | vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(driver.FocusedName(), "txtPenDate");
    // The rate of 9 was valid, but one bad date holds back the whole save: the row keeps 12.5
    // while the form still shows the 9 typed.
    EXPECT_DOUBLE_EQ(Column("SMR").toDouble(), 12.5);
    EXPECT_EQ(form.txtSMR.Text(), "9");
}

TEST_F(InterimMillagesTest, OtherInstallationsRowsAreNeitherReadNorWritten)
{
    // The values differ from the installation's 12.5 and FIRST LINE, so reading or overwriting the
    // wrong row would show.
    Execute("Insert into Millfile (District, Ward, SMR, Line1) values ('99', '9', 77, 'OTHER')");
    auto &form = Open();
    EXPECT_EQ(form.txtLine1.Text(), "FIRST LINE");
    dialogs.ExpectMessage({"Record Changed", "Maintain Millages", vbOKOnly});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Value("Select Line1 from Millfile where District = '99'").text(), "OTHER");
    EXPECT_DOUBLE_EQ(Value("Select SMR from Millfile where District = '99'").toDouble(), 77);
}

TEST_F(InterimMillagesTest, RatesAndTheToleranceArePlainNumbersOnly)
{
    auto &form = Open();
    // VB's usual numeric test accepts grouping commas, a negative in parentheses and exponents, so
    // these texts check that the form applies a stricter rule. The message must name the box at
    // fault.
    struct Case {
        TextBox *box;
        const char *text, *message, *title;
    } cases[] = {
        {&form.txtSMR, "4,6", "School Real Estate Millage Must Be Numeric", "Enter Millages"},
        {&form.txtSP, "(2)", "School Penalty Must Be Numeric", "Enter Millages"},
        {&form.txtS1MR, "1e1", "School Special Real Estate Millage Must Be Numeric", "Enter Millages"},
        {&form.txtTolerance, "1,5", "Tolerance Must Be Numeric", "Enter Tolerance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Reloading puts the stored values back, so that the bad text of the previous case is not
        // still there to be reported first.
        form.Unload();
        form.Show();
        c.box->SetText(c.text);
        dialogs.ExpectMessage({c.message, c.title, vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        // The focus must land in the box that was refused.
        EXPECT_EQ(driver.FocusedName(), c.box->Name());
    }
    // None of the refused saves may have changed the row.
    EXPECT_DOUBLE_EQ(Column("SMR").toDouble(), 12.5);
    EXPECT_EQ(Column("Tolerance").money(), Money("5"));
    // The interim form keeps no installment dates and no exclusions.
    EXPECT_FALSE(form.txtPayment1Date.Visible());
    EXPECT_FALSE(form.txtHSExclusion.Visible());
}

// Without the installation's row the form says so once it is up and saves
// nothing: its UPDATE would change no row and still say "Record Changed".
TEST_F(InterimMillagesTest, WithoutTheInstallationsRowTheFormSaysSoAndSavesNothing)
{
    // The fixture has already filled this row, so it is removed here, before the form opens.
    Execute("Delete from Millfile where District = ? and Ward = ?", {district, ward});
    // Queued before Open because the message appears while the form is being shown.
    dialogs.ExpectMessage({"There is no millage row for District " + district + " and Ward " + ward +
                               ".\r\nThe millages cannot be saved.",
                           "Maintain Millages", vbOKOnly | vbExclamation});
    frmMaintainMillages &form = Open();
    // Accept is disabled because there is no row to save to, while Clear Screen stays usable.
    EXPECT_FALSE(form.cmdAccept.Enabled());
    EXPECT_TRUE(form.cmdClearScreen.Enabled());
}

} // namespace
} // namespace school_interim::testing
