// A bill's mailing address is written by two forms in every program: the adding
// of a bill (TCMaster) and the change of address (TCAddress), and every other
// form reads it from whichever holds the current one. The same table of texts is
// put into each form's box, as left by pressing Accept, and the two saves must
// say the same and store the same. The acreage of an added bill, printed on its
// bill as a number, is a plain number in every program.
#include "apps/MenuForms.h"
#include "core/WritableDatabase.h"
#include "ShellFixture.h"

#include "core/CommonForm.h"

#include "vb/Runtime.h"

#include <map>
#include <ostream>
#include <stdexcept>

using core::CommonForm;
using core::EditionSettingsFor;
using core::ResetGlobalState;
using core::gcnWritable;
using core::kBackupQuestion;

using namespace forms;

namespace {

// Writes every message down with its title and answers with the first button.
class Said : public DialogService {
public:
    Said() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~Said() override { App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        messages.push_back(prompt + " / " + title);
        if (declineBackup && prompt == kBackupQuestion)
            return vbNo;
        return AnswersOf(style).front();
    }
    void ShowModal(Form &form) override
    {
        if (form.IsLoaded())
            form.Unload();
    }
    std::vector<std::string> messages;
    bool declineBackup = false;

private:
    DialogService *previous_;
};

Control &ControlNamed(Form &f, const std::string &name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name && c->Index() < 0)
            return *c;
    throw std::logic_error(f.Name() + " has no " + name);
}

bool Has(Form &f, const std::string &name)
{
    for (Control *c : f.Controls())
        if (c->Name() == name)
            return true;
    return false;
}

// The text put in as a box left by pressing a button holds it: its own checks
// kept quiet, the save's check to come.
void Put(Form &f, const std::string &name, const std::string &text)
{
    CommonForm &form = dynamic_cast<CommonForm &>(f);
    const bool busy = form.mbBusy;
    form.mbBusy = true;
    Control &c = ControlNamed(f, name);
    if (auto *box = dynamic_cast<TextBox *>(&c))
        box->SetText(text);
    else
        dynamic_cast<ComboBox &>(c).SetText(text);
    form.mbBusy = busy;
}

// What a save said and stored.
struct Outcome {
    bool saved = false;
    std::string refusal; // the save's message when it was not saved
    std::string stored;  // the column as written
    bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Outcome &o)
{
    return os << (o.saved ? "saved \"" + o.stored + "\"" : "refused: " + o.refusal);
}

// A box of the two forms and the column both write from it.
struct SharedBox {
    const char *added, *changed, *column;
    // An empty box and one of blanks that the change of address refuses, where
    // an added bill stores them as no value: only its name is required.
    bool changeRefusesEmpty, changeRefusesBlanks;
};

const SharedBox kShared[] = {
    {"txtAddr1", "txtNewAddr1", "Addr1", false, false},
    {"txtAddr2", "txtNewAddr2", "Addr2", false, false},
    {"txtCity", "txtNewCity", "City", true, true},
    {"cboState", "cboNewState", "State", false, true},
    {"txtZipCode", "txtNewZipCode", "ZipCode", true, true},
    {"txtZipCode2", "txtNewZipCode2", "ZipCode2", false, false},
};

// Texts for every box: good ones, and those some box must refuse.
const char *const kTexts[] = {"17401", "1740",   "1234 ", " 1234", "(2)", "12/32", "' OR ", "-0", "1,5",
                              "\xC3\x89", "12.45", "1e3",   "+1234", "$1234", "PA",   "NJ",   "ZZ", "P",
                              "PAA",  "1 MAIN ST", "O'NEIL", "YORK", "  ",  ""};

class SharedColumns : public ShellTest {
protected:
    Form &Open(Edition e, const char *item)
    {
        for (Form *f : OpenedBy([&] { MenuActionFor(e, item)(); }))
            return *f;
        throw std::logic_error(std::string(item) + " opened no form");
    }

    void Press(Form &f, const char *button) { driver.Click(dynamic_cast<CommandButton &>(ControlNamed(f, button))); }

    // A new bill added with the text in the box, everything else in order.
    Outcome AddBill(Form &f, const std::string &box, const std::string &text)
    {
        Press(f, "cmdClearScreen");
        driver.Choose(dynamic_cast<ComboBox &>(ControlNamed(f, "cboAction")), 1);
        const std::string billNo = dynamic_cast<TextBox &>(ControlNamed(f, "txtBillNo")).Text();
        Put(f, "txtControl", "100099");
        Put(f, "txtName", "NEW OWNER");
        Put(f, "cboLandUse", "R");
        Put(f, "txtReason", "NEW");
        if (Has(f, "txtIntDate"))
            Put(f, "txtIntDate", "07/01/2019");
        Put(f, box, text);
        return Saved(f, "Adjustment Recorded / Adjust Tax Bill",
                     "Select * from TCMaster where BillNo = '" + billNo + "'", column(box));
    }

    // The address of bill 1 changed with the text in the box.
    Outcome ChangeAddress(Form &f, const std::string &box, const std::string &text)
    {
        Press(f, "cmdClearScreen");
        driver.Type(dynamic_cast<TextBox &>(ControlNamed(f, "txtBillNo")), "1");
        driver.Tab();
        Put(f, box, text);
        return Saved(f, "Address Changed. / Change Address",
                     "Select * from TCAddress where BillNo = '    1' order by AddrID desc", column(box));
    }

    Outcome Saved(Form &f, const std::string &success, const std::string &row, const std::string &column)
    {
        said_.messages.clear();
        Press(f, "cmdAccept");
        Outcome o;
        for (const std::string &m : said_.messages)
            o.saved = o.saved || m == success;
        if (o.saved) {
            db::Recordset rs = gcnWritable.Execute(row);
            o.stored = rs.Eof() ? "(no row)" : rs[column].text();
        } else {
            o.refusal = said_.messages.empty() ? "(nothing said)" : said_.messages.back();
        }
        return o;
    }

    // Closes the program, declining the backup it offers.
    void Close(frmZivIduvezudu &main)
    {
        said_.declineBackup = true;
        driver.Close(main);
        said_.declineBackup = false;
        gcnWritable.Close();
        App().Reset();
        ResetGlobalState();
    }

    std::map<std::string, std::string> columns_;
    std::string column(const std::string &box) { return columns_[box]; }
    Said said_;
};

TEST_F(SharedColumns, TheAddressOfAnAddedBillTakesWhatAChangeOfAddressTakes)
{
    for (const SharedBox &s : kShared) {
        columns_[s.added] = s.column;
        columns_[s.changed] = s.column;
    }
    for (Edition e : kPrograms) {
        SCOPED_TRACE(EditionSettingsFor(e).DeliverableName);
        Database(e, 5);
        frmZivIduvezudu &main = Start();
        Form &adding = Open(e, "mnuPaymentsAdjustTaxBill");
        Form &changing = Open(e, "mnuPaymentsChangeAddress");
        for (const SharedBox &s : kShared)
            for (const char *text : kTexts) {
                SCOPED_TRACE(std::string(s.column) + " \"" + text + "\"");
                const Outcome added = AddBill(adding, s.added, text);
                const Outcome changed = ChangeAddress(changing, s.changed, text);
                const std::string typed = text;
                if (vb::Trim(typed).empty()) {
                    // The added bill stores a blank for an empty box.
                    EXPECT_EQ(added, (Outcome{true, "", typed.empty() ? " " : typed}));
                    if (typed.empty() ? s.changeRefusesEmpty : s.changeRefusesBlanks)
                        EXPECT_FALSE(changed.saved) << changed;
                    else
                        EXPECT_EQ(changed, (Outcome{true, "", typed}));
                } else {
                    EXPECT_EQ(added, changed);
                }
            }
        Close(main);
    }
}

TEST_F(SharedColumns, TheAcreageOfAnAddedBillIsAPlainNumberInEveryProgram)
{
    columns_["txtAcreage"] = "Acreage";
    struct Case {
        const char *text, *stored; // nullptr: refused
    } cases[] = {{"12.5", "12.5"}, {"12", "12"},   {".5", ".5"},   {"", "0"},      {"1E309", nullptr},
                 {"(2)", nullptr}, {"1,5", nullptr}, {"-1", nullptr}, {"1.2.3", nullptr}, {"1e1", nullptr},
                 {"$5", nullptr},  {"\xC3\x89", nullptr}};
    for (Edition e : kPrograms) {
        SCOPED_TRACE(EditionSettingsFor(e).DeliverableName);
        Database(e, 5);
        frmZivIduvezudu &main = Start();
        Form &adding = Open(e, "mnuPaymentsAdjustTaxBill");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text);
            const long before = gcnWritable.Execute("Select Count(*) as N from TCMaster")["N"].toLong();
            const Outcome o = AddBill(adding, "txtAcreage", c.text);
            if (c.stored) {
                EXPECT_EQ(o, (Outcome{true, "", c.stored}));
            } else {
                EXPECT_EQ(o, (Outcome{false, "Acreage must be numeric / Enter Acreage", ""}));
                EXPECT_EQ(driver.FocusedName(), "txtAcreage");
                EXPECT_EQ(gcnWritable.Execute("Select Count(*) as N from TCMaster")["N"].toLong(), before);
            }
        }
        Close(main);
    }
}

} // namespace
