// The database layer against plain SQLite on a duplicate of 100,000 bills.
// Run: build/bin/bench_db   (the duplicate is generated once, in a temporary folder)
#include "BenchDuplicate.h"
#include "BenchSupport.h"

#include "db/Connection.h"
#include "db/Recordset.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

// Times opening a connection, fetching single bills by number and reading the whole taxpayer grid
// through db::Connection and db::Recordset. The two reads each have a twin that does the same work
// on the sqlite3 C interface, opening the duplicate by its path instead of by DSN. Each benchmark
// calls duplicate() ahead of its loop, so generating the data never falls inside a timed round.
constexpr long kBills = 100000;

// The taxpayer query's grid statement: the three period sums and every column.
const char *kGrid =
    "Select DCounty+DC1Face+DC2Face+DTwp+DS1Face+DS2Face+DS3Face as Discount, "
    "County+C1Face+C2Face+Twp+S1Face+S2Face+S3Face as Face, "
    "PCounty+PC1Face+PC2Face+PTwp+PS1Face+PS2Face+PS3Face as Penalty, * from TCMaster Order by Name, BillNo";

bench::CountyDuplicate &duplicate()
{
    // Built on the first call and shared by the later benchmarks, whichever of them a filter
    // selects to run first.
    static bench::CountyDuplicate d("db", kBills);
    return d;
}

void BM_Open(benchmark::State &state)
{
    duplicate();
    for (auto _ : state) {
        db::Connection c;
        c.Open("DSN=TC2019-R");
        benchmark::DoNotOptimize(c.IsOpen());
        c.Close();
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

void BM_ReadOneBill(benchmark::State &state)
{
    duplicate();
    db::Connection c;
    c.Open("DSN=TC2019-R");
    long n = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 99000, so the walk reaches each number from 1 to 99000 before
        // repeating: 1, 7920, 15839, and after 95029 it wraps to 3948.
        std::string no = std::to_string(1 + (n++ * 7919) % 99000);
        // BillNo is matched right-aligned in five characters, so 1 becomes four blanks and "1".
        // The largest number, 99000, has five digits, so the subtraction cannot go below zero.
        no = std::string(5 - no.size(), ' ') + no;
        db::Recordset rs;
        rs.Open("Select * from TCMaster where BillNo = ?", c, {no});
        benchmark::DoNotOptimize(rs.Fields("Name"));
        benchmark::DoNotOptimize(rs.Fields("County"));
    }
}
BENCHMARK(BM_ReadOneBill)->Unit(benchmark::kMicrosecond);

void BM_ReadOneBill_RawSqlite(benchmark::State &state)
{
    duplicate();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(duplicate().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *st = nullptr;
    // Prepared once ahead of the loop, so a round pays only for bind, step and reset.
    sqlite3_prepare_v2(db, "SELECT * FROM TCMaster WHERE BillNo = ?1", -1, &st, nullptr);
    // Read by position, found once: the least work.
    int name = 0, county = 0;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        std::string c = sqlite3_column_name(st, i);
        if (c == "Name") name = i;
        if (c == "County") county = i;
    }
    long n = 0;
    for (auto _ : state) {
        std::string no = std::to_string(1 + (n++ * 7919) % 99000);
        no = std::string(5 - no.size(), ' ') + no;
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the binding outlives this round's
        // string.
        sqlite3_bind_text(st, 1, no.data(), int(no.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) {
            state.SkipWithError("bill not found");
            break;
        }
        std::string s(reinterpret_cast<const char *>(sqlite3_column_text(st, name)));
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, county));
        // A stepped statement must be reset before the next bind, which would otherwise be
        // refused.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_ReadOneBill_RawSqlite)->Unit(benchmark::kMicrosecond);

void BM_TaxpayerGrid(benchmark::State &state)
{
    duplicate();
    db::Connection c;
    c.Open("DSN=TC2019-R");
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(kGrid, c);
        int fields = rs.FieldCount();
        long rows = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++rows)
            for (int i = 0; i < fields; ++i) benchmark::DoNotOptimize(rs.Fields(i));
        if (rows != kBills) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}
BENCHMARK(BM_TaxpayerGrid)->Unit(benchmark::kMillisecond);

void BM_TaxpayerGrid_RawSqlite(benchmark::State &state)
{
    duplicate();
    db::Connection c;
    c.Open("DSN=TC2019-R");
    const std::string sql = c.Translate(kGrid); // the same statement as SQLite runs it
    c.Close();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(duplicate().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        // Prepared inside the loop, as rs.Open is in BM_TaxpayerGrid, so both sides pay for it
        // each round.
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        long rows = 0;
        for (; sqlite3_step(st) == SQLITE_ROW; ++rows) bench::readEveryColumn(st);
        sqlite3_finalize(st);
        // A step that fails ends the loop above just as the last row does, and the count tells
        // them apart. The statement is already finalized here, so leaving early still lets
        // sqlite3_close succeed.
        if (rows != kBills) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_TaxpayerGrid_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::runWithRatios(argc, argv); }
