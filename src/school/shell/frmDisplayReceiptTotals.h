#pragma once
// "Display Receipt Totals" of the school edition: what was collected for the two
// school levies over a range of days or of receipt numbers, for the receipts of
// the range, the voids that fall in it, and both. The school interim editions
// carry it unchanged: their receipts have the same school columns.
#include "queries/frmDisplayReceiptTotals.h"

namespace school {

class frmDisplayReceiptTotals : public queries::DisplayReceiptTotals {
public:
    frmDisplayReceiptTotals();

    forms::TextBox txtRSchool{fraReceiptTotals, "txtRSchool"};
    forms::TextBox txtVSchool{fraReceiptTotals, "txtVSchool"};
    forms::TextBox txtTSchool{fraReceiptTotals, "txtTSchool"};
    forms::TextBox txtRDSchool{fraReceiptTotals, "txtRDSchool"};
    forms::TextBox txtVDSchool{fraReceiptTotals, "txtVDSchool"};
    forms::TextBox txtTDSchool{fraReceiptTotals, "txtTDSchool"};
    forms::TextBox txtRPSchool{fraReceiptTotals, "txtRPSchool"};
    forms::TextBox txtVPSchool{fraReceiptTotals, "txtVPSchool"};
    forms::TextBox txtTPSchool{fraReceiptTotals, "txtTPSchool"};
};

} // namespace school
