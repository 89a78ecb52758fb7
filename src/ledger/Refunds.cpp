#include "ledger/Refunds.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "vb/Runtime.h"

using core::gcnDatabase;
using core::gcnWritable;

namespace ledger {

RefundStatus RecordRefund(const Refund &r)
{
    db::Transaction transaction(gcnWritable);
    db::Recordset receipt;
    receipt.Open("Select TCReceipt.RecNum, TCVoidReceipt.RecNum as Voided from TCReceipt left join TCVoidReceipt "
                 "on TCVoidReceipt.RecNum = TCReceipt.RecNum where TCReceipt.RecNum = ?",
                 gcnDatabase, {r.RecNum});
    if (receipt.Eof())
        return RefundStatus::ReceiptNotOnFile;
    if (!receipt["Voided"].isNull())
        return RefundStatus::ReceiptVoided;
    receipt.Close();
    ExecuteSQL("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, Addr2, City, "
               "State, ZipCode, ZipCode2, Desc1, Refund, DisbNum, RDate) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
               {r.Control, r.BillNo, r.AdjNo, r.RecNum, r.RecNumID, r.Map, r.Name, r.Addr1, r.Addr2, r.City, r.State,
                r.ZipCode, r.ZipCode2, r.Desc1, r.Amount, vb::Date::today()});
    transaction.Commit();
    return RefundStatus::Recorded;
}

} // namespace ledger
