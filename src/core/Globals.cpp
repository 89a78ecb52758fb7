/*
 * Defines the shared globals and their reset; a global added here needs its start value in
 * ResetGlobalState too, or it survives a reset.
 */
#include "Globals.h"

namespace core {

std::string gstrSQL;
bool gbFromQuery = false;
bool gbQueryTCOpen = false;
bool gbQueryReceiptsOpen = false;
FixedString<4> gstrReceiptOrder;
FixedString<4> gstrTaxYear;
vb::Variant gvPaymentInfo;

void ResetGlobalState()
{
    gstrSQL.clear();
    gbFromQuery = false;
    gbQueryTCOpen = false;
    gbQueryReceiptsOpen = false;
    gstrReceiptOrder = FixedString<4>();
    gstrTaxYear = FixedString<4>();
    gvPaymentInfo = vb::Variant();
}

} // namespace core
