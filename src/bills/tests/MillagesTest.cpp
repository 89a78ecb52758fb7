// "Maintain Millages": the two rows written together, dates and numbers checked
// before anything is written, free text stored as typed.
#include "BillsFixture.h"

#include "bills/frmMaintainMillages.h"
#include "core/frmMessage.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using bills::testing::BillsTest;

// Works on the form of the county program over BillsTest's known rates. The base class has the
// database ready before the form's instance is taken, and SetUp shows the form, so each test
// starts with the boxes filled from the file.
class MaintainMillages : public BillsTest {
protected:
    frmMaintainMillages &form = Instance<frmMaintainMillages>();
    void SetUp() override { form.Show(); }
};

TEST_F(MaintainMillages, AcceptWritesBothRowsAsTyped)
{
    // The boxes come from two rows: the county millage is SMR of District 00, the township
    // discount is TD of the installation's own row.
    EXPECT_EQ(form.txtCMR.Text(), "4.6");
    EXPECT_EQ(form.txtTD.Text(), "2.5");
    Retype(form.txtCMR, "5.25");
    // A box left empty is not refused: it is stored as 0, as the tolerance emptied below is.
    Retype(form.txtTMO, "");
    // Typed in small letters and stored in capitals. The apostrophe would end a quoted SQL text,
    // so it must reach the file as data, here and in the tax name.
    Retype(form.txtLine1, "pay to o'neil, collector");
    Retype(form.txtC1TaxName, "lib's");
    Retype(form.txtDiscDate, "5/1/2019");
    Retype(form.txtTolerance, "");
    dialogs.ExpectMessage({"Record Changed", "Maintain Millages"});
    driver.Click(form.cmdAccept);
    EXPECT_FALSE(form.IsLoaded());
    db::Recordset county = Query("Select * from Millfile where District = '00'");
    EXPECT_DOUBLE_EQ(county["SMR"].toDouble(), 5.25);
    EXPECT_EQ(county["S1TaxName"].text(), "LIB'S");
    // One box, two rows: the discount date is written to the county's row and, as checked below,
    // to the installation's. A date typed without leading zeros is taken, month first.
    EXPECT_EQ(county["DiscDate"].toDate(), vb::Date::fromYMD(2019, 5, 1));
    db::Recordset own = Query("Select * from Millfile where District = ? and Ward = ?", {district, ward});
    EXPECT_EQ(own["Line1"].text(), "PAY TO O'NEIL, COLLECTOR");
    EXPECT_DOUBLE_EQ(own["TMO"].toDouble(), 0);
    EXPECT_TRUE(own["Tolerance"].money().isZero());
    EXPECT_EQ(own["DiscDate"].toDate(), vb::Date::fromYMD(2019, 5, 1));
    EXPECT_DOUBLE_EQ(own["TD"].toDouble(), 2.5);
}

TEST_F(MaintainMillages, NothingIsWrittenWhileADateOrANumberIsWrong)
{
    // Two dates are wrong at once; only the first is reported, and the focus goes to it. There is
    // no month 13.
    Retype(form.txtFaceDate1, "13/45/2019");
    Retype(form.txtTaxDate, "never");
    dialogs.ExpectMessage({"First Face Date Must Be A Valid Date", "Enter Millage Dates", vbOKOnly | vbExclamation});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(driver.FocusedName(), "txtFaceDate1");
    Retype(form.txtFaceDate1, "05/01/2019");
    Retype(form.txtTaxDate, "01/15/2020");
    // With the dates put right the rates are checked next. A reading that stopped at the first
    // character that is no digit would take this as 2, so the whole text must be a number.
    Retype(form.txtCD, "2; drop");
    dialogs.ExpectMessage({"County Discount Must Be Numeric", "Enter Millages"});
    driver.Click(form.cmdAccept);
    Retype(form.txtCD, "2");
    dialogs.ExpectMessage({"Tolerance Must Be Numeric", "Enter Tolerance"});
    Retype(form.txtTolerance, "five");
    driver.Tab();
    // Leaving the box with a wrong tolerance brings the focus back to it, with no click on Accept
    // needed.
    EXPECT_EQ(driver.FocusedName(), "txtTolerance");
    EXPECT_DOUBLE_EQ(Value("Select SD from Millfile where District = '00'").toDouble(), 2);
    EXPECT_TRUE(form.IsLoaded());
}

// Only plain numbers are rates: each of these would have been stored as another
// number ("4,6" as 46, "(2)" as -2, "1e1" as 10, a tolerance "1,5" as 15).
TEST_F(MaintainMillages, RatesAndTheToleranceArePlainNumbersOnly)
{
    // Points at boxes of the one form object, which is unloaded and shown again below but never
    // replaced, so the pointers stay good through the loop.
    struct Case {
        TextBox *box;
        const char *text, *message, *title;
    } cases[] = {
        {&form.txtCMR, "4,6", "County Real Estate Millage Must Be Numeric", "Enter Millages"},
        {&form.txtTD, "(2)", "Township/Borough Discount Must Be Numeric", "Enter Millages"},
        {&form.txtTP, "1e1", "Township/Borough Penalty Must Be Numeric", "Enter Millages"},
        {&form.txtCD, "-2", "County Discount Must Be Numeric", "Enter Millages"},
        {&form.txtTolerance, "1,5", "Tolerance Must Be Numeric", "Enter Tolerance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Back to the stored values, so the case's box is the only wrong one and the message can
        // come from nothing else.
        form.Unload();
        form.Show();
        // Set directly, not typed and left, so the refusal has to come from Accept itself. The
        // tolerance, which is also checked on leaving its box, is thereby tested on the save
        // alone.
        c.box->SetText(c.text);
        dialogs.ExpectMessage({c.message, c.title, vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        // The focus lands on the very box that was refused, not just on the first of its group.
        EXPECT_EQ(driver.FocusedName(), c.box->Name());
        EXPECT_TRUE(form.IsLoaded());
    }
    EXPECT_DOUBLE_EQ(Value("Select SMR from Millfile where District = '00'").toDouble(), 4.6);
    // Leaving the tolerance box says so at once.
    Retype(form.txtTolerance, "1,5");
    dialogs.ExpectMessage({"Tolerance Must Be Numeric", "Enter Tolerance"});
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtTolerance");
}

TEST_F(MaintainMillages, TheKeyboardGoesThroughTheRatesBeforeTheLines)
{
    // Two seams of the tab order are tried: from the last rate box to the first line, and from the
    // tax date to the tolerance.
    driver.Click(form.txtTP);
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtLine1");
    driver.Click(form.txtTaxDate);
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtTolerance");
}

// Without a row it writes, the form says so once it is up and saves nothing:
// its UPDATE would change no row and still say "Record Changed".
TEST_F(MaintainMillages, WithoutItsMillfileRowsTheFormSaysSoAndSavesNothing)
{
    // A null district or ward stands for the installation's own, known only at run time.
    struct Case {
        const char *district, *ward;
        std::string message;
    } cases[] = {
        {nullptr, nullptr, "There is no millage row for District " + district + " and Ward " + ward + "."},
        {"00", "0",
         "There is no millage row for District 00 and Ward 0.\r\nThere is no millage row for District " + district +
             " and Ward " + ward + "."},
    };
    // The deletions add up, so the order of the cases matters: the first takes the installation's
    // row, the second the county's as well. That is why the second message names both rows, the
    // county's first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        form.Unload();
        Execute("Delete from Millfile where District = ? and Ward = ?",
                {c.district ? c.district : district, c.ward ? c.ward : ward});
        // Expected before Show, since the message comes while the form is being shown and not on a
        // click.
        dialogs.ExpectMessage(
            {c.message + "\r\nThe millages cannot be saved.", "Maintain Millages", vbOKOnly | vbExclamation});
        form.Show();
        dialogs.Verify();
        // Accept is disabled, so no save can be started without its rows, while Exit still lets
        // the collector leave.
        EXPECT_FALSE(form.cmdAccept.Enabled());
        EXPECT_TRUE(form.cmdExit.Enabled());
    }
}

} // namespace
