// The school change of address: numbering of the changes, what is stored, the
// checks at Accept, and the new bill handed on.
#include "Receipts.h"
#include "SchoolBillsFixture.h"

#include "school/bills/frmAddressChange.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace {

using namespace forms;
using school::testing::kBill;
using school::testing::SchoolBillsTest;

// Drives the form through the keyboard and mouse driver. Each expected message is queued before
// the step that raises it, because the message comes up while that step is still running.
class AddressChange : public SchoolBillsTest {
protected:
    school::frmAddressChange &form = Instance<school::frmAddressChange>();

    void SetUp() override { form.Show(); }
    void LookUp(const std::string &billNo)
    {
        // The bill is looked up when the keyboard leaves the number box, so the Tab is what starts
        // it.
        driver.Type(form.txtBillNo, billNo);
        driver.Tab();
    }
    // Stores an earlier change as the tests need it: the numbered TCAddress row together with the
    // flag on the bill.
    void AddChange(int id, const std::string &name)
    {
        Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, City, Reason) values ('100001', ?, ?, ?, "
                "'YORK', 'MOVED')",
                {kBill, id, name});
        Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {kBill});
    }
    void Accept()
    {
        dialogs.ExpectMessage({"Address Changed.", "Change Address", vbOKOnly});
        driver.Click(form.cmdAccept);
    }
};

// Two changes are on file, so the look-up gives one message for the original bill and one for each
// change, three in all. The latest change fills the boxes, and the next number is 2 + 1 = 3.
TEST_F(AddressChange, EachChangeIsNumberedOnFromTheLastAndStoredAsTyped)
{
    AddChange(1, "FIRST MOVE");
    AddChange(2, "SECOND MOVE");
    dialogs.ExpectMessage({"Original Bill Before Address Change", "Address Change", vbOKOnly});
    dialogs.ExpectMessage("Address Change Encountered");
    dialogs.ExpectMessage("Address Change Encountered");
    LookUp("1");
    EXPECT_EQ(form.txtName.Text(), "SECOND MOVE");
    EXPECT_EQ(form.txtNewName.Text(), "SECOND MOVE");
    EXPECT_EQ(form.txtOldReason.Text(), "MOVED");
    EXPECT_EQ(form.mintNextAddrID, 3);
    EXPECT_EQ(driver.FocusedName(), "txtNewName");

    // The apostrophe would end a quoted SQL string early if the name were pasted into the
    // statement.
    Retype(form.txtNewName, "O'HARA JO");
    Retype(form.txtNewZipCode, "17403");
    driver.Type(form.txtReason, "NEW OWNER");
    Accept();
    db::Recordset a = Query("Select * from TCAddress where BillNo = ? and AddrID = 3", {kBill});
    ASSERT_FALSE(a.Eof());
    EXPECT_EQ(a["Name"].text(), "O'HARA JO");
    EXPECT_EQ(a["ZipCode"].text(), "17403");
    EXPECT_EQ(a["Addr3"].text(), "");
    EXPECT_EQ(a["Addr4"].text(), "");
    EXPECT_EQ(a["Control"].text(), "100001");
    EXPECT_EQ(a["ADate"].toDate(), vb::Date::today());
    EXPECT_FALSE(a["Reportable"].toBool());
    // The reason stays for the next change.
    EXPECT_EQ(form.txtReason.Text(), "NEW OWNER");
    // The print box was not ticked, so storing the change prints nothing.
    EXPECT_TRUE(printed.empty());

    // The next bill starts again at 1.
    LookUp("2");
    // Numbers are counted for each bill separately: this one has no change on file, whatever the
    // bill before it had.
    EXPECT_EQ(form.mintNextAddrID, 1);
}

// SetText fills the box without the keyboard leaving it, so only the check at Accept can catch the
// bad zip code. The refusal must leave no TCAddress row and the bill's flag still blank.
TEST_F(AddressChange, AcceptChecksTheNewAddressAgainWhateverWayTheBoxWasLeft)
{
    LookUp("1");
    // Typed, then Accept pressed with the mouse: the zip check of the box kept quiet.
    form.txtNewZipCode.SetText("17.03");
    dialogs.ExpectMessage({"Invalid Zip Code", "Enter Zip Code", vbExclamation});
    // Clicked directly, since the Accept helper would wait for the message of a successful change.
    driver.Click(form.cmdAccept);
    EXPECT_EQ(driver.FocusedName(), "txtNewZipCode");
    EXPECT_EQ(Count("TCAddress"), 0);
    EXPECT_EQ(Value("Select CAddrFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
}

TEST_F(AddressChange, TheKeyboardGoesToTheReasonBeforeTheCheckBoxes)
{
    LookUp("1");
    driver.Click(form.txtNewZipCode2);
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    driver.Tab();
    EXPECT_EQ(driver.FocusedName(), "chkReportable");
}

// The amount in the warning is the sum of the receipt's columns, with the discount held as a
// negative: 100 - 2 = 98.00. The warning does not block the change, so Accept stays enabled.
TEST_F(AddressChange, APaidBillIsOnlyWarnedAbout)
{
    Execute("Update TCMaster set PayFlag = 'D' where BillNo = ?", {kBill});
    fixtures::Receipt paid;
    paid.recNum = "201908010001";
    paid.billNo = kBill;
    paid.payor = "BANK";
    paid.checkNum = "9";
    paid.payFlag = "D";
    paid.amounts = {{"School", vb::Currency(100)}, {"SDiscount", vb::Currency(-2)}};
    fixtures::AddReceipt(gcnWritable, Edition::School, paid);
    dialogs.ExpectMessage({"Bill Paid In Full at Discount by BANK - Receipt # 201908010001 - Check # 9\n\r\n\r "
                           "Amount Paid $98.00",
                           "Address Change", vbExclamation});
    LookUp("1");
    EXPECT_TRUE(form.cmdAccept.Enabled());
}

// Covers both ways a new bill can go: printed by the first installation, handed to the coupon bill
// form by the second.
TEST_F(AddressChange, ANewBillIsPrintedOrHandedToTheCouponBillForm)
{
    LookUp("1");
    driver.Tick(form.chkPrintBill);
    driver.Tick(form.chkPrintAddrPage);
    Accept();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].billNo, kBill);
    EXPECT_TRUE(printed[0].addressPage);
    EXPECT_FALSE(form.chkPrintAddrPage.Enabled());
    EXPECT_TRUE(couponBills.empty());

    SetInstallation("11", "2");
    // Closed and shown again so that the form loads under the new installation, which hides the
    // address page box.
    form.Unload();
    form.Show();
    EXPECT_FALSE(form.chkPrintAddrPage.Visible());
    // The Accept above stored one change, so this look-up gives the original bill's message and a
    // single change message.
    dialogs.ExpectMessage("Original Bill Before Address Change");
    dialogs.ExpectMessage("Address Change Encountered");
    LookUp("1");
    driver.Tick(form.chkPrintBill);
    Accept();
    // Still the one bill from the first installation: the coupon route prints nothing here itself.
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(couponBills, (std::vector<std::string>{kBill, ""}));
    // Without a new bill the coupon bill form still comes to the front.
    LookUp("2");
    Accept();
    EXPECT_EQ(couponBills.back(), "");
    // Two entries came from the Accept with a new bill and one more from this Accept without.
    EXPECT_EQ(couponBills.size(), 3u);
}

} // namespace
