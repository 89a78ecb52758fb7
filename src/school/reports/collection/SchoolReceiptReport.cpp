/*
 * Supplies the columns, titles and arithmetic of the school receipt report to the base class's
 * run. MoneyColumns fixes the order in which the amounts are listed, the Column enum indexes them
 * in that order, and Figures turns them into eight printed values. PageLayout lists its right
 * edges and amount headings in the order of those eight values, so a change to one of these has to
 * be carried through the others.
 */
#include "SchoolReceiptReport.h"

#include "ledger/TaxingBodies.h"

#include "vb/Runtime.h"

#include <string_view>

namespace school {

namespace {

// Positions in the money columns: the receipt's school amounts, then these two.
enum Column : std::size_t { School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Overage, Refund };
// Figures picks amounts by position, so the build stops if the first or sixth name in the shared
// list moves.
static_assert(std::string_view(ledger::kSchoolReceiptAmounts[School]) == "School" &&
              std::string_view(ledger::kSchoolReceiptAmounts[S1Penalty]) == "S1Penalty");

} // namespace

std::vector<std::string> frmPrintReceiptReport::MoneyColumns() const
{
    std::vector<std::string> columns(ledger::kSchoolReceiptAmounts.begin(), ledger::kSchoolReceiptAmounts.end());
    columns.insert(columns.end(), {"Overage", "Refund"});
    return columns;
}

frmPrintReceiptReport::Layout frmPrintReceiptReport::PageLayout() const
{
    // The right edges of the eight amount columns, measured back from the
    // printable width: the two faces, discounts, penalties, total due, Ov/Un,
    // refund, total received.
    const std::vector<double> e{9800, 8300, 6800, 5300, 3800, 2800, 1500, 0};
    return {"Tax Collector Receipt Report - ",
            "Tax Collector Voided Receipt Report - ",
            MoneyColumns(),
            e,
            {{"Bill #", "Name", 0, 'L'},
             {"Control #", "Rec#/Chk#", 800, 'L'},
             {"Map", "Number", 2450, 'C'},
             {"School", "Face", e[0], 'R'},
             {"Debt", "Face", e[1], 'R'},
             {"Discounts", "Applied", e[2], 'R'},
             {"Penalties", "Applied", e[3], 'R'},
             {"Total", "Due", e[4], 'R'},
             {"Ov/", "Un", e[5], 'R'},
             {"Refund", "Amount", e[6], 'R'},
             {"Total", "Received", e[7], 'R'}}};
}

std::vector<vb::Currency> frmPrintReceiptReport::Figures(const std::vector<vb::Currency> &a) const
{
    // Overage and Refund stay out of Total Due and join only in Total Received: 100 applied with 5
    // over and no refund gives 100 due and 105 received.
    const vb::Currency applied = a[School] + a[SDiscount] + a[SPenalty] + a[School1] + a[S1Discount] + a[S1Penalty];
    return {a[School], a[School1], a[SDiscount] + a[S1Discount], a[SPenalty] + a[S1Penalty],
            applied,   a[Overage], a[Refund],                     applied + a[Overage] + a[Refund]};
}

std::string frmPrintReceiptReport::TitleTail() const { return WithInterim("School"); }

} // namespace school
