// The query grids over more rows than they read at once: where a search lands
// near the end, scrolling back to the start, the requery after a payment, the
// smallest grids, and names that are prefixes of one another.
#include "QueryFixture.h"

#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "db/FaultHook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

using core::gcnWritable;

namespace qtest {
namespace {

using namespace forms;

constexpr int kBills = 700; // several windows of the recordset

std::string billNo(int i)
{
    char b[12]; // room for any int
    std::snprintf(b, sizeof b, "%5d", i);
    return b;
}

std::string nameOf(int i)
{
    char b[16];
    std::snprintf(b, sizeof b, "N%04d", i);
    return b;
}

class WindowingTest : public QueryTest {
protected:
    // Bills 1..n whose names sort as their numbers do; receipts likewise when asked.
    void AddBills(int n, bool receipts = false)
    {
        db::Transaction batch(gcnWritable);
        for (int i = 1; i <= n; ++i) {
            AddBill({.billNo = billNo(i), .name = nameOf(i)});
            if (receipts) {
                char recnum[16];
                std::snprintf(recnum, sizeof recnum, "20190801%04d", i);
                AddReceipt({.recnum = recnum, .billNo = billNo(i), .name = nameOf(i)});
            }
        }
        batch.Commit();
    }

    frmQueryTC &SearchByName(const std::string &typed)
    {
        frmQueryTC &form = Instance<frmQueryTC>();
        form.Show();
        if (!form.cmdSearch.Enabled())
            driver.Click(form.cmdClearScreen);
        driver.Click(form.optName);
        if (!typed.empty())
            driver.Type(form.txtName, typed);
        driver.Click(form.cmdSearch);
        return form;
    }

    static std::string Cell(const DataGrid &grid, int row, int column)
    {
        return grid.CellValue(row, column).text();
    }
};

TEST_F(WindowingTest, SearchLandsInTheLastScreenAndTheGridScrollsBackToTheFirstRow)
{
    AddBills(kBills);
    struct Case {
        const char *typed;
        int row;
    };
    // Near the end, the last bill itself, and past every name: the last row, no message.
    for (const Case &c : {Case{"N0695", 694}, Case{"N0700", 699}, Case{"ZZZ", 699}, Case{"N0129", 128}}) {
        SCOPED_TRACE(c.typed);
        frmQueryTC &form = SearchByName(c.typed);
        EXPECT_EQ(form.dtgMasterList.RowCount(), kBills);
        EXPECT_EQ(form.dtgMasterList.CurrentRow(), c.row);
        EXPECT_EQ(form.dtgMasterList.Columns("Bill #").Value().text(), billNo(c.row + 1));
    }
    EXPECT_TRUE(dialogs.Messages().empty());

    // Scrolling from the last row back to the first reads every row in order.
    frmQueryTC &form = Instance<frmQueryTC>();
    for (int row = kBills - 1; row >= 0; --row)
        ASSERT_EQ(Cell(form.dtgMasterList, row, 2), nameOf(row + 1)) << "row " << row;
    form.dtgMasterList.InputSelectRow(0);
    EXPECT_EQ(form.dtgMasterList.Columns("Bill #").Value().text(), billNo(1));
    EXPECT_EQ(form.dtgMasterList.Columns("Name").Value().text(), nameOf(1));
}

TEST_F(WindowingTest, RequeryAfterTheCurrentBillWasPaidReturnsToTheFirstMatch)
{
    AddBills(kBills, true);
    frmQueryTC &form = SearchByName("N0650");
    ASSERT_EQ(form.dtgMasterList.CurrentRow(), 649);
    // The collector moves on and pays the bill of the current row.
    form.dtgMasterList.InputSelectRow(660);
    const std::string paid = form.dtgMasterList.Columns("Bill #").Value().text();
    ASSERT_EQ(paid, billNo(661));
    Exec("Update TCMaster set PayFlag = 'D' where BillNo = ?", {paid});
    form.Query_ReQuery();
    EXPECT_EQ(form.dtgMasterList.CurrentRow(), 649);
    EXPECT_EQ(Cell(form.dtgMasterList, 660, 7), "D");
    EXPECT_EQ(Cell(form.dtgMasterList, 649, 7), " ");

    // The receipt grid likewise after a void of the receipt it stands on.
    frmQueryReceipts &receipts = Instance<frmQueryReceipts>();
    receipts.Show();
    driver.Type(receipts.txtRecNum, "201908010690");
    driver.Click(receipts.cmdSearch);
    ASSERT_EQ(receipts.dtgMasterList.CurrentRow(), 689);
    receipts.dtgMasterList.InputSelectRow(699);
    Exec("Update TCReceipt set VDate = ? where Recnum = '201908010700'", {vb::Date::fromYMD(2019, 9, 2)});
    receipts.Query_ReQuery();
    EXPECT_EQ(receipts.dtgMasterList.CurrentRow(), 689);
    EXPECT_FALSE(receipts.dtgMasterList.CellValue(699, 7).text().empty());
    EXPECT_TRUE(receipts.dtgMasterList.CellValue(689, 7).text().empty());
}

TEST_F(WindowingTest, GridsOfOneRowAndOfNone)
{
    frmQueryTC &none = Instance<frmQueryTC>();
    none.Show();
    dialogs.ExpectMessage({"There are no bills in the master file.", "Query Taxclaim Master File", vbExclamation});
    driver.Click(none.cmdSearch);
    EXPECT_EQ(none.dtgMasterList.RowCount(), 0);

    frmQueryReceipts &receipts = Instance<frmQueryReceipts>();
    receipts.Show();
    dialogs.ExpectMessage({"There are no receipts in the receipts file.", "Query Receipts", vbExclamation});
    driver.Click(receipts.cmdSearch);
    EXPECT_EQ(receipts.dtgMasterList.RowCount(), 0);
    EXPECT_TRUE(receipts.cmdSearch.Enabled());

    AddBills(1, true);
    for (const char *typed : {"", "N0001", "ZZZ"}) {
        SCOPED_TRACE(typed);
        frmQueryTC &form = SearchByName(typed);
        EXPECT_EQ(form.dtgMasterList.RowCount(), 1);
        EXPECT_EQ(form.dtgMasterList.CurrentRow(), 0);
        form.Query_ReQuery();
        EXPECT_EQ(form.dtgMasterList.CurrentRow(), 0);
    }
    driver.Type(receipts.txtRecNum, "999999999999");
    driver.Click(receipts.cmdSearch);
    EXPECT_EQ(receipts.dtgMasterList.RowCount(), 1);
    EXPECT_EQ(receipts.dtgMasterList.CurrentRow(), 0);
}

TEST_F(WindowingTest, NamesThatArePrefixesOfOneAnotherKeepTheirOrder)
{
    // Filler on both sides, so that the names stand in a middle window.
    db::Transaction batch(gcnWritable);
    for (int i = 1; i <= 300; ++i) {
        AddBill({.billNo = billNo(1000 + i), .name = "A" + nameOf(i)});
        AddBill({.billNo = billNo(2000 + i), .name = "Z" + nameOf(i)});
    }
    AddBill({.billNo = "   30", .name = "SMITHE"});
    AddBill({.billNo = "   20", .name = "SMITH JOHN"});
    AddBill({.billNo = "   12", .name = "SMITH"});
    AddBill({.billNo = "   11", .name = "smith"}); // the same name without regard to case
    AddReceipt({.recnum = "201908010001", .name = "SMITH JOHN"});
    AddReceipt({.recnum = "201908010002", .name = "smith"});
    AddReceipt({.recnum = "201908010003", .name = "SMITHE"});
    batch.Commit();

    struct Case {
        const char *typed;
        const char *bill;
    };
    const Case cases[] = {{"SMITH", "   11"}, {"SMITH ", "   20"}, {"SMITH JOHN", "   20"}, {"SMITH K", "   30"},
                          {"SMITHD", "   30"}, {"SMITHF", " 2001"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        frmQueryTC &form = SearchByName(c.typed);
        EXPECT_EQ(form.dtgMasterList.Columns("Bill #").Value().text(), c.bill);
    }
    frmQueryTC &form = Instance<frmQueryTC>();
    const int smith = form.dtgMasterList.CurrentRow() - 4;
    EXPECT_EQ(Cell(form.dtgMasterList, smith, 1), "   11");
    EXPECT_EQ(Cell(form.dtgMasterList, smith + 1, 1), "   12");
    EXPECT_EQ(Cell(form.dtgMasterList, smith + 2, 2), "SMITH JOHN");
    EXPECT_EQ(Cell(form.dtgMasterList, smith + 3, 2), "SMITHE");

    // The receipt query by name: upper-cased on both sides, then the walk past lower names.
    frmQueryReceipts &receipts = Instance<frmQueryReceipts>();
    receipts.Show();
    driver.Click(receipts.optName);
    driver.Type(receipts.txtName, "smith j");
    driver.Click(receipts.cmdSearch);
    EXPECT_EQ(receipts.dtgMasterList.Columns("Receipt Number").Value().text(), "201908010001");
}

// Every read of rows beside the held ones, as the grids make them.
std::vector<std::string> gBesideReads;
int RecordBesideRead(db::detail::StatementKind kind, const std::string &, const std::string &text)
{
    if (kind == db::detail::StatementKind::Read && (text.find(") > (") != std::string::npos ||
                                                    text.find(") < (") != std::string::npos))
        gBesideReads.push_back(text);
    return 0; // every statement runs
}

TEST_F(WindowingTest, ReadsBesideTheHeldRowsSeekTheIndexInEveryGridOrder)
{
    AddBills(kBills, true);
    // Keys that run through the table, each with ties, so that a search lands mid-table.
    gcnWritable.ExecuteNative("UPDATE TCMaster SET Control = substr(Name, 1, 4), Map = substr(Name, 1, 4)");
    gcnWritable.ExecuteNative("UPDATE TCReceipt SET Control = substr(Name, 1, 4), Map = substr(Name, 1, 4), "
                              "RDate = date('2019-08-01', '+' || (rowid / 70) || ' days')");
    gBesideReads.clear();
    db::detail::statementHook = RecordBesideRead;
    // From the row a search finds: a screen down, a screen up, a jump of a few hundred rows.
    auto browse = [](const DataGrid &grid) {
        const int found = grid.CurrentRow();
        for (int row : {found + 40, found - 40, found + 300, found - 300})
            if (row >= 0 && row < grid.RowCount())
                grid.CellValue(row, 0);
    };

    frmQueryTC &bills = Instance<frmQueryTC>();
    bills.Show();
    const std::pair<OptionButton *, TextBox *> billKeys[] = {
        {&bills.optName, &bills.txtName}, {&bills.optBill, &bills.txtBillNo},
        {&bills.optControl, &bills.txtControl}, {&bills.optMap, &bills.txtMap}};
    for (auto [option, box] : billKeys) {
        driver.Click(bills.cmdClearScreen);
        driver.Click(*option);
        driver.Type(*box, option == &bills.optBill ? "350" : "N035");
        driver.Click(bills.cmdSearch);
        browse(bills.dtgMasterList);
    }

    frmQueryReceipts &receipts = Instance<frmQueryReceipts>();
    receipts.Show();
    const std::pair<OptionButton *, TextBox *> receiptKeys[] = {
        {&receipts.optRecNum, &receipts.txtRecNum}, {&receipts.optDate, &receipts.txtDate},
        {&receipts.optName, &receipts.txtName}, {&receipts.optControl, &receipts.txtControl},
        {&receipts.optMap, &receipts.txtMap}};
    for (auto [option, box] : receiptKeys) {
        driver.Click(receipts.cmdClearScreen);
        driver.Click(*option);
        driver.Type(*box, option == &receipts.optRecNum ? "201908010350"
                          : option == &receipts.optDate ? "08/06/2019"
                                                        : "N035");
        driver.Click(receipts.cmdSearch);
        driver.Click(receipts.cmdForward);
        browse(receipts.dtgMasterList);
        driver.Click(receipts.cmdBackward);
        driver.Click(receipts.cmdBackward);
        browse(receipts.dtgMasterList);
    }
    db::detail::statementHook = nullptr;

    // Each of the nine orders read beside its rows, forward and backward, by a seek.
    std::set<std::string> orders;
    for (const std::string &sql : gBesideReads) {
        SCOPED_TRACE(sql);
        const std::size_t order = sql.find(" ORDER BY ");
        orders.insert(sql.substr(order, sql.find(" LIMIT ") - order));
        const std::string plan = PlanOf(sql);
        EXPECT_NE(plan.find("SEARCH"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
    }
    EXPECT_GE(orders.size(), 18u);
}

} // namespace
} // namespace qtest
