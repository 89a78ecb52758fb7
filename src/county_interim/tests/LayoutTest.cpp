// The county interim tax bill through the layout check, with an ordinary bill
// and with the widest one, at an installation that prints the stamp frame and
// at one that prints a postage imprint.
#include "InterimFixture.h"

#include "layout/LayoutCheck.h"
#include "layout/WidestData.h"

#include "core/Database.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace interim::testing {
namespace {

struct BillCase {
    const char *name;
    bool widest;
    const char *district; // empty: the fixture's own installation ("01"-"0", no permit)
    const char *ward;
};

class InterimBillLayoutTest : public InterimTest, public ::testing::WithParamInterface<BillCase> {};

// The widest bill: every text at its stored length, every amount at
// 9,999,999.99, every special-tax slot filled and named at its length, an added
// bill's number and a five-digit interim number, and the local penalty split
// from the county's.
TEST_P(InterimBillLayoutTest, BillIsClean)
{
    const BillCase &bill = GetParam();
    if (*bill.district)
        SetInstallation(bill.district, bill.ward, "B");
    std::string typed = "1";
    if (bill.widest) {
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) "
                "Select District, Ward, 'LS0003', 'W', 99.9999 from tbl_District");
        Execute("Update Spectax set Mill = 99.9999");
        Execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999, TMR = 99.9999, TP = SP + 1");
        Execute("Update TCMaster set BillNo = 'A9999', IBillNo = 'A9999', AssLand = 99999999, AssImpr = 99999999 where BillNo = ?",
                {kBill});
        testsupport::WidenDatabase(gcnDatabase);
        typed = "A9999";
    }
    const printing::Page &page = PrintBill(typed);
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back());
    // The notice's bill number and interim number stand on one line.
    EXPECT_NE(page.FindText(bill.widest ? "BILL # A9999  I1-A9999" : "BILL #     1  I1-107"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bills, InterimBillLayoutTest,
                         ::testing::Values(BillCase{"Ordinary", false, "", ""}, BillCase{"Widest", true, "", ""},
                                           BillCase{"WidestWithPermit", true, "02", "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace interim::testing
