#pragma once
// A county duplicate with receipts for the receipt report's benchmarks: as many
// receipts as asked, 10,000 a day from 1 July 2019 on (a bill pays again once
// every bill has paid, for more receipts than bills), every hundredth voided on
// the day after it was recorded. Made in SQL, so a million take seconds.
#include "BenchDuplicate.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bench {

inline constexpr long kReceiptBills = 100000; // the five-character bill numbers' ceiling

inline void addReceipts(const std::string &path, long receipts)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    const std::string n = std::to_string(receipts);
    const std::string sql =
        "BEGIN;"
        "CREATE TEMP TABLE n AS WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < " + n +
        ") SELECT i FROM k;"
        "INSERT INTO TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, County, DCounty, Twp, DTwp, "
        "Payor, Checknum, PayFlag, DisbNum) "
        "SELECT m.Control, m.BillNo, 0, strftime('%Y%m%d', '2019-07-01', '+' || (n.i / 10000) || ' days') || "
        "printf('%04d', n.i % 10000), m.Name, m.Map, date('2019-07-01', '+' || (n.i / 10000) || ' days'), "
        "m.County, m.DCounty - m.County, m.Twp, m.DTwp - m.Twp, 'BENCH', '1', 'D', '  ' "
        "FROM n JOIN TCMaster m ON m.rowid = (SELECT min(rowid) FROM TCMaster) + n.i % (SELECT count(*) FROM TCMaster) "
        "ORDER BY n.i;"
        "INSERT INTO TCVoidReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, VDate, County, DCounty, Twp, DTwp, "
        "Payor, Checknum, PayFlag) "
        "SELECT Control, BillNo, AdjNo, Recnum, Name, Map, date(RDate, '+1 days'), -County, -DCounty, -Twp, -DTwp, "
        "Payor, Checknum, PayFlag FROM TCReceipt WHERE rowid % 100 = 1;"
        "UPDATE tbl_Printers SET DeviceName = 'PDF' WHERE PrinterType = 'Report';"
        "COMMIT;";
    char *err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "failed";
        sqlite3_free(err);
        sqlite3_close(db);
        throw std::runtime_error("receipts: " + msg);
    }
    sqlite3_close(db);
}

// The duplicate of `receipts` receipts, kept per size under QUARVEL_BENCH_FOLDER.
struct ReceiptDuplicate : CountyDuplicate {
    explicit ReceiptDuplicate(long receipts)
        : CountyDuplicate(("receipts-" + std::to_string(receipts)).c_str(), std::min(receipts, kReceiptBills),
                          [receipts](const std::string &path) { addReceipts(path, receipts); })
    {
    }
};

// The report's period: every day the receipts were recorded on, and their voids.
inline constexpr const char *kFirstDay = "07/01/2019";
inline constexpr const char *kLastDay = "12/31/2019";

} // namespace bench
