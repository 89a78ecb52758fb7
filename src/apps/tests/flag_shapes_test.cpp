// A flag says one thing whatever shape another program stored it in: a small
// letter, or a blank before or after it. Every report, proof, tax return,
// distribution run and distribution file of every program reads every flag
// column of the schema in each shape as its letter:
//  - written while the program runs (an old file, without the flags' CHECK,
//    that another program changes): every reader takes the shape by the rule;
//  - written before the program starts: the start rewrites nothing and has
//    nothing to say of them, and every run reads as before.
// BTFlag is left out (the schema gives it no letters): its readers take "B" by
// its bytes alone, a small "b" a township, as the title always has.
#include "MenuRuns.h"

#include "core/StartUpScreens.h"
#include "ledger/StoredFlags.h"

using namespace forms;
using namespace menu_runs;

namespace {

// Each shape as native SQL on the stored letter `?`.
struct Shape {
    const char *name;
    const char *sql;
};
const Shape kShapes[] = {
    {"a small letter", "lower(?)"},
    {"a blank before", "' ' || ?"},
    {"a blank after (the blank flag two blanks)", "? || ' '"},
};

// Every flag column of the edition's tables turned into the shape; a file
// without the flags' CHECK holds any of them.
void Turn(db::Connection &cn, Edition e, const Shape &shape)
{
    cn.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    for (const ledger::flag::FlagColumn &f : ledger::flag::FlagColumns(e)) {
        std::string sql = shape.sql;
        for (std::size_t at; (at = sql.find('?')) != std::string::npos;)
            sql.replace(at, 1, f.column);
        cn.ExecuteNative("UPDATE " + f.table + " SET " + f.column + " = " + sql + " WHERE typeof(" + f.column +
                         ") = 'text' AND " + f.column + " <> ''");
    }
}

class FlagShapesTest : public MenuRunsTest {
protected:
    void DeskRuns(Edition e, std::vector<std::string> &) override
    {
        if (whileRunning)
            Turn(core::gcnWritable, e, *whileRunning);
    }
    const Shape *whileRunning = nullptr;
};

// The log without the batches' stamps: a stamp is a digest of the rows as
// stored, so it follows their bytes, not what they read as.
std::vector<std::string> Read(std::vector<std::string> log)
{
    std::erase_if(log, [](const std::string &l) { return l.find(".batch: ") != std::string::npos; });
    return log;
}

// The first line two logs differ at.
void ExpectSame(const std::vector<std::string> &expectedLog, const std::vector<std::string> &gotLog)
{
    const std::vector<std::string> expected = Read(expectedLog), got = Read(gotLog);
    if (expected == got)
        return;
    for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
        const std::string a = i < expected.size() ? expected[i] : "(none)";
        const std::string b = i < got.size() ? got[i] : "(none)";
        if (a != b) {
            ADD_FAILURE() << "first difference at line " << i << ":\n  letters: " << a << "\n  shape: " << b;
            return;
        }
    }
}

TEST_P(FlagShapesTest, EveryShapeOfEveryFlagReadsAsItsLetterInEveryRun)
{
    const Program &program = GetParam();
    const std::vector<std::string> letters = RunAll(program, [](db::Connection &, Edition) {}, true);
    for (const Shape &shape : kShapes) {
        SCOPED_TRACE(shape.name);
        whileRunning = &shape;
        ExpectSame(letters, RunAll(program, [](db::Connection &, Edition) {}, true));
        whileRunning = nullptr;

        // Read as stored: the start rewrites none of them and says nothing of them.
        std::string said = "(not started)";
        const std::vector<std::string> opened = RunAll(
            program,
            [&](db::Connection &cn, Edition e) {
                Turn(cn, e, shape);
                const ledger::TextConversion up = ledger::BringFileUpToDate(cn, e);
                EXPECT_FALSE(up.flags.failed) << up.flags.why;
                EXPECT_TRUE(up.flags.unreadable.empty());
                if (e == program.edition)
                    said = core::TextConversionMessage(up);
            },
            true);
        EXPECT_EQ(said, "");
        ExpectSame(letters, opened);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, FlagShapesTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
