#include "ledger/BillFlags.h"

#include "core/Database.h"

namespace ledger {

const char *ColumnOf(BillFlag flag)
{
    switch (flag) {
    case BillFlag::AdjFlag:
        return "AdjFlag";
    case BillFlag::CAddrFlag:
        return "CAddrFlag";
    case BillFlag::PayFlag:
        break;
    }
    return "PayFlag";
}

bool SetBillFlag(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control, const std::string &value)
{
    db::Transaction transaction(gcnDatabase);
    gcnDatabase.Execute(std::string("Update TCMaster set ") + ColumnOf(flag) + " = ? where Billno = ? and nz(Control) = ?",
                        {value, billNo, control.text()});
    const bool changed = gcnDatabase.RecordsAffected() > 0;
    transaction.Commit();
    return changed;
}

} // namespace ledger
