// The taxpayer list: the four orders, where a search lands, the requery after
// another form changed a bill, and Clear Screen.
#include "QueryFixture.h"

#include "queries/frmDisplayReceiptTotals.h"
#include "queries/frmQueryTC.h"

#include "core/Database.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

using core::gbQueryTCOpen;

namespace qtest {
namespace {

using namespace forms;

class QueryTCTest : public QueryTest {
protected:
    QueryTCTest()
    {
        // Name order: ADAMS, O'NEIL (the apostrophe sorts before letters), ONEIL, SMITH, ZEBRA.
        // Bill-number order as stored text: "    7", "   42", "  100", " 1000", "A0001".
        AddBill({.billNo = "   42", .name = "ADAMS", .control = "000010", .map = "01-001"});
        AddBill({.billNo = "  100", .name = "O'NEIL", .control = "000020", .map = "02-001"});
        AddBill({.billNo = "A0001", .name = "ONEIL", .control = "000030", .map = "03-001"});
        AddBill({.billNo = " 1000", .name = "SMITH", .control = "000020", .map = "01-002"});
        AddBill({.billNo = "    7", .name = "ZEBRA", .control = "000040", .map = "04-001"});
    }

    frmQueryTC &Open()
    {
        frmQueryTC &form = Instance<frmQueryTC>();
        form.Show();
        return form;
    }

    void Search(frmQueryTC &form, OptionButton &option, TextBox &box, const std::string &typed)
    {
        driver.Click(option);
        if (!typed.empty())
            driver.Type(box, typed);
        driver.Click(form.cmdSearch);
    }

    std::string CurrentBill(frmQueryTC &form) { return form.dtgMasterList.Columns("Bill #").Value().text(); }
};

TEST_F(QueryTCTest, EachOrderLandsOnTheFirstBillAtOrAfterTheTypedValue)
{
    struct Case {
        const char *key;
        const char *typed;
        const char *bill;
    };
    const Case cases[] = {
        {"name", "O'NEIL", "  100"},   // the apostrophe doubled in the criterion
        {"name", "", "   42"},         // an empty box: the first row of the order
        {"name", "ON", "A0001"},       // O'NEIL sorts below ON
        {"name", "ZZZ", "    7"},      // past the last name: the last row
        {"bill", "42", "   42"},       // right-justified on leaving the box
        {"bill", "43", "  100"},       // the next bill number in text order
        {"control", "000020", "  100"}, // equal control numbers in bill-number order
        {"map", "01-002", " 1000"},
        {"map", "99", "    7"},        // past the last map: ZEBRA's 04-001 is last
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " '" + c.typed + "'");
        frmQueryTC &form = Open();
        std::string key = c.key;
        OptionButton &option = key == "name" ? form.optName : key == "bill" ? form.optBill
                               : key == "control"                           ? form.optControl
                                                                            : form.optMap;
        TextBox &box = key == "name" ? form.txtName : key == "bill" ? form.txtBillNo
                       : key == "control"                           ? form.txtControl
                                                                    : form.txtMap;
        Search(form, option, box, c.typed);
        EXPECT_EQ(CurrentBill(form), c.bill);
        EXPECT_EQ(form.dtgMasterList.RowCount(), 5);
        EXPECT_FALSE(form.cmdSearch.Enabled());
        EXPECT_TRUE(form.cmdPayment.Enabled());
        form.Unload();
    }
}

TEST_F(QueryTCTest, TypedBillNumberIsRightJustifiedAndNeverRoundedIntoAnotherBill)
{
    frmQueryTC &form = Open();
    driver.Click(form.optBill);
    driver.Type(form.txtBillNo, "42");
    driver.Tab();
    EXPECT_EQ(form.txtBillNo.Text(), "   42");

    driver.Focus(form.txtBillNo);
    driver.Nav(NavKey::End);
    driver.Backspace(5);
    driver.Keys("99.6");
    driver.Tab();
    EXPECT_EQ(form.txtBillNo.Text(), " 99.6");
}

TEST_F(QueryTCTest, RequeryShowsChangedFlagsAndReturnsToTheFirstMatch)
{
    frmQueryTC &form = Open();
    Search(form, form.optName, form.txtName, "O");
    ASSERT_EQ(CurrentBill(form), "  100");
    driver.SelectRow(form.dtgMasterList, 4);
    ASSERT_EQ(CurrentBill(form), "    7");

    Exec("Update TCMaster set PayFlag = 'F' where BillNo = '    7'");
    form.Query_ReQuery();

    EXPECT_EQ(CurrentBill(form), "  100");
    EXPECT_EQ(form.dtgMasterList.CellValue(4, 7).text(), "F"); // the "Paid" column of ZEBRA
}

TEST_F(QueryTCTest, RequeryAfterASearchPastTheLastRowStaysOnTheLastRow)
{
    frmQueryTC &form = Open();
    Search(form, form.optName, form.txtName, "ZZZ");
    ASSERT_EQ(CurrentBill(form), "    7");
    form.Query_ReQuery();
    EXPECT_EQ(CurrentBill(form), "    7");
}

TEST_F(QueryTCTest, ClearScreenEmptiesTheGridButKeepsItsColumnsAndTheChosenKey)
{
    frmQueryTC &form = Open();
    Search(form, form.optMap, form.txtMap, "02");
    driver.Click(form.cmdClearScreen);

    EXPECT_EQ(form.dtgMasterList.RowCount(), 0);
    EXPECT_TRUE(form.optMap.Value());
    EXPECT_TRUE(form.fraMap.Enabled());
    EXPECT_FALSE(form.fraName.Enabled());
    EXPECT_EQ(driver.FocusedName(), "txtMap");
    for (CommandButton *b : {&form.cmdPayment, &form.cmdAdjust, &form.cmdAddress,
                             &form.cmdPrintTaxBill, &form.cmdPaymentInfo})
        EXPECT_FALSE(b->Enabled()) << b->Name();

    // Another form's save requeries the cleared form: the recordset stayed open,
    // so the grid shows the rows again on the first match of the last search,
    // with the changed flag; the form itself stays ready for a new search.
    Exec("Update TCMaster set PayFlag = 'F' where BillNo = '    7'");
    form.Query_ReQuery();
    EXPECT_EQ(form.dtgMasterList.RowCount(), 5);
    EXPECT_EQ(CurrentBill(form), "  100");
    EXPECT_EQ(form.dtgMasterList.CellValue(4, 7).text(), "F"); // ZEBRA, last in map order
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_FALSE(form.cmdPayment.Enabled());

    Search(form, form.optBill, form.txtBillNo, "100");
    const char *captions[] = {"Control", "Bill #", "Name", "Map", "Discount", "Face", "Penalty", "Paid", "Adj", "Addr"};
    ASSERT_EQ(form.dtgMasterList.ColumnCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(form.dtgMasterList.Column(i).Caption, captions[i]);
    EXPECT_EQ(CurrentBill(form), "  100");
    // The three sums of the bill: face, discount and penalty of both bodies.
    EXPECT_EQ(form.dtgMasterList.Columns("Face").Value().money(), vb::Currency(150));
    EXPECT_EQ(form.dtgMasterList.Columns("Discount").Value().money(), vb::Currency(147));
    EXPECT_EQ(form.dtgMasterList.Columns("Penalty").Value().money(), vb::Currency(165));
}

TEST_F(QueryTCTest, ComingBackFromAnotherWindowKeepsTheChosenKeyAndCriteria)
{
    frmQueryTC &form = Open();
    driver.Click(form.optControl);
    driver.Type(form.txtControl, "0000");
    EXPECT_EQ(driver.FocusedName(), "txtControl");

    frmDisplayReceiptTotals &other = Instance<frmDisplayReceiptTotals>();
    other.Show();
    driver.Activate(form);
    EXPECT_TRUE(form.optControl.Value());
    EXPECT_EQ(form.txtControl.Text(), "0000");
}

TEST_F(QueryTCTest, OpenFlagFollowsTheFormAndAnEmptyTableGivesAMessage)
{
    Exec("Delete from TCMaster");
    frmQueryTC &form = Open();
    EXPECT_TRUE(gbQueryTCOpen);
    dialogs.ExpectMessage({"There are no bills in the master file.", "Query Taxclaim Master File", vbExclamation});
    driver.Click(form.cmdSearch);
    EXPECT_TRUE(form.cmdSearch.Enabled());
    EXPECT_TRUE(form.optName.Enabled());
    EXPECT_FALSE(form.txtSearching.Visible());
    EXPECT_EQ(form.dtgMasterList.RowCount(), 0);
    form.Query_ReQuery(); // nothing to requery

    driver.Click(form.cmdExit);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(gbQueryTCOpen);
}

} // namespace
} // namespace qtest
