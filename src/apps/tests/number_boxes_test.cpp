// The boxes of the report, distribution and millage forms that take a number or
// a date, in every program that carries them: a text that is no such number or
// date is refused with the box's own message and nothing is printed, run or
// stored; a good one goes through, and a millage is stored exactly as typed.
#include "apps/MenuForms.h"
#include "ShellFixture.h"

#include "printing/Recording.h"

#include <functional>
#include <set>

using namespace forms;

namespace {

// Writes every message down and answers with its first button.
class Answers : public DialogService {
public:
    // Takes over as the application's dialog service for as long as the object lives; the
    // destructor puts back whichever service was there before, so the two must nest.
    Answers() : previous_(App().GetDialogService()) { App().SetDialogService(this); }
    ~Answers() override { App().SetDialogService(previous_); }
    // Only the prompt is kept, not the title, so the tests match on the wording alone. The first
    // button that the style offers is the answer.
    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        said.push_back(prompt);
        return AnswersOf(style).front();
    }
    // A modal form is unloaded at once instead of waiting for input that no one would give.
    void ShowModal(Form &form) override { form.Unload(); }
    std::vector<std::string> said;

private:
    DialogService *previous_;
};

// Decides which texts BadTexts offers for a box.
enum class Kind { Date, DistributionNumber, Rate };

// Nothing but digits, so a check for stray characters alone lets it through. Its value, just under
// 1e300, still fits a double, so the conversion does not overflow either: the box has to refuse it
// for its size.
const std::string k300Digits(300, '9');

std::vector<std::string> BadTexts(Kind kind)
{
    // These include a time alone, a year cut short, a month in words, a two-digit year, a day the
    // calendar lacks and a bare number.
    if (kind == Kind::Date)
        return {"1:00", "05/15/201", "May 15, 2019", "5/15/19", "02/30/2019", "12"};
    std::vector<std::string> bad{"1,5", "(2)", "1e1", "$1", "1.2.3", "-1", k300Digits};
    // A distribution number must also be whole. 1.5 cannot go in the shared list because it is a
    // good rate.
    if (kind == Kind::DistributionNumber)
        bad.insert(bad.end(), {"1.5", "0,1"});
    return bad;
}

// The message is searched for within what the form says, so the millage rows can share " Must Be
// Numeric" whatever words come before it.
struct Box {
    const char *item;    // the menu item that shows the form
    const char *box;     // the box under test
    Kind kind;
    const char *message; // what the form says of a bad text
};

// Every number and date box of the report, distribution and millage forms.
const Box kBoxes[] = {
    {"mnuDistributionDistributeReceipts", "txtDisbDate", Kind::Date, "Distribution Date Must Be A Valid Date"},
    {"mnuDistributionDistributeReceipts", "txtDisbNum", Kind::DistributionNumber, "Invalid Distribution Number"},
    {"mnuDistributionPrintCounty", "txtPrintDisbNum", Kind::DistributionNumber, "Distribution Number Must Be Numeric"},
    {"mnuDistributionPrintTwp", "txtPrintDisbNum", Kind::DistributionNumber, "Distribution Number Must Be Numeric"},
    {"mnuDistributionPrintSchool", "txtPrintDisbNum", Kind::DistributionNumber, "Distribution Number Must Be Numeric"},
    {"mnuDistributionCreateDistributionFile", "txtDisbNum", Kind::DistributionNumber,
     "Distribution Number Must Be Numeric"},
    {"mnuReportsPrintAddressChanges", "txtStartDate", Kind::Date, "Start Date Must Be A Valid Date"},
    {"mnuReportsPrintAddressChanges", "txtEndDate", Kind::Date, "End Date Must Be A Valid Date"},
    {"mnuReportsPrintAdjustments", "txtStartDate", Kind::Date, "Start Date Must Be A Valid Date"},
    {"mnuReportsPrintAdjustments", "txtEndDate", Kind::Date, "End Date Must Be A Valid Date"},
    {"mnuUtilitiesMillages", "txtCMR", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtCD", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtC1MR", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtSMR", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtSD", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtSP", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtS1MR", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtTMR", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtTD", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtTP", Kind::Rate, " Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtTolerance", Kind::Rate, "Tolerance Must Be Numeric"},
    {"mnuUtilitiesMillages", "txtDiscDate", Kind::Date, "Discount Date Must Be A Valid Date"},
    {"mnuUtilitiesMillages", "txtPenDate", Kind::Date, "Penalty Date Must Be A Valid Date"},
};

// The good texts each form's other boxes hold while one box is tried.
const std::map<std::string, std::string> kGood = {
    {"txtDisbDate", "12/31/2019"}, {"txtDisbNum", "1"},          {"txtPrintDisbNum", "1"},
    {"txtStartDate", "01/01/2019"}, {"txtEndDate", "12/31/2019"},
};

// In order of preference: StartRun clicks the first of these names that the form has enabled.
const char *const kStarters[] = {"cmdDistribute", "cmdCreate", "cmdOK", "cmdPrint", "cmdSave", "cmdAccept"};

class NumberBoxesTest : public ShellTest, public ::testing::WithParamInterface<Edition> {
protected:
    // Finds the new form by comparing the loaded forms before and after the menu action. Null
    // means that the edition has no such item or that no further form was loaded, so a caller
    // unloads one form before opening the next.
    Form *Open(Edition e, const char *item)
    {
        MenuAction action = MenuActionFor(e, item);
        if (!action || !carried_.count(item))
            return nullptr;
        const std::vector<Form *> before = App().LoadedForms();
        action();
        for (Form *f : App().LoadedForms())
            if (std::find(before.begin(), before.end(), f) == before.end())
                return f;
        return nullptr;
    }
    // Null when the form has no control of that name or the control is not a text box; the test
    // then passes over that box.
    static TextBox *BoxOf(Form &f, const std::string &name)
    {
        for (Control *c : f.Controls())
            if (c->Name() == name)
                return dynamic_cast<TextBox *>(c);
        return nullptr;
    }
    void StartRun(Form &f)
    {
        for (const char *name : kStarters)
            for (Control *c : f.Controls())
                if (c->Name() == name && c->Enabled()) {
                    driver.Click(*c);
                    return;
                }
        ADD_FAILURE() << f.Name() << " has no button that starts it";
    }
    // What the database holds that a run or a save could change.
    std::string Stored()
    {
        std::string out;
        // The distribution tables are compared by row count only, Millfile by every field of every
        // row, since a millage save changes values without adding rows.
        for (const char *sql : {"Select count(*) as N from TCDistribution", "Select count(*) as N from tbl_DisbDates",
                                "Select * from Millfile order by District, Ward"}) {
            for (db::Recordset rs = gcnDatabase.Execute(sql); !rs.Eof(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    out += rs[rs.FieldName(i)].text() + "|";
            out += "\n";
        }
        return out;
    }
    // Filled from the main form's menu once the program has started; while it is empty, Open
    // returns null for every item.
    std::set<std::string> carried_;
};

TEST_P(NumberBoxesTest, BadTextsAreRefusedWithTheBoxsMessageAndGoodOnesGoThrough)
{
    const Edition e = GetParam();
    Database(e, 3);
    Prepare("Update tbl_Printers set DeviceName = 'LASER-1'");
    // Distribution 1 exists, so the number kGood types into the other boxes is one the file holds.
    Prepare("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '12/31/2019')");
    frmZivIduvezudu &main = Start();
    Answers answers;
    carried_ = MenuItemNames(main);

    // Counts the texts really typed, so an edition in which no box was found fails instead of
    // passing untested.
    int tried = 0;
    for (const Box &b : kBoxes) {
        for (const std::string &bad : BadTexts(b.kind)) {
            SCOPED_TRACE(std::string(b.item) + " " + b.box + " [" + bad.substr(0, 20) + "]");
            Form *f = Open(e, b.item);
            // Leaves only the loop over bad texts: the edition does not carry this item, so the
            // next box is tried.
            if (!f)
                break;
            TextBox *box = BoxOf(*f, b.box);
            if (!box) {
                f->Unload();
                break;
            }
            ++tried;
            // The box under test may get its good text here too, so the bad one has to be set
            // afterwards.
            for (const auto &[name, text] : kGood)
                if (TextBox *other = BoxOf(*f, name); other && other->Enabled() && !other->Locked())
                    other->SetText(text);
            box->SetText(bad);
            // Taken just before the start button, with jobs and messages cleared, so whatever
            // differs afterwards comes from that click.
            const std::string before = Stored();
            printing::ClearRecordedJobs();
            answers.said.clear();
            StartRun(*f);
            // Must stop the test here, as the next line reads the first message.
            ASSERT_FALSE(answers.said.empty());
            EXPECT_NE(answers.said.front().find(b.message), std::string::npos) << answers.said.front();
            EXPECT_TRUE(printing::RecordedJobs().empty());
            EXPECT_EQ(Stored(), before);
            if (f->IsLoaded())
                f->Unload();
        }
    }
    EXPECT_GT(tried, 0);

    // Rates go in as typed, exactly.
    if (Form *f = Open(e, "mnuUtilitiesMillages")) {
        // The spaces around 12.50 must not matter: std::stod reads it as 12.5, the value looked
        // for in the table.
        for (const char *good : {"12", "12.5", " 12.50 "}) {
            SCOPED_TRACE(good);
            // The county editions type into a different box, yet both are looked for in column
            // SMR.
            TextBox *box = BoxOf(*f, e == Edition::County || e == Edition::CountyInterim1 ? "txtCMR" : "txtSMR");
            ASSERT_NE(box, nullptr);
            box->SetText(good);
            answers.said.clear();
            StartRun(*f);
            db::Recordset rs = gcnDatabase.Execute("Select SMR from Millfile order by District desc");
            bool stored = false;
            // One matching row is enough. 12 and 12.5 are exact in binary, so plain equality holds
            // without a tolerance.
            for (; !rs.Eof(); rs.MoveNext())
                stored = stored || rs["SMR"].toDouble() == std::stod(good);
            EXPECT_TRUE(stored) << ::testing::PrintToString(answers.said);
            // A save may close the form, and the next text then needs a new one.
            if (!f->IsLoaded())
                f = Open(e, "mnuUtilitiesMillages");
        }
        if (f && f->IsLoaded())
            f->Unload();
    }
    // Closing is answered through the fixture's own service, no longer by first buttons.
    App().SetDialogService(&dialogs);
    CloseAnsweringNo(main);
}

INSTANTIATE_TEST_SUITE_P(Programs, NumberBoxesTest,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2),
                         [](const ::testing::TestParamInfo<Edition> &info) {
                             // GoogleTest refuses punctuation and spaces in a parameter's name, so
                             // they are stripped. The cast is needed because std::isalnum is
                             // undefined for negative char values.
                             std::string name = EditionSettingsFor(info.param).DeliverableName;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
