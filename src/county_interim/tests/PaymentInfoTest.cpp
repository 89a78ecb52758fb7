// "Payment &Info" of the two taxpayer queries of the interim edition: how the
// bill stands, told from its flag and its last receipt, and an unpaid bill on the
// taxpayer query handed straight to the payment form.
#include "InterimFixture.h"

#include "core/Globals.h"
#include "payments/frmReceivePayment.h"
#include "queries/frmQueryIndividual.h"
#include "queries/frmQueryTC.h"

#include <gtest/gtest.h>

using core::gbFromQuery;

namespace {

using namespace forms;
using interim::testing::InterimTest;
using interim::testing::kBill;

const int kWarning = vbOKOnly | vbExclamation;
const char *kTitle = "Query Taxpayers";

class InterimPaymentInfo : public InterimTest {
protected:
    // Leaves the form showing the bill found, since cmdPaymentInfo answers for the bill on the
    // form. The same query form is reached again through Instance, as the hand-off test does when
    // it requeries.
    frmQueryTC &SearchTC(const char *billNo)
    {
        frmQueryTC &query = Instance<frmQueryTC>();
        query.Show();
        driver.Click(query.optBill);
        driver.Type(query.txtBillNo, billNo);
        driver.Click(query.cmdSearch);
        return query;
    }
    frmQueryIndividual &ShowIndividual(const char *billNo)
    {
        frmQueryIndividual &query = Instance<frmQueryIndividual>();
        query.Show();
        driver.Click(query.optBill);
        driver.Type(query.txtBillNo, billNo);
        driver.Click(query.cmdSearch);
        return query;
    }
    // Both forms give the same answer for a bill that is not open.
    void ExpectOnBothForms(const std::string &message)
    {
        // The message is queued before each click and verified right after it, so a form that
        // stays silent is caught before the other one is tried. Unloading each form lets the next
        // call start from a new search.
        frmQueryTC &tc = SearchTC("1");
        dialogs.ExpectMessage({message, kTitle, kWarning});
        driver.Click(tc.cmdPaymentInfo);
        dialogs.Verify();
        tc.Unload();
        frmQueryIndividual &individual = ShowIndividual("1");
        dialogs.ExpectMessage({message, kTitle, kWarning});
        driver.Click(individual.cmdPaymentInfo);
        dialogs.Verify();
        individual.Unload();
    }
};

TEST_F(InterimPaymentInfo, AnUnpaidBillGoesToThePaymentFormOnTheTaxpayerQueryOnly)
{
    // Only frmQueryTC hands an unpaid bill over. The payment form must already hold the number in
    // its stored, padded form and be ready to accept, with neither gbFromQuery nor the query's
    // busy mark left set.
    frmQueryTC &query = SearchTC("1");
    driver.Click(query.cmdPaymentInfo);
    frmReceivePayment &payment = Instance<frmReceivePayment>();
    ASSERT_TRUE(payment.IsLoaded());
    EXPECT_EQ(payment.txtBillNo.Text(), kBill);
    EXPECT_TRUE(payment.cmdAccept.Enabled());
    EXPECT_FALSE(gbFromQuery);
    EXPECT_FALSE(query.mbBusy);

    // The bill is still unpaid, but this form only says so.
    frmQueryIndividual &individual = ShowIndividual("1");
    dialogs.ExpectMessage({"There Has Been No Payment Made On This Account.", kTitle, kWarning});
    driver.Click(individual.cmdPaymentInfo);
}

TEST_F(InterimPaymentInfo, AnExoneratedBillIsToldWithoutItsReceipts)
{
    AddReceipt(kBill, "201910010001", "JOHN SMITH", "1001", "F", "161");
    // Set after the receipt is added, so 'X' is what the flag ends as. The expected text names no
    // payor or receipt although one is on file: the flag is judged first.
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    ExpectOnBothForms("This Bill Has Been Exonerated.");
}

TEST_F(InterimPaymentInfo, APaidBillShowsWhatItsLastReceiptAppliedInItsPeriod)
{
    struct Case {
        // The amounts are those of the receipt: D gives 161 - 3.22 + 50 = 207.78, F gives 161 + 50
        // = 211.00 with the 0.40 overage left out, and P gives 1161 + 116.10 + 50 = 1,327.10. The
        // line breaks are \n\r in that order, and the whole text is compared.
        const char *flag, *county, *difference, *overage, *check, *text;
    };
    // County face plus its period difference plus the township's 50; the overage is not counted.
    const Case cases[] = {
        {"D", "161", "-3.22", "0", "1001", "Bill Paid In Full at Discount by JOHN SMITH - Receipt # 201910010001 - "
                                           "Check # 1001\n\r\n\r Amount Paid $207.78"},
        {"F", "161", "0", "0.40", "CASH", "Bill Paid In Full at Face by JOHN SMITH - Receipt # 201910010001 - "
                                          "Check # CASH\n\r\n\r Amount Paid $211.00"},
        {"P", "1161", "116.10", "0", "1001", "Bill Paid In Full at Penalty by JOHN SMITH - Receipt # 201910010001 - "
                                             "Check # 1001\n\r\n\r Amount Paid $1,327.10"},
    };
    for (const Case &c : cases) {
        // The cases share one receipt number, so the previous receipt goes first and each case has
        // a single one to find.
        Execute("Delete from TCReceipt");
        AddReceipt(kBill, "201910010001", "JOHN SMITH", c.check, c.flag, c.county, c.difference, c.overage);
        ExpectOnBothForms(c.text);
    }
}

TEST_F(InterimPaymentInfo, TheReceiptToldIsTheLatestNotVoided)
{
    // The computer's date was set back between the two payments: the voided
    // receipt carries the higher number.
    AddReceipt(kBill, "201911150001", "FIRST PAYOR", "1001", "F", "161");
    // The void is marked both on the receipt and in TCVoidReceipt. Taking the highest number alone
    // would pick 201911150001 and name FIRST PAYOR; the answer must be 201910010002.
    Execute("Update TCReceipt set VDate = ? where RecNum = '201911150001'", {vb::Date::fromYMD(2019, 11, 16)});
    Execute("Insert into TCVoidReceipt (Recnum, BillNo, VDate) values ('201911150001', ?, ?)",
            {kBill, vb::Date::fromYMD(2019, 11, 16)});
    AddReceipt(kBill, "201910010002", "SECOND PAYOR", "1002", "F", "161");
    ExpectOnBothForms("Bill Paid In Full at Face by SECOND PAYOR - Receipt # 201910010002 - Check # 1002\n\r\n\r"
                      " Amount Paid $211.00");
}

TEST_F(InterimPaymentInfo, AnUnknownFlagEndsTheClickSilently)
{
    // 'Z' is none of the flags the other tests use. Both forms must then neither show a message
    // nor open the payment form.
    AddReceipt(kBill, "201910010001", "JOHN SMITH", "1001", "Z", "161");
    frmQueryTC &tc = SearchTC("1");
    driver.Click(tc.cmdPaymentInfo);
    frmQueryIndividual &individual = ShowIndividual("1");
    driver.Click(individual.cmdPaymentInfo);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(Instance<frmReceivePayment>().IsLoaded());
}

TEST_F(InterimPaymentInfo, ABillPaidThroughTheHandOffIsToldAtTheNextClick)
{
    frmQueryTC &query = SearchTC("1");
    // This first click finds the bill unpaid and opens the payment form. The receipt is then added
    // directly, so the requery has to be called by hand before the second click can tell the bill
    // as paid.
    driver.Click(query.cmdPaymentInfo);
    // The payment form requeries the taxpayer query on the screen after a payment.
    AddReceipt(kBill, "201910010001", "JOHN SMITH", "1001", "F", "161");
    Instance<frmQueryTC>().Query_ReQuery();
    dialogs.ExpectMessage({"Bill Paid In Full at Face by JOHN SMITH - Receipt # 201910010001 - Check # 1001\n\r\n\r"
                           " Amount Paid $211.00",
                           kTitle, kWarning});
    driver.Click(query.cmdPaymentInfo);
}

} // namespace
