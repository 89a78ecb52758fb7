// "Change Taxpayer Address": the lookup's announcements, the field checks, the
// numbered change rows, and the address label.
#include "BillsFixture.h"

#include "bills/frmAddressChange.h"

#include "core/Globals.h"

#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using bills::testing::BillsTest;
using bills::testing::kBill;

// Drives the change of address form by typed keys, tabs and clicks, then checks the messages it
// raises, the label it prints and the rows it leaves in TCAddress and TCMaster. SetUp shows the
// form, and each test reaches a bill by leaving the number box, which runs the lookup and fills
// the boxes that Accept later records. The number the change will take, mintNextAddrID, is set at
// that lookup, so a test that needs other data in the database must write it on the proper side of
// the lookup. Messages are queued before the action that raises them.
class AddressChange : public BillsTest {
protected:
    frmAddressChange &form = Instance<frmAddressChange>();
    void SetUp() override { form.Show(); }
    void LookUp(const std::string &typed)
    {
        driver.Type(form.txtBillNo, typed);
        driver.Tab();
    }
};

TEST_F(AddressChange, ChangesAreNumberedPerBillAndTheLabelPrintsTheNewAddress)
{
    LookUp("1");
    // The typed "1" comes back as the bill's stored key, padded on the left to five places, which
    // is the form the queries below must use.
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_EQ(driver.FocusedName(), "txtNewName");
    // With no change on file the numbering starts at 1, unlike the bill adjustments, whose
    // versions start at 0.
    EXPECT_EQ(form.mintNextAddrID, 1);
    // Lower case shows that the name is stored and printed in capitals, and the apostrophe that it
    // reaches the SQL row intact.
    Retype(form.txtNewName, "o'brien pat");
    Retype(form.txtNewAddr1, "12 MAIN ST");
    Retype(form.txtNewAddr2, "");
    // The trailing spaces are kept in the stored row but dropped on the label and when the next
    // lookup shows the city.
    Retype(form.txtNewCity, "VALCREST  ");
    form.cboNewState.SetText("");
    driver.Type(form.cboNewState, "pa");
    EXPECT_EQ(driver.FocusedName(), "txtNewZipCode"); // two letters move on
    Retype(form.txtNewZipCode, "17001");
    Retype(form.txtNewZipCode2, "");
    driver.Tick(form.chkReportable);

    dialogs.ExpectMessage({"Label Printed.", "Change Address"});
    driver.Click(form.cmdPrintLabel);
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    EXPECT_EQ(printing::RecordedJobs()[0].documentName, "Address Label 1");
    const printing::Page &label = printing::RecordedJobs()[0].pages.at(0);
    EXPECT_EQ(Texts(label), (std::vector<std::string>{"O'BRIEN PAT", "12 MAIN ST", "VALCREST, PA.  17001"}));
    // The empty second address line keeps its place: the city is the fourth line.
    std::vector<const printing::Item *> items = label.Texts();
    ASSERT_EQ(items.size(), 3u);
    // The gap between the first two texts is one line, so the city on the fourth line lies three
    // such gaps below the name, give or take one unit.
    EXPECT_NEAR(items[2]->y - items[0]->y, 3 * (items[1]->y - items[0]->y), 1);
    EXPECT_EQ(items[0]->x, 0);

    dialogs.ExpectMessage({"Address Changed.", "Change Address"});
    driver.Click(form.cmdAccept);
    db::Recordset row = Query("Select * from TCAddress where BillNo = ?", {kBill});
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row["AddrID"].toLong(), 1);
    EXPECT_EQ(row["Name"].text(), "O'BRIEN PAT");
    EXPECT_EQ(row["City"].text(), "VALCREST  ");
    EXPECT_EQ(row["Addr2"].text(), "");
    EXPECT_EQ(row["Reason"].text(), "");
    EXPECT_EQ(row["Control"].text(), "100001");
    EXPECT_TRUE(row["Reportable"].toBool());
    EXPECT_EQ(Value("Select CAddrFlag from TCMaster where BillNo = ?", {kBill}).text(), "A");
    // Accept leaves the form ready for another bill with the tick cleared, which is why the next
    // change of this bill is stored with Reportable = 0.
    EXPECT_EQ(form.chkReportable.Value(), vbUnchecked);
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");

    // Another bill's change between does not move this bill's numbering.
    LookUp("2");
    // Nothing is retyped here: the address the lookup put in the boxes is enough to pass the
    // checks of Accept.
    dialogs.ExpectMessage("Address Changed.");
    driver.Click(form.cmdAccept);
    // The bill now holds one change, so its lookup announces the original and then the change.
    dialogs.ExpectMessage({"Original Bill Before Address Change", "Address Change"})
        .ExpectMessage({"Address Change Encountered", "Address Change"});
    LookUp("1");
    EXPECT_EQ(form.txtName.Text(), "O'BRIEN PAT");
    EXPECT_EQ(form.txtNewCity.Text(), "VALCREST");
    EXPECT_EQ(form.mintNextAddrID, 2);
    dialogs.ExpectMessage("Address Changed.");
    driver.Click(form.cmdAccept);
    // Bill 1 goes from 1 to 2 although bill 2 was changed in between, and bill 2 has its own
    // number 1.
    EXPECT_EQ(Count("TCAddress where BillNo = ? and AddrID = 2 and Reportable = 0", {kBill}), 1);
    EXPECT_EQ(Count("TCAddress where BillNo = '    2' and AddrID = 1"), 1);
}

TEST_F(AddressChange, AChangeRecordedElsewhereSinceTheLookupIsNotOverwrittenByTheOldAddress)
{
    LookUp("1");
    ASSERT_EQ(form.mintNextAddrID, 1);
    // Another program records the bill's first change (a sale) while this form
    // shows the old owner.
    Execute("Insert into TCAddress (BillNo, AddrID, Name) values (?, 1, 'ELSEWHERE')", {kBill});
    // The flag is set along with the row, so the bill looks just as it would after a regular
    // change.
    Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {kBill});
    dialogs.ExpectMessage({"Another change of address was recorded for this bill since it was looked up. "
                           "The change of address was not recorded.",
                           "Change Address", vbOKOnly | vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    // The one row left is the other program's; the form, still holding number 1, added none.
    EXPECT_EQ(Count("TCAddress where BillNo = ?", {kBill}), 1);
    EXPECT_EQ(form.txtBillNo.Text(), "") << "the bill is let go, to be looked up again";
}

// A file edited by hand, or a backup restored, may hold a bill's change of
// address with its flag blank or Null: the lookup shows the change that is
// there and the next one is numbered after it, then the flag says so.
TEST_F(AddressChange, ABillWhoseFlagIsBlankWhileItHoldsAChangeTakesTheNextChange)
{
    for (const vb::Variant &flag : {vb::Variant(std::string(" ")), vb::Variant(std::string("")), vb::Variant()}) {
        SCOPED_TRACE(flag.isNull() ? "Null" : "'" + flag.text() + "'");
        // The round before left two changes and the flag at "A"; clearing the rows and setting the
        // flag again gives each round the same start.
        Execute("Delete from TCAddress");
        Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, City, State, ZipCode) values "
                "('100001', ?, 1, 'FIRST BUYER', 'VALCREST', 'PA', '17001')",
                {kBill});
        Execute("Update TCMaster set CAddrFlag = ? where BillNo = ?", {flag, kBill});
        dialogs.ExpectMessage({"Original Bill Before Address Change", "Address Change"})
            .ExpectMessage({"Address Change Encountered", "Address Change"});
        LookUp("1");
        EXPECT_EQ(form.txtName.Text(), "FIRST BUYER");
        // The number follows the row on file: taken from the blank flag it would be 1 again and
        // clash with FIRST BUYER.
        EXPECT_EQ(form.mintNextAddrID, 2);
        Retype(form.txtNewName, "SECOND BUYER");
        dialogs.ExpectMessage({"Address Changed.", "Change Address"});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(Count("TCAddress where BillNo = ? and AddrID = 2 and Name = 'SECOND BUYER'", {kBill}), 1);
        EXPECT_EQ(Value("Select CAddrFlag from TCMaster where BillNo = ?", {kBill}).text(), "A");
    }
}

TEST_F(AddressChange, FieldChecksSpeakWhenABoxIsLeft)
{
    LookUp("1");
    struct Case {
        TextBox &box;
        const char *text, *message, *title;
    } cases[] = {
        {form.txtNewZipCode, "1234", "Invalid Zip Code", "Enter Zip Code"},
        {form.txtNewZipCode, "12a45", "Zip Code Must Be Numeric", "Enter Zip Code"},
        {form.txtNewZipCode, "12.45", "Invalid Zip Code", "Enter Zip Code"},
        {form.txtNewZipCode, "", "Zip Code Must Be Specified", "Enter Zip Code"},
        {form.txtNewZipCode2, "12", "Invalid Zip Code Extension", "Enter Zip Code Extension"},
        {form.txtNewZipCode2, "12x4", "Zip Code Extension Must Be Numeric", "Enter Zip Code Extension"},
        {form.txtNewName, "  ", "Name Must Be Specified", "Enter Name"},
        {form.txtNewCity, "", "City Must Be Specified", "Enter City"},
    };
    // A refused box keeps the focus. "12.45" has the five characters of a zip code but is still
    // refused, with the message for a wrong form and not the one for letters.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box.Name() + " " + c.text);
        Retype(c.box, c.text);
        dialogs.ExpectMessage({c.message, c.title, vbOKOnly | vbExclamation});
        driver.Tab();
        EXPECT_EQ(driver.FocusedName(), c.box.Name());
        // A valid text is put back so that moving to the next case's box raises no second message
        // that nothing expects.
        c.box.SetText(&c.box == &form.txtNewZipCode ? "17001" : &c.box == &form.txtNewZipCode2 ? "" : "OK");
    }
    Retype(form.txtNewZipCode2, "");
    driver.Tab(); // an empty extension is fine

    form.cboNewState.SetText("");
    dialogs.ExpectMessage({"Invalid State", "Enter State"});
    // The state is checked as soon as its second letter is typed, without a Tab, and a refused one
    // is emptied.
    driver.Type(form.cboNewState, "zz");
    EXPECT_EQ(form.cboNewState.Text(), "");
}

TEST_F(AddressChange, AcceptChecksTheBoxesThatAButtonPressKeptQuiet)
{
    LookUp("1");
    Retype(form.txtNewZipCode, "170");
    dialogs.ExpectMessage({"Invalid Zip Code", "Enter Zip Code"});
    driver.Click(form.cmdAccept); // the mouse-down silences the box's own check
    dialogs.Verify();
    // The refusal comes before any writing, so the short zip code leaves no row behind.
    EXPECT_EQ(Count("TCAddress"), 0);
}

TEST_F(AddressChange, LookupsByControlNumberAndForAPaidBill)
{
    dialogs.ExpectMessage({"Bill Number Not On File", "Change Address", vbExclamation});
    LookUp("99999");
    driver.Click(form.optControl);
    EXPECT_TRUE(form.txtControl.Enabled());
    // An exonerated bill is announced but not refused: the lookup still fills in the bill and
    // Accept stays enabled.
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    dialogs.ExpectMessage({"This Tax Bill Paid Has Been Exonerated", "Address Change", vbExclamation});
    // The control number leads to the same bill, whose padded number the form then fills in.
    driver.Type(form.txtControl, "100001");
    driver.Tab();
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_TRUE(form.cmdAccept.Enabled());
}

} // namespace
