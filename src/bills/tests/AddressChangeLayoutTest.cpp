// The layout check over what a change of address prints: the address label on
// the report printer and the new tax bill at the changed address, for an
// ordinary address and for the widest one the boxes take (30 wide letters in
// the name and both address lines, a 25-letter city, the zip code's extension,
// an added bill's number and a 20-character map number).
#include "BillsFixture.h"

#include "bills/frmAddressChange.h"

#include "AddressChangeLayoutCases.h"

#include "core/Database.h"
#include "layout/CountyBillCuts.h"
#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using namespace bills::testing; // the cases and steps every edition shares

class AddressChangeLayoutTest : public BillsTest, public ::testing::WithParamInterface<NewAddress> {
protected:
    frmAddressChange &form = Instance<frmAddressChange>();
};

TEST_P(AddressChangeLayoutTest, TheLabelAndTheNewBillAreClean)
{
    ExpectTheCountyBillAtTheChangedAddress(
        driver, dialogs, form, GetParam(), kBill,
        {"the county bill at the changed address", Edition::County, testsupport::CountyBillColumns()});
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressChangeLayoutTest, ::testing::ValuesIn(NewAddresses(kBill)),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
