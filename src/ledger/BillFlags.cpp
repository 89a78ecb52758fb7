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

void SetBillFlag(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control, const std::string &value)
{
    db::Transaction transaction(gcnDatabase);
    ExecuteSQL(std::string("Update TCMaster set ") + ColumnOf(flag) + " = ? where Billno = ? and Control = ?",
               {value, billNo, control});
    transaction.Commit();
}

} // namespace ledger
