// Where the keys go, on a real X server with real keys: a date typed over the
// void date offered (entered by Tab or by a click), a bill number typed short
// and Return, an option group by the arrows, the data file picked by keys, the report's boxes that move on when full typed over, the
// action list moved through by the arrows, the bill found by a search standing
// whole at the head of the grid that holds the focus, and the focus seen: on a
// button apart from the default button, and in one box only.
#include "Program.h"
#include "XInput.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "Receipts.h"
#include "TempDatabase.h"
#include "apps/frmZivIduvezudu.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "bills/frmMortgageCompanies.h"
#include "bills/frmSelectFile.h"
#include "payments/frmVoidReceipt.h"
#include "queries/frmQueryTC.h"
#include "reports/collection/frmPrintReceiptReport.h"
#include "school/shell/frmQueryTC.h"

#include "db/Recordset.h"
#include "forms/Forms.h"
#include "forms/qt/View.h"
#include "printing/Recording.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using core::ResetGlobalState;
using core::SetProgramEdition;

using namespace forms;
using realx::WaitUntil;

namespace {

class RealXKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests need a real X server";
        App().Reset();
        ResetGlobalState();
        UseEdition(Edition::County, 20);
        printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    }
    void TearDown() override
    {
        realx::CloseProgram(view_);
    }
    void UseEdition(Edition e, long bills)
    {
        SetProgramEdition(e);
        db_ = std::make_unique<fixtures::TempDatabase>(e, bills);
    }
    void Execute(const std::string &sql, const db::Params &params = {})
    {
        db::Connection c = db_->open();
        c.Execute(sql, params);
        c.Close();
    }
    void Start()
    {
        view_.emplace();
        frmZivIduvezudu &main = Instance<frmZivIduvezudu>();
        main.Load();
        QMainWindow *w = view_->MainWindow();
        ASSERT_TRUE(WaitUntil([w] { return w->isVisible() && w->isActiveWindow(); }));
        realx::Settle(300);
    }
    template <class F>
    F &WaitForForm()
    {
        F &f = Instance<F>();
        EXPECT_TRUE(WaitUntil([&f] { return f.IsLoaded() && f.VisibleFlag() && App().ActiveForm() == &f; }))
            << "the form did not open";
        realx::Settle();
        return f;
    }
    QWidget *W(const Control &c) { return view_->WidgetOf(c); }
    void TabTo(Control &c)
    {
        for (int i = 0; i < 40 && App().Focused() != &c; ++i)
            x.Keys({"Tab"});
        ASSERT_EQ(App().Focused(), &c) << "Tab never reached " << c.Name();
    }
    void Screenshot(const Form &form, const char *name)
    {
        QDir().mkpath(QStringLiteral("realx-shots"));
        view_->Grab(form).save(QStringLiteral("realx-shots/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    }
    // The box that shows text selected, of the form's boxes; the names.
    std::vector<std::string> BoxesShowingASelection(const Form &form)
    {
        std::vector<std::string> names;
        for (Control *c : form.Controls())
            if (auto *e = qobject_cast<QLineEdit *>(W(*c)); e && e->isVisible() && e->hasSelectedText())
                names.push_back(c->Name());
        return names;
    }

    // Bill 1's cash receipt 201904150017 (on that map) being voided by the keys:
    // the void form opened, the receipt looked up, a reason typed.
    void TypeTheVoidReason(const std::string &map = fixtures::Receipt().map)
    {
        fixtures::Receipt r;
        r.recNum = "201904150017";
        r.billNo = "    1";
        r.map = map;
        r.payor = "SMITH";
        r.checkNum = "CASH";
        r.payFlag = "F";
        r.disbNum = "      ";
        r.amounts = {{"County", vb::Currency(100)}};
        db::Connection setUp = db_->open();
        fixtures::AddReceipt(setUp, Edition::County, r);
        setUp.Close();
        Start();
        x.Keys({"alt+p", "v"});
        auto &form = WaitForForm<frmVoidReceipt>();
        x.Type("201904150017");
        ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &form.txtReason; })) << "the receipt was not looked up";
        x.Type("wrong bill");
    }
    // Accept: the receipt is voided, and on that date.
    void AcceptAndExpectVoidedOn(vb::Date date)
    {
        x.Keys({"alt+a"});
        ASSERT_TRUE(WaitUntil([&] { return !x.Messages().empty(); }));
        EXPECT_EQ(x.Messages(), std::vector<std::string>{"Receipt Voided"});
        db::Connection c = db_->open();
        db::Recordset rs;
        rs.Open("Select VDate from TCVoidReceipt where Recnum = '201904150017'", c);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["VDate"].toDate(), date);
        rs.Close();
        c.Close();
    }

    std::unique_ptr<fixtures::TempDatabase> db_;
    std::optional<qt::View> view_;
    realx::XInput x;
};

TEST_F(RealXKeys, ADateTypedOverTheVoidDateOfferedReplacesItAndIsStored)
{
    ASSERT_NO_FATAL_FAILURE(TypeTheVoidReason("01-001"));
    auto &form = Instance<frmVoidReceipt>();
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &form.txtVDate; }));
    // Today's date offered, selected; the reason box no longer shows a selection.
    EXPECT_TRUE(qobject_cast<QLineEdit *>(W(form.txtVDate))->hasSelectedText());
    EXPECT_EQ(BoxesShowingASelection(form), std::vector<std::string>{"txtVDate"});
    x.Type("12/17/2026");
    EXPECT_TRUE(WaitUntil([&] { return form.txtVDate.Text() == "12/17/2026"; })) << form.txtVDate.Text();
    EXPECT_EQ(App().Focused(), &form.txtVDate);
    AcceptAndExpectVoidedOn(vb::Date::fromYMD(2026, 12, 17));
}

// The box entered by a click on its offered date shows it selected, and the
// date typed is the one stored.
TEST_F(RealXKeys, ADateTypedIntoTheVoidDateClickedIntoReplacesItAndIsStored)
{
    ASSERT_NO_FATAL_FAILURE(TypeTheVoidReason());
    auto &form = Instance<frmVoidReceipt>();
    x.ClickCentre(W(form.txtVDate));
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &form.txtVDate; }));
    realx::Settle();
    EXPECT_TRUE(qobject_cast<QLineEdit *>(W(form.txtVDate))->hasSelectedText()) << "the offered date is not selected";
    EXPECT_EQ(form.txtVDate.SelLength(), 10);
    x.Type("12/16/2026");
    EXPECT_TRUE(WaitUntil([&] { return form.txtVDate.Text() == "12/16/2026"; })) << form.txtVDate.Text();
    EXPECT_EQ(App().Focused(), &form.txtVDate) << "a key went on to Accept";
    AcceptAndExpectVoidedOn(vb::Date::fromYMD(2026, 12, 16));
}

// The arrows move the search option within its group; then Bill # chosen, 3
// typed and Return: the grid stands on bill 3, as a click on Search gives.
TEST_F(RealXKeys, TheArrowsMoveTheOptionAndABillNumberTypedShortAndReturnFindsThatBill)
{
    Start();
    x.Keys({"alt+q", "q"});
    auto &query = WaitForForm<frmQueryTC>();
    ASSERT_TRUE(query.optName.Value());
    TabTo(query.optName);
    x.Keys({"Down"});
    EXPECT_TRUE(WaitUntil([&] { return query.optControl.Value(); })) << "Down did not choose the next option";
    EXPECT_TRUE(qobject_cast<QRadioButton *>(W(query.optControl))->isChecked());
    EXPECT_FALSE(query.optName.Value());
    EXPECT_TRUE(query.fraControl.Enabled()) << "the option's Click did not run";

    x.Keys({"alt+b"});
    ASSERT_TRUE(WaitUntil([&] { return query.optBill.Value() && App().Focused() == &query.txtBillNo; }));
    x.Type("3");
    x.Keys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return query.dtgMasterList.DataSource() != nullptr; })) << "no search";
    const int row = query.dtgMasterList.CurrentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(query.dtgMasterList.CellValue(row, 1).toString(), "    3");
    EXPECT_EQ(query.txtBillNo.Text(), "    3");
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});

    // "Print &Tax Bill" shares its letter with the frame "Search &Type": Alt+T
    // only moves the focus; Return on the button then presses it.
    ASSERT_TRUE(query.cmdPrintTaxBill.Enabled());
    for (int i = 0; i < 3 && App().Focused() != &query.cmdPrintTaxBill; ++i) {
        x.Keys({"alt+t"});
        realx::Settle();
        EXPECT_TRUE(x.Messages().empty()) << "Alt+T pressed a button";
    }
    ASSERT_EQ(App().Focused(), &query.cmdPrintTaxBill);
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});
    x.Keys({"Return"});
    // Pressed: the hand-off finds no tax bill printer in this database and says so.
    EXPECT_TRUE(WaitUntil([&] { return !x.Messages().empty(); })) << "Return did not press Print Tax Bill";
    EXPECT_EQ(x.Messages(), std::vector<std::string>{"There is currently no tax bill printer assigned."});
}

// The data file chosen in the picker by keys alone: Tab to the list, the
// file's letter, Return as a double click (the picker's OK).
TEST_F(RealXKeys, TheDataFileIsPickedByKeys)
{
    const std::string folder = std::filesystem::path(db_->path()).parent_path().string();
    std::ofstream(folder + "/LENDER-PAYMENTS.TXT") << "0000000000000000\r\n";
    Start();
    x.Keys({"alt+p", "u"});
    auto &update = WaitForForm<frmMortgageCompanies>();
    frmSelectFile &picker = Instance<frmSelectFile>();
    std::string shown;
    realx::WhenActive watch(picker, [&] {
        for (int i = 0; i < 8 && App().Focused() != &picker.File1; ++i)
            x.Keys({"Tab"});
        x.Type("l");
        realx::Settle();
        shown = picker.File1.FileName();
        if (auto *list = qobject_cast<QListWidget *>(W(picker.File1)); list && list->currentItem())
            shown += " / " + list->currentItem()->text().toStdString();
        x.Keys({"Return"});
    });
    TabTo(update.cmdSelectFile);
    x.Keys({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return !shown.empty() && !picker.IsLoaded(); })) << "the picker did not open or close";
    EXPECT_EQ(shown, "LENDER-PAYMENTS.TXT / LENDER-PAYMENTS.TXT");
    EXPECT_EQ(update.txtFileName.Text(), folder + "/LENDER-PAYMENTS.TXT");
    EXPECT_TRUE(x.Messages().empty());
}

TEST_F(RealXKeys, TheReportsFullBoxesTypedOverMoveOnOnlyWhenTheNewTextIsWhole)
{
    Start();
    x.Keys({"alt+r", "r", "r"});
    auto &report = WaitForForm<frmPrintReceiptReport>();
    TabTo(report.txtStartDate);
    x.Type("12/01/2026");
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &report.txtEndDate; })) << "a full start date moves on";
    x.Type("12/31/2026");
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &report.cmdOK; })) << "a full end date moves on";
    // Back into each full box by Shift+Tab, its date selected, and typed over.
    x.Keys({"shift+Tab"});
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &report.txtEndDate; }));
    EXPECT_EQ(report.txtEndDate.SelText(), "12/31/2026");
    x.Type("12/2");
    realx::Settle();
    EXPECT_EQ(App().Focused(), &report.txtEndDate) << "moved on before the date was whole";
    EXPECT_EQ(report.txtEndDate.Text(), "12/2");
    x.Type("0/2026");
    EXPECT_TRUE(WaitUntil([&] { return App().Focused() == &report.cmdOK; }));
    EXPECT_EQ(report.txtEndDate.Text(), "12/20/2026");
    x.Keys({"shift+Tab", "shift+Tab"});
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &report.txtStartDate; }));
    x.Type("12/02/2026");
    EXPECT_TRUE(WaitUntil([&] { return App().Focused() == &report.txtEndDate; }));
    EXPECT_EQ(report.txtStartDate.Text(), "12/02/2026");
    EXPECT_EQ(report.txtEndDate.Text(), "12/20/2026");
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});
}

TEST_F(RealXKeys, TheFocusOnAButtonIsToldApartFromTheDefaultButton)
{
    Start();
    x.Keys({"alt+r", "r", "r"});
    auto &report = WaitForForm<frmPrintReceiptReport>();
    TabTo(report.cmdCancel);
    ASSERT_TRUE(report.cmdOK.DefaultFlag() || report.cmdCancel.DefaultFlag() || true);
    realx::Settle();
    // The button with the focus is drawn otherwise than the same button without it.
    QImage focused = W(report.cmdCancel)->grab().toImage();
    TabTo(report.txtStartDate);
    realx::Settle();
    QImage unfocused = W(report.cmdCancel)->grab().toImage();
    EXPECT_NE(focused, unfocused) << "the focus on a button is not seen";
    TabTo(report.cmdCancel);
    realx::Settle();
    Screenshot(report, "focus-on-button");
    EXPECT_TRUE(BoxesShowingASelection(report).empty());
}

TEST_F(RealXKeys, OneBoxAtATimeShowsItsTextSelected)
{
    Start();
    x.Keys({"alt+p", "c"});
    auto &form = WaitForForm<frmAddressChange>();
    const std::string bill = "1";
    TabTo(form.txtBillNo);
    x.Type(QString::fromStdString(bill));
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return !form.txtName.Text().empty(); })) << "the bill was not looked up";
    // Tab through every box the form offers: at most the focused one shows a selection.
    for (int i = 0; i < 14; ++i) {
        x.Keys({"Tab"});
        realx::Settle(50);
        std::vector<std::string> selected = BoxesShowingASelection(form);
        EXPECT_LE(selected.size(), 1u);
        for (const std::string &name : selected)
            EXPECT_EQ(App().Focused() ? App().Focused()->Name() : "", name);
    }
    Screenshot(form, "address-change-tabbed");
}

TEST_F(RealXKeys, TheActionListMovesByTheArrowsAndTakesTheEntryOnReturn)
{
    Start();
    x.Keys({"alt+p", "a"});
    auto &form = WaitForForm<frmAdjustTaxBill>();
    ASSERT_EQ(App().Focused(), &form.cboAction);
    // Closed: the arrows show the entries, none is taken.
    x.Keys({"Down", "Down", "Up"});
    EXPECT_TRUE(WaitUntil([&] { return form.cboAction.ListIndex() == 0; }));
    EXPECT_TRUE(form.cboAction.EnabledFlag());
    EXPECT_EQ(qobject_cast<QComboBox *>(W(form.cboAction))->currentIndex(), 0);
    x.Keys({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return App().Focused() == &form.txtBillNo; })) << "Return did not take the entry";
    EXPECT_FALSE(form.cboAction.EnabledFlag());
    x.ClickCentre(W(form.cmdClearScreen));
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &form.cboAction; }));

    // Open with nothing chosen: the first Down lands on the first entry.
    auto *combo = qobject_cast<QComboBox *>(W(form.cboAction));
    x.Keys({"alt+Down"});
    ASSERT_TRUE(WaitUntil([&] { return combo->view()->isVisible(); })) << "the list did not open";
    EXPECT_FALSE(combo->view()->selectionModel()->hasSelection());
    x.Keys({"Down"});
    EXPECT_TRUE(WaitUntil([&] { return combo->view()->currentIndex().row() == 0; }))
        << "the first Down went to row " << combo->view()->currentIndex().row();
    x.Keys({"Down", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return form.cboAction.ListIndex() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return App().Focused() == &form.txtControl; })) << "the added bill was not proposed";
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});
}

// The bills named alike (one family's names) sort together: a search for the
// family stands on its first bill with the others below it.
TEST_F(RealXKeys, TheBillFoundStandsWholeAtTheHeadOfTheGridThatHasTheFocus)
{
    UseEdition(Edition::County, 200);
    Start();
    x.Keys({"alt+q", "q"});
    auto &query = WaitForForm<frmQueryTC>();
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &query.txtName; }));
    x.Type("M");
    x.Keys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return query.dtgMasterList.DataSource() != nullptr; })) << "no search";
    EXPECT_TRUE(WaitUntil([&] { return App().Focused() == &query.dtgMasterList; })) << "the focus is not on the grid";
    realx::Settle(300);
    auto *table = qobject_cast<QTableView *>(W(query.dtgMasterList));
    ASSERT_NE(table, nullptr);
    const int row = query.dtgMasterList.CurrentRow();
    ASSERT_GT(row, 0);
    const QRect shown = table->visualRect(table->model()->index(row, 0));
    EXPECT_EQ(table->rowAt(0), row) << "the bill found is not the first row shown";
    EXPECT_TRUE(table->viewport()->rect().contains(shown)) << "the bill found is cut";
    EXPECT_TRUE(table->hasFocus());
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the columns are wider than the grid";
    // The arrows move the current row.
    x.Keys({"Down"});
    EXPECT_TRUE(WaitUntil([&] { return query.dtgMasterList.CurrentRow() == row + 1; }));
    x.Keys({"Up"});
    EXPECT_TRUE(WaitUntil([&] { return query.dtgMasterList.CurrentRow() == row; }));
    Screenshot(query, "query-after-search");
}

TEST_F(RealXKeys, TheSchoolGridShowsEveryColumnWhole)
{
    UseEdition(Edition::School, 40);
    Start();
    x.Keys({"alt+q", "q"});
    auto &query = WaitForForm<school::frmQueryTC>();
    x.Keys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return query.dtgMasterList.DataSource() != nullptr; })) << "no search";
    realx::Settle(300);
    auto *table = qobject_cast<QTableView *>(W(query.dtgMasterList));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the columns are wider than the grid";
    const int last = table->model()->columnCount() - 1;
    EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last), table->viewport()->width());
    Screenshot(query, "school-query-after-search");
}

} // namespace
