/*
 * Gives the shared distribution report form the municipality's side of a report: the names that
 * head its columns and the places where they print. ReadBodyNames fills mstrSpecNames and Layout
 * copies those names into the column groups, so the names have to be read before the layout is
 * built.
 */
#include "frmPrintDistributionTwp.h"

#include "vb/Runtime.h"

frmPrintDistributionTwp::frmPrintDistributionTwp()
    : DistributionReportForm("frmPrintDistributionTwp", "Print Twp/Boro Distribution Report")
{
}

void frmPrintDistributionTwp::ReadBodyNames()
{
    // Entries 1 to 3 are preset "Spec. 1" to "Spec. 3"; a fourth row goes into
    // entry 4, and a fifth and beyond has no entry and is left unread.
    std::vector<std::string> presets = reports::NumberedNames("Spec. ", 3);
    presets.emplace_back();
    const reports::SpecialTaxNames names = reports::ReadSpecialTaxNames(District(), Ward(), "", presets);
    // Entry n takes the name at n - 1, which leaves entry 0 blank.
    for (std::size_t n = 1; n < mstrSpecNames.size(); ++n)
        mstrSpecNames[n] = names.municipal[n - 1];
}

reports::DistributionLayout frmPrintDistributionTwp::Layout() const
{
    reports::DistributionLayout layout;
    // The kind is held at a fixed width of 8, so its padding comes off before it heads a column.
    layout.bodyTitle = vb::Trim(mstrMunicipalKind.str());
    layout.receiptHeadCentre = 4130;
    layout.numberHeadCentre = 4130;
    layout.nameHeadEdge = 6400;
    layout.receiptX = layout.voidReceiptX = 3600;
    layout.nameX = layout.voidNameX = 4900;
    layout.billTextWidth = 11;
    layout.groups = {
        reports::BodyGroup(layout.bodyTitle, ledger::kCountyBodies[3], 7200, 6300),
        reports::BodyGroup(mstrSpecNames[1].str(), ledger::kCountyBodies[4], 5400, 4500),
        reports::BodyGroup(mstrSpecNames[2].str(), ledger::kCountyBodies[5], 3600, 2700),
        reports::BodyGroup(mstrSpecNames[3].str(), ledger::kCountyBodies[6], 1800, 900),
    };
    return layout;
}
