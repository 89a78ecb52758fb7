/*
 * Lists the unpaid interim bills by giving the school proof three overrides: the page layout, the
 * query that picks the bills, and the amounts taken from a bill's version row.
 */
#include "school_interim/printing/frmPrintReturnsProof.h"
#include "ledger/PeriodAmounts.h"

#include "reports/returns/ReturnBills.h"
#include "school/reports/summary/SchoolReturnTexts.h"

namespace school_interim {

namespace {

// Null and empty columns count as zero, so money() is not asked to convert them.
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
    // The bills the school returns read from an interim database; the current
    // version says which are listed.
    return "Select * from TCMaster where " + school::UnpaidCondition(false) + " Order by BillNo";
}

std::optional<frmPrintReturnsProof::Amounts> frmPrintReturnsProof::AmountsOf(const db::Recordset &,
                                                                           const db::Recordset &version) const
{
    // No amounts at all, rather than zeros, marks a version that school::Returned turns down.
    if (!school::Returned(version))
        return std::nullopt;
    // Face amounts come first, then penalty amounts, with School before School1 in both pairs.
    return Amounts{{Amount(version["School"]), Amount(version["School1"])},
                   {Amount(ledger::PeriodValue(version, "SPenalty")), Amount(ledger::PeriodValue(version, "S1Penalty"))}};
}

} // namespace school_interim
