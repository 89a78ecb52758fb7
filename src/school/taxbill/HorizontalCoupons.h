#pragma once
// The payment coupons across the lower part of the school bill page: the stubs of
// the third and second installments when the bill has installments, then the
// stub for payment in full or of the first installment with its payment box.
#include "db/Recordset.h"

namespace school::taxbill {

// top: twips from the top of the page. rsTwpboro is not read; it is passed as the
// bill form holds it.
void PrintHorizontalCoupons(double top, const db::Recordset &rsMaster, const db::Recordset &rsMillfile,
                            const db::Recordset &rsTwpboro, const db::Recordset &rsAmounts,
                            const db::Recordset &rsCurrentAddress);

} // namespace school::taxbill
