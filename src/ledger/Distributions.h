#pragma once
// Distributions: the numbered batches in which receipts and voids are handed on
// to the taxing bodies (tbl_DisbDates, TCDistribution, TCVoidDistribution and
// the DisbNum of TCReceipt and TCVoidReceipt), their reversal, and the refund
// distributions (TCRefund.DisbNum). Each write is one unit of work that reads
// the batches again as they stand and refuses, writing nothing, when another
// program has changed them since the form read them.
#include "db/Recordset.h"
#include "vb/Date.h"

#include <functional>
#include <string>
#include <vector>

namespace ledger {

// The last receipt distribution on file: the highest batch number and its date.
struct LastBatch {
    bool any = false;
    long number = 0;
    // "mm/dd/yyyy", as the forms show it; empty when the row holds no date.
    std::string date;

    bool operator==(const LastBatch &other) const
    {
        return any == other.any && (!any || (number == other.number && date == other.date));
    }
};

LastBatch ReadLastBatch();

// The four characters every distribution number of the database begins with:
// TaxYear of the first Millfile row, cut or padded to four, blanks when there is
// none. The run stamps it, and the reversal and the distribution file find
// the batch by it, so that each finds what the run wrote.
std::string DistributionTaxYear(const db::Reader &cn);
std::string DistributionTaxYear();

// The distribution number of batch `number`: the tax year followed by the number as "00".
std::string DistributionNumber(const std::string &taxYear, long number);

struct ReceiptDistribution {
    // The last batch as the form showed it; the batch is refused when it is not the last as it stands.
    LastBatch shown;
    // The last batch's number again (a re-run, which extends it) or the next one.
    long number = 0;
    vb::Date date{};
    // The columns a receipt or void copies into its distribution row, those before
    // DisbNum and those after it.
    std::vector<std::string> columnsBefore, columnsAfter;
    // Told of each row before it is taken: its receipt number and whether it is a
    // void. It returns whether to go on: false stops the run with nothing written.
    std::function<bool(const std::string &recNum, bool isVoid)> progress;
};

enum class BatchStatus {
    Done,
    // Another program recorded or reversed a batch since the form read the last one.
    BatchesChanged,
    // Reversal: no batch on file.
    NothingOnFile,
    // Stopped by its progress before the end: nothing of the batch was written.
    Stopped,
};

struct BatchOutcome {
    BatchStatus status = BatchStatus::Done;
    // The last batch as it stands (after the write when done).
    LastBatch standing;
};

// Gives every undistributed receipt and void recorded on or before the date the
// batch's distribution number, copies them into the distribution tables, and
// records or moves the batch's date. A database failure, or a stop asked by
// the progress, leaves everything rolled back.
BatchOutcome DistributeReceipts(const ReceiptDistribution &distribution);

// Undoes the last batch whole: its distribution rows deleted, its receipts and
// voids undistributed again (DisbNum two blanks), its date row deleted. Refused
// unless the batch shown is the last one as it stands.
BatchOutcome ReverseLastDistribution(const LastBatch &shown);

// Refund distributions.

// The number of the next refund distribution: one more than the highest on file, 1 when none.
long NextRefundDistributionNumber();

// Opens the refunds not yet distributed, by receipt number and payee.
void OpenUndistributedRefunds(db::Recordset &refunds);

enum class RefundDistributionStatus {
    Distributed,
    // Another program distributed this refund meanwhile: `distributedIn` says where.
    AlreadyDistributed,
    // Gone since it was shown (its receipt voided).
    NotOnFile,
    // Another program made a refund distribution of this number, or a later one,
    // since the form took the number.
    NumberTaken,
    // Its receipt has been voided: a bounced payment's refund is never paid.
    ReceiptVoided,
    // The receipt's rest, with Apply Refunds open on it at a desk.
    BeingApplied,
    // The receipt's rest, and whether a desk has Apply Refunds open on it cannot
    // be told: `why` says why.
    HoldUnknown,
};

struct RefundDistributionOutcome {
    RefundDistributionStatus status = RefundDistributionStatus::Distributed;
    // The refund distribution it stands in; NumberTaken: the highest one on file.
    long distributedIn = 0;
    std::string why; // HoldUnknown: why, in the collector's words
};

// Puts one refund into refund distribution `number`, which this form has given
// `alreadyGiven` refunds so far: refused when the refund is no longer open, or
// when the number has meanwhile been used by another program, its receipt has
// been voided, or it is a rest that a desk is applying. A rest paid so is the
// owner's payee row from then on, numbered after the receipt's payees.
RefundDistributionOutcome DistributeRefund(const std::string &recNum, const vb::Variant &recNumID, long number,
                                           long alreadyGiven);

// The payee number a refund row shows while it waits for its distribution: its
// own, or for a rest the one DistributeRefund would give it now (the mark it
// carries until then is no payee's number). `row` names the row as IsRestPayee does.
std::string PayeeNumberShown(const std::string &recNum, const vb::Variant &recNumID, const std::string &row);

} // namespace ledger
