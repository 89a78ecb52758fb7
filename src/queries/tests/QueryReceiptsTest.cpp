// The receipt browser: its five keys, paging, and the hand-off to the void form
// with the requery that follows a void.
#include "QueryFixture.h"

#include "queries/frmQueryReceipts.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "payments/frmVoidReceipt.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <cstdio>

using core::gbFromQuery;
using core::gbQueryReceiptsOpen;
using core::gcnWritable;

namespace qtest {
namespace {

using namespace forms;

// Drives the receipt form by clicks and typing and reads the outcome from its controls, its grid
// and the global open flag. A search places the grid on a row without filtering, so the checks
// compare the current row with the receipt expected there. Rows are added before the form is
// searched, and a message box is queued as expected before the click that raises it. A successful
// search disables Search, so a test that searches again first unloads the form or clicks Clear
// Screen.
class QueryReceiptsTest : public QueryTest {
protected:
    frmQueryReceipts &Open()
    {
        frmQueryReceipts &form = Instance<frmQueryReceipts>();
        form.Show();
        return form;
    }

    // By receipt number and by date the rows run 201907150001, 201908010001, 201908010002,
    // 201908050001; by name, control and map they run exactly the other way. A search in the wrong
    // order therefore lands on another row: in number order the first name at or after O'NEIL
    // would be ZED, not O'NEIL MARY.
    void AddFour()
    {
        AddReceipt({.recnum = "201908010001", .billNo = "    1", .name = "SMITH JOHN", .rdate = vb::Date::fromYMD(2019, 8, 1),
                    .control = "000300", .map = "12-3"});
        AddReceipt({.recnum = "201908010002", .billNo = "    2", .name = "O'NEIL MARY",
                    .rdate = vb::Date::fromYMD(2019, 8, 1), .control = "000200", .map = "05-1"});
        // Stored in lower case: the name search compares both sides upper-cased.
        AddReceipt({.recnum = "201908050001", .billNo = "    3", .name = "adams ann", .rdate = vb::Date::fromYMD(2019, 8, 5),
                    .control = "000100", .map = "01-1"});
        AddReceipt({.recnum = "201907150001", .billNo = "    4", .name = "ZED", .rdate = vb::Date::fromYMD(2019, 7, 15),
                    .control = "000400", .map = "99-9"});
    }

    std::string CurrentReceipt(frmQueryReceipts &form)
    {
        return form.dtgMasterList.Columns("Receipt Number").Value().text();
    }
};

TEST_F(QueryReceiptsTest, EachKeyLandsOnTheFirstReceiptAtOrAfterTheTypedValue)
{
    AddFour();
    struct Case {
        const char *key;
        const char *typed;
        const char *receipt;
    };
    const Case cases[] = {
        {"recnum", "", "201907150001"},
        {"recnum", "20190801", "201908010001"},
        {"recnum", "9", "201908050001"},     // above every number: the last row
        {"date", "8/1/2019", "201908010001"}, // no leading zeros; by date received, then number
        {"date", "08/02/2019", "201908050001"},
        {"name", "o'neil", "201908010002"},
        {"name", "ADAMS", "201908050001"},
        {"control", "000300", "201908010001"},
        {"map", "12", "201908010001"},
        {"map", "", "201908050001"},         // 01-1 is the first map
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " '" + c.typed + "'");
        frmQueryReceipts &form = Open();
        std::string key = c.key;
        OptionButton &option = key == "recnum" ? form.optRecNum : key == "date" ? form.optDate
                               : key == "name"                                ? form.optName
                               : key == "control"                             ? form.optControl
                                                                              : form.optMap;
        TextBox &box = key == "recnum" ? form.txtRecNum : key == "date" ? form.txtDate
                       : key == "name"                                ? form.txtName
                       : key == "control"                             ? form.txtControl
                                                                      : form.txtMap;
        // A freshly opened form already has the receipt number selected, so only the other four
        // keys need a click.
        if (key != "recnum")
            driver.Click(option);
        if (*c.typed)
            driver.Type(box, c.typed);
        driver.Click(form.cmdSearch);
        EXPECT_EQ(CurrentReceipt(form), c.receipt);
        // All four rows stay in the grid; the key and the typed value decide only the order and
        // the row landed on.
        EXPECT_EQ(form.dtgMasterList.RowCount(), 4);
        EXPECT_FALSE(form.cmdSearch.Enabled());
        EXPECT_FALSE(option.Enabled());
        EXPECT_TRUE(form.cmdVoidReceipt.Enabled());
        // Without the unload the next pass would find Search still disabled.
        form.Unload();
    }
}

TEST_F(QueryReceiptsTest, GridShowsTheMoneyAppliedWithoutOverageOrRefund)
{
    AddReceipt({.recnum = "201908010001", .county = vb::Currency(100), .countyDiff = vb::Currency(5),
                .twp = vb::Currency(50), .twpDiff = vb::Currency(2), .overage = vb::Currency(1),
                .refund = vb::Currency(9)});
    frmQueryReceipts &form = Open();
    driver.Click(form.cmdSearch);
    // 100 + 5 + 50 + 2 = 157: both amounts with their differences. The overage of 1 and the refund
    // of 9 stay out.
    EXPECT_EQ(form.dtgMasterList.Columns("Payment").Value().money(), vb::Currency(157));
    EXPECT_EQ(form.dtgMasterList.Columns("Paid").Value().text(), "F");
    EXPECT_TRUE(form.dtgMasterList.Columns("Voided").Value().isNull());
}

TEST_F(QueryReceiptsTest, InvalidDateAndEmptyTableAreReported)
{
    frmQueryReceipts &form = Open();
    driver.Click(form.optDate);
    driver.Type(form.txtDate, "13/45/2019");
    dialogs.ExpectMessage({"Invalid Date", "Search By Date", vbCritical});
    driver.Click(form.cmdSearch);
    // A refused date puts the focus back in its box and leaves the form usable, so the test goes
    // on to another key without clearing.
    EXPECT_EQ(driver.FocusedName(), "txtDate");

    driver.Click(form.optRecNum);
    dialogs.ExpectMessage({"There are no receipts in the receipts file.", "Query Receipts", vbExclamation});
    driver.Click(form.cmdSearch);
    // Finding no rows leaves Search enabled, no receipt to void and the searching text hidden.
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_FALSE(form.cmdVoidReceipt.Enabled());
    EXPECT_FALSE(form.txtSearching.Visible());
    form.Query_ReQuery(); // nothing to requery
}

TEST_F(QueryReceiptsTest, PagingMovesAtMost250RowsAndStopsAtTheEnds)
{
    db::Transaction batch(gcnWritable);
    for (int i = 1; i <= 300; ++i) {
        // Eight date digits, four sequence digits and the terminating null fill the 13 bytes
        // exactly; a fifth sequence digit would be cut off.
        char recnum[13];
        std::snprintf(recnum, sizeof recnum, "20190801%04d", i);
        AddReceipt({.recnum = recnum});
    }
    batch.Commit();
    frmQueryReceipts &form = Open();
    driver.Click(form.cmdSearch);
    // Rows count from 0. Forward goes from 0 to 250, then to 299 because 500 is past the last of
    // 300 rows, and then stays there. Back from 299 gives 299 - 250 = 49.
    ASSERT_EQ(form.dtgMasterList.CurrentRow(), 0);
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.dtgMasterList.CurrentRow(), 250);
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.dtgMasterList.CurrentRow(), 299);
    driver.Click(form.cmdForward);
    EXPECT_EQ(form.dtgMasterList.CurrentRow(), 299);
    driver.Click(form.cmdBackward);
    EXPECT_EQ(form.dtgMasterList.CurrentRow(), 49);

    // Clear Screen makes a second search possible. Receipt 0003 is row 2, so 250 rows back would
    // be -248 and the move must stop at row 0.
    driver.Click(form.cmdClearScreen);
    driver.Type(form.txtRecNum, "201908010003");
    driver.Click(form.cmdSearch);
    ASSERT_EQ(form.dtgMasterList.CurrentRow(), 2);
    driver.Click(form.cmdBackward);
    EXPECT_EQ(form.dtgMasterList.CurrentRow(), 0);
    EXPECT_EQ(CurrentReceipt(form), "201908010001");
}

TEST_F(QueryReceiptsTest, VoidingFromTheGridShowsTheVoidDateAfterTheRequery)
{
    AddBill({.billNo = "    2", .name = "O'NEIL MARY", .payFlag = "F"});
    AddFour();
    frmQueryReceipts &form = Open();
    // The prefix sorts above 201907150001, so the search lands on row 1. Row 2 is then selected so
    // that a return to the first match can be told apart from staying on the voided receipt.
    driver.Type(form.txtRecNum, "201908");
    driver.Click(form.cmdSearch);
    driver.SelectRow(form.dtgMasterList, 2);
    ASSERT_EQ(CurrentReceipt(form), "201908010002");

    driver.Click(form.cmdVoidReceipt);
    // The click has already opened the void form; this fetches that same form to look at it.
    frmVoidReceipt &voidForm = Instance<frmVoidReceipt>();
    // The flag is global, so it must be down again once the click returns, or it would outlast
    // this hand-off.
    EXPECT_FALSE(gbFromQuery);
    EXPECT_EQ(voidForm.txtRecnum.Text(), "201908010002");
    EXPECT_EQ(voidForm.txtBillNo.Text(), "    2");
    EXPECT_EQ(driver.FocusedName(), "txtReason");

    // Keys go to whatever has the focus, so the text reaches the reason box only because the focus
    // check above holds.
    driver.Keys("WRONG BILL");
    dialogs.ExpectMessage("Receipt Voided");
    driver.Click(voidForm.cmdAccept);

    // Back on the first receipt that met the search, the voided one dated today.
    EXPECT_EQ(CurrentReceipt(form), "201908010001");
    // Columns count from 0: 4 is the receipt number, 7 the void date. The voided receipt keeps row
    // 2, as voiding does not change the number that orders the grid.
    EXPECT_EQ(form.dtgMasterList.CellValue(2, 4).text(), "201908010002");
    EXPECT_EQ(form.dtgMasterList.CellValue(2, 7).toDate(), vb::Date::today());
}

TEST_F(QueryReceiptsTest, OpenFlagFollowsTheForm)
{
    frmQueryReceipts &form = Open();
    EXPECT_TRUE(gbQueryReceiptsOpen);
    // A fresh form starts on the receipt number, with that key's frame enabled and the date frame
    // disabled.
    EXPECT_TRUE(form.optRecNum.Value());
    EXPECT_TRUE(form.fraRecNum.Enabled());
    EXPECT_FALSE(form.fraDate.Enabled());
    driver.Click(form.cmdExit);
    EXPECT_FALSE(gbQueryReceiptsOpen);
}

} // namespace
} // namespace qtest
