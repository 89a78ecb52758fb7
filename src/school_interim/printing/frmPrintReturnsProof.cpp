#include "school_interim/printing/frmPrintReturnsProof.h"
#include "ledger/PeriodAmounts.h"

#include "core/FlagConditions.h"
#include "reports/returns/ReturnBills.h"

namespace school_interim {

namespace {

vb::Currency Amount(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? vb::Currency() : value.money(); }

} // namespace

frmPrintReturnsProof::Layout frmPrintReturnsProof::PageLayout() const
{
    Layout layout = school::frmPrintReturnsProof::PageLayout();
    layout.incompleteText = returns::kIncompleteAdjustment;
    return layout;
}

std::string frmPrintReturnsProof::Selection() const
{
    // A Null face counts as none, so a bill still owing its other school tax is
    // listed.
    return "Select * from TCMaster where " + BlankFlag("PayFlag") + " and nz(School,0)+nz(School1,0) > 0 Order by BillNo";
}

std::optional<frmPrintReturnsProof::Amounts> frmPrintReturnsProof::AmountsOf(const db::Recordset &,
                                                                           const db::Recordset &version) const
{
    return Amounts{{Amount(version["School"]), Amount(version["School1"])},
                   {Amount(ledger::PeriodValue(version, "SPenalty")), Amount(ledger::PeriodValue(version, "S1Penalty"))}};
}

} // namespace school_interim
