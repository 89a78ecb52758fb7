// The school receipt query (the money applied to both levies, installment flags,
// positioning, the void hand-off) and the school receipt totals.
#include "SchoolFixture.h"

#include "core/Globals.h"
#include "queries/QueryHandOffs.h"
#include "school/shell/frmDisplayReceiptTotals.h"
#include "school/shell/frmQueryReceipts.h"

#include <gtest/gtest.h>

using core::gbFromQuery;

namespace stest {
namespace {

using namespace forms;

// Takes the place of the void form in the hand-off: it records each complete receipt number
// together with the state of gbFromQuery, and counts how often it was cleared. The void test
// compares these records after clicking the query's button.
class FakeVoidForm : public Form {
public:
    FakeVoidForm() : Form("frmVoidReceipt")
    {
        SetMDIChild(true);
        // Lookup hangs on the text change itself, so the flag is read while the hand-off is still
        // running. Texts of another length, such as the empty one, are ignored, because a full
        // receipt number has twelve characters.
        txtRecnum.Change = [this] {
            if (txtRecnum.Text().size() == 12)
                looked.push_back(txtRecnum.Text() + (gbFromQuery ? "+q" : ""));
        };
    }
    TextBox txtRecnum{this, "txtRecnum"};
    TextBox txtReason{this, "txtReason"};
    std::vector<std::string> looked;
    int clears = 0;
    void cmdClearScreen_Click() { ++clears; }
};

// Two receipts that differ in every search field: number, date, name and map. One name is in lower
// case and one map holds an apostrophe, the two spellings most likely to upset a comparison or a
// quoted criterion.
class ReceiptQueryTest : public SchoolTest {
protected:
    ReceiptQueryTest()
    {
        // Applied money is 1000 - 20 + 100 - 2 = 1078. The overage of 5 is there to be left out of
        // that sum.
        AddReceipt({.recnum = "201908010001", .name = "smith john", .rdate = vb::Date::fromYMD(2019, 8, 1),
                    .school = vb::Currency(1000), .sDiscount = vb::Currency(-20), .school1 = vb::Currency(100),
                    .s1Discount = vb::Currency(-2), .overage = vb::Currency(5), .map = "O'HARA-1"});
        // Here a penalty is added, 300 + 30 = 330, and the installment flag is set.
        AddReceipt({.recnum = "201909150001", .name = "ADAMS", .rdate = vb::Date::fromYMD(2019, 9, 15),
                    .payFlag = "I", .school = vb::Currency(300), .sPenalty = vb::Currency(30), .pay1 = "P",
                    .map = "A-1"});
    }

    // Chooses the order, types the value unless it is empty, and searches. The grid is left on the
    // receipt found, which is the row that Cell reads.
    school::frmQueryReceipts &Search(OptionButton school::frmQueryReceipts::*option,
                                     TextBox school::frmQueryReceipts::*box, const std::string &typed)
    {
        auto &form = Instance<school::frmQueryReceipts>();
        form.Show();
        driver.Click(form.*option);
        if (!typed.empty())
            driver.Type(form.*box, typed);
        driver.Click(form.cmdSearch);
        return form;
    }
    std::string Cell(school::frmQueryReceipts &form, const char *caption)
    {
        return form.dtgMasterList.Columns(caption).Value().text();
    }
};

TEST_F(ReceiptQueryTest, TheGridShowsTheSchoolMoneyAndInstallmentFlagsAndPositions)
{
    using Q = school::frmQueryReceipts;
    // The date lies between the two receipts and lands on the later one. "O'H" is the beginning of
    // a map number and must pass through the search with its apostrophe.
    struct Case {
        OptionButton Q::*option;
        TextBox Q::*box;
        const char *typed;
        const char *recnum;
    } cases[] = {
        {&Q::optRecNum, &Q::txtRecNum, "999999999999", "201909150001"}, // past every receipt: the last
        {&Q::optDate, &Q::txtDate, "9/1/2019", "201909150001"},
        {&Q::optName, &Q::txtName, "smith", "201908010001"}, // typed and stored in lower case
        {&Q::optMap, &Q::txtMap, "O'H", "201908010001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto &form = Search(c.option, c.box, c.typed);
        EXPECT_EQ(Cell(form, "Receipt Number"), c.recnum);
        EXPECT_EQ(form.dtgMasterList.ColumnCount(), 12);
        EXPECT_FALSE(form.mbBusy);
        // Each case starts from a newly loaded form, so the position cannot be left over from the
        // case before.
        form.Unload();
    }
    // A partial number works as a lower limit: "2019091" sorts after 201908010001 and before
    // 201909150001, so the search lands on the second receipt.
    auto &form = Search(&Q::optRecNum, &Q::txtRecNum, "2019091");
    EXPECT_EQ(form.dtgMasterList.Columns("Payment").Value().money(), vb::Currency(330));
    EXPECT_EQ(Cell(form, "P1"), "P");
    // Rows are in receipt number order here, so the first one is the August receipt.
    form.dtgMasterList.SetCurrentRow(0);
    // Faces plus the negative discounts; the overage is not money applied to the bill.
    EXPECT_EQ(form.dtgMasterList.Columns("Payment").Value().money(), vb::Currency(1078));
}

TEST_F(ReceiptQueryTest, AnEmptyReceiptTableSaysSoAndLeavesSearchEnabled)
{
    Exec("Delete from TCReceipt");
    // Registered before the search, which raises the message itself.
    dialogs.ExpectMessage({"There are no receipts in the receipts file.", "Query Receipts", vbExclamation});
    auto &form = Search(&school::frmQueryReceipts::optRecNum, &school::frmQueryReceipts::txtRecNum, "");
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_FALSE(form.txtSearching.Visible());
    EXPECT_FALSE(form.mbBusy);
}

TEST_F(ReceiptQueryTest, VoidHandOffLooksTheReceiptUpAndTheRequeryShowsTheVoidDate)
{
    // The hand-off template is tied to the fake form, so its own sequence is what runs when the
    // button is clicked.
    handOffs.voidReceipt = queries::VoidHandOff<FakeVoidForm>;
    auto &form = Search(&school::frmQueryReceipts::optRecNum, &school::frmQueryReceipts::txtRecNum, "201908010001");
    driver.Click(form.cmdVoidReceipt);
    auto &target = Instance<FakeVoidForm>();
    EXPECT_EQ(target.clears, 1);
    // A single entry shows that the number arrived whole and that the flag was set at that moment.
    EXPECT_EQ(target.looked, (std::vector<std::string>{"201908010001+q"}));
    // The user still has to give a reason, so the hand-off ends with the cursor in that box.
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    EXPECT_FALSE(gbFromQuery);
    EXPECT_FALSE(form.mbBusy);

    // The fake form voids nothing, so the void is written here as a save would do. The requery
    // must then stay on the same receipt and show its void date.
    AddVoid("201908010001", vb::Date::fromYMD(2019, 10, 2));
    form.Query_ReQuery();
    EXPECT_EQ(Cell(form, "Receipt Number"), "201908010001");
    EXPECT_FALSE(Cell(form, "Voided").empty());
}

// Calculate fills in the date range and runs the totals, and Column then reads one of the form's
// three columns as text, so a test can compare eight figures at once.
class ReceiptTotalsTest : public SchoolTest {
protected:
    school::frmDisplayReceiptTotals &Calculate(const std::string &start, const std::string &end)
    {
        auto &form = Instance<school::frmDisplayReceiptTotals>();
        form.Show();
        driver.Type(form.txtStartDate, start);
        driver.Type(form.txtEndDate, end);
        // The form reports completion for an empty range as well, so the message is expected on
        // every call.
        dialogs.ExpectMessage({"RECEIPT TOTALS CALCULATED.", "Display Receipt Totals", vbOKOnly});
        driver.Click(form.cmdOK);
        return form;
    }
    std::vector<std::string> Column(school::frmDisplayReceiptTotals &f, char col)
    {
        // The three rows list the same figures in the same order: count, school, discount,
        // penalty, total due, overage, refund and total received. Expected values in the tests
        // follow this order.
        TextBox *rows[3][8] = {
            {&f.txtRTrans, &f.txtRSchool, &f.txtRDSchool, &f.txtRPSchool, &f.txtRTotalDue, &f.txtROverage,
             &f.txtRRefund, &f.txtRTotalReceived},
            {&f.txtVTrans, &f.txtVSchool, &f.txtVDSchool, &f.txtVPSchool, &f.txtVTotalDue, &f.txtVOverage,
             &f.txtVRefund, &f.txtVTotalReceived},
            {&f.txtTTrans, &f.txtTSchool, &f.txtTDSchool, &f.txtTPSchool, &f.txtTTotalDue, &f.txtTOverage,
             &f.txtTRefund, &f.txtTTotalReceived}};
        std::vector<std::string> out;
        // 'R' picks the first row and 'V' the second; any other letter gives the totals.
        for (TextBox *b : rows[col == 'R' ? 0 : col == 'V' ? 1 : 2])
            out.push_back(b->Text());
        return out;
    }
};

TEST_F(ReceiptTotalsTest, AnEmptyRangeShowsZeroInEveryColumn)
{
    // No receipt is added in this test, so the zeros come from sums over no rows and must still be
    // shown as amounts, not as blanks.
    auto &form = Calculate("01/01/2019", "01/31/2019");
    const std::vector<std::string> zero{"0", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00", "$.00"};
    for (char col : {'R', 'V', 'T'})
        EXPECT_EQ(Column(form, col), zero) << col;
    EXPECT_EQ(form.Height(), 7245);
}

TEST_F(ReceiptTotalsTest, ReceiptsOfTheRangeAndVoidsOfEarlierReceiptsNetInTheTotal)
{
    // In the range: a discount payment of both levies with an overpayment, and an
    // installment paid late. Before it: a receipt of 100.00 voided within it.
    AddReceipt({.recnum = "201908050001", .payFlag = "D", .school = vb::Currency(200), .sDiscount = vb::Currency(-4),
                .school1 = vb::Currency(50), .s1Discount = vb::Currency(-1), .overage = vb::Currency(5)});
    AddReceipt({.recnum = "201908060001", .payFlag = "I", .school = vb::Currency(100), .sPenalty = vb::Currency(10),
                .pay1 = "P"});
    // Taken before the range and voided inside it, so it counts in the void column alone.
    AddReceipt({.recnum = "201907010001", .school = vb::Currency(100)});
    AddVoid("201907010001", vb::Date::fromYMD(2019, 8, 10));
    // Taken and voided within the range: in neither column.
    AddReceipt({.recnum = "201908070001", .school = vb::Currency(999)});
    // The large 999 would stand out in either column if this receipt were counted.
    AddVoid("201908070001", vb::Date::fromYMD(2019, 8, 8));

    auto &form = Calculate("08/01/2019", "08/31/2019");
    // School is 200 + 50 + 100 = 350, discounts are -4 - 1 = -5 and the penalty is 10, which makes
    // 355 due. The overage of 5 brings the money received to 360.
    EXPECT_EQ(Column(form, 'R'), (std::vector<std::string>{"2", "$350.00", "-$5.00", "$10.00", "$355.00", "$5.00",
                                                           "$.00", "$360.00"}));
    // The voided receipt appears with a negative sign, so that the columns can simply be added.
    EXPECT_EQ(Column(form, 'V'), (std::vector<std::string>{"1", "-$100.00", "$.00", "$.00", "-$100.00", "$.00",
                                                           "$.00", "-$100.00"}));
    // Counts add up, 2 + 1 = 3, while the money nets out: 350 - 100 = 250 for school and 360 - 100
    // = 260 received.
    EXPECT_EQ(Column(form, 'T'), (std::vector<std::string>{"3", "$250.00", "-$5.00", "$10.00", "$255.00", "$5.00",
                                                           "$.00", "$260.00"}));
}

} // namespace
} // namespace stest
