// What the page fit costs a report whose pages fit: the receipt report by date
// over the year and the returns proof, each at 100,000 bills, printed to the
// PDF printer, on whose area every page of them lies, so no page is fitted and
// the output is what it was before the fit. Its twin is the same file built on
// the tree before the fit (README-print-fit.md): the figures stand side by side.
// Run: build/bin/bench_print_fit   (QUARVEL_BENCH_FOLDER keeps the databases)
#include "BenchSupport.h"
#include "QuietDialogs.h"
#include "ReceiptDuplicate.h"
#include "ReturnsDuplicate.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/WritableDatabase.h"
#include "reports/collection/frmPrintReceiptReport.h"
#include "reports/returns/frmPrintReturnsProof.h"

#include "forms/Forms.h"
#include "printing/Printer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using core::gcnWritable;
using core::gstrReceiptOrder;

namespace {

constexpr long kBills = 100000;

// The job went to a PDF file of its own, which is counted and removed.
bool Printed(benchmark::State &state, const std::string &folder)
{
    const std::string pdf = printing::Printer().LastDocument();
    if (pdf.empty() || !std::filesystem::exists(pdf)) {
        state.SkipWithError("no PDF was written");
        return false;
    }
    state.counters["MB"] = double(std::filesystem::file_size(pdf)) / 1e6;
    std::filesystem::remove_all(folder);
    return true;
}

// One print a round, its PDF counted and removed outside the timing; then
// the forms are put away.
template <class Print>
void PrintEachRound(benchmark::State &state, const std::string &folder, Print print)
{
    for (auto _ : state) {
        print();
        state.PauseTiming();
        if (!Printed(state, folder))
            break;
        state.ResumeTiming();
    }
    forms::App().Reset();
    forms::App().SetDialogService(nullptr);
}

void UsePdfPrinter(const std::string &folder)
{
    printing::UseSystemPrinters();
    for (printing::PrinterObject *p : printing::Printers())
        if (p->DeviceName() == printing::PdfPrinterName)
            printing::SetPrinter(*p);
    printing::SetPrintoutsFolder(folder);
}

// One receipt per bill, every hundredth voided, the report printer the PDF printer.
void BM_ReceiptReportByDate(benchmark::State &state)
{
    static std::unique_ptr<bench::ReceiptDuplicate> db;
    if (!db)
        db = std::make_unique<bench::ReceiptDuplicate>(kBills);
    if (gcnWritable.IsOpen())
        gcnWritable.Close();
    gcnWritable.Open("Database=" + db->path);
    gcnWritable.Execute("Update tbl_Printers set DeviceName = 'PDF' where PrinterType = 'Report'");
    bench::HidingDialogs answers;
    forms::App().SetDialogService(&answers);
    const std::string out = db->folder + "/printouts";
    UsePdfPrinter(out);
    PrintEachRound(state, out, [] {
        gstrReceiptOrder = "RECN";
        frmPrintReceiptReport &form = forms::Instance<frmPrintReceiptReport>();
        form.Show();
        form.txtStartDate.SetText("01/01/2019");
        form.txtEndDate.SetText("12/31/2019");
        form.cmdOK_Click();
    });
    gcnWritable.Close();
}
BENCHMARK(BM_ReceiptReportByDate)->Unit(benchmark::kSecond)->Iterations(1);

// The proof of the 33,334 unpaid bills of 100,000.
void BM_ReturnsProof(benchmark::State &state)
{
    static bench::ReturnsDuplicate db(kBills, "returns", "PDF");
    bench::AnswerOK answers;
    forms::App().SetDialogService(&answers);
    const std::string out = std::filesystem::temp_directory_path().string() + "/quarvel-fit-proof-" +
                            std::to_string(::getpid());
    UsePdfPrinter(out);
    PrintEachRound(state, out, [] {
        frmPrintReturnsProof &form = forms::Instance<frmPrintReturnsProof>();
        form.Show();
        form.cmdOK_Click();
    });
}
BENCHMARK(BM_ReturnsProof)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
