#pragma once
// "Display Receipt Totals" of the school interim editions: the school form as it
// stands, over the same school columns of the interim receipts.
#include "school/shell/frmDisplayReceiptTotals.h"

namespace school_interim {

using frmDisplayReceiptTotals = school::frmDisplayReceiptTotals;

} // namespace school_interim
