/*
 * Gives the shared PaidBillText the six receipt columns of both school levies, and tells which
 * payment flags mean a bill is settled.
 */
#include "SchoolBillText.h"

#include "PaidBillText.h"

namespace school {

bool IsPaidInFull(const std::string &payFlag) { return payFlag == "D" || payFlag == "F" || payFlag == "P"; }

const char *const kSchoolPaidColumns[6] = {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty"};

std::string PaidBillText(const std::string &billNo, const std::string &payFlag)
{
    return ::PaidBillText(billNo, payFlag, kSchoolPaidColumns);
}

} // namespace school
