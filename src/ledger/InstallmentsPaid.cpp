#include "ledger/InstallmentsPaid.h"
#include "ledger/AmountSums.h"

#include "db/Recordset.h"

namespace ledger {

std::array<vb::Currency, 3> InstallmentsTook(const db::Reader &cn, const vb::Variant &billNo)
{
    std::array<vb::Currency, 3> took{};
    db::Recordset rs;
    rs.Open("Select RecNum, Payment1, Payment2, Payment3 from TCReceipt where BillNo = ? And Not Exists "
            "(Select 1 from TCVoidReceipt where TCVoidReceipt.RecNum = TCReceipt.RecNum)",
            cn, {billNo});
    const char *columns[] = {"Payment1", "Payment2", "Payment3"};
    // Several receipts' installments past what an amount holds are said by the
    // receipt that takes them there.
    for (; !rs.Eof(); rs.MoveNext())
        AddedUp(rs, "TCReceipt", [&] {
            for (int n = 0; n < 3; ++n)
                took[n] += rs[columns[n]].money();
        });
    rs.Close();
    return took;
}

} // namespace ledger
