// Every choice by the keys alone, in every form the menus of the five programs
// open, as it opens and again after its search or a bill looked up: each option
// group is entered by Tab at its chosen option and its arrows choose every
// option in turn (each Click as a click on it gives); every usable button can
// take the focus from the keyboard (Tab or its access letter), where Enter and
// Space press it; and no caption marks two access letters.
#include "ShellFixture.h"

#include "apps/MenuForms.h"

#include "core/EditionSettings.h"
#include "forms/FileLists.h"

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using core::EditionSettingsFor;

using namespace forms;

namespace {

std::string CaptionOf(const Control &c)
{
    switch (c.Kind()) {
    case ControlKind::CommandButton: return static_cast<const CommandButton &>(c).Caption();
    case ControlKind::CheckBox: return static_cast<const CheckBox &>(c).Caption();
    case ControlKind::OptionButton: return static_cast<const OptionButton &>(c).Caption();
    case ControlKind::Label: return static_cast<const Label &>(c).Caption();
    case ControlKind::Frame: return static_cast<const Frame &>(c).Caption();
    default: return {};
    }
}

int MarkedLetters(const std::string &caption)
{
    int n = 0;
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            n += caption[i + 1] != '&';
            ++i;
        }
    return n;
}

class ByKeys : public ShellTest {
protected:
    std::map<std::string, std::string> faults;
    int groups = 0, buttons = 0;
    std::map<OptionButton *, int> clicks;

    void Fault(const std::string &where, const std::string &what) { faults.emplace(where, what); }

    // The usable options of each group of the form, by container.
    static std::map<const Frame *, std::vector<OptionButton *>> Groups(Form &f)
    {
        std::map<const Frame *, std::vector<OptionButton *>> out;
        for (Control *c : f.Controls())
            if (auto *o = dynamic_cast<OptionButton *>(c); o && o->CanFocusNow())
                out[o->Container()].push_back(o);
        // In the order the arrows go: the tab order.
        for (auto &[frame, group] : out)
            std::sort(group.begin(), group.end(), [](const OptionButton *a, const OptionButton *b) {
                return std::pair(a->TabIndexValue(), a->CreationOrder()) < std::pair(b->TabIndexValue(), b->CreationOrder());
            });
        return out;
    }

    // Tab until the focus is on one of the group's options; nullptr when the
    // keys cannot get there (the focus held by a box's check, or never reaching it).
    OptionButton *TabInto(Form &f, const std::vector<OptionButton *> &group)
    {
        const int limit = int(f.Controls().size()) + 2;
        for (int i = 0; i < limit && f.IsLoaded(); ++i) {
            for (OptionButton *o : group)
                if (App().Focused() == o)
                    return o;
            Control *before = App().Focused();
            driver.Tab();
            if (App().Focused() == before && before)
                return nullptr; // held by its check
        }
        for (OptionButton *o : group)
            if (App().Focused() == o)
                return o;
        return nullptr;
    }

    void CheckGroup(const std::string &where, Form &f, std::vector<OptionButton *> group)
    {
        ++groups;
        OptionButton *chosen = nullptr;
        for (OptionButton *o : group)
            if (o->Value())
                chosen = o;
        OptionButton *entered = TabInto(f, group);
        if (!entered) {
            // Only a fault where the mouse can choose what the keys cannot reach.
            OptionButton *other = group.front() == chosen ? group.back() : group.front();
            driver.Click(*other);
            if (f.IsLoaded() && other->Value())
                Fault(where, "Tab never reaches the group of " + NameOf(*other) + "; a click chooses it");
            return;
        }
        if (chosen && entered != chosen)
            Fault(where, "Tab enters the group at " + NameOf(*entered) + ", not at the chosen " + NameOf(*chosen));
        clicks.clear();
        std::vector<std::function<void()>> saved;
        for (OptionButton *o : group) {
            saved.push_back(o->Click);
            o->Click = [this, o, handler = o->Click] {
                ++clicks[o];
                if (handler)
                    handler();
            };
        }
        std::set<OptionButton *> chosenByKeys{entered};
        bool walked = true;
        for (size_t i = 1; i < group.size() && f.IsLoaded(); ++i) {
            // An option's Click may send the focus on (to its criteria box), as a
            // click on it does: Tab comes back into the group at that option.
            if (std::find(group.begin(), group.end(), App().Focused()) == group.end() && !TabInto(f, group)) {
                walked = false;
                break;
            }
            Control *before = App().Focused();
            driver.Nav(NavKey::Down);
            auto *now = dynamic_cast<OptionButton *>(App().Focused());
            if (!now || std::find(group.begin(), group.end(), now) == group.end()) {
                // Sent on at once: the option chosen is the one after the one left.
                auto at = std::find(group.begin(), group.end(), before);
                now = group[(at - group.begin() + 1) % group.size()];
            }
            if (now == before)
                Fault(where, "Down does not move the choice from " + NameOf(*now));
            else if (!now->Value() || clicks[now] == 0)
                Fault(where, "Down reaches " + NameOf(*now) + " without choosing it");
            chosenByKeys.insert(now);
        }
        for (size_t i = 0; i < group.size(); ++i)
            group[i]->Click = saved[i];
        for (OptionButton *o : group)
            if (!chosenByKeys.count(o) && f.IsLoaded() && walked)
                Fault(where, "the arrows never choose " + NameOf(*o));
    }

    void CheckForm(const std::string &where, Form &f)
    {
        for (Control *c : f.Controls()) {
            if (MarkedLetters(CaptionOf(*c)) > 1)
                Fault(where + "." + NameOf(*c), "\"" + CaptionOf(*c) + "\" marks two access letters");
            if (c->Kind() == ControlKind::CommandButton && c->CanFocusNow()) {
                ++buttons;
                if (!c->TabStopFlag() && !c->AccessKey())
                    Fault(where + "." + NameOf(*c), "neither Tab nor an access letter reaches it");
            }
        }
        for (auto &[frame, group] : Groups(f))
            if (group.size() > 1 && f.IsLoaded())
                CheckGroup(where + " " + NameOf(*group.front()), f, group);
    }
};

TEST_F(ByKeys, EveryOptionAndButtonOfEveryFormIsReachedFromTheKeyboard)
{
    for (Edition e : kPrograms) {
        const std::string program = EditionSettingsFor(e).DeliverableName;
        Database(e, 5);
        Prepare("Update tbl_Printers set DeviceName = 'LASER-1'");
        Prepare("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '12/31/2019')");
        frmZivIduvezudu &main = Start();
        {
            Unattended quiet;
            ForEachLeafItem(main, [&](MenuItem &item) {
                for (Form *f : OpenedBy([&] { driver.Menu(item); })) {
                    const std::string where = program + " " + f->Name();
                    CheckForm(where + " (opened)", *f);
                    // After a bill is looked up, or the form's search.
                    Control *billNo = nullptr;
                    for (Control *c : f->Controls())
                        if (c->Name() == "txtBillNo" && c->CanFocusNow() && Typeable(*c))
                            billNo = c;
                    CommandButton *search = nullptr;
                    for (Control *c : f->Controls())
                        if (auto *b = dynamic_cast<CommandButton *>(c); b && b->DefaultFlag() && b->IsUsable())
                            search = b;
                    if (f->IsLoaded() && billNo) {
                        driver.Type(static_cast<TextBox &>(*billNo), "3");
                        driver.Tab();
                        if (f->IsLoaded())
                            CheckForm(where + " (bill looked up)", *f);
                    } else if (f->IsLoaded() && search) {
                        driver.Click(*search);
                        if (f->IsLoaded())
                            CheckForm(where + " (searched)", *f);
                    }
                    if (f->IsLoaded())
                        f->Unload();
                }
            });
        }
        CloseProgram(main);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " choices the keys cannot make:\n" << Listed(faults);
    EXPECT_GT(groups, 20);
    EXPECT_GT(buttons, 200);
}

// Tabs until the focus is on the control; false when the keys never get there.
bool TabTo(forms::testing::FormDriver &driver, Control &target)
{
    for (size_t i = 0; i <= target.Parent().Controls().size() && App().Focused() != &target; ++i)
        driver.Tab();
    return App().Focused() == &target;
}

template <class T>
T *Find(Form &f, const std::string &name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name)
            return dynamic_cast<T *>(c);
    return nullptr;
}

// Answers messages with their first button and runs the script on each modal form.
class Scripted : public Unattended {
public:
    std::function<void(Form &)> modal;
    void ShowModal(Form &form) override
    {
        if (modal)
            modal(form);
        Unattended::ShowModal(form);
    }
};

// "Update From Mortgage Companies" in every program, its file chosen by the
// keys alone: Tab to the file list, the file's letter, Enter as a double click.
TEST_F(ByKeys, TheMortgageCompaniesFileIsChosenByTheKeys)
{
    const std::string file = "zpay0412.txt";
    for (Edition e : kPrograms) {
        SCOPED_TRACE(EditionSettingsFor(e).DeliverableName);
        fixtures::TempDatabase &database = Database(e, 5);
        const std::filesystem::path folder = std::filesystem::path(database.path()).parent_path();
        std::ofstream(folder / file) << "\n";
        const std::filesystem::path cwd = std::filesystem::current_path();
        std::filesystem::current_path(folder); // where the form's own lists open
        frmZivIduvezudu &main = Start();
        {
            Scripted answers;
            std::vector<Form *> opened = OpenedBy([&] { MenuActionFor(e, "mnuPaymentsMortgageCompanies")(); });
            ASSERT_FALSE(opened.empty());
            Form &form = *opened.front();
            auto chooseByKeys = [&](Form &f) {
                auto *list = Find<FileListBox>(f, "File1");
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(TabTo(driver, *list)) << f.Name();
                driver.Keys("z");
                EXPECT_EQ(list->FileName(), file) << f.Name();
                driver.Enter();
            };
            if (auto *own = Find<FileListBox>(form, "File1"); own && own->Visible()) {
                // The form's own lists: Enter is the list's double click, the update.
                chooseByKeys(form);
                for (const std::string &said : answers.said)
                    EXPECT_EQ(said.find("Cannot Be Read"), std::string::npos) << said;
                EXPECT_FALSE(answers.said.empty());
            } else {
                auto *select = Find<CommandButton>(form, "cmdSelectFile");
                ASSERT_NE(select, nullptr);
                bool picked = false;
                answers.modal = [&](Form &picker) {
                    if (picker.Name() != "frmSelectFile")
                        return;
                    picked = true;
                    chooseByKeys(picker);
                    EXPECT_FALSE(picker.IsLoaded()) << "Enter on the file is the picker's OK";
                };
                ASSERT_TRUE(TabTo(driver, *select));
                driver.Enter();
                EXPECT_TRUE(picked);
                EXPECT_EQ(Find<TextBox>(form, "txtFileName")->Text(), (folder / file).string());
            }
            if (form.IsLoaded())
                form.Unload();
        }
        std::filesystem::current_path(cwd);
        CloseProgram(main);
    }
}

} // namespace
