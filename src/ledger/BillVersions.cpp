#include "ledger/BillVersions.h"

namespace ledger {

bool OpenBill(db::Recordset &bill, const db::Connection &cn, const vb::Variant &billNo)
{
    bill.Open("Select * from TCMaster where BillNo = ?", cn, {billNo});
    return !bill.Eof();
}

bool OpenBill(db::Recordset &bill, const db::Connection &cn, const vb::Variant &billNo, const vb::Variant &control)
{
    bill.Open("Select * from TCMaster where BillNo = ? and nz(Control) = ?", cn, {billNo, control.text()});
    return !bill.Eof();
}

bool OpenCurrentVersion(db::Recordset &versions, const db::Connection &cn, const vb::Variant &billNo)
{
    versions = db::Recordset();
    versions.Open("Select * from TCAdjust where BillNo = ? order by AdjNo", cn, {billNo});
    if (versions.Eof())
        return false;
    versions.MoveLast();
    return true;
}

} // namespace ledger
