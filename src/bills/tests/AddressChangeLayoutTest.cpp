// The layout check over what a change of address prints: the address label on
// the report printer and the new tax bill at the changed address, for an
// ordinary address and for the widest one the boxes take (30 wide letters in
// the name and both address lines, a 25-letter city, the zip code's extension,
// an added bill's number and a 20-character map number).
#include "BillsFixture.h"

#include "frmAddressChange.h"

#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using bills::testing::BillsTest;
using bills::testing::kBill;

struct Address {
    const char *name;
    std::string billNo, map, newName, addr1, addr2, city, zip2;
};

const Address kAddresses[] = {
    {"Ordinary", kBill, "01-02-003", "JONES MARY", "14 ELM ST", "", "VALCREST", ""},
    {"Widest", "A9999", "99-999-99-9999-99999", std::string(30, 'W'), std::string(30, 'W'), std::string(30, 'W'),
     std::string(25, 'W'), "9999"},
};

void PrintTo(const Address &a, std::ostream *os) { *os << a.name; }

class AddressChangeLayoutTest : public BillsTest, public ::testing::WithParamInterface<Address> {
protected:
    frmAddressChange &form = Instance<frmAddressChange>();
};

TEST_P(AddressChangeLayoutTest, TheLabelAndTheNewBillAreClean)
{
    const Address &a = GetParam();
    Execute("Update TCMaster set BillNo = ?, Map = ? where BillNo = ?", {a.billNo, a.map, kBill});
    Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    form.Show();
    driver.Type(form.txtBillNo, a.billNo);
    driver.Tab();
    ASSERT_EQ(form.txtMap.Text(), a.map);
    for (auto [box, text] : {std::pair{&form.txtNewName, a.newName}, {&form.txtNewAddr1, a.addr1},
                             {&form.txtNewAddr2, a.addr2}, {&form.txtNewCity, a.city},
                             {&form.txtNewZipCode, std::string("99999")}, {&form.txtNewZipCode2, a.zip2}})
        Retype(*box, text);
    form.cboNewState.SetText("PA");

    dialogs.ExpectMessage({"Label Printed.", "Change Address"});
    driver.Click(form.cmdPrintLabel);
    driver.Tick(form.chkPrintBill);
    dialogs.ExpectMessage({"Address Changed.", "Change Address"});
    // The bill form's lookup tells of the change it prints the bill at.
    dialogs.ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill"})
        .ExpectMessage({"Address Change Encountered", "Print Tax Bill"})
        .ExpectMessage({"Printing Complete.", "Print Tax Bill"});
    driver.Click(form.cmdAccept);

    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].deviceName, "Office Laser");
    EXPECT_LAYOUT_CLEAN(jobs[0]);
    EXPECT_EQ(jobs[1].deviceName, "Tax Bills");
    ASSERT_EQ(jobs[1].pages.size(), 1u);
    EXPECT_NE(jobs[1].pages[0].FindText(a.newName), nullptr);
    EXPECT_LAYOUT_CLEAN(jobs[1]);
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressChangeLayoutTest, ::testing::ValuesIn(kAddresses),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
