// What a screen, a search and a file cost as the duplicate grows: 10,000, 100,000
// and 1,000,000 bills, each beside its twin doing the same work with nothing of
// ours around it: plain SQLite reading the same rows by the index
// ("_RawSqlite"), or the rows read and the file's bytes written ("_WriteLimit").
// Each twin's statements are made from the program's own (ProductStatements.h).
// Run: build/bin/bench_scale   (the duplicates are generated in a temporary folder,
// or kept under QUARVEL_BENCH_FOLDER; the 1,000,000 one takes about a minute)
#include "BenchSupport.h"
#include "ProductStatements.h"
#include "QuietDialogs.h"
#include "SizedDuplicate.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "distribution/frmCreateDistributionFile.h"
#include "queries/IndividualQuery.h"
#include "queries/frmQueryTC.h"

#include "db/Recordset.h"
#include "forms/Application.h"
#include "forms/Forms.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>
#include <string>

using core::gcnDatabase;
using core::gcnWritable;
using distribution::frmCreateDistributionFile;

namespace {

// The duplicate of `bills`, the shared connection open on it.
bench::SizedDuplicate &duplicate(long bills)
{
    static std::map<long, std::unique_ptr<bench::SizedDuplicate>> made;
    static bench::QuietDialogs dialogs;
    static long open = -1;
    auto &d = made[bills];
    if (!d) d = std::make_unique<bench::SizedDuplicate>(bills);
    if (open != bills) {
        forms::App().Reset();
        forms::App().SetDialogService(&dialogs);
        gcnWritable.Close();
        gcnWritable.Open("Database=" + d->path);
        open = bills;
    }
    return *d;
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (long n : {10000L, 100000L, 1000000L}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

constexpr int kScreenRows = 25;

using Raw = bench::RawStatement;

// ---------------------------------------------------------------- the taxpayer grid

const char *const kTypedName = "M";

// The grid's screen from row `first` on, every column, as the grid draws it.
void drawScreen(const forms::DataGrid &grid, int first)
{
    const int last = std::min(grid.RowCount(), first + kScreenRows);
    for (int row = std::max(0, first); row < last; ++row)
        for (int col = 0; col < grid.ColumnCount(); ++col) benchmark::DoNotOptimize(grid.CellValue(row, col));
}

// After a search by name and its first screen drawn, one screen down (or up)
// from the row the search found.
void gridScreen(benchmark::State &state, int step)
{
    duplicate(state.range(0));
    frmQueryTC &form = forms::Instance<frmQueryTC>();
    form.Show();
    form.optName.SetValue(true);
    for (auto _ : state) {
        state.PauseTiming();
        form.txtName.SetText(kTypedName);
        form.cmdSearch_Click();
        const int found = form.dtgMasterList.CurrentRow();
        drawScreen(form.dtgMasterList, found);
        state.ResumeTiming();
        drawScreen(form.dtgMasterList, found + step);
        state.PauseTiming();
        form.cmdClearScreen_Click();
        state.ResumeTiming();
    }
    form.Unload();
}

void BM_PageDown(benchmark::State &state) { gridScreen(state, kScreenRows); }
BENCHMARK(BM_PageDown)->Apply(sizes);
void BM_ScrollUp(benchmark::State &state) { gridScreen(state, -kScreenRows); }
BENCHMARK(BM_ScrollUp)->Apply(sizes);

// The held key: the first bill at or after the typed name, as the grid stands on
// it (or the `offset`-th after it).
std::pair<std::string, std::string> heldKey(const std::string &path, int offset = 0)
{
    Raw first(path, "SELECT Name, BillNo FROM " + bench::taxpayerGridTable() +
                        " WHERE Name >= ?1 ORDER BY Name, BillNo LIMIT 1 OFFSET ?2");
    if (!first.error.empty()) bench::twinCannotRun(first.error);
    sqlite3_bind_text(first.st, 1, kTypedName, -1, SQLITE_STATIC);
    sqlite3_bind_int(first.st, 2, offset);
    if (sqlite3_step(first.st) != SQLITE_ROW) bench::twinCannotRun("no bill at or after the typed name");
    return {reinterpret_cast<const char *>(sqlite3_column_text(first.st, 0)),
            reinterpret_cast<const char *>(sqlite3_column_text(first.st, 1))};
}

// Plain SQLite doing what the grid does: before each timed screen, the search's
// count of the bills and its first screen (so the library's page cache is as the
// search leaves it), then the 25 rows beside the held key.
void rawScreen(benchmark::State &state, const char *beside)
{
    const std::string path = duplicate(state.range(0)).path;
    const auto [name, billNo] = heldKey(path);
    const std::string screen = " LIMIT " + std::to_string(kScreenRows);
    const std::string columns = bench::taxpayerGridColumns();
    Raw count(path, "SELECT count(*) FROM " + bench::taxpayerGridTable());
    Raw first(path, columns + "WHERE (Name, BillNo) >= (?1, ?2) ORDER BY Name, BillNo" + screen);
    Raw raw(path, columns + beside + screen);
    if (!bench::prepared(state, {&count, &first, &raw})) return;
    for (auto _ : state) {
        state.PauseTiming();
        count.read({});
        first.read({name, billNo});
        state.ResumeTiming();
        if (raw.read({name, billNo}) != kScreenRows) {
            state.SkipWithError("short screen");
            break;
        }
    }
}

void BM_PageDown_RawSqlite(benchmark::State &state)
{
    rawScreen(state, "WHERE (Name, BillNo) > (?1, ?2) ORDER BY Name, BillNo");
}
BENCHMARK(BM_PageDown_RawSqlite)->Apply(sizes);

void BM_ScrollUp_RawSqlite(benchmark::State &state)
{
    rawScreen(state, "WHERE (Name, BillNo) < (?1, ?2) ORDER BY Name DESC, BillNo DESC");
}
BENCHMARK(BM_ScrollUp_RawSqlite)->Apply(sizes);

// The same beside a twin whose page cache is left as the search leaves the
// grid's: the "_RawSqlite" twin times its screen on a connection of its own,
// whose cache holds that screen's pages from the run before (and its page down
// reads the rows after the first found, which its first screen has just read).
// Here one connection, with the grid's cache size, counts the bills and the
// names before the typed one as the search does, reads the first screen, then
// the 25 rows after its last row or before its first.
void sameConnectionScreen(benchmark::State &state, const char *beside, int heldRow)
{
    const std::string path = duplicate(state.range(0)).path;
    const auto [name, billNo] = heldKey(path);
    const auto [heldName, heldBillNo] = heldKey(path, heldRow);
    const std::string screen = " LIMIT " + std::to_string(kScreenRows);
    const std::string columns = bench::taxpayerGridColumns(), table = bench::taxpayerGridTable();
    Raw raw(path, columns + beside + screen);
    sqlite3_exec(raw.db, "PRAGMA cache_size=-8192", nullptr, nullptr, nullptr);
    Raw count(raw, "SELECT count(*) FROM " + table);
    Raw before(raw, "SELECT count(*) FROM " + table + " WHERE Name < ?1");
    Raw first(raw, columns + "WHERE (Name, BillNo) >= (?1, ?2) ORDER BY Name, BillNo" + screen);
    if (!bench::prepared(state, {&raw, &count, &before, &first})) return;
    for (auto _ : state) {
        state.PauseTiming();
        count.read({});
        before.read({kTypedName});
        first.read({name, billNo});
        state.ResumeTiming();
        if (raw.read({heldName, heldBillNo}) != kScreenRows) {
            state.SkipWithError("short screen");
            break;
        }
    }
}

void BM_PageDown_SameConnection(benchmark::State &state)
{
    sameConnectionScreen(state, "WHERE (Name, BillNo) > (?1, ?2) ORDER BY Name, BillNo", kScreenRows - 1);
}
BENCHMARK(BM_PageDown_SameConnection)->Apply(sizes);

void BM_ScrollUp_SameConnection(benchmark::State &state)
{
    sameConnectionScreen(state, "WHERE (Name, BillNo) < (?1, ?2) ORDER BY Name DESC, BillNo DESC", 0);
}
BENCHMARK(BM_ScrollUp_SameConnection)->Apply(sizes);

// ---------------------------------------------------------------- the individual query

// A name and a map near the end of their orders.
struct FirstSearch {
    const queries::IndividualKey *key;
    const char *typed;
};
const FirstSearch kByName{&queries::kNameTrimmed, "ZIMMERMAN"};
const FirstSearch kByMap{&queries::kMapKey, "39-9"};

void BM_IndividualFirstSearch(benchmark::State &state, const FirstSearch *search)
{
    duplicate(state.range(0));
    // The typed value at every ? of the search, as the form binds it.
    const std::string sql = search->key->search;
    const db::Params typed(std::size_t(std::count(sql.begin(), sql.end(), '?')), std::string(search->typed));
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(sql, gcnWritable, typed);
        if (rs.Eof()) {
            state.SkipWithError("nothing found");
            break;
        }
        for (int i = 0; i < rs.FieldCount(); ++i) benchmark::DoNotOptimize(rs.Fields(i));
    }
}
BENCHMARK_CAPTURE(BM_IndividualFirstSearch, name, &kByName)->Apply(sizes);
BENCHMARK_CAPTURE(BM_IndividualFirstSearch, map, &kByMap)->Apply(sizes);

void BM_IndividualFirstSearch_RawSqlite(benchmark::State &state, const FirstSearch *search)
{
    // The very text the connection makes of the search, the typed value at
    // every parameter as the form binds it.
    const std::string path = duplicate(state.range(0)).path;
    Raw raw(path, gcnDatabase.Translate(search->key->search));
    if (!bench::prepared(state, {&raw})) return;
    const std::string typed = search->typed;
    for (auto _ : state) {
        for (int i = 1, n = sqlite3_bind_parameter_count(raw.st); i <= n; ++i)
            sqlite3_bind_text(raw.st, i, typed.data(), int(typed.size()), SQLITE_TRANSIENT);
        if (raw.read({}) != 1) {
            state.SkipWithError("nothing found");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_IndividualFirstSearch_RawSqlite, name, &kByName)->Apply(sizes);
BENCHMARK_CAPTURE(BM_IndividualFirstSearch_RawSqlite, map, &kByMap)->Apply(sizes);

// ---------------------------------------------------------------- the distribution file

// The bytes of the distribution files in the folder (their stamps not counted).
std::uintmax_t distributionFileBytes()
{
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(
             std::filesystem::path(gcnWritable.DatabasePath()).parent_path() / "Dist-R", ec))
        if (e.path().extension() == ".txt") bytes += e.file_size(ec);
    return bytes;
}

// Distribution 02: one row for every bill.
void BM_DistributionFile(benchmark::State &state)
{
    duplicate(state.range(0));
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        frmCreateDistributionFile &f = forms::Instance<frmCreateDistributionFile>();
        f.Show();
        f.txtDisbNum.SetText("02");
        f.cmdCreate_Click();
        state.PauseTiming();
        bytes = distributionFileBytes();
        if (bytes != std::uintmax_t(state.range(0)) * 202) {
            // Skipped runs take no more timing calls.
            state.SkipWithError("the file was not written whole");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DistributionFile)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The rows read as SQLite gives them and as many bytes written to a file beside
// the database, line by line, put in place as the form does: nothing else.
void BM_DistributionFile_WriteLimit(benchmark::State &state)
{
    const std::string path = duplicate(state.range(0)).path;
    const std::string voids = bench::distributedRowsSql(ledger::DistributedTable::Voids),
                      receipts = bench::distributedRowsSql(ledger::DistributedTable::Receipts);
    for (auto _ : state) {
        const std::string error = bench::WriteLimitFile(path, voids, receipts, "201902", 200);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_DistributionFile_WriteLimit)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::runWithRatios(argc, argv); }
