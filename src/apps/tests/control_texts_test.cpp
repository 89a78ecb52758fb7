// A control character another tool stored in a text (a CR LF in a mortgage
// company's name, a tab, a stray 0x01 or 0x7F) prints as a blank of its width
// on everything the programs print: every report, proof, tax return and
// distribution report of the menus, a tax bill of every edition (the district
// coupon bill where the installation is district 06), the change of address
// label and the data verification's report. Each program runs twice: with a
// control character inside every stored text, and with a blank in its place.
// Both print the same texts (no text is broken onto the page's left edge, none
// split or widened), no printed text holds a control character, and the
// layout check finds as much in both.
//
// The class is every text column of the schema in each program; the control
// character replaces a character inside the text (never its first or last, which
// a trim would tell apart from a blank). Left out, with the reason:
// kNotPrintedAsText.
#include "MenuRuns.h"

#include "layout/LayoutCheck.h"

#include "vb/TextLines.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

using namespace forms;
using namespace menu_runs;

namespace {

const std::set<std::string> kNotPrintedAsText = {
    // Keys and numbers the programs look rows up by: a blank in them is another key.
    "BillNo", "IBillNo", "Control", "RecNum", "Recnum", "DisbNum", "RDisbNum", "District", "Ward", "TaxYear",
    // Codes a mailing address or a printer is checked by (two letters, digits, a queue's name).
    "State", "ZipCode", "ZipCode2", "PrinterType", "DeviceName",
};

// The shapes a control character takes, each column and row its own in turn.
const char *const kControls[] = {"\r\n", "\t", "\x01", "\n", "\x7F", "\r", "\x1F", "\n\r"};

// Every text column of the edition's tables with a control character (or a
// blank for each of its bytes) in place of the characters after the first.
void PutInside(db::Connection &cn, Edition e, bool blank)
{
    int turn = 0;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(e))) {
            if (c.kind != setup::Kind::Text || kNotPrintedAsText.count(c.name))
                continue;
            std::vector<std::pair<long long, std::string>> changed;
            for (db::Recordset rs = cn.Execute("Select rowid as r, " + c.name + " as v from " + t.name +
                                               " where typeof(" + c.name + ") = 'text'");
                 !rs.Eof(); rs.MoveNext()) {
                std::string v = rs["v"].text();
                const std::string control = kControls[turn++ % std::size(kControls)];
                const std::size_t first = v.find_first_not_of(' '), last = v.find_last_not_of(' ');
                if (first == std::string::npos || last < first + control.size() + 1)
                    continue;
                const std::size_t at = first + 1;
                if (std::any_of(v.begin() + long(at), v.begin() + long(at + control.size()),
                                [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
                    continue;
                v.replace(at, control.size(), blank ? std::string(control.size(), ' ') : control);
                changed.emplace_back(rs["r"].toLong(), v);
            }
            for (const auto &[row, v] : changed)
                cn.Execute("Update " + t.name + " set " + c.name + " = ? where rowid = ?", {v, vb::Variant(double(row))});
        }
}

class ControlTextsTest : public MenuRunsTest {
protected:
    void RunPrinted(const char *item, Edition) override { Check(item); }
    void DeskRuns(Edition e, std::vector<std::string> &log) override
    {
        DeskPrints(e, log, [this, &log](const char *item) {
            Printed(log);
            Check(item);
        });
    }

    void Check(const char *item)
    {
        for (const printing::Job &job : printing::RecordedJobs()) {
            ++jobs;
            for (const printing::Page &page : job.pages)
                for (const printing::Item *t : page.Texts())
                    EXPECT_FALSE(std::any_of(t->text.begin(), t->text.end(), vb::IsControlCharacter))
                        << item << " printed " << ::testing::PrintToString(t->text);
            std::vector<std::string> &texts = printed[item];
            for (const printing::Page &page : job.pages)
                for (const printing::Item *t : page.Texts())
                    texts.push_back(vb::LCase(t->text));
            faults[item] += testsupport::CheckLayout(job).size();
        }
        printing::ClearRecordedJobs();
    }

    // By document: every text it printed, and how many faults the layout check found.
    std::map<std::string, std::vector<std::string>> printed;
    std::map<std::string, std::size_t> faults;
    std::size_t jobs = 0;
};

// Each document prints the same texts with control characters as with blanks,
// and the layout check finds as much in it. Compared as texts in any order and
// case: a control character sorts before a blank in a list by name, and a
// word after it is not a word the titles capitalise; neither moves a text.
TEST_P(ControlTextsTest, AControlCharacterInAStoredTextPrintsAsABlankEverywhere)
{
    RunAll(GetParam(), [](db::Connection &cn, Edition e) { PutInside(cn, e, true); }, true);
    auto blanks = printed;
    const auto blankFaults = faults;
    printed.clear();
    faults.clear();
    jobs = 0;
    RunAll(GetParam(), [](db::Connection &cn, Edition e) { PutInside(cn, e, false); }, true);
    EXPECT_GT(jobs, 5u);
    EXPECT_EQ(faults, blankFaults);
    ASSERT_EQ(printed.size(), blanks.size());
    for (auto &[item, texts] : printed) {
        std::vector<std::string> &expected = blanks[item];
        std::sort(texts.begin(), texts.end());
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> onlyControls, onlyBlanks;
        std::set_difference(texts.begin(), texts.end(), expected.begin(), expected.end(),
                            std::back_inserter(onlyControls));
        std::set_difference(expected.begin(), expected.end(), texts.begin(), texts.end(),
                            std::back_inserter(onlyBlanks));
        EXPECT_TRUE(onlyControls.empty() && onlyBlanks.empty())
            << item << ": printed with control characters only " << ::testing::PrintToString(onlyControls)
            << "\n  with blanks only " << ::testing::PrintToString(onlyBlanks);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ControlTextsTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
