/*
 * Adapts the county returns to the school district, running over the school database and then the
 * two interim ones. The base run takes its sources, pay condition, amounts and tax lines from the
 * overrides here. AmountsOf keeps School at index 0 and the second levy at index 1, and both
 * FillTaxLines and the totals rely on that order.
 */
#include "ledger/Installation.h"
#include "ledger/InterimFiles.h"
#include "ledger/ReferenceRows.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/StoredFlags.h"
#include "SchoolTaxReturns.h"

#include "SchoolReturnTexts.h"

#include "core/Database.h"
#include "core/FlagConditions.h"
#include "core/EditionSettings.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"

using core::EditionSettingsFor;
using core::ProperCaseDots;
using core::gcnDatabase;

namespace school {

using Amounts = ::frmPrintLeftForCollectionReport::ReturnTotals;

// Refills the slot on each call and returns a reference to it, so a caller holding an earlier
// reference sees the new figures. Totals without exactly two levies read as zero, and an index
// above 3 throws.
const frmPrintLeftForCollectionReport::ReturnTotals &frmPrintLeftForCollectionReport::Of(std::size_t which) const
{
    ReturnTotals &t = mTotals.at(which);
    t = ReturnTotals();
    const Amounts &a = which == 3 ? DistrictTotalsOfRun() : SourceTotals(which);
    if (a.face.size() == 2)
        t = {a.count, a.face[0], a.penalty[0], a.face[1], a.penalty[1]};
    return t;
}

frmPrintLeftForCollectionReport::Layout frmPrintLeftForCollectionReport::RunLayout() const
{
    // The school edition's settings must list at least two interim sources, or at() throws.
    const std::vector<std::string> &sources = EditionSettingsFor(Edition::School).InterimDataSources;
    return {{{"", &gcnDatabase, 0, "", ""},
             {"Interim #1", &ledger::InterimFile(1), 1, "Interim #1 File Not Found.", sources.at(0)},
             {"Interim #2", &ledger::InterimFile(2), 2, "Interim #2 File Not Found.", sources.at(1)}},
            2,
            3,
            3,
            0,
            20,
            "School R/E",
            returns::kIncompleteAddress,
            kIncompleteAdjustment};
}

void frmPrintLeftForCollectionReport::ReadNames()
{
    // The district row must already be open, since the lookups below use its district and ward.
    const ledger::Installation inst = ledger::InstallationOf(rsDistrict);
    const std::string &district = inst.District, &ward = inst.Ward;
    rsCounty = db::Recordset();
    ledger::OpenCountyRow(rsCounty);
    rsTwpboro = db::Recordset();
    ledger::OpenMunicipality(rsTwpboro, district, ward);
    rsMillfile = db::Recordset();
    ledger::OpenInstallationMillfile(rsMillfile, district, ward);
    // Without a millage row the name is empty, and FillTaxLines then leaves out the second levy's
    // line.
    strS1TaxName = rsMillfile.Eof() ? std::string() : rsMillfile["S1TaxName"].text();
}

std::string frmPrintLeftForCollectionReport::PayCondition(std::size_t source) const
{
    // The interim databases hold no installments.
    return UnpaidCondition(source == 0);
}

std::optional<Amounts> frmPrintLeftForCollectionReport::AmountsOf(const db::Recordset &bill,
                                                                  const db::Recordset &v) const
{
    if (!Returned(v))
        return std::nullopt;
    Amounts a{1, {vb::Currency(), vb::Currency()}, {vb::Currency(), vb::Currency()}};
    if (Blank(bill["PayFlag"])) {
        a.face = {v["School"].money(), v["School1"].money()};
        // The period amount includes the face, so the face is taken off to leave the penalty
        // alone: 1100.00 due on a face of 1000.00 gives 100.00.
        a.penalty = {ledger::PeriodAmount(v, "SPenalty") - v["School"].money(),
                     ledger::PeriodAmount(v, "S1Penalty") - v["School1"].money()};
        return a;
    }
    // Paid in part by installments: the unpaid installments, which split both
    // levies, stand on the School line; the second levy's line is 0, as it is on
    // the proof, so the debt is not returned twice.
    for (int n = 1; n <= 3; ++n) {
        const std::string i = std::to_string(n);
        if (!Blank(bill["Pay" + i + "Flag"]))
            continue;
        a.face[0] += v["Payment" + i].money();
        // Adds only what the installment costs above its face: 110.00 against 100.00 adds 10.00,
        // and one without a penalty amount adds nothing.
        a.penalty[0] += ReturnedInstallment(v, n) - v["Payment" + i].money();
    }
    return a;
}

void frmPrintLeftForCollectionReport::FillTaxLines(const Amounts &amounts, bool)
{
    AddTaxLine("School R/E", amounts.face[0], amounts.penalty[0]);
    // The name is held in a fixed-length string, so it is trimmed before the test for blank.
    if (!vb::Trim(strS1TaxName.str()).empty())
        AddTaxLine(ProperCaseDots(strS1TaxName.str()), amounts.face[1], amounts.penalty[1]);
}

std::string frmPrintLeftForCollectionReport::SourceLine(std::size_t source, const db::Recordset &bill) const
{
    const std::string label = vb::Trim(::frmPrintLeftForCollectionReport::SourceLine(source, bill));
    // Marks a bill paid in part by installments. The outer trim keeps an empty label from leaving
    // a space before the mark.
    return ledger::flag::Letter(bill["PayFlag"]) == "I" ? vb::Trim(label + " H/F") : label;
}

} // namespace school
