// On a small screen at a large scale (1366x768, scale 1.5: a workspace of
// about 910x490 points) a form taller or wider than the workspace makes it
// scroll. Over every form of the five programs, as it opens and with a bill
// looked up, every control that the Tab key reaches stands inside the
// workspace when it has the focus; on the payment form by real keys too.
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
#include "forms/qt/View.h"
#include "printing/Recording.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace forms;
using realx::WaitUntil;
using realx::kPrograms;
using realx::Program;
using realx::Unattended;

namespace {

class SmallScreen : public realx::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        QScreen *screen = QGuiApplication::primaryScreen();
        ASSERT_EQ(screen->devicePixelRatio(), 1.5) << "run with QT_SCALE_FACTOR=1.5";
        const QSize pixels = screen->geometry().size() * screen->devicePixelRatio(); // rounded from whole points
        ASSERT_LE(std::abs(pixels.width() - 1366) + std::abs(pixels.height() - 768), 2) << "run on a 1366x768 screen";
    }
    void Use(Edition e) { db_ = realx::FreshProgram(e); }
    std::string UnpaidBill()
    {
        db::Connection c = db_->open();
        db::Recordset rs;
        rs.Open("Select BillNo from TCMaster where PayFlag = ' ' and AdjFlag = ' ' and CAddrFlag = ' ' order by BillNo", c);
        std::string bill = rs.Eof() ? "" : QString::fromStdString(rs["BillNo"].text()).trimmed().toStdString();
        rs.Close();
        c.Close();
        return bill;
    }

    // Where the control with the focus lies outside the workspace, or "".
    std::string OutOfView()
    {
        realx::Settle(30);
        Control *c = App().Focused();
        QWidget *w = c ? view_->WidgetOf(*c) : nullptr;
        QWidget *area = view_->MdiArea()->viewport();
        if (!w || !w->isVisible() || !area->isAncestorOf(w))
            return {};
        const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
        if (area->rect().contains(r))
            return {};
        return c->Name() + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height()) + " in a workspace of " +
               std::to_string(area->width()) + "x" + std::to_string(area->height());
    }

    // Tab round the form once from where the focus is; each place it leaves out of view.
    void TabRound(Form &f, const std::string &state, std::map<std::string, std::string> &faults)
    {
        std::set<Control *> met;
        for (int i = 0; i < 80 && f.IsLoaded() && App().ActiveForm() == &f; ++i) {
            Control *c = App().Focused();
            if (!c || !met.insert(c).second)
                break;
            if (std::string out = OutOfView(); !out.empty())
                faults[f.Name() + " (" + state + ") " + c->Name()] = out;
            App().Tab();
        }
    }

    void TabRoundTo(Control &c)
    {
        for (int i = 0; i < 40 && App().Focused() != &c; ++i)
            x.Keys({"Tab"});
        ASSERT_EQ(App().Focused(), &c);
    }
};

// The payment form is taller than the workspace. Tab from "Date Received" down
// to the payment boxes and round again to the top: each box with the focus in
// view, the workspace scrolled each way.
TEST_F(SmallScreen, TheBoxWithTheFocusStaysInViewOnThePaymentFormByRealKeys)
{
    Use(Edition::County);
    const std::string bill = UnpaidBill();
    ASSERT_FALSE(bill.empty());
    Start();
    App().MenuClick(*Item("mnuPaymentsReceivePayments"));
    auto &pay = Instance<frmReceivePayment>();
    ASSERT_TRUE(WaitUntil([&] { return pay.IsLoaded() && App().Focused() == &pay.txtDate; }));
    realx::Settle();
    ASSERT_GT(view_->WindowOf(pay)->height(), view_->MdiArea()->viewport()->height()) << "the form fits: nothing to scroll";
    EXPECT_EQ(OutOfView(), "");
    x.Keys({"Tab"});
    EXPECT_EQ(App().Focused(), &pay.txtBillNo);
    EXPECT_EQ(OutOfView(), "");
    x.Type(QString::fromStdString(bill));
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return !pay.txtName.Text().empty(); })) << "the bill was not looked up";
    std::map<std::string, std::string> faults;
    std::set<Control *> met;
    for (int i = 0; i < 30 && met.insert(App().Focused()).second; ++i) {
        if (std::string out = OutOfView(); !out.empty())
            faults[App().Focused()->Name()] = out;
        if (App().Focused() == &pay.txtPayor) {
            QDir().mkpath(QStringLiteral("realx-shots"));
            view_->GrabMainWindow().save(QStringLiteral("realx-shots/small-screen-payor.png"));
        }
        x.Keys({"Tab"});
    }
    EXPECT_TRUE(met.count(&pay.txtPayor) && met.count(&pay.cmdDate)) << "Tab did not go round the form";
    for (const auto &[where, what] : faults)
        ADD_FAILURE() << where << " out of view: " << what;
    // From the payment boxes at the foot, Clear Screen sends the focus back to the top row.
    TabRoundTo(pay.txtAmount);
    x.Keys({"alt+r"});
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &pay.txtBillNo; }));
    EXPECT_EQ(OutOfView(), "");
}

class EveryForm : public SmallScreen, public ::testing::WithParamInterface<Program> {};

TEST_P(EveryForm, EachControlTheTabKeyReachesIsInViewWithTheFocus)
{
    Use(GetParam().edition);
    const std::string bill = UnpaidBill();
    frmZivIduvezudu &main = Start();
    Unattended quiet;
    App().SetDialogService(&quiet);
    forms::testing::FormDriver driver;
    std::map<std::string, std::string> faults;
    int rounds = 0;
    realx::ForEachFormTheMenusShow(main, [&](Form *f) {
        if (!f->IsMDIChild())
            return;
        realx::Settle(60);
        TabRound(*f, "as opened", faults);
        ++rounds;
        // With a bill looked up where the form has a bill box.
        for (Control *c : f->Controls())
            if (auto *box = dynamic_cast<TextBox *>(c); box && box->Name() == "txtBillNo" && f->IsLoaded() &&
                                                        App().ActiveForm() == f && box->CanFocusNow()) {
                driver.Type(*box, bill);
                driver.Tab();
                TabRound(*f, "bill looked up", faults);
                break;
            }
    });
    EXPECT_TRUE(faults.empty()) << faults.size() << " controls out of view with the focus:\n" << realx::Listed(faults);
    EXPECT_GT(rounds, 10);
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryForm, ::testing::ValuesIn(kPrograms), realx::ProgramName);

} // namespace
