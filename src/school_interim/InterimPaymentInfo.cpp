#include "InterimPaymentInfo.h"
#include "ledger/StoredFlags.h"

#include "school/payments/SchoolPaymentInfo.h"

namespace school_interim {

std::string GetPaymentInfo(db::Recordset &rsMaster)
{
    // The school edition's text for a bill paid in full or exonerated is this
    // edition's; its installment branch reads columns an interim database lacks.
    const std::string payFlag = ledger::flag::Letter(rsMaster["PayFlag"]);
    for (const char *flag : {"D", "F", "P", "X"})
        if (payFlag == flag)
            return school::GetPaymentInfo(rsMaster);
    return "";
}

} // namespace school_interim
