#include "school/shell/frmQueryReceipts.h"

#include "db/NullSafe.h"
#include "ledger/TaxingBodies.h"

using namespace forms;

namespace school {

// Total: the money the receipt applied to the two school levies (faces and the
// period differences; for installments, those paid), without overage and refund.
frmQueryReceipts::frmQueryReceipts()
    : frmQueryReceipts({"Select Control, BillNo, Name, Map, RecNum, RDate, "
                            + db::NzSum(ledger::kSchoolReceiptAmounts) +
                            " as Total, VDate, PayFlag, Pay1Flag, Pay2Flag, Pay3Flag",
                        {{"P1", "Pay1Flag", Alignment::LeftJustify, "", 303},
                         {"P2", "Pay2Flag", Alignment::LeftJustify, "", 303},
                         {"P3", "Pay3Flag", Alignment::LeftJustify, "", 303}},
                        14900})
{
}

frmQueryReceipts::frmQueryReceipts(ReceiptQueryEdition edition) : ::frmQueryReceipts(std::move(edition)) {}

} // namespace school
