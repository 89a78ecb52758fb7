// The interim taxpayer and receipt queries and the receipt totals on an interim
// #1 and an interim #2 database, and every hand-off of the interim queries to
// the interim forms.
#include "school_interim/tests/InterimFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "Receipts.h"
#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"
#include "core/FormHandOffs.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/bills/frmAddressChange.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmVoidReceipt.h"
#include "school_interim/printing/frmPrintTaxBill.h"
#include "school_interim/query/frmDisplayReceiptTotals.h"
#include "school_interim/query/frmQueryIndividual.h"
#include "school_interim/query/frmQueryReceipts.h"
#include "school_interim/query/frmQueryTC.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using core::FormHandOffs;
using core::gbFromQuery;
using core::gcnWritable;

namespace school_interim::testing {
namespace {

using namespace forms;

// Each test runs once for each interim edition: the parameter chooses the database, the hand-offs
// and where receipts are added.
class InterimQueriesTest : public InterimTest, public ::testing::WithParamInterface<Edition> {
protected:
    InterimQueriesTest() : InterimTest(GetParam())
    {
        // Every other bill gets another name and control number, so a search for kOwner can only
        // land on kBill.
        Execute("Update TCMaster set Name = 'ZED', Control = '000999' where BillNo <> ?", {kBill});
        printing::InstallRecordingPrinters({{"Tax Bills"}});
        // The assigned device must carry the name of the recording printer installed above, so
        // that the tax bill goes to it.
        Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    }

    // As the program connects them.
    testsupport::TestHandOffs handOffs{EditionHandOffs(GetParam())};

    // Leaves the list open on the owner's bill, ready for a button to hand it on.
    frmQueryTC &SearchTC()
    {
        auto &form = Instance<frmQueryTC>();
        form.Show();
        driver.Type(form.txtName, kOwner);
        driver.Click(form.cmdSearch);
        return form;
    }

    // The same search on the individual query, which shows the bill in its own boxes instead of a
    // grid.
    frmQueryIndividual &SearchIndividual()
    {
        auto &form = Instance<frmQueryIndividual>();
        form.Show();
        driver.Type(form.txtName, kOwner);
        driver.Click(form.cmdSearch);
        return form;
    }

    // A receipt of the bill with its six school amounts.
    void Receipt(const std::string &recNum, int school, int sDiscount, int school1)
    {
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = kBill;
        r.control = "000002";
        r.name = kOwner;
        r.map = "01-001";
        // The receipt date is the same for every receipt, whatever its number. A test that needs a
        // particular day sets it through the first eight digits of recNum.
        r.rDate = vb::Date::fromYMD(2019, 5, 1);
        r.payor = "PAYOR";
        r.checkNum = "1";
        r.payFlag = "D";
        r.disbNum = "      ";
        r.amounts = {{"School", vb::Currency(school)}, {"SDiscount", vb::Currency(sDiscount)},
                     {"School1", vb::Currency(school1)}};
        fixtures::AddReceipt(gcnWritable, GetParam(), r);
    }
};

// The lambda gives each run a readable suffix, Interim1 or Interim2, in place of an index.
INSTANTIATE_TEST_SUITE_P(BothInterims, InterimQueriesTest,
                         ::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2),
                         [](const auto &info) { return info.param == Edition::SchoolInterim1 ? "Interim1" : "Interim2"; });

TEST_P(InterimQueriesTest, TheTaxpayerQueryListsTheBillsAsBilledInTenColumns)
{
    // An adjustment does not change what the grid shows.
    Execute("Insert into TCAdjust (BillNo, AdjNo, School, SDiscount, SPenalty, School1, S1Discount, S1Penalty) "
            "values (?, 1, 100, 90, 110, 10, 9, 11)",
            {kBill});
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});

    frmQueryTC &form = SearchTC();
    std::vector<std::string> captions;
    for (int i = 0; i < form.dtgMasterList.ColumnCount(); ++i)
        captions.push_back(form.dtgMasterList.Columns(i).Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"Control #", "Bill #", "Name", "Map", "Discount", "Face", "Penalty",
                                                  "Paid", "Adj", "Addr"}));
    EXPECT_EQ(form.dtgMasterList.Columns("Bill #").Value().text(), kBill);
    // Had the adjustment been read, Face would be 100 + 10 = 110 and Discount 90 + 9 = 99.
    EXPECT_EQ(form.dtgMasterList.Columns("Face").Value().money(), Money("550"));
    EXPECT_EQ(form.dtgMasterList.Columns("Discount").Value().money(), Money("539"));
    EXPECT_EQ(form.dtgMasterList.Columns("Adj").Value().text(), "A");
    // All five hand-offs must be enabled once the search has found a bill.
    for (CommandButton *b : {&form.cmdPayment, &form.cmdAdjust, &form.cmdAddress, &form.cmdPrintTaxBill,
                             &form.cmdPaymentInfo})
        EXPECT_TRUE(b->Enabled()) << b->Name();
    EXPECT_EQ(form.Width(), 11445);
    EXPECT_EQ(form.Height(), 8600);

    // Searching by bill number orders by it.
    driver.Click(form.cmdClearScreen);
    driver.Click(form.optBill);
    // The typed "1" has to find the number stored with its padding.
    driver.Type(form.txtBillNo, "1");
    driver.Click(form.cmdSearch);
    EXPECT_EQ(form.dtgMasterList.Columns("Bill #").Value().text(), "    1");
}

TEST_P(InterimQueriesTest, TheReceiptQueryListsReceiptsWithoutInstallmentFlagsAndHandsThemToTheVoidForm)
{
    Receipt("201905010001", 500, -10, 50);
    Receipt("201905020001", 100, 0, 0);
    auto &form = Instance<frmQueryReceipts>();
    form.Show();
    // No receipt has this number; the search settles on the next higher one, 201905020001.
    driver.Type(form.txtRecNum, "201905020000");
    driver.Click(form.cmdSearch);
    EXPECT_EQ(form.dtgMasterList.ColumnCount(), 9);
    EXPECT_EQ(form.dtgMasterList.Columns(8).Caption(), "Paid");
    EXPECT_EQ(form.dtgMasterList.Columns("Receipt Number").Value().text(), "201905020001");
    EXPECT_EQ(form.Width(), 14670);

    // Stepping back from there must reach the receipt of the day before.
    driver.Click(form.cmdBackward);
    ASSERT_EQ(form.dtgMasterList.Columns("Receipt Number").Value().text(), "201905010001");
    // The payment is the sum of the school amounts: 500 - 10 + 50 = 540.
    EXPECT_EQ(form.dtgMasterList.Columns("Payment").Value().money(), Money("540"));
    driver.Click(form.cmdVoidReceipt);
    auto &voidForm = Instance<frmVoidReceipt>();
    EXPECT_EQ(voidForm.txtRecnum.Text(), "201905010001");
    // The receipt number is already filled in, so the cursor waits at the reason.
    EXPECT_EQ(driver.FocusedName(), "txtReason");
    // The flag is shared by the whole program, so it must be down again once the hand-off is over,
    // or a form opened later would take itself to be called from a query.
    EXPECT_FALSE(gbFromQuery);
}

TEST_P(InterimQueriesTest, ReceiptTotalsAddTheSchoolColumnsOfTheInterimReceipts)
{
    // A void is stored with its amount negated, so 100 is inserted as -100 and the totals can
    // simply add it.
    auto voided = [this](const char *recNum, const char *vDate, int school) {
        Execute("Insert into TCVoidReceipt (Recnum, BillNo, VDate, School, SDiscount, SPenalty, School1, "
                "S1Discount, S1Penalty, Overage, Refund) values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)",
                {recNum, kBill, vDate, -school});
    };
    Receipt("201908050001", 200, -4, 50);
    // Taken before the range and voided within it: a void of the range.
    Receipt("201907010001", 100, 0, 0);
    voided("201907010001", "08/10/2019", 100);
    // Taken within the range and voided after it: still a receipt of the range.
    Receipt("201908200001", 30, 0, 0);
    voided("201908200001", "09/05/2019", 30);

    auto &form = Instance<frmDisplayReceiptTotals>();
    form.Show();
    driver.Type(form.txtStartDate, "08/01/2019");
    driver.Type(form.txtEndDate, "08/31/2019");
    dialogs.ExpectMessage({"RECEIPT TOTALS CALCULATED.", "Display Receipt Totals", vbOKOnly});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    const std::vector<std::string> shown{form.txtRTrans.Text(),     form.txtRSchool.Text(), form.txtRDSchool.Text(),
                                         form.txtRTotalDue.Text(),  form.txtVTrans.Text(),  form.txtVSchool.Text(),
                                         form.txtTTotalDue.Text(),  form.txtTTrans.Text()};
    // Two receipts lie in the range: 200 + 50 + 30 = 280, less the discount of 4 gives 276. The
    // one void of the range takes off 100, leaving 176, and 2 + 1 makes 3 transactions. The
    // receipt of July 1 and the void of September 5 count in neither part.
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "$280.00", "-$4.00", "$276.00", "1", "-$100.00", "$176.00", "3"}));
}

TEST_P(InterimQueriesTest, EachHandOffOfBothQueriesReachesTheInterimForm)
{
    frmQueryTC &list = SearchTC();
    frmQueryIndividual &one = SearchIndividual();
    ASSERT_EQ(one.txtBillNo1.Text(), kBill);
    // The struct refers to buttons on the two open forms, so both queries run through the same
    // checks and must stay open during the loop.
    struct Query {
        const char *name;
        CommandButton &payment, &adjust, &address, &paymentInfo;
    };
    const Query queries[] = {{"taxpayers", list.cmdPayment, list.cmdAdjust, list.cmdAddress, list.cmdPaymentInfo},
                             {"individual", one.cmdPayment, one.cmdAdjust, one.cmdAddress, one.cmdPaymentInfo}};
    for (const Query &q : queries) {
        SCOPED_TRACE(q.name);
        auto &payment = Instance<frmReceivePayment>();
        // The form is closed before each round; otherwise the name left by the first query would
        // satisfy the check for the second.
        payment.Unload();
        // The previous hand-off brought another form to the front, so the query has to be made
        // active again before its button is clicked.
        driver.Activate(q.payment.Parent());
        driver.Click(q.payment);
        EXPECT_EQ(payment.txtName.Text(), kOwner) << "looked up";
        EXPECT_FALSE(gbFromQuery);

        auto &adjust = Instance<frmAdjustTaxBill>();
        driver.Activate(q.adjust.Parent());
        driver.Click(q.adjust);
        EXPECT_TRUE(adjust.IsLoaded());
        EXPECT_EQ(adjust.txtBillNo.Text(), kBill);
        EXPECT_EQ(adjust.txtName.Text(), "") << "no lookup: the collector chooses the action";

        auto &address = Instance<frmAddressChange>();
        address.Unload();
        driver.Activate(q.address.Parent());
        driver.Click(q.address);
        EXPECT_EQ(address.txtBillNo.Text(), kBill);
        EXPECT_EQ(address.txtName.Text(), kOwner) << "looked up";
        EXPECT_FALSE(gbFromQuery);

        // No receipt was added in this test, so the payment information has only this message to
        // show.
        dialogs.ExpectMessage({"There have been no payments made on this account", "Payment Information",
                               vbInformation});
        driver.Activate(q.paymentInfo.Parent());
        driver.Click(q.paymentInfo);
        dialogs.Verify();
    }
}

TEST_P(InterimQueriesTest, PrintTaxBillPrintsTheInterimBillAndAnExoneratedOneIsRefusedOnce)
{
    const std::size_t before = printing::RecordedJobs().size();
    frmQueryTC &list = SearchTC();
    dialogs.ExpectMessage("Printing Complete.");
    driver.Click(list.cmdPrintTaxBill);
    dialogs.Verify();
    EXPECT_EQ(printing::RecordedJobs().size(), before + 1);
    // The print form closes itself after a printed bill, so the query is left without a stray
    // window.
    EXPECT_FALSE(Instance<frmPrintTaxBill>().IsLoaded());
    EXPECT_FALSE(gbFromQuery);

    // The list has been open since before this change, while the individual query searches after
    // it; both must be refused.
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    frmQueryIndividual &one = SearchIndividual();
    for (CommandButton *button : {&list.cmdPrintTaxBill, &one.cmdPrintTaxBill}) {
        SCOPED_TRACE(button->Parent().Name());
        // One message is expected for each click. A second lookup of the emptied box, as happens
        // with OK on the form itself, would raise one that was not queued.
        dialogs.ExpectMessage({"This Tax Bill Paid Has Been Exonerated", "Print Tax Bill", vbExclamation});
        driver.Activate(button->Parent());
        driver.Click(*button);
        dialogs.Verify();
        EXPECT_FALSE(Instance<frmPrintTaxBill>().IsLoaded());
    }
    // The count still includes only the bill printed at the start.
    EXPECT_EQ(printing::RecordedJobs().size(), before + 1);
}

TEST_P(InterimQueriesTest, AnUnconnectedChangeOfAddressIsAFaultNotASilentClick)
{
    // It must outlive the click below, because the callback holds it by reference.
    FormHandOffs unconnected;
    handOffs.addressChange = [&](const std::string &billNo) { unconnected.AddressChange(billNo); };
    frmQueryIndividual &one = SearchIndividual();
    EXPECT_THROW(one.cmdAddress_Click(), std::logic_error);
    // The exception leaves through the hand-off, and the flag must be down again even on that
    // path.
    EXPECT_FALSE(gbFromQuery);
    EXPECT_FALSE(Instance<frmAddressChange>().IsLoaded());
}

} // namespace
} // namespace school_interim::testing
