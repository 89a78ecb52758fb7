#include "ledger/Refunds.h"
#include "ledger/StoredNumbers.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "vb/Runtime.h"

#include <algorithm>
#include <map>

using core::gcnDatabase;
using core::gcnWritable;

namespace ledger {

namespace {

// What the rows of each receipt give out, summed exactly (never in SQL, whose
// sum of a money column is a binary float).
struct Given {
    vb::Currency sum;
    int lastPayee = 0;
};

// A number stored Null counts as 0, as the programs write them; one beyond the
// programs' whole numbers is said naming its column and row.
int WholeOr0(const vb::Variant &v, const char *column, const std::string &row)
{
    return v.isNull() || vb::Trim(v.text()).empty() ? 0 : int(StoredWhole(v, column, row));
}

void AddRow(Given &g, const db::Recordset &row, const std::string &recNum)
{
    g.sum += row["Refund"].money();
    g.lastPayee = std::max(g.lastPayee, WholeOr0(row["RecNumID"], "TCRefund.RecNumID",
                                                 "the refund of receipt # " + recNum));
}

SavedRefund SavedOf(const db::Recordset &receipt, const Given &given)
{
    SavedRefund r;
    r.RecNum = receipt["Recnum"].text();
    r.Control = receipt["Control"].text();
    r.BillNo = receipt["BillNo"].text();
    r.Map = receipt["Map"].text();
    r.AdjNo = WholeOr0(receipt["AdjNo"], "TCReceipt.AdjNo", "receipt # " + r.RecNum);
    r.Refund = receipt["Refund"].money();
    r.Voided = !receipt["Voided"].isNull();
    r.Distributed = !vb::Trim(receipt["DisbNum"].text()).empty();
    r.Given = given.sum;
    r.LastPayee = given.lastPayee;
    return r;
}

constexpr const char *kReceiptColumns =
    "Select TCReceipt.Recnum, TCReceipt.Control, TCReceipt.BillNo, TCReceipt.Map, TCReceipt.AdjNo, "
    "TCReceipt.Refund, TCReceipt.DisbNum, TCVoidReceipt.RecNum as Voided from TCReceipt left join TCVoidReceipt "
    "on TCVoidReceipt.RecNum = TCReceipt.RecNum ";

} // namespace

std::optional<SavedRefund> RefundOfReceipt(const std::string &recNum, const db::Reader &cn)
{
    db::Recordset receipt = cn.Execute(std::string(kReceiptColumns) + "where TCReceipt.RecNum = ?", {recNum});
    if (receipt.Eof())
        return std::nullopt;
    Given given;
    db::Recordset rows = cn.Execute("Select Refund, RecNumID from TCRefund where RecNum = ?", {recNum});
    for (; !rows.Eof(); rows.MoveNext())
        AddRow(given, rows, recNum);
    return SavedOf(receipt, given);
}

std::vector<SavedRefund> RefundsNotMadeUp(const db::Reader &cn)
{
    std::map<std::string, Given> given;
    db::Recordset rows = cn.Execute("Select RecNum, Refund, RecNumID from TCRefund");
    for (; !rows.Eof(); rows.MoveNext())
        AddRow(given[rows["RecNum"].text()], rows, rows["RecNum"].text());
    rows.Close();
    std::vector<SavedRefund> out;
    // Only receipts with a refund or rows of one: the others make up nothing.
    db::Recordset receipts =
        cn.Execute(std::string(kReceiptColumns) + "where TCReceipt.Refund <> 0 or TCReceipt.Recnum in "
                                                  "(Select RecNum from TCRefund) order by TCReceipt.Recnum");
    for (; !receipts.Eof(); receipts.MoveNext()) {
        if (!receipts["Voided"].isNull() || vb::Trim(receipts["Recnum"].text()).empty())
            continue;
        auto it = given.find(receipts["Recnum"].text());
        SavedRefund r = SavedOf(receipts, it == given.end() ? Given{} : it->second);
        if (!r.Left().isZero())
            out.push_back(std::move(r));
    }
    return out;
}

std::optional<OwnerAddress> OwnerAddressOf(const std::string &billNo, const db::Reader &cn)
{
    // Where the bill stands now, as the payment form shows it.
    return AddressAsItStands(cn, billNo);
}

RefundStatus RecordRefund(const Refund &r)
{
    db::Transaction transaction(gcnWritable);
    const std::optional<SavedRefund> saved = RefundOfReceipt(r.RecNum, gcnDatabase);
    if (!saved)
        return RefundStatus::ReceiptNotOnFile;
    if (saved->Voided)
        return RefundStatus::ReceiptVoided;
    // A rest given out once is not given out again, by this form or another.
    if (r.Amount > saved->Left())
        return RefundStatus::MoreThanLeft;
    // The payee's number follows the rows there now: another window may have
    // added one since this form counted them, and the number is the row's key.
    const int payee = std::max(r.RecNumID, saved->LastPayee + 1);
    ExecuteSQL("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, Addr2, City, "
               "State, ZipCode, ZipCode2, Desc1, Refund, DisbNum, RDate) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
               {r.Control, r.BillNo, r.AdjNo, r.RecNum, payee, r.Map, r.Name, r.Addr1, r.Addr2, r.City, r.State,
                r.ZipCode, r.ZipCode2, r.Desc1, r.Amount, vb::Date::today()});
    transaction.Commit();
    return RefundStatus::Recorded;
}

} // namespace ledger
