// The receipt report over 100,000 receipts (a thousand of them voided within
// the period) on the recording printer, in receipt-number and bill-number order.
// Run: build/bin/bench_reports   (the data is generated once, in a temporary folder)
#include "tools/Setup.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "forms/Forms.h"
#include "printing/Recording.h"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "InWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr long kBills = 100000;

class Answers : public forms::DialogService {
public:
    int MsgBox(const std::string &, int style, const std::string &) override { return forms::AnswersOf(style).front(); }
    void ShowModal(forms::Form &form) override { form.Hide(); }
};

struct Duplicate {
    std::string folder, path;
    Duplicate()
    {
        std::string tmpl = std::filesystem::temp_directory_path().string() + "/quarvel-bench-reports-XXXXXX";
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
        gcnDatabase.Execute("Update tbl_Printers set DeviceName = 'Report' where PrinterType = 'Report'");
    }
    ~Duplicate()
    {
        gcnDatabase.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // One receipt per bill, 10,000 a day from 1 July on; every hundredth voided
    // on the day after it was recorded.
    void AddReceipts()
    {
        db::Transaction transaction(gcnDatabase);
        db::Recordset bills;
        bills.Open("Select Control, BillNo, Name, Map, County, DCounty, Twp, DTwp from TCMaster", gcnDatabase);
        long n = 0;
        for (; !bills.Eof(); bills.MoveNext(), ++n) {
            vb::Date day = vb::Date::fromYMD(2019, 7, 1).addDays(int(n / 10000));
            char recnum[16];
            std::snprintf(recnum, sizeof recnum, "%04d%02d%02d%04ld", day.year(), day.month(), day.day(), n % 10000);
            const vb::Currency county = bills["County"].money(), twp = bills["Twp"].money();
            const vb::Currency dCounty = bills["DCounty"].money() - county, dTwp = bills["DTwp"].money() - twp;
            db::Params row{bills["Control"], bills["BillNo"], std::string(recnum), bills["Name"], bills["Map"],
                           day,              county,          dCounty,             twp,           dTwp};
            gcnDatabase.Execute(
                "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, County, DCounty, Twp, DTwp, "
                "Payor, Checknum, PayFlag, DisbNum) values (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'BENCH', '1', 'D', '  ')",
                row);
            if (n % 100 == 0) {
                row[5] = day.addDays(1);
                for (std::size_t i = 6; i < row.size(); ++i)
                    row[i] = -row[i].money();
                gcnDatabase.Execute("Insert into TCVoidReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, VDate, "
                                    "County, DCounty, Twp, DTwp, Payor, Checknum, PayFlag) values (?, ?, 0, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, 'BENCH', '1', 'D')",
                                    row);
            }
        }
        transaction.Commit();
    }
};

Duplicate &duplicate()
{
    static Duplicate d;
    return d;
}

// Argument 0: receipt-number order; 1: bill-number order.
void ReceiptReport(benchmark::State &state, bool window)
{
    duplicate();
    Answers answers;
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
