#include "ledger/Voids.h"

#include "ledger/BillVersions.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/RowChecks.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

namespace ledger {

namespace {

// The void row, and the refunds that go with the receipt; true when a refund
// had been distributed (then they all stay).
bool RecordVoid(const db::Recordset &receipt, const VoidColumns &v, const std::string &voidDate,
                const std::string &reason)
{
    const vb::Variant receiptNumber = receipt["RecNum"];
    ExecuteOnFile("Update TCReceipt set VDate = ? where RecNum = ?", {vb::Date::today(), receiptNumber},
                  "Receipt " + receiptNumber.text() + " is not on file.");

    Columns row{{"Control", receipt["Control"]}, {"BillNo", receipt["BillNo"]}, {"AdjNo", receipt["AdjNo"]},
                {"Recnum", receipt["RecNum"]},   {"Name", receipt["Name"]},     {"Map", receipt["Map"]},
                {"RDate", receipt["RDate"]}};
    for (const char *column : v.negated)
        row.push_back({column, vb::Variant(-receipt[column].money())});
    for (const char *column : v.kept)
        row.push_back({column, receipt[column]});
    row.insert(row.end(), {{"RDisbNum", receipt["DisbNum"]},
                           {"VDate", vb::Variant(voidDate)},
                           {"Reason", vb::Variant(reason)},
                           {"DisbNum", vb::Variant(std::string(6, ' '))}});
    InsertRow("TCVoidReceipt", row);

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

} // namespace

VoidResult ReadReceiptToVoid(const std::string &recNum, db::Recordset &receipt)
{
    VoidResult result;
    receipt.Open("Select * from TCReceipt where RecNum = ?", gcnDatabase, {recNum});
    if (receipt.Eof())
        return result;
    db::Recordset voided = gcnDatabase.Execute("Select * from TCVoidReceipt where RecNum = ?", {recNum});
    if (!voided.Eof()) {
        result.status = VoidStatus::AlreadyVoided;
        result.voidedOn = voided["VDate"];
        return result;
    }
    result.status = VoidStatus::Voidable;
    return result;
}

VoidResult VoidReceipt(const std::string &recNum, const VoidColumns &columns, const FlagsAfterVoid &flags,
                       const std::string &voidDate, const std::string &reason)
{
    db::Transaction transaction(gcnDatabase);
    db::Recordset receipt;
    VoidResult result = ReadReceiptToVoid(recNum, receipt);
    if (result.status != VoidStatus::Voidable)
        return result;

    const vb::Variant billNo = receipt["BillNo"];
    db::Recordset bill;
    // The bill's flags are set back with the void: without the bill there is no void.
    if (!OpenBill(bill, gcnDatabase, billNo))
        throw vb::Error(vb::ErrorNumber::Database, "Bill " + billNo.text() + " is not on file.");
    const Columns after = flags(bill, receipt);
    bill.Close();
    if (!after.empty()) {
        std::string sql = "Update TCMaster set ";
        db::Params p;
        for (const Column &c : after) {
            sql += std::string(p.empty() ? "" : ", ") + c.name + " = ?";
            p.push_back(c.value);
        }
        sql += " where Billno = ?";
        p.push_back(billNo);
        ExecuteOnFile(sql, p, "Bill " + billNo.text() + " is not on file.");
        result.billUpdate = sql;
    }

    result.refundsDistributed = RecordVoid(receipt, columns, voidDate, reason);
    transaction.Commit();
    result.status = VoidStatus::Voided;
    return result;
}

} // namespace ledger
