#pragma once
// What a distribution file was written from: one text that tells whether a
// batch's rows are still as they were when its file was written. A batch is
// changed by a run or a re-run under its number, a reversal and a restore.
#include "db/Recordset.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ledger {

// The two tables a batch's rows lie in, voids first as every file writes them.
enum class DistributedTable { Voids, Receipts };

// The rows of one table of the batch `disbNum`, every column, each with the
// payor and check number of its receipt (empty when it has none): in
// receipt-number order, or as the table returns them.
db::Recordset OpenDistributedRows(DistributedTable table, const std::string &disbNum, bool inReceiptOrder);
// Its statement, the batch's number its one parameter.
std::string DistributedRowsSql(DistributedTable table, bool inReceiptOrder);

// The batch's stamp taken while its rows are read once for a file: each row of
// OpenDistributedRows added as it is read, in either order, the rows of both
// tables in all. The stamp is the same whatever the order.
class BatchStamper {
public:
    explicit BatchStamper(std::string disbNum) : disbNum_(std::move(disbNum)) {}
    void Add(DistributedTable table, const db::Recordset &row);
    std::string Stamp() const;

private:
    std::string disbNum_;
    long rows_ = 0;
    uint64_t sums_[2] = {0, 0}; // by table: the sum of its rows' digests
};

// The batch `disbNum` (tax year and number, "201901") as the tables hold it
// now: the count and a digest of its distribution and void-distribution rows,
// every column, with the payor and check number of each row's receipt.
// Texts compare as they print: a Null as an empty text, trailing blanks not at all.
std::string BatchStamp(const std::string &disbNum);

// A digest of any text (64-bit FNV-1a, in hexadecimal), taken piece by piece
// as the text is written, so that nothing of it need be held.
class TextDigest {
public:
    void Add(std::string_view text);
    std::string Hex() const;
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

// The digest of a whole text: TextDigest over it at once.
std::string DigestOf(std::string_view text);

} // namespace ledger
