#include "school_interim/query/frmQueryTC.h"

namespace school_interim {

frmQueryTC::frmQueryTC()
    : ::frmQueryTC({"Select SDiscount+S1Discount as Discount,School+School1 as Face,SPenalty+S1Penalty as Penalty,* "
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
