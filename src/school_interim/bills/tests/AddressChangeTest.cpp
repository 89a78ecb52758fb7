// The change of address on the interim bills: a row without the school bill's
// further address lines, no address page, and the edition's query and bill form.
#include "school_interim/tests/InterimFixture.h"

#include "school_interim/bills/frmAddressChange.h"

#include "TestHandOffs.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using school_interim::testing::InterimTest;
using school_interim::testing::kBill;

// Runs the test once per interim edition. The hand-offs are replaced before the form is shown, so
// printing a bill or opening the query is only recorded here.
class InterimAddressChange : public InterimTest, public ::testing::WithParamInterface<Edition> {
protected:
    InterimAddressChange() : InterimTest(GetParam())
    {
        // The suffix marks a request for an address page, so a bare bill number in printed proves
        // none was asked for.
        handOffs.printNewBill = [this](const std::string &billNo, bool addressPage) {
            printed.push_back(billNo + (addressPage ? " with address page" : ""));
        };
        handOffs.showTaxpayerQuery = [this] { ++queries; };
        form.Show();
    }

    testsupport::TestHandOffs handOffs;
    school_interim::frmAddressChange &form = Instance<school_interim::frmAddressChange>();
    std::vector<std::string> printed;
    int queries = 0;
};

TEST_P(InterimAddressChange, StoresTheChangeAndPrintsTheBillWithoutAnAddressPage)
{
    EXPECT_FALSE(form.chkPrintAddrPage.Visible());
    driver.Click(form.cmdQuery);
    EXPECT_EQ(queries, 1);

    // Leaving the field with Tab looks the bill up, which fills the new name from the stored one.
    driver.Type(form.txtBillNo, "2");
    driver.Tab();
    EXPECT_EQ(form.txtNewName.Text(), "DOE JANE");
    Retype(form.txtNewName, "ROE JANE");
    Retype(form.txtNewCity, "YORK");
    driver.Tick(form.chkPrintBill);
    form.chkPrintAddrPage.SetValue(vbChecked); // hidden: has no say
    dialogs.ExpectMessage({"Address Changed.", "Change Address", vbOKOnly});
    driver.Click(form.cmdAccept);

    db::Recordset a = Query("Select * from TCAddress where BillNo = ?", {kBill});
    ASSERT_FALSE(a.Eof());
    EXPECT_EQ(a["AddrID"].toLong(), 1);
    EXPECT_EQ(a["Name"].text(), "ROE JANE");
    EXPECT_EQ(a["City"].text(), "YORK");
    EXPECT_EQ(Value("Select CAddrFlag from TCMaster where BillNo = ?", {kBill}).text(), "A");
    // Comparing the whole list proves one print for the one change, and no address page although
    // the hidden box was ticked.
    EXPECT_EQ(printed, std::vector<std::string>{kBill});
    EXPECT_EQ(form.txtBillNo.Text(), "");

    // The next change of the bill is numbered on from the first.
    dialogs.ExpectMessage("Original Bill Before Address Change");
    // Both messages are announced before the bill number is entered again, because the lookup of a
    // changed bill raises them.
    dialogs.ExpectMessage("Address Change Encountered");
    driver.Type(form.txtBillNo, "2");
    driver.Tab();
    EXPECT_EQ(form.txtName.Text(), "ROE JANE");
    // The stored change has AddrID 1, so the next one gets 2.
    EXPECT_EQ(form.mintNextAddrID, 2);
}

INSTANTIATE_TEST_SUITE_P(Interims, InterimAddressChange,
                         ::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2));

} // namespace
