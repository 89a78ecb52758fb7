#include "ledger/BillHistory.h"

#include "core/Database.h"

#include "forms/Application.h"
#include "forms/Constants.h"

namespace ledger {

namespace {

// Opens the bill's rows of one kind of version and shows each with its message;
// a flag without rows leaves the recordset at its end.
void Walk(db::Recordset &rows, const char *sql, const std::string &billNo,
          const std::function<void(db::Recordset &)> &show, const char *message, const std::string &title)
{
    rows = db::Recordset();
    rows.Open(sql, gcnDatabase, {billNo});
    for (; !rows.Eof(); rows.MoveNext()) {
        show(rows);
        forms::MsgBox(message, forms::vbOKOnly, title);
    }
    if (!rows.Bof())
        rows.MoveLast();
}

} // namespace

void ShowBillHistory(const db::Recordset &master, const std::string &billNo, db::Recordset &adjust,
                     db::Recordset &address, const BillHistory &steps)
{
    const bool adjusted = steps.adjustments && master["AdjFlag"].text() == "A";
    const bool moved = master["CAddrFlag"].text() == "A";
    if (adjusted || moved)
        forms::MsgBox(adjusted ? "Original Bill Before Adjustment" : "Original Bill Before Address Change",
                      forms::vbOKOnly, steps.title);
    if (adjusted)
        Walk(adjust, "Select * from TCAdjust where BillNo = ? order by BillNo, AdjNo", billNo, steps.showAdjustment,
             "Adjustment Encountered", steps.title);
    if (moved)
        Walk(address, "Select * from TCAddress where BillNo = ? order by BillNo, AddrID", billNo, steps.showAddress,
             "Address Change Encountered", steps.title);
}

} // namespace ledger
