// The county program on a real X server, driven by real pointer and key input
// (xdotool): printers chosen from the locked combos by mouse and by keys and
// saved, the mortgage-company file picked in the installation's folder, each
// action of the bill adjustment form picked from its list, one full
// payment taken by keys only, and the receipt report printed on the PDF printer;
// the refund window kept up by its close box until a payee takes the rest;
// boxes that take what is typed over them, forms left and menus reached by keys,
// and a school installment refused at its tick.
#include "Program.h"
#include "XInput.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "tools/SampleData.h"
#include "tools/Schema.h"
#include "FormWalk.h"
#include "TempDatabase.h"
#include "apps/frmSelectPrinter.h"
#include "apps/frmZivIduvezudu.h"

#include "core/StartUpScreens.h"
#include "distribution/frmBackupData.h"
#include "bills/frmAdjustTaxBill.h"
#include "bills/frmMaintainMillages.h"
#include "bills/frmMortgageCompanies.h"
#include "bills/frmSelectFile.h"
#include "ledger/PeriodAmounts.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmRefund.h"
#include "queries/frmQueryIndividual.h"
#include "payments/frmVoidReceipt.h"
#include "school/payments/frmReceivePayment.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "db/Recordset.h"
#include "forms/Forms.h"
#include "forms/qt/View.h"
#include "printing/Printer.h"
#include "printing/Recording.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

using core::SetProgramEdition;

using namespace forms;
using realx::WaitUntil;

namespace {

std::string DigitsAndPoint(const std::string &s)
{
    std::string out;
    for (char c : s)
        if ((c >= '0' && c <= '9') || c == '.')
            out += c;
    return out;
}

// What is said, in order, as a $50.00 refund whose owner has no city is
// offered, its rest given to a payee and the payment saved; at least four.
// The refund window closed with the whole refund left, the owner without a city.
void ExpectTheRestLeftWithTheOwner(const std::vector<std::string> &said)
{
    EXPECT_EQ(said[0], "Do you want to apply a refund of $50.00 ?");
    EXPECT_TRUE(said[1].starts_with("$50.00 of the refund stays with the owner, ")) << said[1];
    EXPECT_TRUE(said[1].ends_with(", but the owner's address lacks a city: Distribute Refunds holds it back until a "
                                  "payee is applied to it there."))
        << said[1];
    EXPECT_EQ(said[2], "Payment Received");
}

class RealX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests need a real X server";
        db_ = realx::FreshProgram(Edition::County);
    }
    void TearDown() override
    {
        realx::CloseProgram(view_);
    }

    // Another edition's program on a database of its own.
    void UseEdition(Edition e)
    {
        SetProgramEdition(e);
        db_ = std::make_unique<fixtures::TempDatabase>(e, 20);
    }

    frmZivIduvezudu &Start() { return realx::StartProgram(view_); }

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

    // The bill paid by check through the payment window, `over` more than its
    // total; the Apply is the caller's.
    void TypeAPaymentOverTheTotal(const std::string &bill, vb::Currency over)
    {
        x.Keys({"alt+p", "r"});
        auto &pay = WaitForForm<frmReceivePayment>();
        TabTo(pay.txtBillNo);
        x.Type(QString::fromStdString(bill));
        x.Keys({"Tab"});
        ASSERT_TRUE(WaitUntil([&] { return !pay.txtName.Text().empty(); })) << "the bill was not looked up";
        const std::optional<vb::Currency> total = vb::Currency::parse(DigitsAndPoint(pay.txtTotal.Text()));
        ASSERT_TRUE(total) << pay.txtTotal.Text();
        TabTo(pay.txtPayor);
        x.Type("jane payor");
        TabTo(pay.txtChecknum);
        x.Type("1234");
        TabTo(pay.txtAmount);
        x.Type(QString::fromStdString(vb::Format(*total + over, "0.00")));
    }

    // Presses Tab until the focus is on `c`.
    void TabTo(Control &c)
    {
        for (int i = 0; i < 40 && App().Focused() != &c; ++i)
            x.Keys({"Tab"});
        ASSERT_EQ(App().Focused(), &c) << "Tab never reached " << c.Name();
    }

    // The list of an open combo, and a click on one of its entries.
    static QAbstractItemView *OpenList(QWidget *combo)
    {
        auto *cb = qobject_cast<QComboBox *>(combo);
        return cb && cb->view()->isVisible() ? cb->view() : nullptr;
    }
    void ClickEntry(QWidget *combo, int row)
    {
        QAbstractItemView *list = OpenList(combo);
        ASSERT_NE(list, nullptr);
        QRect r = list->visualRect(list->model()->index(row, 0));
        x.Click(list->viewport(), r.center());
    }
    // A click on a combo's arrow.
    void ClickArrow(QWidget *combo) { x.Click(combo, QPoint(combo->width() - 8, combo->height() / 2)); }

    void Screenshot(const Form &form, const char *name)
    {
        QDir().mkpath(QStringLiteral("realx-shots"));
        view_->Grab(form).save(QStringLiteral("realx-shots/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    }

    std::unique_ptr<fixtures::TempDatabase> db_;
    std::optional<qt::View> view_;
    realx::XInput x;
};

std::vector<std::pair<std::string, std::string>> PrinterRows(const fixtures::TempDatabase &db)
{
    db::Connection c = db.open();
    db::Recordset rs;
    rs.Open("Select PrinterType, DeviceName from tbl_Printers", c);
    std::vector<std::pair<std::string, std::string>> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.emplace_back(rs["PrinterType"].text(), rs["DeviceName"].text());
    rs.Close();
    c.Close();
    return rows;
}

// The first bill with nothing paid, adjusted or moved; `where` narrows it.
std::string UnpaidBill(const fixtures::TempDatabase &db, const std::string &where = "1 = 1")
{
    db::Connection c = db.open();
    db::Recordset rs;
    rs.Open("Select BillNo from TCMaster where PayFlag = ' ' and AdjFlag = ' ' and CAddrFlag = ' ' and " + where +
                " order by BillNo",
            c);
    std::string bill = rs.Eof() ? "" : rs["BillNo"].text();
    rs.Close();
    c.Close();
    return QString::fromStdString(bill).trimmed().toStdString();
}

TEST_F(RealX, PrintersAreChosenFromTheLockedCombosByMouseAndByKeysAndSaved)
{
    printing::InstallRecordingPrinters({{"LASER-1"}, {"Bill's O'Neil Printer"}, {"PDF"}}, 0);
    Start();
    x.Keys({"alt+t"});
    auto &form = WaitForForm<frmSelectPrinter>();
    Screenshot(form, "printers");
    ASSERT_TRUE(form.cboReport.Locked());

    // By mouse: the arrow opens the list (DropDown unlocks), a click on an entry sets the text.
    ClickArrow(W(form.cboReport));
    ASSERT_TRUE(WaitUntil([&] { return OpenList(W(form.cboReport)) != nullptr; })) << "the list did not open";
    EXPECT_FALSE(form.cboReport.Locked());
    ClickEntry(W(form.cboReport), 1);
    EXPECT_TRUE(WaitUntil([&] { return form.cboReport.Text() == "Bill's O'Neil Printer"; }));

    // Typing locks the combo again and changes nothing.
    x.Type("z");
    EXPECT_TRUE(form.cboReport.Locked());
    EXPECT_EQ(form.cboReport.Text(), "Bill's O'Neil Printer");

    // By keys: F4 and Alt+Down open the list, the arrows and Return choose.
    TabTo(form.cboTaxBill);
    x.Keys({"F4"});
    ASSERT_TRUE(WaitUntil([&] { return OpenList(W(form.cboTaxBill)) != nullptr; })) << "F4 opened no list";
    x.Keys({"Home", "Down", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return form.cboTaxBill.Text() == "Bill's O'Neil Printer"; }));
    TabTo(form.cboReceipt);
    x.Keys({"alt+Down"});
    ASSERT_TRUE(WaitUntil([&] { return OpenList(W(form.cboReceipt)) != nullptr; })) << "Alt+Down opened no list";
    x.Keys({"End", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return form.cboReceipt.Text() == "PDF"; }));

    x.ClickCentre(W(form.cmdOK));
    EXPECT_TRUE(WaitUntil([&] { return !form.IsLoaded(); }));
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(PrinterRows(*db_), (std::vector<Row>{{"Report", "Bill's O'Neil Printer"},
                                                   {"TaxBill", "Bill's O'Neil Printer"},
                                                   {"Receipt", "PDF"}}));
    EXPECT_TRUE(x.Messages().empty());
}

TEST_F(RealX, TheMortgageCompanyFileIsPickedInTheInstallationsFolder)
{
    printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    const std::string folder = std::filesystem::path(db_->path()).parent_path().string();
    std::ofstream(folder + "/LENDER-PAYMENTS.TXT") << "0000000000000000\r\n";
    Start();
    x.Keys({"alt+p", "u"});
    auto &update = WaitForForm<frmMortgageCompanies>();

    // The picker is modal: it is looked at and picked from inside its own loop.
    frmSelectFile &picker = Instance<frmSelectFile>();
    std::string opened, drive;
    realx::WhenActive watch(picker, [&] {
        opened = picker.Dir1.Path();
        drive = picker.Drive1.Drive();
        QDir().mkpath(QStringLiteral("realx-shots"));
        QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("realx-shots/file-picker.png"));
        for (int i = 0; i < picker.File1.ListCount(); ++i)
            if (picker.File1.List(i) == "LENDER-PAYMENTS.TXT") {
                picker.File1.SetListIndex(i);
                break;
            }
        x.ClickCentre(W(picker.cmdOK));
    });
    x.ClickCentre(W(update.cmdSelectFile));
    EXPECT_TRUE(WaitUntil([&] { return !opened.empty() && !picker.IsLoaded(); })) << "the picker did not open";
    EXPECT_EQ(opened, folder);
    EXPECT_EQ(drive, "/"); // a mount under /mnt or /media is offered, not chosen
    EXPECT_EQ(update.txtFileName.Text(), folder + "/LENDER-PAYMENTS.TXT");
    EXPECT_TRUE(x.Messages().empty());
}

TEST_F(RealX, EachActionOfTheAdjustmentFormIsPickedFromItsList)
{
    printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    Start();
    x.Keys({"alt+p", "a"});
    auto &form = WaitForForm<frmAdjustTaxBill>();
    for (int action = 0; action < form.cboAction.ListCount(); ++action) {
        SCOPED_TRACE(form.cboAction.List(action));
        ASSERT_TRUE(WaitUntil([&] { return form.cboAction.EnabledFlag(); }));
        x.ClickCentre(W(form.cboAction));
        ASSERT_TRUE(WaitUntil([&] { return OpenList(W(form.cboAction)) != nullptr; })) << "the list did not open";
        ClickEntry(W(form.cboAction), action);
        EXPECT_TRUE(WaitUntil([&] { return form.cboAction.ListIndex() == action; }));
        // The action is taken: the list closes for this bill.
        EXPECT_TRUE(WaitUntil([&] { return !form.cboAction.EnabledFlag(); }));
        // Clear Screen by mouse: by its access key the empty bill number's check would speak.
        x.ClickCentre(W(form.cmdClearScreen));
    }
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});
}

TEST_F(RealX, APaymentTakenByKeysOnlyIsStoredAndPrintedOnTheReceiptReportAsPdf)
{
    // As the set-up tool leaves a new installation: every role on the PDF printer.
    {
        db::Connection c = db_->open();
        setup::assignPrinters(c, std::string(printing::PdfPrinterName));
        c.Close();
    }
    printing::UseSystemPrinters();
    std::string bill;
    {
        db::Connection c = db_->open();
        db::Recordset rs;
        rs.Open("Select BillNo from TCMaster where PayFlag = ' ' and AdjFlag = ' ' and CAddrFlag = ' ' order by BillNo", c);
        ASSERT_FALSE(rs.Eof());
        bill = rs["BillNo"].text();
        rs.Close();
        c.Close();
    }
    Start();
    x.Keys({"alt+p", "r"});
    auto &pay = WaitForForm<frmReceivePayment>();
    TabTo(pay.txtBillNo);
    x.Type(QString::fromStdString(bill).trimmed());
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return !pay.txtName.Text().empty(); })) << "the bill was not looked up";
    Screenshot(pay, "payment");
    // The amount offered is the total due.
    EXPECT_EQ(DigitsAndPoint(pay.txtAmount.Text()), DigitsAndPoint(pay.txtTotal.Text()));
    TabTo(pay.txtPayor);
    x.Type("jane payor");
    TabTo(pay.txtChecknum);
    x.Type("1234");
    x.Keys({"alt+a"});
    EXPECT_TRUE(WaitUntil([&] { return !x.Messages().empty(); }));
    ASSERT_EQ(x.Messages(), std::vector<std::string>{"Payment Received"});

    {
        db::Connection c = db_->open();
        db::Recordset rs;
        rs.Open("Select * from TCReceipt where BillNo = ?", c, {bill});
        ASSERT_FALSE(rs.Eof()) << "no receipt for bill " << bill;
        EXPECT_EQ(rs["Payor"].text(), "JANE PAYOR");
        rs.Close();
        c.Close();
    }

    // The receipt report of today, on the PDF printer the installation came with.
    x.ClickCentre(W(pay.cmdExit));
    EXPECT_TRUE(WaitUntil([&] { return !pay.IsLoaded(); }));
    x.Keys({"alt+r", "r", "r"});
    auto &report = WaitForForm<frmPrintReceiptReport>();
    QString today = QDate::currentDate().toString("MM/dd/yyyy");
    TabTo(report.txtStartDate);
    x.Type(today);
    x.Type(today);
    x.Keys({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return x.Messages().size() == 2; }, 20000));
    EXPECT_EQ(x.Messages().back(), "Printing Complete.");

    std::string pdf = printing::Printer().DeviceName() == printing::PdfPrinterName ? printing::Printer().LastDocument() : "";
    ASSERT_FALSE(pdf.empty()) << "nothing went to the PDF printer";
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    ASSERT_TRUE(info.waitForFinished(10000));
    QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_EQ(info.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+[1-9]"))) << out.toStdString();
}

// The refund window's close box (sent as a window manager sends it) with the
// owner's city gone: the window closes, saying that the rest stays with the
// owner and that the refund distribution holds it back; the payment is saved
// with its whole refund as the owner's rest, recorded with the payment.
TEST_F(RealX, TheRefundWindowsCloseBoxLeavesTheRestWithTheOwnerAndSaysWhatTheAddressLacks)
{
    printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    const std::string bill = UnpaidBill(*db_);
    ASSERT_FALSE(bill.empty());
    {
        db::Connection c = db_->open();
        c.Execute("Update TCMaster set City = Null where Trim(BillNo) = ?", {bill});
        c.Close();
    }
    Start();
    ASSERT_NO_FATAL_FAILURE(TypeAPaymentOverTheTotal(bill, vb::Currency::fromCents(5000)));

    // The refund window is modal: it is closed from inside its own loop.
    frmRefund &refund = Instance<frmRefund>();
    long rowsOpen = -1;
    realx::WhenActive watch(refund, [&] {
        db::Connection c = db_->open();
        rowsOpen = c.Execute("Select Count(*) as N from TCRefund where RecNumID = -1")["N"].toLong();
        c.Close();
        x.CloseBox(view_->WindowOf(refund));
    });
    x.Keys({"alt+a"});
    EXPECT_TRUE(WaitUntil([&] { return !refund.IsLoaded() && x.Messages().size() >= 3; }))
        << "the refund window did not close";
    EXPECT_EQ(rowsOpen, 1) << "the rest was not recorded with the payment";
    const std::vector<std::string> said = x.Messages();
    ASSERT_EQ(said.size(), 3u);
    ExpectTheRestLeftWithTheOwner(said);
    db::Connection c = db_->open();
    db::Recordset rs;
    rs.Open("Select * from TCRefund where Trim(BillNo) = ? order by RecNumID", c, {bill});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["RecNumID"].toLong(), ledger::kRestPayee);
    EXPECT_EQ(rs["Refund"].money(), vb::Currency::fromCents(5000));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()) << "a second row";
    rs.Close();
    c.Close();
}

// The main window's close box (sent as a window manager sends it, as a log-out
// does) while the modal refund window is up: Qt drops a close of a window a
// modal one blocks, the program keeps it. The exit asks the refund window,
// which closes saying where the rest stays; the payment's save ends and the
// exit goes on by itself to its backup offer and the end.
TEST_F(RealX, TheMainWindowsCloseUnderTheRefundWindowIsKeptAndGoesOnByItself)
{
    printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    const std::string bill = UnpaidBill(*db_);
    ASSERT_FALSE(bill.empty());
    {
        db::Connection c = db_->open();
        c.Execute("Update TCMaster set City = Null where Trim(BillNo) = ?", {bill});
        c.Close();
    }
    frmZivIduvezudu &main = Start();
    ASSERT_NO_FATAL_FAILURE(TypeAPaymentOverTheTotal(bill, vb::Currency::fromCents(5000)));

    frmRefund &refund = Instance<frmRefund>();
    realx::WhenActive watch(refund, [&] { x.CloseBox(view_->MainWindow()); });
    // The backup offer is answered Yes (its default button): its window is
    // closed by its close box, and the exit ends the program.
    auto &backup = Instance<distribution::frmBackupData>();
    realx::WhenActive closeBackup(backup, [&] { x.CloseBox(view_->WindowOf(backup)); });
    x.Keys({"alt+a"});
    EXPECT_TRUE(WaitUntil([&] { return !main.IsLoaded(); }, 30000)) << "the exit did not go on";
    const std::vector<std::string> said = x.Messages();
    ASSERT_GE(said.size(), 4u);
    ExpectTheRestLeftWithTheOwner(said);
    EXPECT_EQ(said[3], core::kBackupQuestion);
    db::Connection c = db_->open();
    db::Recordset rs;
    rs.Open("Select Count(*) as N from TCRefund where Trim(BillNo) = ?", c, {bill});
    EXPECT_EQ(rs["N"].toLong(), 1);
    rs.Close();
    c.Close();
}

TEST_F(RealX, WhatIsTypedOverTheOfferedDateAndAmountReplacesThem)
{
    printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    const std::string bill = UnpaidBill(*db_);
    ASSERT_FALSE(bill.empty());
    Start();
    x.Keys({"alt+p", "r"});
    auto &pay = WaitForForm<frmReceivePayment>();
    // The date box holds the focus as the form opens, today's date selected.
    ASSERT_EQ(App().Focused(), &pay.txtDate);
    EXPECT_EQ(pay.txtDate.SelText(), pay.txtDate.Text());
    x.Type("12/15/2026");
    x.Keys({"Tab"});
    EXPECT_TRUE(WaitUntil([&] { return App().Focused() == &pay.txtBillNo; }));
    EXPECT_EQ(pay.txtDate.Text(), "12/15/2026") << "a back-dated payment keeps its date";
    x.Type(QString::fromStdString(bill));
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return !pay.txtName.Text().empty(); })) << "the bill was not looked up";
    TabTo(pay.txtPayor);
    x.Type("jane payor");
    // A click puts the caret where it lands; Ctrl+A then selects the whole text.
    x.ClickCentre(W(pay.txtPayor));
    x.Keys({"ctrl+a"});
    x.Type("o");
    EXPECT_TRUE(WaitUntil([&] { return pay.txtPayor.Text() == "O"; })) << pay.txtPayor.Text();
    TabTo(pay.txtChecknum);
    x.Type("1234");
    TabTo(pay.txtAmount);
    ASSERT_FALSE(pay.txtAmount.Text().empty());
    x.Type("1.00");
    EXPECT_TRUE(WaitUntil([&] { return pay.txtAmount.Text() == "1.00"; })) << pay.txtAmount.Text();
    Screenshot(pay, "typed-over");
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});
}

// A file made elsewhere holds Null rates and period amounts: in the window,
// Maintain Millages shows a Null rate as 0 and the individual query a bill's
// Null discount amounts as its faces.
TEST_F(RealX, ANullRateShowsAsZeroAndANullDiscountAmountAsTheFace)
{
    {
        db::Connection c = db_->open();
        c.Execute("Update Millfile set SMR = Null");
        std::string set;
        for (const setup::ColumnDef &col : setup::columnsFor(*setup::findTable("TCMaster"), setup::Edition::County))
            if (ledger::FaceOfPeriodColumn(col.name))
                set += (set.empty() ? "" : ", ") + col.name + " = Null";
        c.Execute("Update TCMaster set " + set);
        c.Close();
    }
    Start();
    auto item = [](const char *name) {
        for (MenuItem *i : fixtures::MenuLeaves(Instance<frmZivIduvezudu>()))
            if (i->Name() == name)
                return i;
        return static_cast<MenuItem *>(nullptr);
    };
    App().MenuClick(*item("mnuUtilitiesMillages"));
    auto &millages = WaitForForm<frmMaintainMillages>();
    EXPECT_EQ(millages.txtCMR.Text(), "0");
    Screenshot(millages, "millages-null-rate");
    x.Keys({"Escape"});
    if (millages.IsLoaded())
        millages.Unload();

    App().MenuClick(*item("mnuQueryIndividual"));
    auto &query = WaitForForm<frmQueryIndividual>();
    x.ClickCentre(W(query.cmdSearch));
    ASSERT_TRUE(WaitUntil([&] { return !query.txtBillNo1.Text().empty(); })) << "no bill was shown";
    x.ClickCentre(W(query.optFace));
    ASSERT_TRUE(WaitUntil([&] { return !query.txtCounty.Text().empty(); }));
    const std::string face = query.txtCounty.Text();
    x.ClickCentre(W(query.optDiscount));
    realx::Settle();
    EXPECT_EQ(query.txtCounty.Text(), face);
    EXPECT_NE(face, "$.00");
    Screenshot(query, "individual-query-null-discount");
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});
}

TEST_F(RealX, FormsAreLeftAndMenusReachedByKeys)
{
    printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    Start();
    // Exit by its key from the empty bill box: a press of the button, the box's check silent.
    x.Keys({"alt+p", "r"});
    auto &pay = WaitForForm<frmReceivePayment>();
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &pay.txtBillNo; }));
    x.Keys({"alt+x"});
    EXPECT_TRUE(WaitUntil([&] { return !pay.IsLoaded(); })) << "Alt+X did not leave the payment form";

    x.Keys({"alt+p", "v"});
    auto &voids = WaitForForm<frmVoidReceipt>();
    ASSERT_EQ(App().Focused(), &voids.txtRecnum);
    x.Keys({"alt+x"});
    EXPECT_TRUE(WaitUntil([&] { return !voids.IsLoaded(); })) << "Alt+X did not leave the void form";
    EXPECT_EQ(x.Messages(), std::vector<std::string>{});

    // Ctrl+F4 closes the active child.
    x.Keys({"alt+p", "r"});
    auto &again = WaitForForm<frmReceivePayment>();
    x.Keys({"ctrl+F4"});
    EXPECT_TRUE(WaitUntil([&] { return !again.IsLoaded(); })) << "Ctrl+F4 did not close the form";

    // F10 and Alt alone open the menu bar at its first menu; Esc closes it.
    QMenuBar *bar = view_->MainWindow()->menuBar();
    auto menuOpen = [&] {
        QAction *a = bar->activeAction();
        return a && a->menu() && a->menu()->isVisible();
    };
    for (const char *key : {"F10", "alt"}) {
        SCOPED_TRACE(key);
        x.Keys({key});
        EXPECT_TRUE(WaitUntil(menuOpen, 5000)) << "no menu opened";
        EXPECT_EQ(bar->activeAction(), bar->actions().front());
        x.Keys({"Escape", "Escape"});
        EXPECT_TRUE(WaitUntil([&] { return !menuOpen(); }, 5000));
    }
    // The menus still work after: the payment form by its menu letters.
    x.Keys({"alt+p", "r"});
    WaitForForm<frmReceivePayment>();
}

TEST_F(RealX, ASchoolInstallmentTickAfterTheFirstDueDateIsRefusedAtTheTick)
{
    UseEdition(Edition::School);
    printing::InstallRecordingPrinters({{"LASER-1"}}, 0);
    const std::string bill = UnpaidBill(*db_, "Payment1 <> 0");
    ASSERT_FALSE(bill.empty()) << "no bill with installments";
    Start();
    x.Keys({"alt+p", "r"});
    auto &pay = WaitForForm<school::frmReceivePayment>();
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return App().Focused() == &pay.txtBillNo; }));
    x.Type(QString::fromStdString(bill));
    x.Keys({"Tab"});
    ASSERT_TRUE(WaitUntil([&] { return !pay.txtName.Text().empty(); })) << "the bill was not looked up";
    ASSERT_TRUE(WaitUntil([&] { return pay.fraInstallments.VisibleFlag(); }));
    const std::string whole = pay.txtAmount.Text();
    x.ClickCentre(W(pay.chkPay1));
    // The refusal comes with the tick, and the tick goes.
    ASSERT_TRUE(WaitUntil([&] { return !x.Messages().empty(); }, 5000)) << "the tick was not refused";
    EXPECT_EQ(x.Messages().front().rfind("Installment payments are not allowed after ", 0), 0u) << x.Messages().front();
    EXPECT_TRUE(WaitUntil([&] { return pay.chkPay1.Value() == vbUnchecked; }));
    EXPECT_EQ(qobject_cast<QCheckBox *>(W(pay.chkPay1))->checkState(), Qt::Unchecked);
    EXPECT_EQ(pay.txtAmount.Text(), whole);
    // The payor typed next lands in its box, not in a message box.
    TabTo(pay.txtPayor);
    x.Type("jane payor");
    EXPECT_TRUE(WaitUntil([&] { return pay.txtPayor.Text() == "JANE PAYOR"; }));
    EXPECT_EQ(x.Messages().size(), 1u);
    Screenshot(pay, "school-installments");
}

} // namespace
