// The taxpayer and receipt searches on a duplicate of 100,000 bills and 100,000
// receipts: the time until the grid shows its first screen, and the requery;
// the individual query's steps. Each beside plain SQLite reading the same screen.
// Run: build/bin/bench_queries   (the data is generated once, in a temporary folder)
#include "BenchDuplicate.h"
#include "BenchSupport.h"
#include "ProductStatements.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "queries/frmQueryReceipts.h"
#include "queries/IndividualQuery.h"
#include "queries/frmQueryTC.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "forms/Forms.h"
#include "vb/Runtime.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

using core::gcnDatabase;
using core::gcnWritable;

namespace {

constexpr long kBills = 100000;

// One receipt per bill, numbered 10,000 a day from 1 July on.
void AddReceipts(const std::string &path)
{
    gcnWritable.Open("Database=" + path);
    db::Transaction transaction(gcnWritable);
    db::Recordset bills;
    bills.Open("Select Control, BillNo, Name, Map, County, Twp from TCMaster", gcnWritable);
    long n = 0;
    for (; !bills.Eof(); bills.MoveNext(), ++n) {
        vb::Date day = vb::Date::fromYMD(2019, 7, 1).addDays(int(n / 10000));
        char recnum[16];
        std::snprintf(recnum, sizeof recnum, "%04d%02d%02d%04ld", day.year(), day.month(), day.day(), n % 10000);
        gcnWritable.Execute(
            "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, County, Twp, Payor, "
            "Checknum, PayFlag, DisbNum) values (?, ?, 0, ?, ?, ?, ?, ?, ?, 'BENCH', '1', 'F', '  ')",
            {bills["Control"], bills["BillNo"], std::string(recnum), bills["Name"], bills["Map"], day,
             bills["County"], bills["Twp"]});
    }
    transaction.Commit();
    gcnWritable.Close();
}

// The duplicate with its receipts, open on the shared connection.
bench::CountyDuplicate &duplicate()
{
    static bench::CountyDuplicate d("queries", kBills, AddReceipts);
    if (!gcnWritable.IsOpen()) gcnWritable.Open("Database=" + d.path);
    return d;
}

constexpr int kScreenRows = 25; // what the grid shows at once

// The rows on screen from the current row on, every column, as the grid draws them.
void drawScreen(const forms::DataGrid &grid)
{
    int last = std::min(grid.RowCount(), grid.CurrentRow() + kScreenRows);
    for (int row = std::max(0, grid.CurrentRow()); row < last; ++row)
        for (int col = 0; col < grid.ColumnCount(); ++col) benchmark::DoNotOptimize(grid.CellValue(row, col));
}

// Plain SQLite on its own connection, on the duplicate, bound with one key.
struct Raw : bench::RawStatement {
    explicit Raw(const std::string &sql) : RawStatement(duplicate().path, sql) {}
    int read(const std::string &key, std::string *last = nullptr, int keyColumn = 0)
    {
        return RawStatement::read({key}, last, keyColumn);
    }
};

struct TaxpayerKey {
    const char *typed;
    const char *rawWhere; // the screen from the typed value on, in the key's order
};
const TaxpayerKey kName{"M", "WHERE Name >= ?1 ORDER BY Name, BillNo"};
const TaxpayerKey kBill{"50000", "WHERE BillNo >= ?1 ORDER BY BillNo"};
const TaxpayerKey kControl{"150000", "WHERE Control >= ?1 ORDER BY Control, BillNo"};
const TaxpayerKey kMap{"05-871", "WHERE Map >= ?1 ORDER BY Map, BillNo"};

void BM_TaxpayerSearch(benchmark::State &state, const TaxpayerKey *key)
{
    duplicate();
    frmQueryTC &form = forms::Instance<frmQueryTC>();
    form.Show();
    forms::OptionButton *option = key == &kName ? &form.optName
                                  : key == &kBill ? &form.optBill
                                  : key == &kControl ? &form.optControl
                                                     : &form.optMap;
    forms::TextBox *box = key == &kName ? &form.txtName
                          : key == &kBill ? &form.txtBillNo
                          : key == &kControl ? &form.txtControl
                                             : &form.txtMap;
    option->SetValue(true);
    for (auto _ : state) {
        box->SetText(key->typed);
        form.cmdSearch_Click();
        drawScreen(form.dtgMasterList);
        state.PauseTiming();
        if (form.dtgMasterList.RowCount() != kBills) {
            state.SkipWithError("wrong row count");
            break;
        }
        form.cmdClearScreen_Click();
        state.ResumeTiming();
    }
    form.Unload();
}
BENCHMARK_CAPTURE(BM_TaxpayerSearch, name, &kName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaxpayerSearch, bill, &kBill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaxpayerSearch, control, &kControl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaxpayerSearch, map, &kMap)->Unit(benchmark::kMillisecond);

void BM_TaxpayerSearch_RawSqlite(benchmark::State &state, const TaxpayerKey *key)
{
    duplicate();
    Raw raw(bench::taxpayerGridColumns() + key->rawWhere + " LIMIT " + std::to_string(kScreenRows));
    if (!bench::prepared(state, {&raw})) return;
    for (auto _ : state)
        if (raw.read(key == &kBill ? "50000" : key->typed) != kScreenRows) {
            state.SkipWithError("short screen");
            break;
        }
}
BENCHMARK_CAPTURE(BM_TaxpayerSearch_RawSqlite, name, &kName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaxpayerSearch_RawSqlite, bill, &kBill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaxpayerSearch_RawSqlite, control, &kControl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaxpayerSearch_RawSqlite, map, &kMap)->Unit(benchmark::kMillisecond);

void BM_TaxpayerRequery(benchmark::State &state)
{
    duplicate();
    frmQueryTC &form = forms::Instance<frmQueryTC>();
    form.Show();
    form.optName.SetValue(true);
    form.txtName.SetText("M");
    form.cmdSearch_Click();
    for (auto _ : state) {
        form.Query_ReQuery();
        drawScreen(form.dtgMasterList);
    }
    form.Unload();
}
BENCHMARK(BM_TaxpayerRequery)->Unit(benchmark::kMillisecond);

void BM_TaxpayerRequery_RawSqlite(benchmark::State &state)
{
    duplicate();
    Raw raw(bench::taxpayerGridColumns() + kName.rawWhere + " LIMIT " + std::to_string(kScreenRows));
    if (!bench::prepared(state, {&raw})) return;
    for (auto _ : state)
        if (raw.read("M") != kScreenRows) {
            state.SkipWithError("short screen");
            break;
        }
}
BENCHMARK(BM_TaxpayerRequery_RawSqlite)->Unit(benchmark::kMillisecond);

const char *const kReceiptScreen =
    "SELECT Control, BillNo, Name, Map, RecNum, RDate, (DCounty + DC1Face + DC2Face + DTwp + DS1Face + DS2Face + "
    "DS3Face + County + C1Face + C2Face + Twp + S1Face + S2Face + S3Face + PCounty + PC1Face + PC2Face + PTwp + "
    "PS1Face + PS2Face + PS3Face) AS Total, VDate, PayFlag FROM TCReceipt WHERE Recnum >= ?1 ORDER BY Recnum LIMIT 25";

void BM_ReceiptSearch(benchmark::State &state)
{
    duplicate();
    frmQueryReceipts &form = forms::Instance<frmQueryReceipts>();
    form.Show();
    for (auto _ : state) {
        form.txtRecNum.SetText("20190705");
        form.cmdSearch_Click();
        drawScreen(form.dtgMasterList);
        state.PauseTiming();
        if (form.dtgMasterList.RowCount() != kBills) {
            state.SkipWithError("wrong row count");
            break;
        }
        form.cmdClearScreen_Click();
        state.ResumeTiming();
    }
    form.Unload();
}
BENCHMARK(BM_ReceiptSearch)->Unit(benchmark::kMillisecond);

// The twin of both the search and the requery: the same screen read.
void ReceiptScreen_RawSqlite(benchmark::State &state)
{
    Raw raw(kReceiptScreen);
    for (auto _ : state)
        if (raw.read("20190705") != kScreenRows) {
            state.SkipWithError("short screen");
            break;
        }
}
BENCHMARK(ReceiptScreen_RawSqlite)->Name("BM_ReceiptSearch_RawSqlite")->Unit(benchmark::kMillisecond);

void BM_ReceiptRequery(benchmark::State &state)
{
    duplicate();
    frmQueryReceipts &form = forms::Instance<frmQueryReceipts>();
    form.Show();
    form.txtRecNum.SetText("20190705");
    form.cmdSearch_Click();
    for (auto _ : state) {
        form.Query_ReQuery();
        drawScreen(form.dtgMasterList);
    }
    form.Unload();
}
BENCHMARK(BM_ReceiptRequery)->Unit(benchmark::kMillisecond);

BENCHMARK(ReceiptScreen_RawSqlite)->Name("BM_ReceiptRequery_RawSqlite")->Unit(benchmark::kMillisecond);

// The individual query's steps: the query's own statements (queries::IndividualKey),
// from the bill shown to the next (and back, so the walk stays mid-file). The
// twin runs the very text the connection makes of each statement on plain
// SQLite, so a change to a statement or an index changes both.
struct Step {
    const queries::IndividualKey *key;
    const char *start;     // the key of the bill to start from
    const char *keyColumn; // joined with the bill number to give the next step's key; none for the bill number
    bool trimmed;          // the column's trailing blanks dropped, as the statement drops them
};
// The next step's key from the row found, its columns read by `column`.
template <class Column> std::string nextKey(const Step &step, Column column)
{
    if (!step.keyColumn) return column("BillNo");
    const std::string value = column(step.keyColumn);
    return (step.trimmed ? vb::RTrim(value) : value) + column("BillNo");
}
const Step kStepName{&queries::kNameTrimmed, "M", "Name", true};
const Step kStepControl{&queries::kControlKey, "150000", "Control", false};
const Step kStepMap{&queries::kMapKey, "05-871", "Map", false};
const Step kStepBill{&queries::kBillKey, "50000", nullptr, false};

void BM_IndividualStep(benchmark::State &state, const Step *step)
{
    duplicate();
    std::string key = step->start;
    bool forward = true;
    for (auto _ : state) {
        db::Recordset rs;
        rs.Open(forward ? step->key->forward : step->key->backward, gcnWritable, {key});
        if (rs.Eof()) {
            state.SkipWithError("no next bill");
            break;
        }
        for (int i = 0; i < rs.FieldCount(); ++i) benchmark::DoNotOptimize(rs.Fields(i));
        key = nextKey(*step, [&](const char *name) { return rs[name].text(); });
        forward = !forward;
    }
}
BENCHMARK_CAPTURE(BM_IndividualStep, name, &kStepName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndividualStep, control, &kStepControl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndividualStep, map, &kStepMap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndividualStep, bill, &kStepBill)->Unit(benchmark::kMillisecond);

void BM_IndividualStep_RawSqlite(benchmark::State &state, const Step *step)
{
    duplicate();
    Raw forwardStep(gcnDatabase.Translate(step->key->forward)), backwardStep(gcnDatabase.Translate(step->key->backward));
    for (Raw *r : {&forwardStep, &backwardStep})
        if (!r->error.empty()) {
            state.SkipWithError(r->error.c_str());
            return;
        }
    std::string key = step->start;
    bool forward = true;
    for (auto _ : state) {
        Raw &raw = forward ? forwardStep : backwardStep;
        sqlite3_bind_text(raw.st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(raw.st) != SQLITE_ROW) {
            state.SkipWithError("no next bill");
            break;
        }
        bench::readEveryColumn(raw.st);
        key = nextKey(*step, [&](const char *name) { return bench::ColumnText(raw.st, name); });
        sqlite3_reset(raw.st);
        forward = !forward;
    }
}
BENCHMARK_CAPTURE(BM_IndividualStep_RawSqlite, name, &kStepName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndividualStep_RawSqlite, control, &kStepControl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndividualStep_RawSqlite, map, &kStepMap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndividualStep_RawSqlite, bill, &kStepBill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::runWithRatios(argc, argv); }
