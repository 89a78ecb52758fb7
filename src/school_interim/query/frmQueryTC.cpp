/*
 * Configures the shared taxpayer query with a select that adds each bill's two school amounts into
 * one discount, face and penalty.
 */
#include "school_interim/query/frmQueryTC.h"

#include "ledger/PeriodAmounts.h"

#include <array>

namespace school_interim {

// The select ends at "Order by " so that one of the order lists after it completes the statement.
frmQueryTC::frmQueryTC()
    : ::frmQueryTC({"Select " + ledger::AmountSumSql(std::array{"SDiscount", "S1Discount"}) + " as Discount," +
                        ledger::AmountSumSql(std::array{"School", "School1"}) + " as Face," +
                        ledger::AmountSumSql(std::array{"SPenalty", "S1Penalty"}) + " as Penalty,* "
                    "from TCMaster Order by ",
                    "Name, BillNo",
                    "Billno",
                    "Control, BillNo",
                    "Map, BillNo",
                    TaxpayerColumns("Control #"),
                    11445,
                    8600,
                    true})
{
}

} // namespace school_interim
