// A blank flag may be stored as " ", as empty text or as Null: every report,
// proof, tax return, distribution run and distribution file of every program
// reads the three alike. Each program runs them all on one fixture with its
// blanks as " ", then again with one blank flag column (taken from the schema)
// turned Null, and again turned empty, and what was said, printed and written
// must be the same.
#include "MenuRuns.h"

using namespace forms;
using namespace menu_runs;

namespace {

// The blank columns a variant changes: every flag of the schema, and every
// distribution number, where blank means not yet distributed.
std::vector<std::string> BlankColumns(Edition e)
{
    std::vector<std::string> out;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(e)))
            if ((c.kind == setup::Kind::Flag || c.name.ends_with("DisbNum")) &&
                std::find(out.begin(), out.end(), c.name) == out.end())
                out.push_back(c.name);
    return out;
}

class BlankFlagsTest : public MenuRunsTest {
protected:
    // Turns the blanks of one column into Null or empty text in every table
    // that has it (a refund's number, 0 when not distributed, into Null only).
    static void Turn(db::Connection &cn, Edition e, const std::string &column, bool toNull)
    {
        for (const setup::TableDef &t : setup::tables()) {
            for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(e))) {
                if (c.name != column)
                    continue;
                if (c.kind == setup::Kind::Text || c.kind == setup::Kind::Flag)
                    cn.Execute("Update " + t.name + " set " + column + " = ? where Trim(" + column + ") = ''",
                               {toNull ? vb::Variant(vb::Null) : vb::Variant(std::string())});
                else if (toNull)
                    cn.Execute("Update " + t.name + " set " + column + " = Null where " + column + " = 0");
            }
        }
    }


    std::vector<std::string> RunAll(const Program &program, const std::string &column, bool toNull)
    {
        checkPrinted = column.empty();
        return MenuRunsTest::RunAll(program, [&](db::Connection &cn, Edition e) {
            if (!column.empty())
                Turn(cn, e, column, toNull);
        });
    }
};

TEST_P(BlankFlagsTest, NullAndEmptyBlanksReadAsBlanksInEveryRun)
{
    const Program &program = GetParam();
    const std::vector<std::string> blanks = RunAll(program, "", false);
    // The fixture reaches what it is for: the runs printed and wrote.
    EXPECT_NE(std::find_if(blanks.begin(), blanks.end(), [](const std::string &l) { return l.starts_with("job "); }),
              blanks.end());
    for (const std::string &column : BlankColumns(program.edition))
        for (bool toNull : {true, false}) {
            SCOPED_TRACE(column + (toNull ? " Null" : " empty"));
            const std::vector<std::string> turned = RunAll(program, column, toNull);
            if (turned != blanks)
                for (std::size_t i = 0; i < std::max(turned.size(), blanks.size()); ++i) {
                    const std::string a = i < blanks.size() ? blanks[i] : "(none)";
                    const std::string b = i < turned.size() ? turned[i] : "(none)";
                    if (a != b) {
                        ADD_FAILURE() << "first difference at line " << i << ":\n  blank: " << a
                                      << "\n  turned: " << b;
                        break;
                    }
                }
        }
}

INSTANTIATE_TEST_SUITE_P(Programs, BlankFlagsTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
