// The layout check over the data verification printout: a few repairs, and
// enough of them, of added bills' numbers and names at their stored length,
// that the list runs over pages.
#include "DistributionFixture.h"
#include "core/WritableDatabase.h"
#include "distribution/frmVerifyData.h"

#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/WidestData.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;
using distribution::frmVerifyData;

using namespace forms;
using namespace disttest;

namespace {

struct Case {
    const char *name;
    int bills;
    std::size_t minPages;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class VerifyLayoutTest : public DistributionTest, public ::testing::WithParamInterface<Case> {};

TEST_P(VerifyLayoutTest, TheRepairsAreClean)
{
    const Case &c = GetParam();
    printing::InstallRecordingPrinters({{"Office Laser"}}, 1);
    gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    gcnWritable.Execute("Delete from TCMaster where BillNo <> '    1'");
    // Every bill flagged for rows it has not: three repairs each, plus one for
    // the adjustments of a bill without its flag.
    for (int i = 0; i < c.bills; ++i) {
        char billNo[13]; // room for any int; the bills here take four digits
        std::snprintf(billNo, sizeof billNo, "A%04d", 9999 - i);
        gcnWritable.Execute("Insert into TCMaster (BillNo, Control, Name, AdjFlag, CAddrFlag, PayFlag) values "
                            "(?, ?, ?, 'A', 'A', 'F')",
                            {billNo, std::to_string(900000 + i), testsupport::WidestText("TCMaster", "Name")});
    }
    gcnWritable.Execute("Insert into TCAdjust (BillNo, Control, AdjNo, AdjDate) values ('    1', ?, 1, '02/01/2019')", {ControlOf("    1")});
    dialogs.ExpectMessage({"Data Integrity Check Completed Succesfully!", "Verify Data Integrity"});
    frmVerifyData &f = Instance<frmVerifyData>();
    f.Show();
    driver.Click(f.cmdVerify);

    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Job &job = printing::RecordedJobs()[0];
    EXPECT_GE(job.pages.size(), c.minPages);
    EXPECT_NE(job.pages.back().FindText("Adjustment flag set."), nullptr);
    EXPECT_LAYOUT_CLEAN(job);
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "data verification report", {{gcnWritable, {}}}));
}

INSTANTIATE_TEST_SUITE_P(Repairs, VerifyLayoutTest,
                         ::testing::Values(Case{"Few", 1, 1}, Case{"OverPages", 60, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
