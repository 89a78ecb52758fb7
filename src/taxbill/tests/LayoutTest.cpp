// The county tax bill through the layout check, with an ordinary bill and with
// the widest one, at an installation that prints a postage imprint and at one
// that prints the stamp frame.
#include "TaxBillFixture.h"

#include "layout/LayoutCheck.h"
#include "layout/WidestCountyBill.h"

#include "core/Database.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace taxbill::testing {
namespace {

class TaxBillLayoutTest : public TaxBillTest, public ::testing::WithParamInterface<testsupport::CountyBillCase> {};

TEST_P(TaxBillLayoutTest, BillIsClean)
{
    PrintBill(testsupport::PrepareCountyBill(GetParam(), kBill));
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::kCountyBillCuts);
}

INSTANTIATE_TEST_SUITE_P(Bills, TaxBillLayoutTest, ::testing::ValuesIn(testsupport::kCountyBillCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace taxbill::testing
