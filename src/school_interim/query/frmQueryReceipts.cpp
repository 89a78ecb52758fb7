#include "school_interim/query/frmQueryReceipts.h"

#include "school/shell/SchoolHandOffs.h"
#include "school_interim/frmVoidReceipt.h"

namespace school_interim {

frmQueryReceipts::frmQueryReceipts()
    : school::frmQueryReceipts({"Select Control, BillNo, Name, Map, RecNum, RDate, "
                                "SDiscount+S1Discount+School+School1+SPenalty+S1Penalty as Total, VDate, PayFlag",
                                {},
                                14670})
{
}

void frmQueryReceipts::HandOffVoidReceipt(const std::string &recnum)
{
    school::VoidHandOff<frmVoidReceipt>()(recnum);
}

} // namespace school_interim
