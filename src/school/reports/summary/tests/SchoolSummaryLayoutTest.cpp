// The school tax summary report through the layout check, both levies' pages.
#include "SchoolReportsFixture.h"
#include "SummaryLayoutCases.h"

#include "school/reports/summary/SchoolSummaryReport.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;

using namespace school::testing;

namespace {

class SchoolSummaryLayoutTest : public SchoolReportsTest {};

TEST_F(SchoolSummaryLayoutTest, BothLeviesPagesAreClean)
{
    for (const summary_layout::Case &c : summary_layout::kCases) {
        SCOPED_TRACE(c.name);
        printing::ClearRecordedJobs();
        // The two texts add the installment flag columns and their three blank values to the
        // filler's SQL, so both must keep the same number and order.
        summary_layout::FillSchoolDuplicate(
            c, [this](const std::string &sql, const db::Params &params) { Execute(sql, params); },
            ", Pay1Flag, Pay2Flag, Pay3Flag", ", ' ', ' ', ' '");
        summary_layout::WidenPrintedNames(c, gcnWritable);
        school::frmPrintSummaryReport &f = forms::Instance<school::frmPrintSummaryReport>();
        f.Show();
        dialogs.ExpectMessage({"Printing Complete.", "Print Summary Report", forms::vbOKOnly});
        driver.Click(f.cmdPrint);
        const printing::Job &job = OnlyJob();
        // One page for the school levy and one for the second levy.
        EXPECT_EQ(job.pages.size(), 2u);
        summary_layout::ExpectSummaryLayoutClean(job, gcnWritable);
        // Checked inside the loop, so that a message which never came counts against this case and
        // not a later one.
        dialogs.Verify();
    }
}

} // namespace
