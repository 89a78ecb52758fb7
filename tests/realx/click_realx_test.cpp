// A date typed after a real click into a box that already holds the focus is
// the date used: the payment form opened in its offered date, clicked into
// and typed over, prices the bill at the date typed; and over every form of
// the five programs, every full box with a length, still holding the focus,
// clicked into with the pointer takes what is then typed over its whole text.
#include "Program.h"
#include "XInput.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "FormWalk.h"
#include "TempDatabase.h"
#include "apps/frmZivIduvezudu.h"
#include "payments/frmReceivePayment.h"

#include "db/Recordset.h"
#include "forms/FormDriver.h"
#include "forms/Forms.h"
#include "forms/Utf8.h"
#include "forms/qt/View.h"
#include "printing/Recording.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace forms;
using realx::WaitUntil;
using realx::kPrograms;
using realx::Program;
using realx::Typeable;
using realx::Unattended;

namespace {

bool IsDateBox(const TextBox &box) { return box.MaxLength() == 10 && box.Name().find("Date") != std::string::npos; }

// What fills a box first, and what is typed over it after the click: a date
// where a date fits, digits otherwise (upper-casing leaves them as they are).
std::string Filling(const TextBox &box)
{
    if (IsDateBox(box))
        return "12/17/2026";
    std::string s;
    for (int i = 0; i < box.MaxLength(); ++i)
        s += char('1' + i % 9);
    return s;
}
std::string TypedOver(const TextBox &box)
{
    if (IsDateBox(box))
        return "04/15/2019";
    std::string s;
    for (int i = 0; i < box.MaxLength(); ++i)
        s += char('9' - i % 9);
    return s;
}

class ClickedIntoTheFocus : public realx::ProgramTest {
protected:
    void Use(Edition e)
    {
        db_ = realx::FreshProgram(e);
        realx::UseRecordedPrinter(*db_);
    }
    QWidget *W(const Control &c) { return view_->WidgetOf(c); }
};

// The form opens in "Date Received", today's date selected; the caret moved
// into it by a click, 04/15/2019 typed: the bill is priced in the discount
// period of that date, not at today's penalty.
TEST_F(ClickedIntoTheFocus, TheDateReceivedTypedAfterAClickPricesTheBillAtThatDate)
{
    Use(Edition::County);
    std::string bill;
    {
        db::Connection c = db_->open();
        db::Recordset rs;
        rs.Open("Select BillNo from TCMaster where PayFlag = ' ' and AdjFlag = ' ' and CAddrFlag = ' ' order by BillNo", c);
        ASSERT_FALSE(rs.Eof());
        bill = QString::fromStdString(rs["BillNo"].text()).trimmed().toStdString();
        rs.Close();
        c.Close();
    }
    Start();
    App().MenuClick(*Item("mnuPaymentsReceivePayments"));
    auto &pay = Instance<frmReceivePayment>();
    ASSERT_TRUE(WaitUntil([&] { return pay.IsLoaded() && App().Focused() == &pay.txtDate; }));
    realx::Settle();
    // The selection gone (the caret put inside the date), then a click where the focus already is.
    x.Keys({"Left", "Left", "Left"});
    ASSERT_EQ(pay.txtDate.SelLength(), 0);
    x.ClickCentre(W(pay.txtDate));
    x.Type("04/15/2019");
    EXPECT_TRUE(WaitUntil([&] { return pay.txtDate.Text() == "04/15/2019"; })) << pay.txtDate.Text();
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &pay.txtBillNo; }));
    x.Type(QString::fromStdString(bill));
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return !pay.txtName.Text().empty(); })) << "the bill was not looked up";
    EXPECT_EQ(pay.txtDate.Text(), "04/15/2019");
    EXPECT_EQ(pay.mstrPeriod, "D") << "priced at a date not typed";
    QDir().mkpath(QStringLiteral("realx-shots"));
    view_->Grab(pay).save(QStringLiteral("realx-shots/date-typed-after-a-click.png"));
}

class EveryFullBox : public ClickedIntoTheFocus, public ::testing::WithParamInterface<Program> {};

TEST_P(EveryFullBox, ClickedIntoWhileItHasTheFocusTakesWhatIsTypedOverIt)
{
    Use(GetParam().edition);
    frmZivIduvezudu &main = Start();
    Unattended quiet;
    App().SetDialogService(&quiet);
    forms::testing::FormDriver driver;
    std::map<std::string, std::string> faults;
    int tried = 0;
    realx::ForEachFormTheMenusShow(main, [&](Form *f) {
        for (Control *c : f->Controls()) {
            auto *box = dynamic_cast<TextBox *>(c);
            if (!box || box->MaxLength() == 0 || !f->IsLoaded() || App().ActiveForm() != f || !Typeable(*box) ||
                !box->CanFocusNow() || !W(*box) || !W(*box)->isVisible())
                continue;
            // Filled by keys, the caret after the last: whatever its rule does with a full box, it does.
            if (!App().FocusRequest(*box))
                continue;
            driver.Keys(Filling(*box));
            // A box whose rule sends the focus on when full is entered again.
            if (!f->IsLoaded() || !box->CanFocusNow() || (App().Focused() != box && !App().FocusRequest(*box)) ||
                App().Focused() != box || !box->Full())
                continue;
            // The caret inside the text, no selection: as a first click leaves a box.
            box->SetSelStart(utf8::Length(box->Text()) / 2);
            box->SetSelLength(0);
            realx::Settle(60);
            const std::string typed = TypedOver(*box);
            // Every text the box comes to as the keys arrive.
            std::vector<std::string> seen;
            std::function<void()> rule = box->Change;
            box->Change = [&seen, box, rule] {
                seen.push_back(box->Text());
                if (rule)
                    rule();
            };
            ++tried;
            x.ClickCentre(W(*box));
            const bool focusStayed = App().Focused() == box;
            x.Type(QString::fromStdString(typed));
            if (f->IsLoaded())
                box->Change = rule;
            const std::string where = f->Name() + "." + box->Name();
            if (!focusStayed)
                faults[where] = "the click moved the focus";
            else if (std::find(seen.begin(), seen.end(), typed) == seen.end())
                faults[where] = "typed \"" + typed + "\", it holds \"" + box->Text() + "\"";
        }
    });
    EXPECT_TRUE(faults.empty()) << faults.size() << " boxes do not take what is typed after a click:\n"
                                << realx::Listed(faults);
    // The walk reached the program's boxes.
    EXPECT_GT(tried, 10);
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryFullBox, ::testing::ValuesIn(kPrograms), realx::ProgramName);

} // namespace
