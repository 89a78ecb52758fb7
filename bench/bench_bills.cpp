// The mortgage-company update on a duplicate of 100,000 bills: a generated
// payment file of 10,000 records, every one at its bill's discount total, posted
// as receipts through the update form. Target: the whole run within 10 s.
// Run: build/bin/bench_bills
#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "bills/frmMortgageCompanies.h"

#include "db/Recordset.h"
#include "forms/Application.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include "BenchDuplicate.h"
#include "BenchSupport.h"
#include "InWindow.h"
#include "QuietDialogs.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

using core::gcnWritable;

namespace {

constexpr long kBills = 100000;
constexpr long kRecords = 10000;

// The duplicate, generated once; each run works on a copy of it.
const bench::CountyDuplicate &duplicate()
{
    static bench::CountyDuplicate d("bills", kBills);
    return d;
}

// Control, bill number, the discount total in cents, check number and payor.
std::string PaymentFile(const std::string &folder)
{
    db::Recordset rs;
    rs.Open("Select Top 10000 Control, BillNo, DCounty+DC1Face+DC2Face+DTwp+DS1Face+DS2Face+DS3Face as Due "
            "from TCMaster where BillNo not like 'A%' and BillNo not like 'X%' order by BillNo",
            gcnWritable);
    std::string path = folder + "/mortgage.txt";
    std::ofstream out(path, std::ios::binary);
    long n = 0;
    for (; !rs.Eof() && n < kRecords; rs.MoveNext(), ++n) {
        long long cents = rs["Due"].money().raw() / 100;
        char line[128];
        std::snprintf(line, sizeof line, "%-6.6s%5.5s%09lld%06ld%-30.30s\r\n", rs["Control"].text().c_str(),
                      rs["BillNo"].text().c_str(), cents, n + 1, "FIRST MORTGAGE SERVICING");
        out << line;
    }
    return path;
}

void MortgageCompanyUpdate(benchmark::State &state, bool window)
{
    bench::QuietDialogs answers;
    forms::App().SetDialogService(&answers);
    printing::InstallRecordingPrinters({{"Report"}});
    for (auto _ : state) {
        state.PauseTiming();
        bench::WorkingCopy d(duplicate().path);
        gcnWritable.Open("Database=" + d.path);
        gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Report' where PrinterType = 'Report'");
        std::string file = PaymentFile(d.folder);
        std::optional<bench::InWindow> shown;
        if (window)
            shown.emplace(answers);
        frmMortgageCompanies &form = forms::Instance<frmMortgageCompanies>();
        form.Show();
        form.txtFileName.SetText(file);
        state.ResumeTiming();

        form.cmdAccept_Click();

        state.PauseTiming();
        db::Recordset rs;
        rs.Open("Select count(*) as N from TCReceipt", gcnWritable);
        state.counters["receipts"] = double(rs["N"].toLong());
        rs.Close();
        shown.reset();
        forms::App().Reset();
        gcnWritable.Close();
        state.ResumeTiming();
    }
}
void BM_MortgageCompanyUpdate(benchmark::State &state) { MortgageCompanyUpdate(state, false); }
void BM_MortgageCompanyUpdate_InWindow(benchmark::State &state) { MortgageCompanyUpdate(state, true); }
BENCHMARK(BM_MortgageCompanyUpdate)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_MortgageCompanyUpdate_InWindow)->Unit(benchmark::kSecond)->Iterations(1);

// A file of 10 MB that holds no record: one line without an end, or lines of a
// thousand characters. Each line is refused and printed, as far as the page is
// wide, on the error report. Target: under 2 s.
void BM_MortgageUnreadableFile(benchmark::State &state, std::size_t lineLength)
{
    bench::QuietDialogs answers;
    forms::App().SetDialogService(&answers);
    printing::InstallRecordingPrinters({{"Report"}});
    bench::WorkingCopy d(duplicate().path);
    gcnWritable.Open("Database=" + d.path);
    gcnWritable.Execute("Update tbl_Printers set DeviceName = 'Report' where PrinterType = 'Report'");
    const std::string file = d.folder + "/unreadable.txt";
    {
        std::string text;
        constexpr std::size_t kSize = 10 * 1024 * 1024;
        text.reserve(kSize);
        while (text.size() < kSize) {
            text.append(std::min(lineLength, kSize - text.size()), "WRONG FILE "[text.size() % 11]);
            if (text.size() < kSize) text += "\r\n";
        }
        std::ofstream(file, std::ios::binary) << text;
    }
    for (auto _ : state) {
        frmMortgageCompanies &form = forms::Instance<frmMortgageCompanies>();
        form.Show();
        form.txtFileName.SetText(file);
        form.cmdAccept_Click();
        state.PauseTiming();
        forms::App().Reset();
        state.ResumeTiming();
    }
    gcnWritable.Close();
}
BENCHMARK_CAPTURE(BM_MortgageUnreadableFile, one_line, std::size_t(10 * 1024 * 1024))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_MortgageUnreadableFile, lines_of_1000, std::size_t(1000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, bench::kWindowTwin);
}
