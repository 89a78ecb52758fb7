// The school interim tax bill through the layout check, with an ordinary bill
// and with the widest one, on both interim files.
#include "InterimPrintFixture.h"

#include "core/Database.h"
#include "layout/CountyBillCuts.h"
#include "layout/LayoutCheck.h"
#include "layout/SheetPlacement.h"
#include "school_interim/printing/frmPrintTaxBill.h"
#include "layout/WidestData.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace school_interim::testing {
namespace {

class InterimBillLayoutTest : public InterimPrintTest, public ::testing::WithParamInterface<Edition> {
protected:
    InterimBillLayoutTest() : InterimPrintTest(GetParam()) {}

    // Bill 1 printed clean, and on a queue with wider margins it keeps its
    // place on the sheet, or says why not.
    void ExpectBillOneClean()
    {
        PrintBill("1");
        EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), testsupport::CountyBillCuts(gcnDatabase));
        testsupport::ExpectSamePlaceOrRefused(
            [&] {
                auto &form = forms::Instance<frmPrintTaxBill>();
                form.Show();
                driver.Type(form.txtBillNo, "1");
                driver.Click(form.cmdOK);
            },
            testsupport::CountyBillCuts(gcnDatabase));
    }
};

TEST_P(InterimBillLayoutTest, OrdinaryBillIsClean)
{
    ExpectBillOneClean();
}

// Every text at the length the file stores, amounts of 9,999,999.99, both levies
// at the widest rate, a five-character interim bill number.
TEST_P(InterimBillLayoutTest, WidestBillIsClean)
{
    Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999");
    Execute("Update TCMaster set IBillNo = 'A9999', AssLand = 99999999, AssImpr = 99999999, OldImpr = 99999999 "
            "where BillNo = ?",
            {kBill});
    testsupport::WidenDatabase(gcnDatabase);
    ExpectBillOneClean();
}

INSTANTIATE_TEST_SUITE_P(Files, InterimBillLayoutTest,
                         ::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2),
                         [](const auto &info) {
                             return std::string(info.param == Edition::SchoolInterim1 ? "Interim1" : "Interim2");
                         });

} // namespace
} // namespace school_interim::testing
