// The school taxpayer list: each bill once with its latest adjustment's sums and
// exclusion flags, where a search lands, the requery, Clear Screen, and the
// hand-offs to the payment form and the two tax bill forms.
#include "SchoolFixture.h"

#include "core/Globals.h"
#include "queries/QueryHandOffs.h"
#include "school/shell/SchoolTaxBillForms.h"
#include "school/shell/frmQueryTC.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <stdexcept>

using core::FormHandOffs;
using core::gbFromQuery;

namespace stest {
namespace {

using namespace forms;

// A payment form as the hand-off sees it: it records what it was given and
// whether the query held gbFromQuery meanwhile.
class FakePaymentForm : public Form {
public:
    FakePaymentForm() : Form("frmReceivePayment") { SetMDIChild(true); }
    TextBox txtBillNo{this, "txtBillNo"};
    // One entry for each call, in the order they arrive, so a test can compare the whole sequence
    // at once.
    std::vector<std::string> calls;
    // The "+q" suffix records the flag at the moment of the call, which could not be seen
    // afterwards because the hand-off resets it.
    void cmdClearScreen_Click() { calls.push_back(std::string("clear") + (gbFromQuery ? "+q" : "")); }
    void txtBillNo_LostFocus() { calls.push_back("lookup " + txtBillNo.Text() + (gbFromQuery ? "+q" : "")); }
};

// Bill 7 comes first by number but last by name, map and control, so a search that used the wrong
// order would land on a different bill. One bill has two adjustments, one has a single adjustment
// to zero, and two have none; this separates the rules for picking a version. Tests go through
// Search, which leaves the grid on the row found, and then read that row with Cell.
class QueryTCTest : public SchoolTest {
protected:
    QueryTCTest()
    {
        AddBill({.billNo = "   42", .name = "ADAMS", .control = "000010", .map = "01-001"});
        AddBill({.billNo = "  100", .name = "O'NEIL", .control = "000020", .map = "02-001", .adjFlag = "A"});
        AddBill({.billNo = " 1000", .name = "SMITH", .control = "000030", .map = "01-002", .payFlag = "X",
                 .adjFlag = "A"});
        AddBill({.billNo = "    7", .name = "ZEBRA", .control = "000040", .map = "04-001"});
        AddAdjustment("  100", 1, "FIRST NAME", vb::Currency(500), vb::Currency(50), "A", "A");
        // The last flag is "H" here and "A" in the first adjustment, so the H column tells which
        // of the two the grid took.
        AddAdjustment("  100", 2, "SECOND NAME", vb::Currency(600), vb::Currency(60), "A", "H");
        // Zero amounts must be shown as they are. Falling back to the billed amounts would give
        // 1,100.00, as for ADAMS.
        AddAdjustment(" 1000", 1, "EXONERATED", vb::Currency(0), vb::Currency(0));
    }

    // The member pointers pick the option and its matching box, so one helper serves the four
    // search orders. An empty value leaves the box untouched. The form is the shared instance, so
    // a test that searches again by this helper unloads it first.
    school::frmQueryTC &Search(OptionButton school::frmQueryTC::*option, TextBox school::frmQueryTC::*box,
                               const std::string &typed)
    {
        auto &form = Instance<school::frmQueryTC>();
        form.Show();
        driver.Click(form.*option);
        if (!typed.empty())
            driver.Type(form.*box, typed);
        driver.Click(form.cmdSearch);
        return form;
    }

    // Reads the grid's current row, so the result depends on where the last search landed or on
    // the last SetCurrentRow.
    std::string Cell(school::frmQueryTC &form, const char *caption)
    {
        return form.dtgMasterList.Columns(caption).Value().text();
    }
};

TEST_F(QueryTCTest, EachBillShowsOnceWithItsLatestAdjustment)
{
    auto &form = Search(&school::frmQueryTC::optName, &school::frmQueryTC::txtName, "O'NEIL");
    // Joining every adjustment would give five rows, because bill 100 has two.
    EXPECT_EQ(form.dtgMasterList.RowCount(), 4);
    EXPECT_EQ(Cell(form, "Bill #"), "  100");
    // Name and map from TCMaster; sums and exclusion flags from the second adjustment.
    EXPECT_EQ(Cell(form, "Name"), "O'NEIL");
    EXPECT_EQ(Cell(form, "Map"), "02-001");
    // Face is the school and debt amounts together, 600 + 60 = 660. Discount is 590 + 59 = 649 and
    // penalty 610 + 61 = 671.
    EXPECT_EQ(form.dtgMasterList.Columns("Face").Value().money(), vb::Currency(660));
    EXPECT_EQ(form.dtgMasterList.Columns("Discount").Value().money(), vb::Currency(649));
    EXPECT_EQ(form.dtgMasterList.Columns("Penalty").Value().money(), vb::Currency(671));
    EXPECT_EQ(Cell(form, "H"), "H");
    EXPECT_EQ(Cell(form, "Adj"), "A");

    // Rows count from zero in name order, the order of the search: ADAMS, O'NEIL, SMITH, ZEBRA.
    form.dtgMasterList.SetCurrentRow(2); // SMITH, exonerated: its exoneration row's sums
    EXPECT_EQ(Cell(form, "Paid"), "X");
    EXPECT_EQ(form.dtgMasterList.Columns("Face").Value().money(), vb::Currency(0));
    form.dtgMasterList.SetCurrentRow(0); // ADAMS, never adjusted: as billed
    EXPECT_EQ(form.dtgMasterList.Columns("Face").Value().money(), vb::Currency(1100));
}

TEST_F(QueryTCTest, SearchLandsOnTheFirstBillAtOrAfterTheTypedValue)
{
    // A value past the end, such as "ZZZ" or map "99", lands on the last row, and an empty one on
    // the first. Bill "42" is typed without padding and still finds "   42". Control 000025 falls
    // between 000020 and 000030 and lands on the latter, bill 1000.
    struct Case {
        OptionButton school::frmQueryTC::*option;
        TextBox school::frmQueryTC::*box;
        const char *typed;
        const char *bill;
    } cases[] = {
        {&school::frmQueryTC::optName, &school::frmQueryTC::txtName, "ZZZ", "    7"},
        {&school::frmQueryTC::optName, &school::frmQueryTC::txtName, "", "   42"},
        {&school::frmQueryTC::optMap, &school::frmQueryTC::txtMap, "99", "    7"},
        {&school::frmQueryTC::optBill, &school::frmQueryTC::txtBillNo, "42", "   42"},
        {&school::frmQueryTC::optControl, &school::frmQueryTC::txtControl, "000025", " 1000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto &form = Search(c.option, c.box, c.typed);
        EXPECT_EQ(Cell(form, "Bill #"), c.bill);
        // A successful search turns its own button off; Clear Screen turns it on again, as the
        // requery test shows.
        EXPECT_FALSE(form.cmdSearch.Enabled());
        EXPECT_TRUE(form.cmdPrintTaxBillAddr.Enabled());
        // Unloading gives the next case a form whose Search button can be clicked again.
        form.Unload();
    }
}

TEST_F(QueryTCTest, RequeryShowsTheNewFlagsAndClearScreenEmptiesTheGrid)
{
    auto &form = Search(&school::frmQueryTC::optName, &school::frmQueryTC::txtName, "ADAMS");
    // The update goes straight to the table while the grid is open, so the new flags can appear
    // only through the requery.
    Exec("Update TCMaster set PayFlag = 'I', Pay1Flag = 'D' where BillNo = '   42'");
    form.Query_ReQuery();
    EXPECT_EQ(Cell(form, "Paid"), "I");
    EXPECT_EQ(Cell(form, "P1"), "D");

    driver.Click(form.cmdClearScreen);
    EXPECT_EQ(form.dtgMasterList.RowCount(), 0);
    // Clearing removes the rows but keeps the columns, so the grid still has its headings.
    EXPECT_EQ(form.dtgMasterList.ColumnCount(), 15);
    EXPECT_EQ(driver.FocusedName(), "txtName");
    // These six buttons act on a bill, so with an empty grid they must all be off.
    for (CommandButton *b : {&form.cmdPayment, &form.cmdAdjust, &form.cmdAddress, &form.cmdPrintTaxBill,
                             &form.cmdPrintTaxBillAddr, &form.cmdPaymentInfo})
        EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_TRUE(form.cmdSearch.Enabled());

    // A save made while the grid is cleared requeries the open recordset and
    // shows its rows again, on the first match of the last search.
    Exec("Update TCMaster set PayFlag = 'F' where BillNo = '   42'");
    form.Query_ReQuery();
    EXPECT_GT(form.dtgMasterList.RowCount(), 0);
    EXPECT_EQ(Cell(form, "Bill #"), "   42");
    EXPECT_EQ(Cell(form, "Paid"), "F");
    // The rows are back but the form still counts as cleared, so the requery must not turn the
    // bill buttons on.
    EXPECT_FALSE(form.cmdPayment.Enabled());
}

TEST_F(QueryTCTest, AnEmptyBillTableLeavesTheFormReadyToSearchAgain)
{
    // The table is emptied before the form is shown, so the search runs against no rows at all.
    Exec("Delete from TCMaster");
    auto &form = Search(&school::frmQueryTC::optName, &school::frmQueryTC::txtName, "");
    EXPECT_EQ(form.dtgMasterList.RowCount(), 0);
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_FALSE(form.cmdPayment.Enabled());
    // The searching notice must be taken down on this path too, where no row was found.
    EXPECT_FALSE(form.txtSearching.Visible());
}

TEST_F(QueryTCTest, PaymentHandOffClearsWritesAndLooksUpWhileFromQueryIsSet)
{
    // The real hand-off template is used with the fake form, so the test covers its order of calls
    // and not just the button.
    handOffs.receivePayment = [](const std::string &billNo) { queries::BillHandOff<FakePaymentForm>(billNo, true); };
    auto &form = Search(&school::frmQueryTC::optBill, &school::frmQueryTC::txtBillNo, "100");
    driver.Click(form.cmdPayment);
    auto &payment = Instance<FakePaymentForm>();
    // The box is cleared first, then filled and looked up. The padded "  100" in the second entry
    // shows that the number from the grid row was passed on, not the typed "100".
    EXPECT_EQ(payment.calls, (std::vector<std::string>{"clear+q", "lookup   100+q"}));
    // The flag is set during both calls but must be down again once the click returns, and the
    // query must not stay busy.
    EXPECT_FALSE(gbFromQuery);
    EXPECT_FALSE(form.mbBusy);
    EXPECT_TRUE(payment.IsLoaded());
}

TEST_F(QueryTCTest, AHandOffTheProgramDidNotConnectIsAFaultNotASilentClick)
{
    auto &form = Search(&school::frmQueryTC::optName, &school::frmQueryTC::txtName, "ADAMS");
    // Declared before the object that uses it, so it is destroyed after it. The search above has
    // already run with the fixture's own connections.
    FormHandOffs unconnected;
    testsupport::TestHandOffs none{unconnected};
    using Handler = void (school::frmQueryTC::*)();
    // The handlers are called directly, which lets the exception reach the catch below. Both tax
    // bill buttons are expected to name the same caption.
    const std::pair<Handler, const char *> buttons[] = {
        {&school::frmQueryTC::cmdPayment_Click, "&Receive Payment"},
        {&school::frmQueryTC::cmdAdjust_Click, "&Adjust Amount"},
        {&school::frmQueryTC::cmdAddress_Click, "A&ddress Change"},
        {&school::frmQueryTC::cmdPrintTaxBill_Click, "Print &Tax Bill"},
        {&school::frmQueryTC::cmdPrintTaxBillAddr_Click, "Print &Tax Bill"},
        {&school::frmQueryTC::cmdPaymentInfo_Click, "Payment &Info"}};
    for (auto [handler, caption] : buttons) {
        SCOPED_TRACE(caption);
        try {
            (form.*handler)();
            // Records a failure without leaving the loop, so the remaining buttons are still
            // tried.
            ADD_FAILURE() << "no fault";
        } catch (const std::logic_error &e) {
            // The caption is searched for with its ampersand, so the fault names the button as the
            // form spells it.
            EXPECT_NE(std::string(e.what()).find(caption), std::string::npos) << e.what();
        }
        // Even when the hand-off throws, the flag must not be left set.
        EXPECT_FALSE(gbFromQuery);
    }
}

TEST_F(QueryTCTest, TaxBillButtonsPrintByTheBillFormsOptions)
{
    UseTaxBillPrinter();
    auto &form = Search(&school::frmQueryTC::optBill, &school::frmQueryTC::txtBillNo, "42");
    auto &bill = Instance<school::frmPrintTaxBill>();
    // A reference to the growing list, taken before anything is printed; the sizes checked below
    // count up from one to three.
    const auto &jobs = printing::RecordedJobs();
    const forms::testing::ExpectedMessage done{"Printing Complete.", "Print Real Estate Tax Bills", vbOKOnly};

    // Not open: "Print Bill Only" as the form loads; the form is closed again.
    dialogs.ExpectMessage(done);
    driver.Click(form.cmdPrintTaxBill);
    // Checks that the message was shown before the next click registers the same one again.
    dialogs.Verify();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].deviceName, "Tax Bills");
    EXPECT_EQ(Sheets(jobs[0]), (std::vector<std::string>{"bill"}));
    EXPECT_NE(jobs[0].pages[0].FindText("BILL #    42"), nullptr) << jobs[0].Dump();
    EXPECT_FALSE(bill.IsLoaded());

    dialogs.ExpectMessage(done);
    // The form was closed after the first job, so this click loads it anew and chooses bill and
    // address itself.
    driver.Click(form.cmdPrintTaxBillAddr);
    dialogs.Verify();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(Sheets(jobs[1]), (std::vector<std::string>{"bill", "address"}));
    EXPECT_NE(jobs[1].pages[0].FindText("BILL #    42"), nullptr);

    // Already open with "Print Bill And Address": turning "Print Address Only" off keeps it.
    bill.Show();
    bill.optBillAddress.SetValue(true);
    dialogs.ExpectMessage(done);
    driver.Click(form.cmdPrintTaxBill);
    dialogs.Verify();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(Sheets(jobs[2]), (std::vector<std::string>{"bill", "address"}));
    // The form is closed after printing even though it was already open before the click.
    EXPECT_FALSE(bill.IsLoaded());
}

TEST_F(QueryTCTest, ABillTheFormRefusesLeavesTheQueryReadyAndPrintsNothing)
{
    UseTaxBillPrinter();
    // Must follow UseTaxBillPrinter, which would otherwise put the printer back; the row stays but
    // has no device.
    Exec("Update tbl_Printers set DeviceName = Null where PrinterType = 'TaxBill'");
    auto &form = Search(&school::frmQueryTC::optBill, &school::frmQueryTC::txtBillNo, "42");
    // The bill form closes itself on the refusal; the hand-off's own close must not fail.
    dialogs.ExpectMessage({"There is currently no Tax Bill printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    driver.Click(form.cmdPrintTaxBill);
    dialogs.Verify();
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_FALSE(Instance<school::frmPrintTaxBill>().IsLoaded());
    EXPECT_TRUE(form.IsLoaded());
    // The refusal must leave neither the busy mark set nor the print button disabled, or the user
    // could not try again.
    EXPECT_FALSE(form.mbBusy);
    EXPECT_TRUE(form.cmdPrintTaxBill.Enabled());
}

TEST_F(QueryTCTest, AtDistrictsSixAndElevenBothButtonsOnlyShowTheCouponBill)
{
    UseTaxBillPrinter();
    // The code is the two-character "06"; the start-up tests show that a plain "6" gets the
    // ordinary bill form.
    SetDistrict("06");
    auto &form = Search(&school::frmQueryTC::optBill, &school::frmQueryTC::txtBillNo, "42");
    for (CommandButton *button : {&form.cmdPrintTaxBill, &form.cmdPrintTaxBillAddr}) {
        driver.Click(*button);
        auto &coupon = Instance<school::frmPrintTaxBillKV>();
        EXPECT_TRUE(coupon.IsLoaded());
        EXPECT_EQ(coupon.txtBillNo.Text(), "   42");
        // Neither button prints here. The second one meets the coupon form already open from the
        // first pass and must show the same bill.
        EXPECT_TRUE(printing::RecordedJobs().empty());
        EXPECT_FALSE(Instance<school::frmPrintTaxBill>().IsLoaded());
    }
}

TEST_F(QueryTCTest, PaymentInfoShowsTheTextOrSaysNothingWasPaid)
{
    // An empty text means that there is nothing to report, and the query then shows its own
    // sentence instead.
    handOffs.paymentInfo = [](db::Recordset &bill) {
        return bill["PayFlag"].text() == "X" ? std::string("This bill has been exonerated.") : std::string();
    };
    auto &form = Search(&school::frmQueryTC::optName, &school::frmQueryTC::txtName, "SMITH");
    dialogs.ExpectMessage({"This bill has been exonerated.", "Payment Information", vbOKOnly});
    driver.Click(form.cmdPaymentInfo);
    // Moves to ADAMS, whose flag is not "X", so the function returns the empty text.
    form.dtgMasterList.SetCurrentRow(0);
    dialogs.ExpectMessage({"There have been no payments made on this account", "Payment Information", vbInformation});
    // A double click on the grid takes the same path as the button.
    driver.DblClick(form.dtgMasterList);
}

} // namespace
} // namespace stest
