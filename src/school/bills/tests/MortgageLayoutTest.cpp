// The layout check over the school error report of the mortgage-company update:
// a short file, and the widest records over several pages under a municipality
// of 30 wide letters and an interim number.
#include "SchoolBillsFixture.h"

#include "school/bills/frmMortgageCompanies.h"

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
using school::testing::SchoolBillsTest;

// One row of the test table: `name` becomes the end of the test's name, and `pages` is the exact
// page count the report must have, not a limit.
struct Case {
    const char *name;
    bool widest;
    std::size_t pages;
};

class SchoolMortgageLayoutTest : public SchoolBillsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SchoolMortgageLayoutTest, TheErrorReportIsClean)
{
    const Case &c = GetParam();
    // The short records open the file in both cases. The widest ones are appended to them, so the
    // two-page report holds both kinds.
    std::string contents = bills::testing::kShortMortgageFile;
    if (c.widest) {
        Execute("Update tbl_Twpboro set Twpboro = ?", {std::string(30, 'W')});
        Execute("Update tbl_District set IntNo = 99");
        contents += bills::testing::WidestMortgageFile();
    }
    school::frmMortgageCompanies &form = Instance<school::frmMortgageCompanies>();
    form.Show();
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the form looks at it.
    std::ofstream(database.folder() + "/payments.txt", std::ios::binary) << contents;
    form.Dir1.SetPath(database.folder());
    form.File1.SetPath(database.folder());
    driver.SelectFile(form.File1, "payments.txt");
    // Registered before the click, because the message comes up while the click is being handled.
    dialogs.ExpectMessage({"Update Complete", "Update From Mortgage Companies", vbOKOnly});
    driver.Click(form.cmdUpdate);

    // An assertion that ends the test here, since the next line takes the first job by index.
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Job &job = printing::RecordedJobs()[0];
    EXPECT_EQ(job.pages.size(), c.pages);
    EXPECT_LAYOUT_CLEAN(job, bills::testing::MortgageReportRules(gcnWritable));
    EXPECT_TRUE(bills::testing::PrintsItsMunicipality(job, gcnWritable));
}

INSTANTIATE_TEST_SUITE_P(Files, SchoolMortgageLayoutTest,
                         ::testing::Values(Case{"Short", false, 1}, Case{"Widest", true, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
