#pragma once
// A county duplicate of a given size for the benchmarks that show how a cost
// grows with the table: 10,000, 100,000 or 1,000,000 bills. Up to 100,000 the
// set-up's sample is the duplicate; a larger one copies those bills in SQL with
// one more leading character on the bill and control numbers (only a benchmark
// holds bill numbers longer than five characters), so every name and map comes
// once per copy. Every bill has one receipt not yet distributed, and one row of
// distribution 02 of 2019 (distribution 01 is left to the distribution run).
#include "BenchDuplicate.h"
#include "tools/Schema.h"

#include "db/Connection.h"
#include "db/Recordset.h"

#include <algorithm>
#include <string>

namespace bench {

constexpr long kSampleBills = 100000; // what five-character bill numbers hold

inline void CopyBills(db::Connection &c, long bills)
{
    std::string columns;
    for (const setup::ColumnDef &col : setup::columnsFor(*setup::findTable("TCMaster"), setup::Edition::County))
        if (col.name != "BillNo" && col.name != "Control") columns += ", " + col.name;
    db::Transaction t(c);
    for (long copy = 1; copy * kSampleBills < bills; ++copy) {
        const std::string k = std::to_string(copy);
        c.ExecuteNative("INSERT INTO TCMaster (BillNo, Control" + columns + ") SELECT '" + k + "' || BillNo, '" + k +
                        "' || Control" + columns + " FROM TCMaster WHERE rowid <= " + std::to_string(kSampleBills) +
                        " LIMIT " + std::to_string(bills - copy * kSampleBills));
    }
    t.Commit();
}

// One receipt a bill, 10,000 a day from 1 July 2019 (recorded at face), and the
// same rows distributed under 201902.
inline void AddMoneyRows(db::Connection &c)
{
    const std::string recnum = "strftime('%Y%m%d', '2019-07-01', '+' || ((rowid - 1) / 10000) || ' days') || "
                               "printf('%04d', (rowid - 1) % 10000)";
    const std::string amounts = "County, DCounty, PCounty, C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, "
                                "DTwp, PTwp, S1Face, DS1Face, PS1Face, S2Face, DS2Face, PS2Face, S3Face, DS3Face, "
                                "PS3Face";
    const std::string atFace = "County, 0, 0, C1Face, 0, 0, C2Face, 0, 0, Twp, 0, 0, S1Face, 0, 0, S2Face, 0, 0, "
                               "S3Face, 0, 0";
    db::Transaction t(c);
    c.ExecuteNative("DELETE FROM TCReceipt; DELETE FROM TCVoidReceipt; DELETE FROM TCDistribution; "
                    "DELETE FROM TCVoidDistribution; DELETE FROM tbl_DisbDates;");
    c.ExecuteNative("INSERT INTO TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, " + amounts +
                    ", Overage, Refund, Payor, Checknum, PayFlag, DisbNum) SELECT Control, BillNo, 0, " + recnum +
                    ", Name, Map, date('2019-07-01', '+' || ((rowid - 1) / 10000) || ' days'), " + atFace +
                    ", 0, 0, 'BENCH', '1001', 'F', '      ' FROM TCMaster ORDER BY rowid");
    c.ExecuteNative("INSERT INTO TCDistribution (Control, BillNo, AdjNo, Recnum, Name, Map, " + amounts +
                    ", Overage, PayFlag, DisbNum) SELECT Control, BillNo, AdjNo, Recnum, Name, Map, " + amounts +
                    ", Overage, PayFlag, '201902' FROM TCReceipt ORDER BY rowid");
    t.Commit();
}

struct SizedDuplicate : CountyDuplicate {
    explicit SizedDuplicate(long bills)
        : CountyDuplicate(("sized-" + std::to_string(bills)).c_str(), std::min(bills, kSampleBills),
                          [bills](const std::string &path) {
                              db::Connection c;
                              c.Open("Database=" + path);
                              CopyBills(c, bills);
                              AddMoneyRows(c);
                              c.Close();
                          })
    {
    }
};

} // namespace bench
