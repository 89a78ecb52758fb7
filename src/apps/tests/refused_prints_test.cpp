// Every print of every program on a printer that refuses the job, as a queue
// that rejects jobs does: every report, proof, tax return and distribution
// report of the menus, and at the desk a tax bill, a change of address label,
// and the data verification's report. Each tells the collector
// what was not printed, which printer refused it and why, that nothing was
// printed and what to do; none says it printed, and no "Run-time error" or
// "stopped before it was finished" is ever read for a job the printer refused.
//
// Left out: the mortgage companies' error report (its file must be chosen in
// the file picker; its refusal is the same failure, told by MortgageForm and
// tested beside it with a printer that cannot write its file); the Print Screen
// buttons (a form without a window has no image to print; the view's tests
// print it).
#include "MenuRuns.h"
#include "core/WritableDatabase.h"

#include "vb/Runtime.h"

using namespace forms;
using namespace menu_runs;

namespace {

constexpr const char *kRefused = "The printer \"LASER-1\" refused the job: paper jam.\r\nNothing was printed.\r\n"
                                 "Check the printer (paper, power, a paused or stopped queue) or choose another in "
                                 "Printers, then print again.";

class RefusedPrintsTest : public MenuRunsTest {
protected:
    void DeskRuns(Edition e, std::vector<std::string> &log) override { DeskPrints(e, log); }
};

TEST_P(RefusedPrintsTest, EveryPrintTellsTheRefusalInTheOfficesWords)
{
    const std::vector<std::string> log = RunAll(GetParam(), [](db::Connection &, Edition) {
        // The report printer of every role refuses every job from here on.
        printing::InstallRecordingPrinters({{"LASER-1", true, std::nullopt, "paper jam"}, {"PDF"}}, 0);
    }, true);
    std::size_t printed = 0;
    for (const LoggedRun &run : RunsOf(log)) {
        for (const std::string &line : run.lines)
            EXPECT_FALSE(line.starts_with("job ")) << run.item << " sent " << line;
        if (!run.printed)
            continue;
        ++printed;
        SCOPED_TRACE(run.item);
        const std::vector<std::string> &said = run.said;
        const auto refused = std::find_if(said.begin(), said.end(), [](const std::string &m) {
            return m.find(" was not printed.\r\n" + std::string(kRefused)) != std::string::npos;
        });
        EXPECT_NE(refused, said.end()) << "no refusal among " << said.size() << " messages"
                                       << (said.empty() ? std::string() : ": " + said.back());
        for (const std::string &m : said) {
            std::string lower = vb::LCase(m);
            EXPECT_EQ(lower.find("printing complete"), std::string::npos) << m;
            EXPECT_EQ(lower.find("label printed"), std::string::npos) << m;
            EXPECT_EQ(lower.find("run-time error"), std::string::npos) << m;
            EXPECT_EQ(lower.find("stopped before it was finished"), std::string::npos) << m;
        }
    }
    EXPECT_GT(printed, 5u);
}

INSTANTIATE_TEST_SUITE_P(Programs, RefusedPrintsTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
