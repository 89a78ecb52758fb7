// Every print of every program's menus and desk, on every letter paper
// geometry the machine's drivers and queues declare, a full page and unequal
// margins (PrinterGeometries.h), the paper upright and turned as each document
// sets it: every report, proof, tax return and distribution report of the
// menus, a tax bill of every edition (the district coupon bill where the
// installation is district 06), the change of address label and the data
// verification's report. Each job that prints has every text the reader needs
// on the printable area (a mark, a cut line or a rule, is drawn clipped to it);
// a bill kept from the printer is kept only for a text the reader needs that
// lies outside, and says so; no run says it printed what it did not.
//
// Left out, as in the refused-print tests: the mortgage companies' error
// report (its file is chosen in the file picker; it is a report on the
// printer's own area, as the reports here are) and the Print Screen buttons
// (a form's image, shrunk to the area by the printer object).
#include "MenuRuns.h"

#include "layout/LayoutCheck.h"
#include "layout/PrinterGeometries.h"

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
        }
        for (const printing::Page &page : printing::RefusedPages())
            EXPECT_FALSE(testsupport::TextsOutsideTheArea(page).empty())
                << "page " << page.number << " was kept from the printer with every text it needs inside the area";
        if (!printing::RefusedPages().empty())
            refused.insert(item);
        printing::ClearRecordedJobs();
    }

    std::set<std::string> refused;
};

TEST_P(PrintGeometriesTest, EveryTextTheReaderNeedsIsOnTheAreaOrTheBillIsKeptAndSaysWhy)
{
    for (const testsupport::PrinterGeometry &geometry : Geometries()) {
        SCOPED_TRACE(geometry.name);
        refused.clear();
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
            const bool keptFromPrinter = std::any_of(said.begin(), said.end(), [](const std::string &m) {
                return m.find("cannot print where this document prints on the paper") != std::string::npos;
            });
            EXPECT_EQ(keptFromPrinter, refused.count(run.item) > 0) << (said.empty() ? std::string() : said.back());
            for (const std::string &m : said) {
                const std::string lower = vb::LCase(m);
                if (keptFromPrinter) {
                    EXPECT_EQ(lower.find("printing complete"), std::string::npos) << m;
                }
                EXPECT_EQ(lower.find("run-time error"), std::string::npos) << m;
            }
        }
        EXPECT_GT(printed, 5u);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, PrintGeometriesTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
