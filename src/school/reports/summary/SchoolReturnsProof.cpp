/*
 * Adapts the county proof to the two school levies. The base run takes its query, layout and
 * amounts per bill from the overrides here, and ReturnTotals renames the base's totals, column 0
 * being School and column 1 the debt levy.
 */
#include "SchoolReturnsProof.h"

#include "SchoolReturnTexts.h"

#include "core/FlagConditions.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/StoredFlags.h"

#include "vb/Runtime.h"

namespace school {

frmPrintReturnsProof::Totals frmPrintReturnsProof::ReturnTotals() const
{
    const ::frmPrintReturnsProof::Totals &t = ProofTotals();
    // Without both columns there is nothing to index, so the totals stay zero.
    if (t.face.size() < 2)
        return {};
    return {t.count, t.face[0], t.penaltyPeriod[0], t.face[1], t.penaltyPeriod[1]};
}

frmPrintReturnsProof::Layout frmPrintReturnsProof::PageLayout() const
{
    return {"Tax Collector Returns Proof Report - School",
            printing::vbPRORPortrait,
            {{"School", "Face", 3000}, {"School", "Debt", 1500}},
            "$###,###,###.00",
            kIncompleteAdjustment};
}

void frmPrintReturnsProof::ReadNames() { ReadMunicipality(); }

std::string frmPrintReturnsProof::Selection() const
{
    // The bills the returns read; the current version says which are listed.
    return "Select * from TCMaster where " + UnpaidCondition(true) + " Order by BillNo";
}

std::optional<frmPrintReturnsProof::Amounts> frmPrintReturnsProof::AmountsOf(const db::Recordset &bill,
                                                                            const db::Recordset &version) const
{
    // No value means the bill is not returned; zero amounts are a different answer.
    if (!Returned(version))
        return std::nullopt;
    // The penalty figures here are whole amounts due in the penalty period, not just the part
    // above face.
    if (Unpaid(bill))
        return Amounts{{version["School"].money(), version["School1"].money()},
                       {ledger::PeriodAmount(version, "SPenalty"), ledger::PeriodAmount(version, "S1Penalty")}};
    Amounts owed{{vb::Currency(), vb::Currency()}, {vb::Currency(), vb::Currency()}};
    if (ledger::flag::Letter(bill["PayFlag"]) != "I")
        return owed;
    // The installments split both levies: what is owed stands in the School column.
    for (int n = 1; n <= 3; ++n) {
        const std::string i = std::to_string(n);
        if (!ledger::flag::IsBlank(bill["Pay" + i + "Flag"]))
            continue;
        // With installments 2 and 3 unpaid at 100.00, or 110.00 with penalty, face becomes 200.00
        // and the penalty period 220.00.
        owed.face[0] += version["Payment" + i].money();
        owed.penaltyPeriod[0] += ReturnedInstallment(version, n);
    }
    return owed;
}

} // namespace school
