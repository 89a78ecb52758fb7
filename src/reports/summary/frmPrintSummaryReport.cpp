/*
 * Supplies the county edition's part of a summary report whose run and page layout belong to the
 * base form. kCounty hands the base its select lists and amount columns; during a run
 * ReadBodyNames comes first, TakeAdjustments once the adjustment walk is done, and PrintPages
 * after both. PrintPages goes through a table of bodies, skips those whose name is blank, and
 * sends the rest through PrintBodySummary, which turns a column name into the Body that
 * PrintSummaryPage reads. Names and adjustment totals wait in members between these calls, so the
 * order matters.
 */
#include "reports/summary/frmPrintSummaryReport.h"

#include "ledger/TaxingBodies.h"

#include "vb/Runtime.h"

using core::FixedString;

namespace {

using Totals = frmPrintSummaryReport::AdjustmentTotalsRecord;

// The seven amount columns, and the adjustment totals the walk fills for them.
constexpr auto kFaceColumns = ledger::ColumnOfEach(&ledger::BodyColumns::face);
const std::vector<const char *> kFaces(kFaceColumns.begin(), kFaceColumns.end());
// Runs parallel to kFaces: entry i here must be the total for column i there, since
// TakeAdjustments pairs them by index alone. A different order would credit an adjustment to the
// wrong body.
vb::Currency Totals::*const kMembers[] = {&Totals::County, &Totals::C1Face, &Totals::C2Face, &Totals::Twp,
                                          &Totals::S1Face, &Totals::S2Face, &Totals::S3Face};

// Each alias is T, TD or TP followed by the column name, the form PrintBodySummary builds to read
// it back: S1Face gives TS1Face, TDS1Face and TPS1Face. kFaces is copied here, so it has to be
// defined above.
const reports::SummaryReportForm::SummaryReportSettings kCounty{
    4800,
    3600,
    "Print Summary Report",
    "Print Summary Report",
    "Select count(*) as TBills, sum(County) as TCounty, sum(C1Face) as TC1Face, sum(C2Face) as TC2Face, "
    "sum(Twp) as TTwp, sum(S1Face) as TS1Face, sum(S2Face) as TS2Face, sum(S3Face) as TS3Face",
    ", sum(DCounty) as TDCounty, sum(DC1Face) as TDC1Face, sum(DC2Face) as TDC2Face, sum(DTwp) as TDTwp, "
    "sum(DS1Face) as TDS1Face, sum(DS2Face) as TDS2Face, sum(DS3Face) as TDS3Face",
    ", sum(PCounty) as TPCounty, sum(PC1Face) as TPC1Face, sum(PC2Face) as TPC2Face, sum(PTwp) as TPTwp, "
    "sum(PS1Face) as TPS1Face, sum(PS2Face) as TPS2Face, sum(PS3Face) as TPS3Face",
    kFaces,
    {ledger::kCountyReceiptAmounts.begin(), ledger::kCountyReceiptAmounts.end()},
    true,
};

} // namespace

frmPrintSummaryReport::frmPrintSummaryReport() : SummaryReportForm(kCounty) {}

void frmPrintSummaryReport::ReadBodyNames()
{
    mstrMunicipalKind = vb::UCase(vb::Trim(mstrBoroTwp.str()));
    // Comes back blank when the levy has neither a millage nor amounts, and PrintPages then leaves
    // its page out.
    mstrS1TaxName = SecondLevyName("00", "0", "C1Face");
    // Rows past the fourth have no place in the names and no page.
    const reports::SpecialTaxNames names =
        reports::ReadSpecialTaxNames(District(), Ward(), "", std::vector<std::string>(mstrSpecNames.size() - 1));
    mstrSpecNames[0] = names.county;
    for (std::size_t n = 1; n < mstrSpecNames.size(); ++n)
        mstrSpecNames[n] = names.municipal[n - 1];
}

void frmPrintSummaryReport::TakeAdjustments(const AdjustmentWalkResult &walk)
{
    mAdjustmentTotals = AdjustmentTotalsRecord();
    mAdjustmentTotals.Count = walk.count;
    for (std::size_t i = 0; i < kFaces.size(); ++i)
        mAdjustmentTotals.*kMembers[i] = walk.amounts[i];
}

void frmPrintSummaryReport::PrintPages()
{
    struct Page {
        const FixedString<10> *name; // null: always printed
        const char *fixedName;       // null with no name: the municipal kind
        void (frmPrintSummaryReport::*print)();
    };
    const Page pages[] = {
        {nullptr, "COUNTY", &frmPrintSummaryReport::PrintCountySummary},
        {&mstrS1TaxName, nullptr, &frmPrintSummaryReport::PrintCounty1Summary},
        {&mstrSpecNames[0], nullptr, &frmPrintSummaryReport::PrintCounty2Summary},
        {nullptr, nullptr, &frmPrintSummaryReport::PrintMunicipalSummary},
        {&mstrSpecNames[1], nullptr, &frmPrintSummaryReport::PrintSpecial1Summary},
        {&mstrSpecNames[2], nullptr, &frmPrintSummaryReport::PrintSpecial2Summary},
        {&mstrSpecNames[3], nullptr, &frmPrintSummaryReport::PrintSpecial3Summary},
    };
    for (const Page &page : pages) {
        if (page.name) {
            if (vb::Trim(page.name->str()).empty())
                continue;
            // Set before the page is printed, because the heading takes the body's name from this
            // member.
            mstrBodyName = page.name->str();
        } else {
            mstrBodyName = page.fixedName ? std::string(page.fixedName) : mstrMunicipalKind.str();
        }
        (this->*page.print)();
    }
}

// Only the county passes false: its page is unconditional and first in the table, so every later
// page needs a break before it, whichever pages were skipped.
void frmPrintSummaryReport::PrintCountySummary() { PrintBodySummary("County", &Totals::County, false); }
void frmPrintSummaryReport::PrintCounty1Summary() { PrintBodySummary("C1Face", &Totals::C1Face, true); }
void frmPrintSummaryReport::PrintCounty2Summary() { PrintBodySummary("C2Face", &Totals::C2Face, true); }
void frmPrintSummaryReport::PrintMunicipalSummary() { PrintBodySummary("Twp", &Totals::Twp, true); }
void frmPrintSummaryReport::PrintSpecial1Summary() { PrintBodySummary("S1Face", &Totals::S1Face, true); }
void frmPrintSummaryReport::PrintSpecial2Summary() { PrintBodySummary("S2Face", &Totals::S2Face, true); }
void frmPrintSummaryReport::PrintSpecial3Summary() { PrintBodySummary("S3Face", &Totals::S3Face, true); }

void frmPrintSummaryReport::PrintBodySummary(const char *column, vb::Currency AdjustmentTotalsRecord::*adjustment,
                                             bool newPage)
{
    Body body;
    body.face = std::string("T") + column;
    body.discount = std::string("TD") + column;
    body.penalty = std::string("TP") + column;
    body.adjustment = mAdjustmentTotals.*adjustment;
    PrintSummaryPage(body, newPage);
}
