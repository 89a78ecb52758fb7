#include "school_interim/query/frmQueryReceipts.h"

namespace school_interim {

frmQueryReceipts::frmQueryReceipts()
    : school::frmQueryReceipts({"Select Control, BillNo, Name, Map, RecNum, RDate, "
                                "SDiscount+S1Discount+School+School1+SPenalty+S1Penalty as Total, VDate, PayFlag",
                                {},
                                14670})
{
}

} // namespace school_interim
