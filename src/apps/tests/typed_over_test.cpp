// Every box with a length, in every form the menus of the five programs open:
// filled, then entered as by Tab (its text selected), left and clicked into
// again while full, or clicked into while full and still holding the focus (a
// form that opens in its proposed date), and typed over with as many characters
// as it holds. What is typed replaces the text key by key, and no rule of a full
// box (a lookup, a move to the next control) comes before the last character is in.
#include "ShellFixture.h"

#include "core/EditionSettings.h"
#include "db/Recordset.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using core::EditionSettingsFor;

using namespace forms;

namespace {

// What is typed into a box of that length: a date where a date fits, digits
// otherwise (every box takes them; upper-casing leaves them as they are).
std::string Sample(const TextBox &box)
{
    if (box.MaxLength() == 10 && box.Name().find("Date") != std::string::npos)
        return "12/17/2026";
    std::string s;
    for (int i = 0; i < box.MaxLength(); ++i)
        s += char('1' + i % 9);
    return s;
}

class TypedOver : public ShellTest {
protected:
    // Types `sample` key by key into the box that has the focus; the first
    // failure, or "" when every key before the last left the focus in the box
    // with the text typed so far.
    std::string TypeOver(TextBox &box, const std::string &sample)
    {
        for (size_t i = 0; i < sample.size(); ++i) {
            if (i + 1 == sample.size()) {
                // The text the last key leaves, as the box's own rule (a lookup) sees it.
                std::string whole;
                std::function<void()> rule = box.Change;
                box.Change = [&] {
                    if (whole.empty())
                        whole = box.Text();
                    if (rule)
                        rule();
                };
                driver.Key(static_cast<unsigned char>(sample[i]));
                if (box.Parent().IsLoaded())
                    box.Change = rule;
                if (whole != sample)
                    return "typed over, it came to \"" + whole + "\"";
                break;
            }
            driver.Key(static_cast<unsigned char>(sample[i]));
            if (App().Focused() != &box)
                return "the focus left after " + std::to_string(i + 1) + " of " + std::to_string(sample.size()) +
                       " characters, the box holding \"" + box.Text() + "\"";
            if (box.Text() != sample.substr(0, i + 1))
                return "after " + std::to_string(i + 1) + " characters the box holds \"" + box.Text() + "\"";
        }
        return {};
    }
};

enum class Entry { ByKeys, ByClick, ByClickInPlace };

class TypedOverEntered : public TypedOver, public ::testing::WithParamInterface<Entry> {};

// A control of the form to leave the box for, whose focus does nothing: a button.
Control *Elsewhere(Form &f, const Control &box)
{
    for (Control *c : f.Controls())
        if (c != &box && c->Kind() == ControlKind::CommandButton && c->CanFocusNow())
            return c;
    return nullptr;
}

TEST_P(TypedOverEntered, EveryBoxWithALengthTakesWhatIsTypedOverItsFullText)
{
    const bool byClick = GetParam() == Entry::ByClick, inPlace = GetParam() == Entry::ByClickInPlace;
    std::map<std::string, std::string> faults;
    int tried = 0, full = 0;
    for (Edition e : kPrograms) {
        const std::string program = EditionSettingsFor(e).DeliverableName;
        SCOPED_TRACE(program);
        Database(e, 5);
        Prepare("Update tbl_Printers set DeviceName = 'LASER-1'");
        frmZivIduvezudu &main = Start();
        {
            Unattended quiet;
            ForEachLeafItem(main, [&](MenuItem &item) {
                for (Form *f : OpenedBy([&] { driver.Menu(item); })) {
                    for (Control *c : f->Controls()) {
                        auto *box = dynamic_cast<TextBox *>(c);
                        if (!box || box->MaxLength() == 0 || !f->IsLoaded() || !Typeable(*box) || !box->CanFocusNow())
                            continue;
                        const std::string sample = Sample(*box);
                        // Filled first, by keys; whatever its rule does with a full box, it does.
                        if (!App().FocusRequest(*box))
                            continue;
                        driver.Keys(sample);
                        if (!f->IsLoaded() || !box->CanFocusNow() || !App().FocusRequest(*box) ||
                            App().Focused() != box)
                            continue;
                        if (byClick) {
                            // Left while full, then clicked into: the full text is selected.
                            Control *other = Elsewhere(*f, *box);
                            if (int(box->Text().size()) < box->MaxLength() || !other || !App().FocusRequest(*other) ||
                                App().Focused() != other || !f->IsLoaded() || !box->CanFocusNow())
                                continue;
                            driver.Click(*box);
                            if (App().Focused() != box)
                                continue;
                        } else if (inPlace) {
                            // Still in the box, the caret after the last key: a click into it.
                            if (!box->Full())
                                continue;
                            driver.Click(*box);
                            if (App().Focused() != box)
                                continue;
                        }
                        ++tried;
                        full += box->Text() == sample;
                        // Entered as by Tab: the whole text selected, then typed over.
                        if (!byClick && !inPlace)
                            App().SelectAll();
                        const std::string fault = TypeOver(*box, sample);
                        if (!fault.empty())
                            faults[program + " " + f->Name() + "." + NameOf(*box)] = fault;
                    }
                    if (f->IsLoaded())
                        f->Unload();
                }
            });
        }
        CloseProgram(main);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " boxes do not take what is typed over them:\n" << Listed(faults);
    // The walk reached the boxes: every program's forms have many, most of them full when retyped.
    EXPECT_GT(tried, 100);
    EXPECT_GT(full, tried / 2);
}

// Change Address opens ready for the bill number, as the payment form opens in
// its date: a number typed at once and Tab look that bill up, in every program.
TEST_F(TypedOver, ChangeAddressOpensReadyForTheBillNumber)
{
    for (Edition e : kPrograms) {
        const std::string program = EditionSettingsFor(e).DeliverableName;
        SCOPED_TRACE(program);
        fixtures::TempDatabase &db = Database(e, 5);
        std::string bill;
        {
            db::Connection c = db.open();
            db::Recordset rs;
            rs.Open("Select BillNo, Name from TCMaster where CAddrFlag = ' ' and AdjFlag = ' ' order by BillNo", c);
            ASSERT_FALSE(rs.Eof());
            bill = rs["BillNo"].text();
            rs.Close();
            c.Close();
        }
        frmZivIduvezudu &main = Start();
        Form *form = nullptr;
        ForEachLeafItem(main, [&](MenuItem &item) {
            if (item.Name() == "mnuPaymentsChangeAddress")
                for (Form *f : OpenedBy([&] { driver.Menu(item); }))
                    form = f;
        });
        ASSERT_NE(form, nullptr);
        ASSERT_NE(App().Focused(), nullptr);
        EXPECT_EQ(App().Focused()->Name(), "txtBillNo");
        for (char k : bill)
            if (k != ' ')
                driver.Key(static_cast<unsigned char>(k));
        driver.Tab();
        TextBox *newName = nullptr;
        for (Control *c : form->Controls())
            if (c->Name() == "txtNewName")
                newName = dynamic_cast<TextBox *>(c);
        ASSERT_NE(newName, nullptr);
        EXPECT_FALSE(newName->Text().empty()) << "bill " << bill << " was not looked up";
        form->Unload();
        CloseProgram(main);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TypedOverEntered, ::testing::Values(Entry::ByKeys, Entry::ByClick, Entry::ByClickInPlace),
                         [](const auto &info) {
                             return info.param == Entry::ByKeys ? "ByKeys" : info.param == Entry::ByClick ? "ByClick" : "ByClickInPlace";
                         });

} // namespace
