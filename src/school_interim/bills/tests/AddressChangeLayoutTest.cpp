// The layout check over what the interim change of address prints: the address
// label, and the interim bill at the changed address, for an ordinary address
// and for the widest one the boxes take (30 wide letters in the name and both
// address lines, a 25-letter city, the zip code's extension, an added interim
// bill's number and a 20-character map number).
#include "InterimPrintFixture.h"

#include "SchoolLinks.h"
#include "SchoolWiring.h"
#include "school_interim/bills/frmAddressChange.h"

#include "PaymentEntry.h"
#include "PrintedPages.h"

#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using school_interim::testing::InterimPrintTest;
using school_interim::testing::kBill;

// The collector copy raises the interim numbers a little under the bill
// number, so their line touches the bill number's and the schedule's box.
const std::vector<testsupport::LayoutException> kRaised{
    {"interim numbers under the bill number", testsupport::TextStartsWith(" I"), testsupport::TextStartsWith("BILL #")},
    {"interim numbers on the schedule box", testsupport::TextStartsWith(" I"), testsupport::AnyRule()},
};

struct Address {
    const char *name;
    std::string interimNo, map, newName, addr1, addr2, city, zip2;
};

void PrintTo(const Address &a, std::ostream *os) { *os << a.name; }

const Address kAddresses[] = {
    {"Ordinary", "   45", "01-02-003", "JONES MARY", "14 ELM ST", "", "VALCREST", ""},
    {"Widest", "A9999", "99-999-99-9999-99999", std::string(30, 'W'), std::string(30, 'W'), std::string(30, 'W'),
     std::string(25, 'W'), "9999"},
};

class InterimAddressChangeLayoutTest : public InterimPrintTest, public ::testing::WithParamInterface<Address> {
protected:
    InterimAddressChangeLayoutTest() { school::WireSchoolInterimForms(); }
    ~InterimAddressChangeLayoutTest() override { school::Links() = {}; }
};

TEST_P(InterimAddressChangeLayoutTest, TheLabelAndTheNewBillAreClean)
{
    const Address &a = GetParam();
    Execute("Update TCMaster set IBillNo = ?, Map = ? where BillNo = ?", {a.interimNo, a.map, kBill});
    school_interim::frmAddressChange &form = Instance<school_interim::frmAddressChange>();
    form.Show();
    driver.Type(form.txtBillNo, "1");
    driver.Tab();
    ASSERT_EQ(form.txtMap.Text(), a.map);
    for (auto [box, text] : {std::pair{&form.txtNewName, a.newName}, {&form.txtNewAddr1, a.addr1},
                             {&form.txtNewAddr2, a.addr2}, {&form.txtNewCity, a.city},
                             {&form.txtNewZipCode, std::string("99999")}, {&form.txtNewZipCode2, a.zip2}})
        fixtures::Retype(driver, *box, text);
    form.cboNewState.SetText("PA");

    dialogs.ExpectMessage({"Label Printed.", "Change Address"});
    driver.Click(form.cmdPrintLabel);
    driver.Tick(form.chkPrintBill);
    // The bill form's lookup tells of the change it prints the bill at.
    dialogs.ExpectMessage({"Address Changed.", "Change Address"})
        .ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill"})
        .ExpectMessage({"Address Change Encountered", "Print Tax Bill"})
        .ExpectMessage({"Printing Complete.", "Print School Real Estate Tax Bills"});
    driver.Click(form.cmdAccept);

    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_LAYOUT_CLEAN(jobs[0]);
    ASSERT_EQ(jobs[1].pages.size(), 1u);
    fixtures::TextStarting(jobs[1].pages[0], a.newName.substr(0, 10));
    EXPECT_LAYOUT_CLEAN(jobs[1], kRaised);
}

INSTANTIATE_TEST_SUITE_P(Addresses, InterimAddressChangeLayoutTest, ::testing::ValuesIn(kAddresses),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
