/*
 * Gives the school receipt form a select whose Total adds up the school amounts, for example 500 -
 * 10 + 50 = 540.
 */
#include "school_interim/query/frmQueryReceipts.h"

#include "db/NullSafe.h"
#include "ledger/TaxingBodies.h"

namespace school_interim {

frmQueryReceipts::frmQueryReceipts()
    : school::frmQueryReceipts({"Select Control, BillNo, Name, Map, RecNum, RDate, "
                                    + db::NzSum(ledger::kSchoolReceiptAmounts) + " as Total, VDate, PayFlag",
                                {},
                                14670})
{
}

} // namespace school_interim
