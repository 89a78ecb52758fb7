// Handing the bill of a query form to the working forms: the call order, the
// quiet of the targets' checks while they are filled, and the requery after a
// payment. The tax bill hand-off is tested with the tax bill form itself.
#include "QueryFixture.h"

#include "queries/frmQueryIndividual.h"
#include "queries/frmQueryTC.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "core/Globals.h"
#include "payments/frmReceivePayment.h"

#include <gtest/gtest.h>

#include <vector>

using core::gbFromQuery;
using core::gvPaymentInfo;

namespace qtest {
namespace {

using namespace forms;

// A fixture with three bills whose names, controls and maps rise together with their numbers, so
// the query list shows ADAMS in row 0, BAKER in row 1 and CLARK in row 2. BAKER is the exonerated
// one. The tests depend on these row positions, so a new bill that sorts between them would shift
// what SelectRow picks.
class HandOffTest : public QueryTest {
protected:
    HandOffTest()
    {
        // Bill numbers are five characters wide and filled with blanks on the left, which is why
        // the expected texts below carry leading blanks.
        AddBill({.billNo = "   42", .name = "ADAMS", .control = "000010", .map = "01-001"});
        AddBill({.billNo = "   43", .name = "BAKER", .control = "000020", .map = "01-002", .payFlag = "X"});
        AddBill({.billNo = "   44", .name = "CLARK", .control = "000030", .map = "01-003"});
    }

    // The search moves the grid to the first match and keeps the other bills in the list: after
    // "CLARK" the current row is "   44", and rows 0 and 1 can still be selected.
    frmQueryTC &SearchTC(const std::string &name)
    {
        frmQueryTC &form = Instance<frmQueryTC>();
        form.Show();
        driver.Type(form.txtName, name);
        driver.Click(form.cmdSearch);
        return form;
    }

    // What gbFromQuery was each time the target's bill-number box was written.
    void WatchBillNo(TextBox &box)
    {
        // One test watches two boxes in turn, so what the first one recorded has to go before the
        // second is judged.
        writes_.clear();
        // The flag is sampled inside the change handler because it is already false again once the
        // click returns. Changes of other properties are ignored, as they say nothing about when
        // the number was written.
        box.Changed.Connect([this](Control &, Prop p) {
            if (p == Prop::Text)
                writes_.push_back(gbFromQuery);
        });
    }
    std::vector<bool> writes_;
};

TEST_F(HandOffTest, ReceivePaymentFillsThePaymentFormWhileItsChecksKeepQuiet)
{
    frmQueryTC &query = SearchTC("CLARK");
    frmReceivePayment &payment = Instance<frmReceivePayment>();
    WatchBillNo(payment.txtBillNo);

    driver.Click(query.cmdPayment);

    EXPECT_FALSE(gbFromQuery);
    EXPECT_EQ(payment.txtBillNo.Text(), "   44");
    EXPECT_EQ(payment.txtName.Text(), "CLARK");
    EXPECT_EQ(driver.FocusedName(), "txtPayor");
    EXPECT_EQ(App().ActiveForm(), &payment);
    // Without this the loop below would pass on an empty list, that is, when the box was not
    // written at all.
    ASSERT_FALSE(writes_.empty());
    for (bool fromQuery : writes_)
        EXPECT_TRUE(fromQuery) << "the bill number is written while gbFromQuery is set";
    // The query form keeps its result.
    EXPECT_EQ(query.dtgMasterList.Columns("Bill #").Value().text(), "   44");
}

TEST_F(HandOffTest, AnExoneratedBillIsRefusedByThePaymentFormInItsOwnWords)
{
    frmQueryTC &query = SearchTC("BAKER");
    // BAKER's pay flag is "X", so the payment form turns the bill down. The message is announced
    // before the click because it appears while the click is still running.
    dialogs.ExpectMessage({"This Tax Bill Paid Has Been Exonerated", "Enter Bill Number", vbExclamation});
    driver.Click(query.cmdPayment);
    EXPECT_FALSE(gbFromQuery);
    EXPECT_EQ(Instance<frmReceivePayment>().txtName.Text(), "");
    EXPECT_EQ(query.dtgMasterList.Columns("Bill #").Value().text(), "   43");

    // A second hand-off to the open form clears it and replaces its bill.
    driver.SelectRow(query.dtgMasterList, 0);
    driver.Click(query.cmdPayment);
    EXPECT_EQ(Instance<frmReceivePayment>().txtName.Text(), "ADAMS");
}

TEST_F(HandOffTest, SavedPaymentRequeriesTheTaxpayerList)
{
    // No name is exactly "B", so the search lands on BAKER in row 1. CLARK is then picked by hand,
    // which makes a later return to BAKER distinguishable from a grid that simply stayed where it
    // was.
    frmQueryTC &query = SearchTC("B");
    driver.SelectRow(query.dtgMasterList, 2);
    driver.Click(query.cmdPayment);
    frmReceivePayment &payment = Instance<frmReceivePayment>();
    ASSERT_EQ(payment.txtName.Text(), "CLARK");

    // These keys go to whichever control has the focus, which after a hand-off is the payor box.
    // If the hand-off left the focus elsewhere, the payor would stay empty here.
    driver.Keys("CLARK");
    driver.Tab();
    driver.Type(payment.txtChecknum, "101");
    driver.Tab();
    dialogs.ExpectMessage("Payment Received");
    driver.Press(payment.cmdAccept);

    EXPECT_EQ(query.dtgMasterList.Columns("Bill #").Value().text(), "   43") << "back on the first match";
    // CLARK's bill was stored with a blank pay flag, so a value other than a blank in row 2 shows
    // that the list was read again after the payment was saved.
    EXPECT_NE(query.dtgMasterList.CellValue(2, 7).text(), " ") << "CLARK's Paid column";
}

TEST_F(HandOffTest, AdjustAndAddressChangeGetTheBillNumberWhileFromQueryIsSet)
{
    AddBill({.billNo = "   45", .name = "DAVIS"});
    frmQueryIndividual &query = Instance<frmQueryIndividual>();
    query.Show();
    driver.Type(query.txtName, "DAVIS");
    driver.Click(query.cmdSearch);
    ASSERT_EQ(query.txtBillNo1.Text(), "   45");

    frmAdjustTaxBill &adjust = Instance<frmAdjustTaxBill>();
    WatchBillNo(adjust.txtBillNo);
    driver.Click(query.cmdAdjust);
    EXPECT_FALSE(gbFromQuery);
    EXPECT_EQ(adjust.txtBillNo.Text(), "   45");
    EXPECT_TRUE(adjust.IsLoaded() && adjust.Visible());
    ASSERT_FALSE(writes_.empty());
    // The last write is the one that leaves "   45" in the box, so that is the one that must fall
    // under the flag.
    EXPECT_TRUE(writes_.back());

    frmAddressChange &address = Instance<frmAddressChange>();
    WatchBillNo(address.txtBillNo);
    // The first hand-off has put the adjustment form on the screen, so the query form is made
    // active again before its next button is used.
    driver.Activate(query);
    driver.Click(query.cmdAddress);
    EXPECT_FALSE(gbFromQuery);
    EXPECT_EQ(address.txtBillNo.Text(), "   45");
    ASSERT_FALSE(writes_.empty());
    EXPECT_TRUE(writes_.front());
}

TEST_F(HandOffTest, PaymentInfoShowsTheTextOrSaysNothingWasPaid)
{
    // The fixture stored this bill as unpaid. Its own flag has to agree with the receipt, since
    // the wording "at FACE" comes from the bill and not from the receipt.
    Exec("Update TCMaster set PayFlag = 'F' where BillNo = '   44'");
    AddReceipt({.recnum = "201908010001", .billNo = "   44", .payor = "CLARK", .checknum = "77"});

    frmQueryTC &query = SearchTC("ADAMS");
    // ADAMS is open, so its payment text is empty and the form shows this notice in its place.
    dialogs.ExpectMessage({"There have been no payments made on this account", "Payment Information", vbInformation});
    driver.Click(query.cmdPaymentInfo);

    // A double click on a row tells about that row's bill.
    dialogs.ExpectMessage({"This bill has been exonerated.\n\r\n\rTOTAL PAID: $.00", "Payment Information", vbOKOnly});
    driver.SelectRow(query.dtgMasterList, 1);
    driver.DblClick(query.dtgMasterList);

    frmQueryIndividual &individual = Instance<frmQueryIndividual>();
    individual.Show();
    driver.Type(individual.txtName, "CLARK");
    driver.Click(individual.cmdSearch);
    // The amount is the receipt's default county 100 plus township 50, giving $150.00. Each line
    // ends in a line feed followed by a carriage return, and that order is part of the expected
    // text.
    const std::string text = "This bill has been paid in full at FACE.\n\r"
                             "          Paid By: CLARK\n\r"
                             "          Receipt #: 201908010001 - Check #: 77\n\r"
                             "          Date Credited: 08/01/2019 - Amount Paid: $150.00\n\r\n\r"
                             "TOTAL PAID: $150.00";
    dialogs.ExpectMessage({text, "Payment Information", vbOKOnly});
    driver.Click(individual.cmdPaymentInfo);
    EXPECT_EQ(gvPaymentInfo.text(), text);
}


TEST_F(HandOffTest, AddressChangeHandOffTurnsOnTheBillNumberSearchWhenNeitherIsOn)
{
    AddBill({.billNo = "   46", .name = "EVANS"});
    frmAddressChange &address = Instance<frmAddressChange>();
    address.Show();
    // Both search options are switched off after the form is shown, so that an option found on at
    // the end can only have been set by the hand-off.
    address.optBillNo.SetValue(false);
    address.optControl.SetValue(false);

    frmQueryIndividual &query = Instance<frmQueryIndividual>();
    query.Show();
    driver.Type(query.txtName, "EVANS");
    driver.Click(query.cmdSearch);
    ASSERT_EQ(query.txtBillNo1.Text(), "   46");
    driver.Click(query.cmdAddress);

    EXPECT_TRUE(address.optBillNo.Value());
    EXPECT_EQ(address.txtBillNo.Text(), "   46");
    EXPECT_EQ(address.txtName.Text(), "EVANS") << "the lookup ran";
}

} // namespace
} // namespace qtest
