// A distribution run of 100,000 receipts on a duplicate of 100,000 bills, and
// the distribution file written from it.
// Run: build/bin/bench_distribution   (the duplicate is generated once, in a temporary folder)
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmDistributeReceipts.h"
#include "reports/distribution/frmPrintDistributionCounty.h"

#include "printing/Recording.h"

#include "forms/Application.h"

#include "BenchDuplicate.h"
#include "BenchSupport.h"
#include "ProductStatements.h"
#include "InWindow.h"
#include "QuietDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using core::gcnWritable;
using distribution::frmCreateDistributionFile;
using distribution::frmDistributeReceipts;

namespace {

// Drives the distribution forms as a user would and times three jobs: distributing the receipts,
// writing the distribution file and printing the report. Each job runs with and without a
// bench::InWindow, and the file also has a lower bound in BM_DistributionFile_WriteLimit. All of
// them share one static Distributions, whose Undistribute and Distribute bring the tables to a
// known state first, so the benchmarks do not depend on the order they run in.
constexpr long kBills = 100000;

// One receipt per bill, at most 9,000 a day, all in March 2019, none distributed.
void AddReceipts(const std::string &path)
{
    db::Connection c;
    c.Open("Database=" + path);
    // Emptied first, so the receipts inserted next are the only ones and no earlier distribution
    // is left.
    c.ExecuteNative("DELETE FROM TCReceipt; DELETE FROM TCVoidReceipt; DELETE FROM tbl_DisbDates;"
                    "DELETE FROM TCDistribution; DELETE FROM TCVoidDistribution;");
    // Recnum is the day and a number within it, from integer division of the rowid: 1 gives
    // 201903010001, 9000 gives 201903020000 and 100000 gives 201903121000. The six blanks in
    // DisbNum are the undistributed state that Undistribute restores.
    c.ExecuteNative("INSERT INTO TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, County, DCounty, C1Face, Twp, "
                    "DTwp, S1Face, Overage, PayFlag, DisbNum) SELECT Control, BillNo, 0, printf('201903%02d%04d', "
                    "rowid / 9000 + 1, rowid % 9000), Name, Map, County, DCounty, C1Face, Twp, DTwp, S1Face, 0, 'D', "
                    "'      ' FROM TCMaster");
    c.Close();
}

// The duplicate with its receipts, open on the shared connection.
struct Distributions {
    // Declared ahead of the constructor's work, which needs the finished file's path and the
    // address of dialogs. The destructor closes the connection before either member goes.
    bench::CountyDuplicate duplicate{"distribution", kBills, AddReceipts};
    bench::QuietDialogs dialogs;
    Distributions()
    {
        forms::App().SetDialogService(&dialogs);
        gcnWritable.Open("Database=" + duplicate.path);
    }
    ~Distributions() { gcnWritable.Close(); }
    void Undistribute()
    {
        // Takes back what Distribute did, so number 01 can be used again on the same receipts.
        gcnWritable.ExecuteNative("DELETE FROM TCDistribution; DELETE FROM tbl_DisbDates;"
                                  "UPDATE TCReceipt SET DisbNum = '      ';");
    }
    void Distribute()
    {
        frmDistributeReceipts &f = forms::Instance<frmDistributeReceipts>();
        f.Show();
        // Later than every receipt day, the last of which is 12 March for 100,000 bills.
        f.txtDisbDate.SetText("03/31/2019");
        f.txtDisbNum.SetText("01");
        f.cmdDistribute_Click();
    }
};

Distributions &duplicate()
{
    static Distributions d;
    return d;
}

void DistributionRun(benchmark::State &state, bool window)
{
    Distributions &d = duplicate();
    // Filled only for the window variant, and kept until the function returns so that it covers
    // every round.
    std::optional<bench::InWindow> shown;
    if (window)
        shown.emplace(d.dialogs);
    for (auto _ : state) {
        // Blanking DisbNum touches every receipt, so it is kept out of the figure.
        state.PauseTiming();
        d.Undistribute();
        state.ResumeTiming();
        d.Distribute();
    }
    db::Recordset rs;
    // Undistribute empties the table before each round, so this counts the last round's rows and
    // not the sum of all three.
    rs.Open("Select count(*) as N from TCDistribution", gcnWritable);
    state.counters["receipts"] = double(rs["N"].toLong());
    rs.Close();
}
void BM_DistributionRun(benchmark::State &state) { DistributionRun(state, false); }
void BM_DistributionRun_InWindow(benchmark::State &state) { DistributionRun(state, true); }
BENCHMARK(BM_DistributionRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DistributionRun_InWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void DistributionFile(benchmark::State &state, bool window)
{
    Distributions &d = duplicate();
    std::optional<bench::InWindow> shown;
    if (window)
        shown.emplace(d.dialogs);
    // One distribution made ahead of the timing serves all rounds, each of which creates the file
    // for number 01 again.
    d.Undistribute();
    d.Distribute();
    for (auto _ : state) {
        frmCreateDistributionFile &f = forms::Instance<frmCreateDistributionFile>();
        f.Show();
        f.txtDisbNum.SetText("01");
        f.cmdCreate_Click();
    }
    std::uintmax_t bytes = 0;
    std::error_code ec;
    // With the error code passed, a folder that is not there yields an empty walk instead of an
    // exception, and the counter shows 0.
    for (const auto &e : std::filesystem::directory_iterator(d.duplicate.folder + "/Dist-R", ec))
        if (e.path().extension() == ".txt") bytes += e.file_size(ec);
    state.counters["bytes"] = double(bytes);
}
// The report of the distribution just made, on the recording printer.
void DistributionReport(benchmark::State &state, bool window)
{
    Distributions &d = duplicate();
    d.Undistribute();
    d.Distribute();
    // The recording printer's name and the DeviceName set below must be the same, as that is how
    // the report's printer is chosen.
    printing::InstallRecordingPrinters({{"Report"}});
    gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Report' where PrinterType = 'Report'");
    std::optional<bench::InWindow> shown;
    if (window)
        shown.emplace(d.dialogs);
    for (auto _ : state) {
        frmPrintDistributionCounty &f = forms::Instance<frmPrintDistributionCounty>();
        f.Show();
        f.txtPrintDisbNum.SetText("01");
        f.cmdOK_Click();
        state.PauseTiming();
        // A reference to the recorder's own list, so the pages are counted before the list is
        // cleared. Clearing each round keeps the recorded pages from piling up in memory.
        const std::vector<printing::Job> &jobs = printing::RecordedJobs();
        state.counters["pages"] = jobs.empty() ? 0 : double(jobs.back().pages.size());
        printing::ClearRecordedJobs();
        state.ResumeTiming();
    }
}
void BM_DistributionReport(benchmark::State &state) { DistributionReport(state, false); }
void BM_DistributionReport_InWindow(benchmark::State &state) { DistributionReport(state, true); }
BENCHMARK(BM_DistributionReport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DistributionReport_InWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DistributionFile(benchmark::State &state) { DistributionFile(state, false); }
void BM_DistributionFile_InWindow(benchmark::State &state) { DistributionFile(state, true); }
BENCHMARK(BM_DistributionFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DistributionFile_InWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rows read as SQLite gives them and as many lines written to a file put
// in place: nothing else.
void BM_DistributionFile_WriteLimit(benchmark::State &state)
{
    Distributions &d = duplicate();
    // The rows to read exist only once a distribution has been made, and it is made untimed.
    d.Undistribute();
    d.Distribute();
    const std::string voids = bench::distributedRowsSql(ledger::DistributedTable::Voids),
                      receipts = bench::distributedRowsSql(ledger::DistributedTable::Receipts);
    for (auto _ : state) {
        // An empty string means success; any other text is reported as the benchmark's error and
        // ends the run.
        const std::string error = bench::WriteLimitFile(d.duplicate.path, voids, receipts, "201901", 200);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_DistributionFile_WriteLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed. The final 0 keeps
    // a value already set in the environment, so the run can still be shown on a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, bench::kWindowTwin);
}
