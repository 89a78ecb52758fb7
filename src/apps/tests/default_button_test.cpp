// Enter on a form with a default button gives what a click on that button
// gives, in every form of every program that has one: the same text typed into
// the box the form opens on (or the box each search option opens), then Enter
// in one run and a click in another, each on a fresh database, leave the same
// forms, boxes, grids, messages, printed jobs and rows.
#include "ShellFixture.h"
#include "core/WritableDatabase.h"

#include "apps/MenuForms.h"
#include "core/EditionSettings.h"
#include "db/Recordset.h"
#include "forms/DataGrid.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using core::EditionSettingsFor;
using core::gcnWritable;

using namespace forms;

namespace {

CommandButton *DefaultOf(Form &f)
{
    for (Control *c : f.Controls())
        if (auto *b = dynamic_cast<CommandButton *>(c); b && b->DefaultFlag())
            return b;
    return nullptr;
}

std::vector<OptionButton *> Options(Form &f)
{
    std::vector<OptionButton *> out;
    for (Control *c : f.Controls())
        if (auto *o = dynamic_cast<OptionButton *>(c))
            out.push_back(o);
    return out;
}

// What is typed: a date given short (its box completes it as it is left), a
// number given short (bill "    3" of the database typed as 3, as a collector does).
std::string Sample(const TextBox &box)
{
    return box.Name().find("Date") != std::string::npos ? "1/2/2020" : "3";
}

std::string Shown(const Control &c)
{
    switch (c.Kind()) {
    case ControlKind::TextBox: return static_cast<const TextBox &>(c).Text();
    case ControlKind::Label: return static_cast<const Label &>(c).Caption();
    case ControlKind::ComboBox: return static_cast<const ComboBox &>(c).Text();
    case ControlKind::CheckBox: return std::to_string(static_cast<const CheckBox &>(c).Value());
    case ControlKind::OptionButton: return static_cast<const OptionButton &>(c).Value() ? "1" : "0";
    case ControlKind::DataGrid: {
        const auto &grid = static_cast<const DataGrid &>(c);
        // The rows come from the search; the row it stands on is the bill handed on.
        const int row = grid.CurrentRow();
        std::string s = std::to_string(grid.RowCount()) + " rows, at " + std::to_string(row);
        for (int col = 0; row >= 0 && col < std::min(grid.ColumnCount(), 4); ++col)
            s += " | " + grid.CellValue(row, col).toString();
        return s;
    }
    default: return {};
    }
}

// Everything a press can leave behind, one line each.
std::vector<std::string> State(const std::vector<std::string> &said)
{
    std::vector<std::string> lines;
    for (Form *f : App().LoadedForms()) {
        lines.push_back("form " + f->Name() + (f->VisibleFlag() ? "" : " (hidden)"));
        for (Control *c : f->Controls())
            lines.push_back("  " + NameOf(*c) + (c->EnabledFlag() ? "" : " (off)") + ": " + Shown(*c));
    }
    for (const std::string &m : said)
        lines.push_back("said " + m);
    for (const auto &job : printing::RecordedJobs())
        lines.push_back("printed " + job.documentName + ", " + std::to_string(job.pages.size()) + " pages");
    db::Recordset tables = gcnWritable.Execute("Select name from sqlite_master where type = 'table' order by name");
    for (; !tables.Eof(); tables.MoveNext()) {
        const std::string table = tables["name"].text();
        lines.push_back("table " + table + ": " +
                        gcnWritable.Execute("Select count(*) as n from " + table)["n"].toString() + " rows");
    }
    return lines;
}

std::string FirstDifference(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(nothing)", y = i < b.size() ? b[i] : "(nothing)";
        if (x != y)
            return "by Enter \"" + x + "\", by a click \"" + y + "\"";
    }
    return {};
}

MenuItem *ItemNamed(MenuItem &menu, const std::string &name)
{
    if (menu.Name() == name)
        return &menu;
    for (MenuItem *sub : menu.Items())
        if (MenuItem *hit = ItemNamed(*sub, name))
            return hit;
    return nullptr;
}

// A form the menu item opens with a default button, and how many search options it has.
struct Target {
    std::string item;
    std::string form;
    int options;
};

class DefaultButton : public ShellTest {
protected:
    frmZivIduvezudu &OpenProgram(Edition e)
    {
        Database(e, 5);
        Prepare("Update tbl_Printers set DeviceName = 'LASER-1'");
        Prepare("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '12/31/2019')");
        printing::ClearRecordedJobs();
        return Start();
    }
    std::vector<Target> Targets(Edition e)
    {
        std::vector<Target> targets;
        frmZivIduvezudu &main = OpenProgram(e);
        {
            Unattended quiet;
            ForEachLeafItem(main, [&](MenuItem &item) {
                for (Form *f : OpenedBy([&] { driver.Menu(item); })) {
                    if (DefaultOf(*f))
                        targets.push_back({item.Name(), f->Name(), int(Options(*f).size())});
                    if (f->IsLoaded())
                        f->Unload();
                }
            });
        }
        CloseProgram(main);
        return targets;
    }

    // The item's form, its option chosen by a click (-1: as it opens), the
    // sample typed into the box that then has the focus, and the default
    // button pressed by Enter or by a click.
    std::vector<std::string> Press(Edition e, const Target &t, int option, bool byEnter, std::string &typed)
    {
        frmZivIduvezudu &main = OpenProgram(e);
        std::vector<std::string> state;
        {
            Unattended quiet;
            MenuItem *item = nullptr;
            for (MenuItem *top : main.Menus())
                if (!item)
                    item = ItemNamed(*top, t.item);
            Form *form = nullptr;
            for (Form *f : OpenedBy([&] { driver.Menu(*item); }))
                if (f->Name() == t.form)
                    form = f;
            if (form && option >= 0 && Typeable(*Options(*form)[option]))
                driver.Click(*Options(*form)[option]);
            if (form && form->IsLoaded()) {
                if (auto *box = dynamic_cast<TextBox *>(App().Focused()); box && Typeable(*box)) {
                    typed = NameOf(*box) + " \"" + Sample(*box) + "\"";
                    driver.Keys(Sample(*box));
                }
                CommandButton *button = DefaultOf(*form);
                if (button && button->IsUsable()) {
                    if (byEnter)
                        driver.Enter();
                    else
                        driver.Click(*button);
                }
            }
            state = State(quiet.said);
        }
        CloseProgram(main);
        return state;
    }
};

TEST_F(DefaultButton, EnterGivesWhatAClickOnTheDefaultButtonGives)
{
    std::map<std::string, std::string> faults;
    std::set<std::string> forms;
    int runs = 0;
    for (Edition e : kPrograms) {
        const std::string program = EditionSettingsFor(e).DeliverableName;
        for (const Target &t : Targets(e)) {
            forms.insert(t.form);
            for (int option = -1; option < t.options; ++option) {
                std::string typed;
                const auto byEnter = Press(e, t, option, true, typed);
                const auto byClick = Press(e, t, option, false, typed);
                ++runs;
                if (std::string d = FirstDifference(byEnter, byClick); !d.empty())
                    faults[program + " " + t.form + " " + typed] = d;
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " presses differ:\n" << Listed(faults);
    // Both bill queries, the receipt query and totals, the distributions, the reports.
    for (const char *form : {"frmQueryTC", "frmQueryIndividual", "frmQueryReceipts", "frmDisplayReceiptTotals",
                             "frmDistributeReceipts", "frmPrintReceiptReport"})
        EXPECT_TRUE(forms.count(form)) << form << " was not reached";
    EXPECT_GT(runs, 50);
}

} // namespace
