#include "ledger/BillVersions.h"

namespace ledger {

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
