// The receipt report of every receipt of a period printed to the PDF printer
// (BM_ReceiptReportPdf/<receipts>), beside its Qt limit: the report's own items,
// recorded from one day of it, painted straight onto QPdfWriter with QPainter
// for as many pages as the report printed (BM_ReceiptReportPdf_QtLimit/<receipts>).
// Run: build/bench/bench_receipt_pdf [--benchmark_filter=/100000$]
//      (each size's database is generated once; QUARVEL_BENCH_FOLDER keeps them)
#include "BarePdf.h"
#include "BenchSupport.h"
#include "ReceiptDuplicate.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "forms/Forms.h"
#include "printing/Printer.h"
#include "printing/Recording.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

using core::gcnWritable;
using core::gstrReceiptOrder;

namespace {

class Answers : public forms::DialogService {
public:
    int MsgBox(const std::string &, int style, const std::string &) override { return forms::AnswersOf(style).front(); }
    void ShowModal(forms::Form &form) override { form.Hide(); }
};

struct Sized {
    std::unique_ptr<bench::ReceiptDuplicate> db;
    double pages = 0; // what the report printed
};

Sized &sized(long receipts)
{
    static std::map<long, Sized> all;
    Sized &s = all[receipts];
    if (!s.db) {
        if (gcnWritable.IsOpen())
            gcnWritable.Close();
        s.db = std::make_unique<bench::ReceiptDuplicate>(receipts);
    }
    // By its file: the data-source lookup keeps the first odbc.ini it read.
    if (gcnWritable.IsOpen())
        gcnWritable.Close();
    gcnWritable.Open("Database=" + s.db->path);
    return s;
}

void runReport(const char *first, const char *last)
{
    gstrReceiptOrder = "RECN";
    frmPrintReceiptReport &form = forms::Instance<frmPrintReceiptReport>();
    form.Show();
    form.txtStartDate.SetText(first);
    form.txtEndDate.SetText(last);
    form.cmdOK_Click();
}

void BM_ReceiptReportPdf(benchmark::State &state)
{
    Sized &s = sized(state.range(0));
    Answers answers;
    forms::App().SetDialogService(&answers);
    printing::UseSystemPrinters();
    const std::string out = s.db->folder + "/printouts";
    printing::SetPrintoutsFolder(out);
    for (auto _ : state) {
        runReport(bench::kFirstDay, bench::kLastDay);
        state.PauseTiming();
        const std::string pdf = printing::Printer().LastDocument();
        if (pdf.empty() || !std::filesystem::exists(pdf)) {
            state.SkipWithError("no PDF was written");
            break;
        }
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    // A page holds the same entries whatever the size: one day's pages scale.
    printing::InstallRecordingPrinters({{"PDF"}});
    runReport(bench::kFirstDay, bench::kFirstDay);
    const double dayPages = printing::RecordedJobs().empty() ? 0 : double(printing::RecordedJobs().back().pages.size());
    printing::ClearRecordedJobs();
    s.pages = dayPages * double(state.range(0)) / 10000.0;
    state.counters["pages"] = s.pages;
    forms::App().Reset();
    forms::App().SetDialogService(nullptr);
}

// ---------------------------------------------------------------- the Qt limit

void paint(QPainter &painter, const printing::Page &page)
{
    QPen rule(Qt::black);
    rule.setWidthF(5 * printing::TwipsPerDot);
    for (const printing::Item &item : page.items) {
        if (item.kind == printing::ItemKind::Text) {
            bench::PaintBareText(painter, item);
        } else {
            painter.setPen(rule);
            painter.drawLine(QPointF(item.pageX, item.pageY), QPointF(item.pageX2, item.pageY2));
        }
    }
}

void BM_ReceiptReportPdf_QtLimit(benchmark::State &state)
{
    Sized &s = sized(state.range(0));
    Answers answers;
    forms::App().SetDialogService(&answers);
    printing::InstallRecordingPrinters({{"PDF"}});
    runReport(bench::kFirstDay, bench::kFirstDay);
    const printing::Job day = printing::RecordedJobs().back();
    printing::ClearRecordedJobs();
    forms::App().Reset();
    forms::App().SetDialogService(nullptr);
    const long pages = s.pages > 0 ? long(s.pages) : long(double(day.pages.size()) * double(state.range(0)) / 10000.0);
    const std::string pdf = s.db->folder + "/qt-limit.pdf";

    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setResolution(1440);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        QPainter painter(&writer);
        for (long n = 0; n < pages; ++n) {
            if (n > 0)
                writer.newPage();
            paint(painter, day.pages[std::size_t(n) % day.pages.size()]);
        }
        painter.end();
        state.PauseTiming();
        std::filesystem::remove(pdf);
        state.ResumeTiming();
    }
    state.counters["pages"] = double(pages);
}

// Ours before the twin of each size, so the twin paints the pages ours printed.
BENCHMARK(BM_ReceiptReportPdf)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReceiptReportPdf_QtLimit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, "_QtLimit");
}
