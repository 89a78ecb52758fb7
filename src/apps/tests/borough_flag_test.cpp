// Whether the installation is a borough or a township is read from
// tbl_Twpboro.BTFlag by one rule (ledger::flag::IsBorough): "B" as stored is a
// borough, every other value a township. Every place of the program that reads
// the column is named below, and the sources are searched for any other; each
// is run in every program that has it on every shape another tool may leave in
// the column, and says the one kind the rule gives.
#include "MenuRuns.h"

#include "ledger/StoredFlags.h"
#include "ledger/tests/SourceWalk.h"

#include <regex>

using namespace forms;
using namespace menu_runs;

namespace {

// Where a reader's word is found in a run's log: the lines that begin with one
// of `in`, holding one of the borough or the township words.
struct Reader {
    const char *source; // under src/
    std::vector<std::string> in, borough, township;
};

const std::vector<std::string> kPrinted = {"page "};

const Reader kReaders[] = {
    {"ledger/ShellStartup.cpp", {"title "}, {"County/Borough"}, {"County/Township"}},
    {"ledger/LevyLabels.cpp",
     // (frmQueryIndividual keeps its "Twp/Boro:" whatever the flag)
     {"lblTwp of frmReceivePayment", "lblTwp of frmVoidReceipt"},
     {"Boro:"},
     {"Twp:"}},
    {"bills/frmAdjustTaxBill.cpp", {"lblTwp of frmAdjustTaxBill"}, {"Boro:"}, {"Twp:"}},
    {"bills/frmMortgageCompanies.cpp", {"lblTwp of frmMortgageCompanies"}, {"Boro:"}, {"Twp:"}},
    {"taxbill/BillSections.cpp", kPrinted, {"BORO R/E"}, {"TWP R/E"}},
    {"taxbill/BillDrawing.h", kPrinted, {"% Boro"}, {"% Twp"}},
    {"reports/common/ReportFrame.cpp",
     kPrinted,
     {"County/Borough", "County / Borough", "BOROUGH"},
     {"County/Township", "County / Township", "TOWNSHIP"}},
    {"reports/returns/frmPrintLeftForCollectionReport.cpp", kPrinted, {"Boro R/E", "Boro Tot"},
     {"Twp R/E", "Twp Tot"}},
};

// The other sources that name the column, and why they are no reader.
const std::map<std::string, std::string> kNotReaders = {
    {"tools/Schema.cpp", "declares the column"},
    {"tools/SampleData.cpp", "writes \"B\" or \"T\" into a generated file"},
};

// The readers a program does not run, each with the reason.
const std::map<std::pair<Edition, std::string>, std::string> kNotRunIn = {
    {{Edition::CountyInterim1, "reports/returns/frmPrintLeftForCollectionReport.cpp"},
     "the interim program prints no tax returns"},
};

// Shapes of a stored BTFlag, and whether the rule takes each for a borough.
struct Shape {
    const char *name;
    vb::Variant stored;
    bool borough;
};
const Shape kShapes[] = {
    {"B", "B", true},
    {"T", "T", false},
    {"a small b", "b", false},
    {"a small t", "t", false},
    {"a blank before B", " B", false},
    {"a blank after B", "B ", false},
    {"a blank", " ", false},
    {"empty", "", false},
    {"Null", vb::Null, false},
    {"a city's letter", "C", false},
    {"a letter that is none", "X", false},
};

// A source without its comments, so a comment that names the column is no reader.
std::string WithoutComments(const std::string &text)
{
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comments, "");
}

TEST(BoroughFlag, EveryReaderOfTheColumnIsNamedAndReadsItThroughTheOneRule)
{
    const std::regex column(R"(\bBTFlag\b)");
    std::set<std::string> named;
    for (const Reader &r : kReaders)
        named.insert(r.source);
    std::set<std::string> found;
    const int scanned = sourcewalk::WalkSources([&](const std::filesystem::path &path, const std::string &text) {
        const std::string code = WithoutComments(text);
        if (!std::regex_search(code, column))
            return;
        const std::string source = path.generic_string();
        found.insert(source);
        if (kNotReaders.count(source))
            return;
        EXPECT_TRUE(named.count(source)) << source << " reads BTFlag and is not named in this test";
        EXPECT_NE(code.find("IsBorough("), std::string::npos) << source << " reads BTFlag by a rule of its own";
    });
    ASSERT_GT(scanned, 100);
    for (const std::string &source : named)
        EXPECT_TRUE(found.count(source)) << source << " no longer reads BTFlag: take it off the list";
    for (const auto &[source, why] : kNotReaders)
        EXPECT_TRUE(found.count(source)) << source << " (" << why << ") no longer names BTFlag";
}

TEST(BoroughFlag, TheRuleTakesABoroughByItsLetterAsStoredAlone)
{
    for (const Shape &s : kShapes)
        EXPECT_EQ(ledger::flag::IsBorough(s.stored), s.borough) << s.name;
}

class BoroughFlagTest : public MenuRunsTest {
protected:
    // The desk's readers: the title, the forms' municipal labels and the tax bill.
    void DeskRuns(Edition e, std::vector<std::string> &log) override
    {
        log.push_back("title " + Instance<frmZivIduvezudu>().Caption());
        for (const char *item : {"mnuPaymentsReceivePayments", "mnuPaymentsVoidReceipt", "mnuPaymentsAdjustTaxBill",
                                 "mnuPaymentsMortgageCompanies"}) {
            MenuAction action = MenuActionFor(e, item);
            if (!action || !carried.count(item))
                continue;
            for (Form *f : OpenedBy(action)) {
                for (Control *c : f->Controls())
                    if (c->Name() == "lblTwp")
                        log.push_back("lblTwp of " + f->Name() + ": " + dynamic_cast<Label &>(*c).Caption());
                if (f->IsLoaded())
                    f->Unload();
            }
        }
        printing::ClearRecordedJobs();
        DeskPrints(e, log, [&](const char *) {
            Printed(log);
            printing::ClearRecordedJobs();
        });
    }
};

// What each reader said in a run: "borough", "township", both, or nothing.
std::map<std::string, std::set<std::string>> Said(const std::vector<std::string> &log)
{
    std::map<std::string, std::set<std::string>> said;
    for (const Reader &r : kReaders) {
        std::set<std::string> &kinds = said[r.source];
        for (const std::string &line : log) {
            if (std::none_of(r.in.begin(), r.in.end(), [&](const std::string &p) { return line.starts_with(p); }))
                continue;
            for (const auto &[words, kind] : {std::pair{&r.borough, "borough"}, std::pair{&r.township, "township"}})
                for (const std::string &w : *words)
                    if (line.find(w) != std::string::npos)
                        kinds.insert(kind);
        }
    }
    return said;
}

TEST_P(BoroughFlagTest, EveryReaderSaysTheOneKindTheRuleGivesForEveryShape)
{
    const Program &program = GetParam();
    for (const Shape &shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const std::vector<std::string> log = RunAll(
            program,
            [&](db::Connection &cn, Edition) {
                cn.Execute("Update tbl_Twpboro set BTFlag = ? where District + Ward = "
                           "(Select District + Ward from tbl_District)",
                           {shape.stored});
                // A name without either word, so only the kind says it.
                cn.Execute("Update tbl_Twpboro set Twpboro = 'NEW HOLLAND'");
                // The local penalty is printed apart from the county's, with its word.
                cn.Execute("Update Millfile set TP = SP + 1 where District + Ward <> '000'");
            },
            true);
        const std::set<std::string> expected = {shape.borough ? "borough" : "township"};
        for (const auto &[source, kinds] : Said(log)) {
            if (kNotRunIn.count({program.edition, source})) {
                EXPECT_TRUE(kinds.empty()) << source << " runs in this program after all";
                continue;
            }
            EXPECT_EQ(kinds, expected) << source;
        }
    }
}

// The programs whose installation is a borough or a township: the school
// programs name neither.
const Program kCountyPrograms[] = {{Edition::County}, {Edition::CountyInterim1}};
INSTANTIATE_TEST_SUITE_P(Programs, BoroughFlagTest, ::testing::ValuesIn(kCountyPrograms), ProgramName);

} // namespace
