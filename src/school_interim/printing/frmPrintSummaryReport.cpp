/*
 * Sets up the shared summary report form for the school tax and a second school tax, and prints a
 * page for each. The constructor hands over the query pieces and columns. PrintPages relies on the
 * tax name stored by ReadBodyNames and the adjustment totals stored by TakeAdjustments, so both
 * have to run before it.
 */
#include "school_interim/printing/frmPrintSummaryReport.h"

#include "core/ProgramEdition.h"
#include "ledger/TaxingBodies.h"

#include "vb/Runtime.h"

using core::ProgramEdition;

namespace school_interim {

namespace {

// The aliases in these query pieces are the field names the two page methods pass to
// PrintSummaryPage, so a rename has to be made in both places.
const reports::SummaryReportForm::SummaryReportSettings kInterim{
    4800,
    3600,
    "Print Receipt Report",
    "Print Tax Summary Report",
    "Select count(*) as TBills, sum(School) as TSchool, sum(School1) as TSch1Face",
    ", sum(SDiscount) as TDSchool, sum(S1Discount) as TDSch1Face",
    ", sum(SPenalty) as TPSchool, sum(S1Penalty) as TPSch1Face",
    {"School", "School1"},
    {ledger::kSchoolReceiptAmounts.begin(), ledger::kSchoolReceiptAmounts.end()},
    false,
};

} // namespace

frmPrintSummaryReport::frmPrintSummaryReport() : SummaryReportForm(kInterim) {}

void frmPrintSummaryReport::ReadBodyNames() { mstrS1TaxName = SecondLevyName(District(), Ward(), "School1"); }

void frmPrintSummaryReport::TakeAdjustments(const AdjustmentWalkResult &walk)
{
    mintAdjustCount = walk.count;
    // The indexes follow the order of {"School", "School1"} in kInterim.
    mcurAdjustSchool = walk.amounts[0];
    mcurAdjustSchool1 = walk.amounts[1];
}

void frmPrintSummaryReport::PrintPages()
{
    // Each interim program names its own run on the school tax's page.
    mstrBodyName = std::string(ProgramEdition().EditionId == Edition::SchoolInterim2 ? "SCHOOL I-2" : "SCHOOL I-1");
    PrintSchoolSummary();
    // A name of blanks alone counts as none, and the second page is left out.
    if (!vb::Trim(mstrS1TaxName.str()).empty()) {
        mstrBodyName = mstrS1TaxName.str();
        PrintSchool1Summary();
    }
}

void frmPrintSummaryReport::PrintSchoolSummary()
{
    PrintSummaryPage({"TSchool", "TDSchool", "TPSchool", mcurAdjustSchool, vb::Currency(), false}, false);
}

void frmPrintSummaryReport::PrintSchool1Summary()
{
    PrintSummaryPage({"TSch1Face", "TDSch1Face", "TPSch1Face", mcurAdjustSchool1, vb::Currency(), false}, true);
}

} // namespace school_interim
