// Every print of every program's menus and desk, on every letter paper
// geometry the machine's drivers and queues declare, a full page, and half an
// inch and three quarters of an inch at each edge in turn (PrinterGeometries.h),
// the paper upright and turned as each document sets it: every report, proof,
// tax return and distribution report of the menus, a tax bill of every edition
// (the district coupon bill where the installation is district 06), the change
// of address label and the data verification's report. Every one prints: none
// is kept from the printer. Each job has every text the reader needs on the
// printable area (only what the document declared a rule or a cut line is
// drawn clipped to it); a page the printer fitted onto its area stays at the
// smallest scale or above, and the collector is told of it once for its job;
// no run says it printed what it did not.
//
// Left out, as in the refused-print tests: the mortgage companies' error
// report (its file is chosen in the file picker; it is a report on the
// printer's own area, as the reports here are) and the Print Screen buttons
// (a form's image, shrunk to the area by the printer object).
#include "MenuRuns.h"

#include "layout/LayoutCheck.h"
#include "layout/PrinterGeometries.h"
#include "layout/SheetPlacement.h"

#include <map>

using namespace forms;
using namespace menu_runs;

namespace {

const std::vector<testsupport::PrinterGeometry> &Geometries()
{
    static const std::vector<testsupport::PrinterGeometry> all = testsupport::LetterGeometries();
    return all;
}

class PrintGeometriesTest : public MenuRunsTest {
protected:
    void RunPrinted(const char *item, Edition) override { Check(item); }
    void DeskRuns(Edition e, std::vector<std::string> &log) override
    {
        DeskPrints(e, log, [this](const char *item) { Check(item); });
    }

    void Check(const char *item)
    {
        SCOPED_TRACE(item);
        for (const printing::Job &job : printing::RecordedJobs()) {
            const std::vector<std::string> outside = testsupport::TextsOutsideTheArea(job);
            EXPECT_TRUE(outside.empty()) << job.documentName << ":\n" << ::testing::PrintToString(outside);
            bool fitted = false;
            for (const printing::Page &page : job.pages)
                if (page.fit) {
                    fitted = true;
                    EXPECT_GE(page.fit->scale, printing::PrinterObject::SmallestFit) << "page " << page.number;
                }
            fittedJobs[item] += fitted;
        }
        jobs[item] += printing::RecordedJobs().size();
        for (const printing::Page &page : printing::RefusedPages())
            ADD_FAILURE() << "page " << page.number << " was kept from the printer:\n"
                          << ::testing::PrintToString(testsupport::TextsOutsideTheArea(page));
        printing::ClearRecordedJobs();
    }

    std::map<std::string, std::size_t> jobs, fittedJobs;
};

TEST_P(PrintGeometriesTest, EveryDocumentPrintsOnEveryGeometryWithEveryTextTheReaderNeedsOnTheArea)
{
    // Three quarters of an inch at one edge takes every program's bill past
    // the area: the fit is exercised, not only the pages that fit.
    std::size_t fittedBills = 0, geometries = 0;
    for (const testsupport::PrinterGeometry &geometry : Geometries()) {
        ++geometries;
        SCOPED_TRACE(geometry.name);
        jobs.clear();
        fittedJobs.clear();
        const std::vector<std::string> log = RunAll(GetParam(), [&](db::Connection &, Edition) {
            printing::InstallRecordingPrinters({{"LASER-1", true, geometry.margins}, {"PDF"}}, 0);
        }, true);
        std::size_t printed = 0;
        for (const LoggedRun &run : RunsOf(log)) {
            if (!run.printed)
                continue;
            ++printed;
            SCOPED_TRACE(run.item);
            const std::vector<std::string> &said = run.said;
            // Every bill prints, whatever the geometry.
            if (run.item == "mnuReportsPrintTaxBill") {
                EXPECT_GT(jobs[run.item], 0u) << (said.empty() ? std::string() : said.back());
            }
            std::size_t notices = 0;
            for (const std::string &m : said) {
                const std::string lower = vb::LCase(m);
                EXPECT_EQ(m.find("cannot print where this document prints on the paper"), std::string::npos) << m;
                EXPECT_EQ(lower.find("run-time error"), std::string::npos) << m;
                notices += testsupport::IsFitNotice(m);
            }
            EXPECT_EQ(notices, fittedJobs[run.item]) << ::testing::PrintToString(said);
            if (run.item == "mnuReportsPrintTaxBill")
                fittedBills += fittedJobs[run.item];
        }
        EXPECT_GT(printed, 5u);
    }
    EXPECT_GE(geometries, 11u);
    EXPECT_GT(fittedBills, 0u);
}
INSTANTIATE_TEST_SUITE_P(Programs, PrintGeometriesTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
