// The taxpayer and receipt searches on a duplicate of 100,000 bills and 100,000
// receipts: the time until the grid shows its first screen, and the requery.
// Run: build/bin/bench_queries   (the data is generated once, in a temporary folder)
#include "Setup.h"

#include "core/Database.h"
#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "forms/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long kBills = 100000;

struct Duplicate {
    std::string folder, path;
    Duplicate()
    {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/quarvel-bench-queries-XXXXXX";
        folder = ::mkdtemp(tmpl.data());
        ::setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
        setup::SetupOptions o;
        o.edition = setup::Edition::County;
        o.folder = folder;
        o.bills = kBills;
        o.seed = 42;
        path = setup::createDatabase(o);
        gcnDatabase.Open("DSN=TC2019-R");
        AddReceipts();
    }
    ~Duplicate()
    {
        gcnDatabase.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // One receipt per bill, numbered 10,000 a day from 1 July on.
    void AddReceipts()
    {
        db::Transaction transaction(gcnDatabase);
        db::Recordset bills;
        bills.Open("Select Control, BillNo, Name, Map, County, Twp from TCMaster", gcnDatabase);
        long n = 0;
        for (; !bills.Eof(); bills.MoveNext(), ++n) {
            vb::Date day = vb::Date::fromYMD(2019, 7, 1).addDays(int(n / 10000));
            char recnum[16];
            std::snprintf(recnum, sizeof recnum, "%04d%02d%02d%04ld", day.year(), day.month(), day.day(), n % 10000);
            gcnDatabase.Execute(
                "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, County, Twp, Payor, "
                "Checknum, PayFlag, DisbNum) values (?, ?, 0, ?, ?, ?, ?, ?, ?, 'BENCH', '1', 'F', '  ')",
                {bills["Control"], bills["BillNo"], std::string(recnum), bills["Name"], bills["Map"], day,
                 bills["County"], bills["Twp"]});
        }
        transaction.Commit();
    }
};

Duplicate &duplicate()
{
    static Duplicate d;
    return d;
}

// By name, bill number, control number and map number.
void BM_TaxpayerSearch(benchmark::State &state)
{
    duplicate();
    frmQueryTC &form = forms::Instance<frmQueryTC>();
    form.Show();
    struct Key {
        forms::OptionButton *option;
        forms::TextBox *box;
        const char *typed;
    };
    const Key keys[] = {{&form.optName, &form.txtName, "M"},
                        {&form.optBill, &form.txtBillNo, "50000"},
                        {&form.optControl, &form.txtControl, "5"},
                        {&form.optMap, &form.txtMap, "5"}};
    const Key &key = keys[state.range(0)];
    key.option->SetValue(true);
    for (auto _ : state) {
        key.box->SetText(key.typed);
        form.cmdSearch_Click();
        benchmark::DoNotOptimize(form.dtgMasterList.Columns("Bill #").Value());
        state.PauseTiming();
        if (form.dtgMasterList.RowCount() != kBills)
            state.SkipWithError("wrong row count");
        form.cmdClearScreen_Click();
        state.ResumeTiming();
    }
    form.Unload();
}
BENCHMARK(BM_TaxpayerSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_TaxpayerRequery(benchmark::State &state)
{
    duplicate();
    frmQueryTC &form = forms::Instance<frmQueryTC>();
    form.Show();
    form.txtName.SetText("M");
    form.cmdSearch_Click();
    for (auto _ : state) {
        form.Query_ReQuery();
        benchmark::DoNotOptimize(form.dtgMasterList.Columns("Bill #").Value());
    }
    form.Unload();
}
BENCHMARK(BM_TaxpayerRequery)->Unit(benchmark::kMillisecond);

void BM_ReceiptSearch(benchmark::State &state)
{
    duplicate();
    frmQueryReceipts &form = forms::Instance<frmQueryReceipts>();
    form.Show();
    for (auto _ : state) {
        form.txtRecNum.SetText("20190705");
        form.cmdSearch_Click();
        benchmark::DoNotOptimize(form.dtgMasterList.Columns("Receipt Number").Value());
        state.PauseTiming();
        if (form.dtgMasterList.RowCount() != kBills)
            state.SkipWithError("wrong row count");
        form.cmdClearScreen_Click();
        state.ResumeTiming();
    }
    form.Unload();
}
BENCHMARK(BM_ReceiptSearch)->Unit(benchmark::kMillisecond);

void BM_ReceiptSearchByName(benchmark::State &state)
{
    duplicate();
    frmQueryReceipts &form = forms::Instance<frmQueryReceipts>();
    form.Show();
    form.optName.SetValue(true);
    for (auto _ : state) {
        form.txtName.SetText("M");
        form.cmdSearch_Click();
        benchmark::DoNotOptimize(form.dtgMasterList.Columns("Receipt Number").Value());
        state.PauseTiming();
        form.cmdClearScreen_Click();
        state.ResumeTiming();
    }
    form.Unload();
}
BENCHMARK(BM_ReceiptSearchByName)->Unit(benchmark::kMillisecond);

void BM_ReceiptRequery(benchmark::State &state)
{
    duplicate();
    frmQueryReceipts &form = forms::Instance<frmQueryReceipts>();
    form.Show();
    form.txtRecNum.SetText("20190705");
    form.cmdSearch_Click();
    for (auto _ : state) {
        form.Query_ReQuery();
        benchmark::DoNotOptimize(form.dtgMasterList.Columns("Receipt Number").Value());
    }
    form.Unload();
}
BENCHMARK(BM_ReceiptRequery)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
