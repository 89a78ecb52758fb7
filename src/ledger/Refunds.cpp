/*
 * Keeps each receipt's refund as TCRefund rows and checks that they add up to it. Both readings,
 * of one receipt and of the whole file, total the rows through AddRow and join the totals to the
 * receipt in SavedOf. WriteRefundRest starts a refund as one rest row, RecordRefund moves amounts
 * from it to payees, and RecordDifferenceAsRest adds what no row holds. The last two read the
 * receipt again inside their own transaction, and a return before Commit leaves nothing written.
 */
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

// What the rows of each receipt hold, summed exactly (never in SQL, whose sum
// of a money column is a binary float).
struct Given {
    // The sum takes in every row, while the rest takes in only rest rows not yet distributed, so
    // sum less rest is what has already gone to payees or a distribution.
    vb::Currency sum, rest;
    bool hasRest = false;
    int lastPayee = 0;
};

// A number stored Null counts as 0, as the programs write them; one beyond the
// programs' whole numbers is said naming its column and row.
int WholeOr0(const vb::Variant &v, const char *column, const std::string &row)
{
    // Blank text is caught here along with Null, so StoredWhole is asked only about a value that
    // has something in it.
    return v.isNull() || vb::Trim(v.text()).empty() ? 0 : int(StoredWhole(v, column, row));
}

// Adds one TCRefund row to its receipt's totals. A row of 30.00 for payee 1 and a rest row of
// 20.00 with DisbNum 0 give sum 50.00, rest 20.00 and lastPayee 1.
void AddRow(Given &g, const db::Recordset &row, const std::string &recNum)
{
    g.sum += row["Refund"].money();
    const vb::Variant payee = row["RecNumID"];
    const std::string named = "the refund of receipt # " + recNum;
    const int payeeNumber = WholeOr0(payee, "TCRefund.RecNumID", named);
    // A rest row that carries a distribution number still counts in the sum but is no longer there
    // to give out.
    if (IsRestPayee(payee, named) && WholeOr0(row["DisbNum"], "TCRefund.DisbNum", named) == 0) {
        g.rest += row["Refund"].money();
        g.hasRest = true;
    }
    // The maximum starts from 0, so the rest's -1 never shows here: a receipt with only a rest row
    // keeps lastPayee 0 and its first payee becomes 1.
    g.lastPayee = std::max(g.lastPayee, payeeNumber);
}

// Expects the receipt's row to come from kReceiptColumns, since Voided is a name that only that
// query gives.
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
    r.Rest = given.rest;
    r.HasRest = given.hasRest;
    r.LastPayee = given.lastPayee;
    return r;
}

// The left join keeps receipts that have no void row; for them Voided is Null, which is how
// SavedOf and RefundsNotMadeUp tell a standing receipt. Callers append their own where clause,
// hence the space at the end.
constexpr const char *kReceiptColumns =
    "Select TCReceipt.Recnum, TCReceipt.Control, TCReceipt.BillNo, TCReceipt.Map, TCReceipt.AdjNo, "
    "TCReceipt.Refund, TCReceipt.DisbNum, TCVoidReceipt.RecNum as Voided from TCReceipt left join TCVoidReceipt "
    "on TCVoidReceipt.RecNum = TCReceipt.RecNum ";

// Rows without a receipt number, by bill.
struct Unnamed {
    int rows = 0;
    vb::Currency held;
};
// The number is tested here rather than in the query, so Null and blanks alike count as no receipt
// number. The map is keyed by the trimmed bill number, and lookups must trim theirs too.
std::map<std::string, Unnamed> RowsWithoutReceipt(const db::Reader &cn)
{
    std::map<std::string, Unnamed> out;
    db::Recordset rows = cn.Execute("Select RecNum, BillNo, Refund from TCRefund");
    for (; !rows.Eof(); rows.MoveNext()) {
        if (!vb::Trim(rows["RecNum"].text()).empty())
            continue;
        Unnamed &u = out[vb::Trim(rows["BillNo"].text())];
        ++u.rows;
        u.held += rows["Refund"].money();
    }
    return out;
}

// DisbNum is written as 0, the mark of a row not yet distributed that AddRow and the rest's
// updates look for.
void InsertRefundRow(const Refund &r, int payee)
{
    ExecuteSQL("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, Addr2, City, "
               "State, ZipCode, ZipCode2, Desc1, Refund, DisbNum, RDate) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
               {r.Control, r.BillNo, r.AdjNo, r.RecNum, payee, r.Map, r.Name, r.Addr1, r.Addr2, r.City, r.State,
                r.ZipCode, r.ZipCode2, r.Desc1, r.Amount, vb::Date::today()});
}

// Take and Look both build their key here; if the two differed, a desk would not see another's
// hold.
std::string HoldKey(const std::string &recNum) { return "refund " + recNum; }

} // namespace

bool IsRestPayee(const vb::Variant &recNumID, const std::string &row)
{
    // Only a row numbered as the rest is the rest: a number stored Null is a payee's.
    return !recNumID.isNull() && WholeOr0(recNumID, "TCRefund.RecNumID", row) == kRestPayee;
}

void WriteRefundRest(const std::string &recNum, const vb::Variant &control, const vb::Variant &billNo,
                     const vb::Variant &adjNo, const vb::Variant &map, const OwnerAddress &owner,
                     const vb::Currency &refund)
{
    // A payment without an overpayment gets no row at all, so its receipt later reads as having no
    // rest.
    if (refund <= vb::Currency())
        return;
    InsertRefundRow({.Control = control.text(),
                     .BillNo = billNo.text(),
                     .Map = map.text(),
                     .AdjNo = WholeOr0(adjNo, "TCReceipt.AdjNo", "receipt # " + recNum),
                     .RecNum = recNum,
                     .Name = owner.Name,
                     .Addr1 = owner.Addr1,
                     .Addr2 = owner.Addr2,
                     .City = owner.City,
                     .State = owner.State,
                     .ZipCode = owner.ZipCode,
                     .ZipCode2 = owner.ZipCode2,
                     .Desc1 = kRestReason,
                     .Amount = refund},
                    kRestPayee);
}

// A receipt without refund rows still gives a result, with zero totals; only a missing receipt
// gives nullopt.
std::optional<SavedRefund> RefundOfReceipt(const std::string &recNum, const db::Reader &cn)
{
    db::Recordset receipt = cn.Execute(std::string(kReceiptColumns) + "where TCReceipt.RecNum = ?", {recNum});
    if (receipt.Eof())
        return std::nullopt;
    Given given;
    db::Recordset rows = cn.Execute("Select Refund, RecNumID, DisbNum from TCRefund where RecNum = ?", {recNum});
    for (; !rows.Eof(); rows.MoveNext())
        AddRow(given, rows, recNum);
    return SavedOf(receipt, given);
}

std::string NotMadeUpSentence(const SavedRefund &r)
{
    return "The refund of Receipt # " + r.RecNum + " for Bill # " + vb::Trim(r.BillNo) + " is " +
           vb::Format(r.Refund, "$###,###,##0.00") + ", but its refund rows give out " +
           vb::Format(r.Given, "$###,###,##0.00") + ".";
}

// Totals all refund rows in one pass, then matches them to the receipts, which spares a query for
// each receipt.
std::vector<RefundNotMadeUp> RefundsNotMadeUp(const db::Reader &cn)
{
    std::map<std::string, Given> given;
    db::Recordset rows = cn.Execute("Select RecNum, Refund, RecNumID, DisbNum from TCRefund");
    for (; !rows.Eof(); rows.MoveNext())
        AddRow(given[rows["RecNum"].text()], rows, rows["RecNum"].text());
    rows.Close();
    const std::map<std::string, Unnamed> unnamed = RowsWithoutReceipt(cn);
    std::vector<RefundNotMadeUp> out;
    // Only receipts with a refund or rows of one: the others make up nothing.
    db::Recordset receipts =
        cn.Execute(std::string(kReceiptColumns) + "where TCReceipt.Refund <> 0 or TCReceipt.Recnum in "
                                                  "(Select RecNum from TCRefund) order by TCReceipt.Recnum");
    for (; !receipts.Eof(); receipts.MoveNext()) {
        if (!receipts["Voided"].isNull() || vb::Trim(receipts["Recnum"].text()).empty())
            continue;
        auto it = given.find(receipts["Recnum"].text());
        // A receipt whose Refund has no rows at all gets empty totals, so the whole of it counts
        // as unrecorded.
        RefundNotMadeUp r{SavedOf(receipts, it == given.end() ? Given{} : it->second), 0, {}};
        // Differences both ways are kept: rows that give out more than the Refund make Unrecorded
        // negative, not zero.
        if (r.refund.Unrecorded().isZero())
            continue;
        if (auto u = unnamed.find(vb::Trim(r.refund.BillNo)); u != unnamed.end()) {
            r.rowsWithoutReceipt = u->second.rows;
            r.heldWithoutReceipt = u->second.held;
        }
        out.push_back(std::move(r));
    }
    return out;
}

DifferenceStatus RecordDifferenceAsRest(const std::string &recNum, const OwnerAddress &owner)
{
    db::Transaction transaction(gcnWritable);
    const std::optional<SavedRefund> saved = RefundOfReceipt(recNum, gcnDatabase);
    if (!saved)
        return DifferenceStatus::NotOnFile;
    if (saved->Voided)
        return DifferenceStatus::Voided;
    const vb::Currency difference = saved->Unrecorded();
    // A negative difference stops here as well, since the rows then already hold more than the
    // Refund.
    if (difference <= vb::Currency())
        return DifferenceStatus::NothingToGive;
    // A row of this bill without a receipt number may be part of this very refund, and giving out
    // the difference could then pay it twice.
    if (RowsWithoutReceipt(gcnDatabase).count(vb::Trim(saved->BillNo)))
        return DifferenceStatus::RowsWithoutReceipt;
    // With Refund 50.00 and rows of 20.00 to a payee and 10.00 as rest, the difference is 20.00
    // and the rest becomes 30.00, so the rows make up 50.00. Joining the existing rest keeps it to
    // one open rest row.
    if (saved->HasRest) {
        ExecuteOnFile("Update TCRefund set Refund = ? where RecNum = ? and RecNumID = ? and nz(DisbNum) = 0",
                      {saved->Rest + difference, recNum, kRestPayee}, "The refund of receipt " + recNum + " is not on file.");
    } else {
        vb::Variant adjNo(saved->AdjNo);
        WriteRefundRest(recNum, saved->Control, saved->BillNo, adjNo, saved->Map, owner, difference);
    }
    transaction.Commit();
    return DifferenceStatus::Recorded;
}

std::optional<OwnerAddress> OwnerAddressOf(const std::string &billNo, const db::Reader &cn)
{
    // Where the bill stands now, as the payment form shows it.
    return AddressAsItStands(cn, billNo);
}

// Splits an amount off the rest, leaving the sum of the rows unchanged. With a rest of 50.00 and
// last payee 1, an amount of 20.00 becomes payee 2's row and the rest drops to 30.00; an amount of
// 50.00 removes the rest row.
RefundStatus RecordRefund(const Refund &r)
{
    db::Transaction transaction(gcnWritable);
    const std::optional<SavedRefund> saved = RefundOfReceipt(r.RecNum, gcnDatabase);
    if (!saved)
        return RefundStatus::ReceiptNotOnFile;
    if (saved->Voided)
        return RefundStatus::ReceiptVoided;
    // Only the rest is given out: what a payee or a distribution has is not given again.
    if (!saved->HasRest || r.Amount > saved->Rest)
        return RefundStatus::MoreThanLeft;
    // The bill and version are the receipt's, as saved; the payee's number
    // follows the rows there now: another window may have added one, and the
    // number is the row's key.
    Refund row = r;
    row.Control = saved->Control;
    row.BillNo = saved->BillNo;
    row.Map = saved->Map;
    row.AdjNo = saved->AdjNo;
    InsertRefundRow(row, saved->LastPayee + 1);
    // When no open rest row is changed, ExecuteOnFile raises before the Commit, so the payee's row
    // just inserted is undone with it.
    if (r.Amount == saved->Rest)
        ExecuteOnFile("Delete from TCRefund where RecNum = ? and RecNumID = ? and nz(DisbNum) = 0", {r.RecNum, kRestPayee},
                      "The refund of receipt " + r.RecNum + " is not on file.");
    else
        ExecuteOnFile("Update TCRefund set Refund = ? where RecNum = ? and RecNumID = ? and nz(DisbNum) = 0",
                      {saved->Rest - r.Amount, r.RecNum, kRestPayee},
                      "The refund of receipt " + r.RecNum + " is not on file.");
    transaction.Commit();
    return RefundStatus::Recorded;
}

// The hold is tied to the database's path as well as the receipt, so the same receipt number in
// another database does not collide with it.
RefundHold RefundHold::Take(const std::string &recNum)
{
    RefundHold hold;
    hold.hold_ = db::KeyHold::Take(gcnDatabase.DatabasePath(), HoldKey(recNum));
    return hold;
}

db::HoldLook RefundHold::Look(const std::string &recNum)
{
    return db::KeyHold::Look(gcnDatabase.DatabasePath(), HoldKey(recNum));
}

} // namespace ledger
