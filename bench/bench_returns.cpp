// The tax returns over a duplicate of 100,000 bills, a third of them unpaid, and a
// county interim #1 database of 2,000 bills, printed on the recording printer:
// both lists read and merged by name, every returned bill's entry, the page totals,
// the closing totals and the certification; and the returns proof of the main
// database. Each beside its twin in a real window of the toolkit.
// Run: build/bin/bench_returns
#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "reports/returns/frmPrintReturnsProof.h"

#include "tools/Setup.h"

#include "core/Database.h"

#include "db/Recordset.h"
#include "forms/Forms.h"
#include "printing/Recording.h"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "InWindow.h"
#include "ReturnsDuplicate.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr long kBills = 100000;

bench::ReturnsDuplicate &duplicate()
{
    static bench::ReturnsDuplicate d(kBills, "returns", "Report");
    return d;
}

// One run of `Form` through `click`, with or without a window around it.
template <class Form>
void Run(benchmark::State &state, bool window, void (Form::*click)())
{
    duplicate();
    bench::AnswerOK answers;
    forms::App().SetDialogService(&answers);
    printing::InstallRecordingPrinters({{"Report"}});
    std::optional<bench::InWindow> shown;
    if (window)
        shown.emplace(answers);
    for (auto _ : state) {
        state.PauseTiming();
        printing::ClearRecordedJobs();
        Form &form = forms::Instance<Form>();
        form.Show();
        state.ResumeTiming();

        (form.*click)();

        state.PauseTiming();
        const std::vector<printing::Job> &jobs = printing::RecordedJobs();
        state.counters["pages"] = jobs.empty() ? 0 : double(jobs.back().pages.size());
        state.ResumeTiming();
    }
}

void BM_TaxReturns(benchmark::State &state)
{
    Run(state, false, &frmPrintLeftForCollectionReport::cmdPrint_Click);
}
void BM_TaxReturns_InWindow(benchmark::State &state)
{
    Run(state, true, &frmPrintLeftForCollectionReport::cmdPrint_Click);
}
// The proof of the same 33,334 unpaid bills of the main database.
void BM_ReturnsProof(benchmark::State &state) { Run(state, false, &frmPrintReturnsProof::cmdOK_Click); }
void BM_ReturnsProof_InWindow(benchmark::State &state) { Run(state, true, &frmPrintReturnsProof::cmdOK_Click); }
BENCHMARK(BM_TaxReturns)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_TaxReturns_InWindow)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReturnsProof)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReturnsProof_InWindow)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, bench::kWindowTwin);
}
