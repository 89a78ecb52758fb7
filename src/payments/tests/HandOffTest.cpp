// The query forms hand a bill to the payment form and a receipt to the void form;
// after the save each requeries the query that is open.
#include "PaymentFixture.h"

#include "ledger/AmountsDue.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmVoidReceipt.h"

#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"

#include "core/Database.h"
#include "core/Globals.h"

using core::gbFromQuery;
using core::gbQueryReceiptsOpen;
using core::gbQueryTCOpen;

using namespace forms;
using payments::testing::kBill;
using payments::testing::kOwner;

namespace {

class HandOffTest : public payments::testing::PaymentTest {
protected:
    frmQueryTC &QueryBill(const std::string &billNo)
    {
        frmQueryTC &query = Instance<frmQueryTC>();
        query.Show();
        driver.Click(query.optBill);
        driver.Type(query.txtBillNo, billNo);
        driver.Click(query.cmdSearch);
        return query;
    }
    std::string Paid(frmQueryTC &query) { return query.dtgMasterList.Columns("Paid").Value().text(); }
};

TEST_F(HandOffTest, ABillFromTheTaxpayerQueryIsPaidAndTheQueryShowsItPaid)
{
    frmQueryTC &query = QueryBill("1");
    ASSERT_TRUE(gbQueryTCOpen);
    EXPECT_EQ(Paid(query), " ");
    EXPECT_EQ(query.dtgMasterList.Columns("Bill #").Value().text(), kBill);
    driver.Click(query.cmdPayment);

    frmReceivePayment &form = Instance<frmReceivePayment>();
    EXPECT_FALSE(gbFromQuery);
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_EQ(form.txtName.Text(), kOwner);
    EXPECT_EQ(driver.FocusedName(), "txtPayor");
    EXPECT_FALSE(form.txtBillNo.Enabled());

    // Today's date received: the amount proposed is the total due today.
    dialogs.ExpectMessage("Payment Received");
    Pay(form, form.txtTotal.Text());
    dialogs.Verify();
    EXPECT_EQ(Count("TCReceipt"), 1);
    EXPECT_EQ(Paid(query), Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text());
    EXPECT_NE(Paid(query), " ");

    // Handed over again, the paid bill is refused and the payment form left empty.
    db::Recordset r = Query("Select * from TCReceipt");
    const std::string flag = r["PayFlag"].text();
    const std::string period = flag == "D" ? "Discount" : flag == "F" ? "Face" : "Penalty";
    const std::string total = ledger::FormatDue(r["County"].money() + r["DCounty"].money() + r["PCounty"].money() +
                                                  r["Twp"].money() + r["DTwp"].money() + r["PTwp"].money() +
                                                  r["S1Face"].money() + r["DS1Face"].money() + r["PS1Face"].money());
    dialogs.ExpectMessage({"Bill Paid In Full at " + period + " by " + kOwner + " - Receipt # " + r["Recnum"].text() +
                               " - Check # 1234\n\r\n\r Amount Paid " + total,
                           "Receive Payment", vbOKOnly | vbExclamation});
    // The button's own work; a click would first move the focus out of the payment
    // form's empty bill box, which the form model reports as that box's LostFocus.
    query.cmdPayment_Click();
    dialogs.Verify();
    EXPECT_FALSE(gbFromQuery);
    EXPECT_EQ(form.txtBillNo.Text(), "");
    EXPECT_EQ(form.txtName.Text(), "");
}

TEST_F(HandOffTest, AReceiptFromTheReceiptQueryIsVoidedAndTheQueryRequeried)
{
    frmReceivePayment &form = OpenPayment();
    LookUp(form);
    dialogs.ExpectMessage("Payment Received");
    Pay(form, "160");
    const std::string recNum = Query("Select Recnum from TCReceipt")["Recnum"].text();
    form.Unload();

    frmQueryReceipts &query = Instance<frmQueryReceipts>();
    query.Show();
    driver.Type(query.txtRecNum, recNum);
    driver.Click(query.cmdSearch);
    ASSERT_TRUE(gbQueryReceiptsOpen);
    driver.Click(query.cmdVoidReceipt);

    frmVoidReceipt &voidForm = Instance<frmVoidReceipt>();
    EXPECT_EQ(voidForm.txtRecnum.Text(), recNum);
    EXPECT_EQ(voidForm.txtBillNo.Text(), kBill);
    EXPECT_EQ(voidForm.txtTotal.Text(), "160");
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    EXPECT_TRUE(voidForm.cmdAccept.Enabled());
    driver.Keys("WRONG BILL");
    dialogs.ExpectMessage("Receipt Voided");
    driver.Click(voidForm.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCVoidReceipt"), 1);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
    EXPECT_EQ(Value("Select Reason from TCVoidReceipt").text(), "WRONG BILL");
}

} // namespace
