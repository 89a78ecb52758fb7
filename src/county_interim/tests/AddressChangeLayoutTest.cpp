// The layout check over what the county interim program's change of address
// prints: the address label, and its own interim bill at the changed address,
// for an ordinary address and for the widest one the boxes take.
#include "InterimFixture.h"

#include "AddressChangeLayoutCases.h"
#include "bills/frmAddressChange.h"

#include "core/Database.h"
#include "layout/CountyBillCuts.h"
#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace interim::testing {
namespace {

class InterimAddressChangeLayoutTest : public InterimTest,
                                       public ::testing::WithParamInterface<bills::testing::NewAddress> {};

TEST_P(InterimAddressChangeLayoutTest, TheLabelAndTheNewBillAreClean)
{
    using namespace bills::testing;
    ExpectTheCountyBillAtTheChangedAddress(driver, dialogs, forms::Instance<frmAddressChange>(), GetParam(), kBill,
                                           {"the county interim bill at the changed address",
                                            Edition::CountyInterim1, testsupport::CountyInterimBillColumns()});
}

INSTANTIATE_TEST_SUITE_P(Addresses, InterimAddressChangeLayoutTest,
                         ::testing::ValuesIn(bills::testing::NewAddresses(kBill)),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace interim::testing
