// The layout check over the interim editions' error report of the
// mortgage-company update: a short file, and the widest records over several
// pages under a municipality of 30 wide letters.
#include "school_interim/tests/InterimFixture.h"

#include "school_interim/bills/frmMortgageCompanies.h"

#include "MortgageLayoutCases.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <fstream>

using core::gcnWritable;

namespace {

using namespace forms;
using school_interim::testing::InterimTest;

// One run of the layout check; name becomes the suffix of the test's name and pages is the exact
// page count expected.
struct Case {
    const char *name;
    Edition edition;
    bool widest;
    std::size_t pages;
};

class InterimMortgageLayoutTest : public InterimTest, public ::testing::WithParamInterface<Case> {
protected:
    // The edition goes to the base fixture, while the recording printer set here makes the
    // finished report available as a job.
    InterimMortgageLayoutTest() : InterimTest(GetParam().edition)
    {
        printing::InstallRecordingPrinters({{"Office Laser"}});
        Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    }
};

TEST_P(InterimMortgageLayoutTest, TheErrorReportIsClean)
{
    const Case &c = GetParam();
    std::string contents = bills::testing::kShortMortgageFile;
    if (c.widest) {
        // The name is widened before the update runs, so the report is printed under it.
        Execute("Update tbl_Twpboro set Twpboro = ?", {std::string(30, 'W')});
        // The widest records follow the short ones, so these cases cover both kinds in one report.
        contents += bills::testing::WidestMortgageFile();
    }
    school_interim::frmMortgageCompanies &form = Instance<school_interim::frmMortgageCompanies>();
    form.Show();
    const std::string file = database.folder() + "/interim-pay.txt";
    // The temporary stream closes here, before the form reads the file.
    std::ofstream(file, std::ios::binary) << contents;
    form.txtFileName.SetText(file);
    dialogs.ExpectMessage({"Update Complete", "Update From Mortgage Companies", vbOKOnly});
    driver.Click(form.cmdAccept);

    // Stops the test unless there is exactly one job, because the next line indexes it.
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Job &job = printing::RecordedJobs()[0];
    // The short file must fit on one page, and the widest must run on to a second, so that the
    // page change is checked too.
    EXPECT_EQ(job.pages.size(), c.pages);
    EXPECT_LAYOUT_CLEAN(job, bills::testing::MortgageReportRules(gcnWritable));
    EXPECT_TRUE(bills::testing::PrintsItsMunicipality(job, gcnWritable));
}

// The lambda names the runs after their case, such as Widest; GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, InterimMortgageLayoutTest,
                         ::testing::Values(Case{"Short", Edition::SchoolInterim1, false, 1},
                                           Case{"Widest", Edition::SchoolInterim1, true, 2},
                                           Case{"WidestSecondInterim", Edition::SchoolInterim2, true, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
