#pragma once
// Rows the reports and distributions cannot place: a key stored blank or Null
// (a bill without its number, a receipt without its receipt number) or a change
// stored without its date. The data verification names them for support.
#include <string>
#include <vector>

namespace ledger {

struct UnplacedRow {
    std::string table;   // "TCReceipt"
    std::string column;  // "Recnum"
    std::string missing; // "receipt number"
    std::string named;   // the row as the collector finds it: "Bill #     1, Control # 100001"
};

// Every such row, table by table in the order of the records' road (bills,
// their versions and changes, receipts, voids, distributions, refunds).
std::vector<UnplacedRow> RowsWithoutKeyOrDate();

} // namespace ledger
