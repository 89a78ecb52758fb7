/*
 * Fills the county distribution report's column heads from the county-wide Millfile row and the
 * special tax names, then pairs them with the three county bodies' amount columns.
 */
#include "ledger/Installation.h"
#include "frmPrintDistributionCounty.h"

#include "core/Database.h"

#include "vb/Error.h"

frmPrintDistributionCounty::frmPrintDistributionCounty()
    : DistributionReportForm("frmPrintDistributionCounty", "Print County Distribution Report")
{
}

void frmPrintDistributionCounty::ReadBodyNames()
{
    mrsMillfile = db::Recordset();
    ledger::OpenCountyMillfile(mrsMillfile);
    // Its tax year names the distribution: without it no row could be selected.
    if (mrsMillfile.Eof())
        throw vb::Error(vb::ErrorNumber::Database, "The county-wide Millfile row (District 00, Ward 0) is not on file.");
    mstrS1TaxName = mrsMillfile["S1TaxName"].text();
    mstrSpecName = reports::ReadSpecialTaxNames(District(), Ward(), "Spec. 1", {}).county;
}

reports::DistributionLayout frmPrintDistributionCounty::Layout() const
{
    reports::DistributionLayout layout;
    layout.bodyTitle = "County";
    // The last two figures are distances back from the printable width: at a width of 11000, the
    // first group's face column ends at 5000 and its discount or penalty column at 6000.
    layout.groups = {
        reports::BodyGroup("County", ledger::kCountyBodies[0], 6000, 5000),
        reports::BodyGroup(mstrS1TaxName.str(), ledger::kCountyBodies[1], 4000, 3000),
        reports::BodyGroup(mstrSpecName.str(), ledger::kCountyBodies[2], 2000, 1000),
    };
    return layout;
}
