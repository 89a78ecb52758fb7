#include "ledger/Distributions.h"
#include "ledger/StoredFlags.h"

#include "ledger/StoredNumbers.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "ledger/Installation.h"
#include "ledger/Refunds.h"

#include "vb/Runtime.h"

#include <limits>

using core::gcnDatabase;
using core::gcnWritable;

namespace ledger {

namespace {

// A rest is numbered after the receipt's payees.
int NumberForRest(const std::optional<SavedRefund> &saved) { return saved ? saved->LastPayee + 1 : 1; }

// Rows copied a batch at a time: the run holds a batch of rows, not every row.
constexpr int kRowsPerRead = 500;

// The copy is made by the engine, column for column, so every value a receipt
// holds reaches its batch row as stored: a whole number beyond what the
// programs take, a text in any shape. Only the number is the run's own, and a
// flag goes over as its letter as the programs write it ("f" as "F"), the
// shape the batch table's CHECK holds it to. The rows of one read go over in
// one statement, in receipt-number order, which the file of the editions that
// take the rows as stored keeps.
std::string CopyStatement(const char *source, const char *target, const std::vector<std::string> &before,
                          const std::vector<std::string> &after, const std::string &taken)
{
    auto value = [&](const std::string &c) {
        return flag::LettersOf(source, c).empty() ? c : flag::WrittenSql(c) + " as " + c;
    };
    std::string names, values;
    for (const std::string &c : before) {
        names += c + ", ";
        values += value(c) + ", ";
    }
    values += "?";
    names += "DisbNum";
    for (const std::string &c : after) {
        names += ", " + c;
        values += ", " + value(c);
    }
    return std::string("Insert into ") + target + " (" + names + ") Select " + values + " from " + source +
           " where " + taken + " order by Recnum";
}

// Copies the undistributed rows of `source` recorded up to `key` into `target`
// and stamps them with `disbNum`, in receipt-number order. Returns false when
// the progress asked to stop.
bool DistributeTable(const char *source, const char *target, bool voids, const std::string &key,
                     const std::string &disbNum, const ReceiptDistribution &d)
{
    // A row without a receipt number has no day to be placed by: it waits, and
    // the data verification names it.
    const std::string undistributed = "(DisbNum Is Null or Trim(DisbNum) = '')";
    // The rows after the last read up to the last of this read: those the read
    // was told of (a receipt number stored on two rows brings both).
    const std::string taken = "Recnum > ? and Recnum <= ? and " + undistributed;
    const std::string copy = CopyStatement(source, target, d.columnsBefore, d.columnsAfter, taken);
    const std::string stamp = std::string("Update ") + source + " set DisbNum = ? where " + taken;
    const std::string read = "Select Top " + std::to_string(kRowsPerRead) + " Recnum from " + source +
                             " where Recnum > ? and Recnum <= ? and " + undistributed + " order by Recnum";
    vb::Variant after = std::string();
    for (;;) {
        db::Recordset rs;
        rs.Open(read, gcnDatabase, {after, key});
        if (rs.Eof())
            break;
        vb::Variant last;
        for (; !rs.Eof(); rs.MoveNext()) {
            last = rs["Recnum"];
            if (d.progress && !d.progress(last.text(), voids))
                return false;
        }
        rs.Close();
        ExecuteSQL(copy, {disbNum, after, last});
        ExecuteSQL(stamp, {disbNum, after, last});
        after = last;
    }
    return true;
}

} // namespace

std::string DistributionTaxYear(const db::Reader &cn)
{
    db::Recordset mill;
    OpenFirstMillfile(mill, cn);
    std::string year = mill.Eof() ? std::string() : mill["TaxYear"].text();
    mill.Close();
    return vb::FixedLength(year, 4);
}

std::string DistributionTaxYear() { return DistributionTaxYear(gcnDatabase); }

LastBatch ReadLastBatch()
{
    LastBatch last;
    db::Recordset rs;
    rs.Open("Select Top 1 * from tbl_DisbDates order by DisbNum desc", gcnDatabase);
    if (!rs.Eof()) {
        last.any = true;
        // A number stored as Null is batch 0, as the programs write a missing one.
        last.number = long(StoredWhole(rs["DisbNum"], "tbl_DisbDates.DisbNum", "the last distribution"));
        const vb::Variant date = rs["DisbDate"];
        last.date = date.isNull() || date.isEmpty() ? std::string() : vb::Format(date, "mm/dd/yyyy");
    }
    rs.Close();
    return last;
}

std::string DistributionNumber(const std::string &taxYear, long number)
{
    return vb::FixedLength(taxYear, 4) + vb::Format(vb::Variant(number), "00");
}

BatchOutcome DistributeReceipts(const ReceiptDistribution &d)
{
    BatchOutcome outcome;
    // The write lock is taken as the unit begins, so the batches read here stay
    // as they are until it ends.
    db::Transaction transaction(gcnWritable);
    outcome.standing = ReadLastBatch();
    if (!(outcome.standing == d.shown)) {
        outcome.status = BatchStatus::BatchesChanged;
        return outcome;
    }
    const bool rerun = d.shown.any && d.number == d.shown.number;
    const std::string disbNum = DistributionNumber(DistributionTaxYear(), d.number);
    const std::string date = vb::Format(vb::Variant(d.date), "mm/dd/yyyy");
    // Receipt numbers begin with the day they were recorded: every one of the day sorts below its "9999".
    const std::string key = vb::Mid(date, 7, 4) + vb::Mid(date, 1, 2) + vb::Mid(date, 4, 2) + "9999";
    // A receipt or void whose flag is no letter cannot be given to a batch:
    // its distribution would carry a flag no report or file can read.
    for (const char *table : {"TCReceipt", "TCVoidReceipt"})
        flag::StopAtNoLetter(table, {"PayFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag"},
                             "Recnum <= ? and (DisbNum Is Null or Trim(DisbNum) = '')", {key});
    // A stopped run is rolled back whole: a batch holds all its rows or none.
    if (!DistributeTable("TCReceipt", "TCDistribution", false, key, disbNum, d) ||
        !DistributeTable("TCVoidReceipt", "TCVoidDistribution", true, key, disbNum, d)) {
        outcome.status = BatchStatus::Stopped;
        return outcome;
    }
    // The batch as ReadLastBatch read it: a number stored as Null is batch 0.
    if (rerun)
        ExecuteOnFile("Update tbl_DisbDates set DisbDate = ? where nz(DisbNum) = ?", {date, d.number},
                      "Distribution #" + vb::Format(vb::Variant(d.number), "00") + " is no longer on file.");
    else
        ExecuteSQL("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {d.number, date});
    outcome.standing = ReadLastBatch();
    transaction.Commit();
    return outcome;
}

BatchOutcome ReverseLastDistribution(const LastBatch &shown)
{
    BatchOutcome outcome;
    db::Transaction transaction(gcnWritable);
    outcome.standing = ReadLastBatch();
    if (!outcome.standing.any && !shown.any) {
        outcome.status = BatchStatus::NothingOnFile;
        return outcome;
    }
    if (!(outcome.standing == shown)) {
        outcome.status = BatchStatus::BatchesChanged;
        return outcome;
    }
    const std::string disbNum = DistributionNumber(DistributionTaxYear(), shown.number);
    ExecuteSQL("Delete from TCDistribution where DisbNum = ?", {disbNum});
    ExecuteSQL("Delete from TCVoidDistribution where DisbNum = ?", {disbNum});
    ExecuteSQL("Update TCReceipt set DisbNum = '  ' where DisbNum = ?", {disbNum});
    ExecuteSQL("Update TCVoidReceipt set DisbNum = '  ' where DisbNum = ?", {disbNum});
    // A number stored as Null was read as batch 0: its date row goes with it.
    ExecuteSQL("Delete from tbl_DisbDates where nz(DisbNum) = ?", {shown.number});
    outcome.standing = ReadLastBatch();
    transaction.Commit();
    return outcome;
}

long NextRefundDistributionNumber()
{
    db::Recordset rs;
    rs.Open("Select Max(DisbNum) as MaxDisbNum from TCRefund", gcnDatabase);
    const vb::Variant highest = rs.Eof() ? vb::Variant(vb::Null) : rs["MaxDisbNum"];
    rs.Close();
    if (highest.isNull() || highest.isEmpty())
        return 1;
    const int64_t last = StoredWhole(highest, "TCRefund.DisbNum", "the last refund distribution");
    // The next number is written where the programs take 32 bits.
    if (last >= std::numeric_limits<int32_t>::max())
        throw vb::Error(vb::ErrorNumber::Overflow,
                        "TCRefund.DisbNum of the last refund distribution holds " + highest.text() +
                            ", the highest number a refund distribution can have, so the next one cannot be "
                            "numbered. Correct that row, or restore the last backup made before it was changed.");
    return long(last) + 1;
}

void OpenUndistributedRefunds(db::Recordset &refunds)
{
    refunds.Open("Select * from TCRefund where DisbNum = 0 or DisbNum is null order by RecNum, RecNumID",
                 gcnDatabase);
}

RefundDistributionOutcome DistributeRefund(const std::string &recNum, const vb::Variant &recNumID, long number,
                                           long alreadyGiven)
{
    RefundDistributionOutcome outcome;
    db::Transaction transaction(gcnWritable);
    db::Recordset row;
    // A payee number stored as Null is a row of its own, never the rest.
    const std::string refund = "the refund of receipt # " + recNum;
    const bool nullPayee = recNumID.isNull();
    const std::string payeeIs = nullPayee ? "RecNumID is null" : "RecNumID = ?";
    const vb::Variant payee = nullPayee ? vb::Variant() : vb::Variant(StoredWhole(recNumID, "TCRefund.RecNumID", refund));
    db::Params key{recNum};
    if (!nullPayee)
        key.push_back(payee);
    // A receipt number stored as Null is an empty one, as the refund walk shows it.
    row.Open("Select DisbNum from TCRefund where nz(RecNum) = ? and " + payeeIs, gcnDatabase, key);
    if (row.Eof()) {
        outcome.status = RefundDistributionStatus::NotOnFile;
        return outcome;
    }
    const vb::Variant disbNum = row["DisbNum"];
    row.Close();
    const int64_t given = StoredWhole(disbNum, "TCRefund.DisbNum", refund + ", payee " + payee.text());
    if (given != 0) {
        outcome.status = RefundDistributionStatus::AlreadyDistributed;
        outcome.distributedIn = long(given);
        return outcome;
    }
    const std::optional<SavedRefund> saved =
        vb::Trim(recNum).empty() ? std::nullopt : RefundOfReceipt(recNum, gcnDatabase);
    if (saved && saved->Voided) {
        outcome.status = RefundDistributionStatus::ReceiptVoided;
        return outcome;
    }
    const bool rest = IsRestPayee(recNumID, refund);
    // Read inside the unit of work: a desk taking its hold commits its payment
    // (or its Apply) only after the hold is taken.
    if (rest) {
        if (const db::HoldLook look = RefundHold::Look(recNum); look.MayBeHeld()) {
            outcome.status = look.state == db::HoldState::Held ? RefundDistributionStatus::BeingApplied
                                                               : RefundDistributionStatus::HoldUnknown;
            outcome.why = look.why;
            return outcome;
        }
    }
    // The number is this form's only while no other program has used it or a later one.
    db::Recordset taken;
    taken.Open("Select Max(DisbNum) as Highest, Sum(iif(DisbNum = ?, 1, 0)) as Given from TCRefund", gcnDatabase,
               {number});
    const long highest = long(StoredWhole(taken["Highest"], "TCRefund.DisbNum", "the last refund distribution"));
    const long givenHere = long(taken["Given"].whole());
    taken.Close();
    if (highest > number || givenHere != alreadyGiven) {
        outcome.status = RefundDistributionStatus::NumberTaken;
        outcome.distributedIn = highest;
        return outcome;
    }
    if (rest) {
        ExecuteOnFile("Update TCRefund set DisbNum = ?, RecNumID = ? where RecNum = ? and RecNumID = ?",
                      {number, NumberForRest(saved), recNum, kRestPayee},
                      "The refund is no longer on file.");
    } else {
        db::Params p{number, recNum};
        if (!nullPayee)
            p.push_back(vb::Variant(recNumID.whole()));
        ExecuteOnFile("Update TCRefund set DisbNum = ? where nz(RecNum) = ? and " + payeeIs, p,
                      "The refund is no longer on file.");
    }
    transaction.Commit();
    outcome.distributedIn = number;
    return outcome;
}

std::string PayeeNumberShown(const std::string &recNum, const vb::Variant &recNumID, const std::string &row)
{
    if (!IsRestPayee(recNumID, row))
        return recNumID.text();
    return std::to_string(NumberForRest(RefundOfReceipt(recNum)));
}

} // namespace ledger
