#include "ledger/Voids.h"

#include "core/Database.h"
#include "core/RowChecks.h"

#include "vb/Runtime.h"

namespace ledger {

bool RecordVoid(const db::Recordset &receipt, const std::vector<const char *> &negated,
                const std::vector<const char *> &kept, const std::string &voidDate, const std::string &reason)
{
    const vb::Variant receiptNumber = receipt["RecNum"];
    ExecuteOnFile("Update TCReceipt set VDate = ? where RecNum = ?", {vb::Date::today(), receiptNumber},
                  "Receipt " + receiptNumber.text() + " is not on file.");

    // The column names are the program's own; only the values are bound.
    std::string columns = "Control, BillNo, AdjNo, Recnum, Name, Map, RDate";
    db::Params p = {receipt["Control"], receipt["BillNo"], receipt["AdjNo"], receipt["RecNum"],
                    receipt["Name"],    receipt["Map"],    receipt["RDate"]};
    for (const char *column : negated) {
        columns += std::string(", ") + column;
        p.emplace_back(-receipt[column].money());
    }
    for (const char *column : kept) {
        columns += std::string(", ") + column;
        p.push_back(receipt[column]);
    }
    columns += ", RDisbNum, VDate, Reason, DisbNum";
    p.push_back(receipt["DisbNum"]);
    p.push_back(voidDate);
    p.push_back(reason);
    p.push_back(std::string(6, ' '));
    ExecuteSQL("Insert into TCVoidReceipt (" + columns + ") values (" + ParameterMarks(p.size()) + ")", p);

    // Decided on the refunds as they are now: all go, unless one is distributed.
    db::Recordset refunds = gcnDatabase.Execute(
        "Select count(*) as N, sum(iif(DisbNum <> 0, 1, 0)) as D from TCRefund where RecNum = ?", {receiptNumber});
    const bool any = refunds["N"].toLong() > 0;
    const bool distributed = any && refunds["D"].money() != vb::Currency();
    refunds.Close();
    if (any && !distributed)
        ExecuteSQL("Delete from TCRefund where RecNum = ?", {receiptNumber});
    return distributed;
}

} // namespace ledger
