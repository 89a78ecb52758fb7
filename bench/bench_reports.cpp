// The receipt report over 100,000 receipts (a thousand of them voided within
// the period) on the recording printer, in receipt-number and bill-number order.
// Run: build/bin/bench_reports   (the data is generated once, in a temporary folder)
#include "ReceiptDuplicate.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "forms/Forms.h"
#include "printing/Recording.h"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "QuietDialogs.h"
#include "InWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using core::gcnWritable;
using core::gstrReceiptOrder;

namespace {

constexpr long kBills = 100000;

// One receipt per bill, every hundredth voided, open on the shared connection
// with the report printer assigned.
struct Receipts {
    bench::ReceiptDuplicate duplicate{kBills};
    Receipts()
    {
        gcnWritable.Open("Database=" + duplicate.path);
        gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Report' where PrinterType = 'Report'");
    }
    ~Receipts() { gcnWritable.Close(); }
};

Receipts &duplicate()
{
    static Receipts d;
    return d;
}

// Argument 0: receipt-number order; 1: bill-number order.
void ReceiptReport(benchmark::State &state, bool window)
{
    duplicate();
    bench::HidingDialogs answers;
    forms::App().SetDialogService(&answers);
    printing::InstallRecordingPrinters({{"Report"}});
    std::optional<bench::InWindow> shown;
    if (window)
        shown.emplace(answers);
    for (auto _ : state) {
        gstrReceiptOrder = state.range(0) ? "BILL" : "RECN";
        frmPrintReceiptReport &form = forms::Instance<frmPrintReceiptReport>();
        form.Show();
        form.txtStartDate.SetText("07/01/2019");
        form.txtEndDate.SetText("07/31/2019");
        form.cmdOK_Click();
        state.PauseTiming();
        const printing::Job &job = printing::RecordedJobs().back();
        state.counters["pages"] = double(job.pages.size());
        printing::ClearRecordedJobs();
        state.ResumeTiming();
    }
    shown.reset();
    forms::App().Reset();
    forms::App().SetDialogService(nullptr);
}
void BM_ReceiptReport(benchmark::State &state) { ReceiptReport(state, false); }
void BM_ReceiptReport_InWindow(benchmark::State &state) { ReceiptReport(state, true); }
BENCHMARK(BM_ReceiptReport)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReceiptReport_InWindow)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, bench::kWindowTwin);
}
