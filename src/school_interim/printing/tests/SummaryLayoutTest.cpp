// The interim tax summary report through the layout check, both school taxes' pages.
#include "InterimPrintFixture.h"
#include "SummaryLayoutCases.h"

#include "school_interim/printing/frmPrintSummaryReport.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace school_interim::testing {
namespace {

// Prints the interim summary report once for each shared layout case and passes the recorded job
// to the shared layout check. The cases run in turn on one database, so each pass fills the
// duplicate, then widens the printed names, and only then opens the form.
class InterimSummaryLayoutTest : public InterimPrintTest {};

TEST_F(InterimSummaryLayoutTest, BothTaxesPagesAreClean)
{
    for (const summary_layout::Case &c : summary_layout::kCases) {
        SCOPED_TRACE(c.name);
        // The filler is a free function and Execute is a protected member of the fixture, so the
        // lambda lends it access.
        summary_layout::FillSchoolDuplicate(
            c, [this](const std::string &sql, const db::Params &params) { Execute(sql, params); }, "", "");
        summary_layout::WidenPrintedNames(c, gcnWritable);
        auto &form = forms::Instance<frmPrintSummaryReport>();
        form.Show();
        const std::size_t before = printing::RecordedJobs().size();
        dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", forms::vbOKOnly});
        driver.Click(form.cmdPrint);
        dialogs.Verify();
        const std::vector<printing::Page> &pages = NewJob(before);
        // One page for each of the two school taxes.
        EXPECT_EQ(pages.size(), 2u);
        summary_layout::ExpectSummaryLayoutClean(printing::RecordedJobs().back(), gcnWritable);
    }
}

} // namespace
} // namespace school_interim::testing
