// The tax returns over a duplicate of 30,000 bills, a third of them unpaid, and a
// county interim #1 database of 2,000 bills, printed to the PDF printer
// (BM_TaxReturnsPdf), beside its Qt limit: the very items the returns printed,
// recorded from the same run on the recording printer, painted straight onto
// QPdfWriter with QPainter (BM_TaxReturnsPdf_QtLimit).
// Run: build/bin/bench_returns_pdf
#include "reports/returns/frmPrintLeftForCollectionReport.h"

#include "tools/Setup.h"

#include "core/Database.h"

#include "forms/Forms.h"
#include "printing/Printer.h"
#include "printing/Recording.h"

#include <benchmark/benchmark.h>

#include "BarePdf.h"
#include "BenchSupport.h"
#include "ReturnsDuplicate.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

constexpr long kBills = 30000;

bench::ReturnsDuplicate &duplicate()
{
    static bench::ReturnsDuplicate d(kBills, "returns-pdf", "PDF");
    return d;
}

void runReturns()
{
    frmPrintLeftForCollectionReport &form = forms::Instance<frmPrintLeftForCollectionReport>();
    form.Show();
    form.cmdPrint_Click();
}

void BM_TaxReturnsPdf(benchmark::State &state)
{
    bench::ReturnsDuplicate &d = duplicate();
    bench::AnswerOK answers;
    forms::App().SetDialogService(&answers);
    printing::UseSystemPrinters();
    const std::string out = d.folder + "/printouts";
    printing::SetPrintoutsFolder(out);
    for (auto _ : state) {
        runReturns();
        state.PauseTiming();
        const std::string pdf = printing::Printer().LastDocument();
        if (pdf.empty() || !std::filesystem::exists(pdf)) {
            state.SkipWithError("no PDF was written");
            break;
        }
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    forms::App().Reset();
    forms::App().SetDialogService(nullptr);
}

// ---------------------------------------------------------------- the Qt limit

// The items as they stand: texts, rules and boxes in black, no background.
void paint(QPainter &painter, const printing::Page &page)
{
    QPen rule(Qt::black);
    for (const printing::Item &item : page.items) {
        switch (item.kind) {
        case printing::ItemKind::Text: bench::PaintBareText(painter, item); break;
        case printing::ItemKind::Line:
        case printing::ItemKind::Box:
            rule.setWidthF(item.drawWidth * printing::TwipsPerDot);
            painter.setPen(rule);
            painter.drawLine(QPointF(item.pageX, item.pageY), QPointF(item.pageX2, item.pageY2));
            break;
        case printing::ItemKind::Picture: break;
        }
    }
}

void BM_TaxReturnsPdf_QtLimit(benchmark::State &state)
{
    bench::ReturnsDuplicate &d = duplicate();
    bench::AnswerOK answers;
    forms::App().SetDialogService(&answers);
    printing::InstallRecordingPrinters({{"PDF"}});
    runReturns();
    const printing::Job job = printing::RecordedJobs().back();
    printing::ClearRecordedJobs();
    forms::App().Reset();
    forms::App().SetDialogService(nullptr);
    const std::string pdf = d.folder + "/qt-limit.pdf";

    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setResolution(1440);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        QPainter painter(&writer);
        for (std::size_t n = 0; n < job.pages.size(); ++n) {
            if (n > 0)
                writer.newPage();
            paint(painter, job.pages[n]);
        }
        painter.end();
        state.PauseTiming();
        std::filesystem::remove(pdf);
        state.ResumeTiming();
    }
    state.counters["pages"] = double(job.pages.size());
}

// Ours before its twin; the twin records the same run before it paints.
BENCHMARK(BM_TaxReturnsPdf)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_TaxReturnsPdf_QtLimit)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, "_QtLimit");
}
