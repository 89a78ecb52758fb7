// The bill lookup of the tax bill form: the bill-number key, the announcements of
// adjustments, address changes and payments, the bills it refuses, and the busy
// flag that keeps it quiet while a button is pressed.
#include "TaxBillFixture.h"

#include "taxbill/BillPrintContext.h"
#include "taxbill/frmPrintTaxBill.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace taxbill::testing {
namespace {

using namespace forms;

using LookupTest = TaxBillTest;

// Drives the tax bill form's lookup and checks the boxes, the focus, the messages and what OK
// prints afterwards. A typed number becomes a five-character key, padded on the left, and is
// matched as text against the bills on file. Adjustments and then address changes replace what the
// original bill showed, each with its own message. The pay flag comes last: it either refuses the
// bill or names the receipt that paid it. bBillLoaded tells whether a bill is ready to print, and
// expected messages must be queued before the lookup that raises them.
TEST_F(LookupTest, ShowsTheBillRightJustifiedAndMovesToOK)
{
    frmPrintTaxBill &form = OpenForm();
    driver.Type(form.txtBillNo, "a0001");
    EXPECT_EQ(form.txtBillNo.Text(), "A0001"); // upper-cased as typed
    // Clears the A0001 typed above, so that it plays no part in the lookup of bill 1.
    form.txtBillNo.SetText("");
    LookUp(form, "1");
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_TRUE(form.bBillLoaded);
    EXPECT_EQ(driver.FocusedName(), "cmdOK");
    EXPECT_EQ(form.txtName.Text(), "SMITH JOHN");
    EXPECT_EQ(form.txtCity.Text(), "VALCREST");
    EXPECT_EQ(form.txtControl.Text(), "012345");
    EXPECT_EQ(form.cboState.Text(), "PA");
    EXPECT_EQ(form.cboLandUse.Text(), "R");
    EXPECT_EQ(form.txtAcreage.Text(), "1.25");
    EXPECT_EQ(form.txtAssLand.Text(), "10000");
    // The total is land plus improvements: 10000 + 25000.
    EXPECT_EQ(form.txtAssTotal.Text(), "35000");
    EXPECT_EQ(form.txtAdjNo.Text(), "");
}

TEST_F(LookupTest, NumbersNotOnFileEmptyTheFormAndReturnTheFocus)
{
    frmPrintTaxBill &form = OpenForm();
    // "1.0" and "1E0" would be bill 1 if read as numbers.
    for (const char *typed : {"", "77777", "1.0", "1E0"}) {
        // Each round loads bill 1 first, so the empty boxes checked below show that the failed
        // lookup cleared them.
        LookUp(form, "1");
        ASSERT_TRUE(form.bBillLoaded);
        dialogs.ExpectMessage({"Bill Number Not On File", "Enter Bill Number", vbOKOnly | vbExclamation});
        LookUp(form, typed);
        dialogs.Verify();
        EXPECT_FALSE(form.bBillLoaded) << typed;
        EXPECT_EQ(form.txtBillNo.Text(), "") << typed;
        EXPECT_EQ(form.txtName.Text(), "") << typed;
        EXPECT_EQ(driver.FocusedName(), "txtBillNo") << typed;
    }
}

TEST_F(LookupTest, AnnouncesEveryAdjustmentAndAddressChangeAndEndsOnTheLatest)
{
    AddAdjustment(1, "FIRST ADJ", 11000, "170");
    AddAdjustment(2, "SECOND ADJ", 12000, "180");
    AddAddress(1, "NEW OWNER", "9 ELM ST");
    frmPrintTaxBill &form = OpenForm();

    // One opening message covers the whole history, and it speaks of adjustments even though the
    // address changed too. One message per stored row follows: two adjustments, then the address
    // change.
    dialogs.ExpectMessage({"Original Bill Before Adjustment", "Print Tax Bill", vbOKOnly})
        .ExpectMessage({"Adjustment Encountered", "Print Tax Bill", vbOKOnly})
        .ExpectMessage({"Adjustment Encountered", "Print Tax Bill", vbOKOnly})
        .ExpectMessage({"Address Change Encountered", "Print Tax Bill", vbOKOnly});
    LookUp(form, "1");
    dialogs.Verify();
    EXPECT_TRUE(form.bBillLoaded);
    EXPECT_EQ(form.txtAdjNo.Text(), "2");
    EXPECT_EQ(form.txtAssLand.Text(), "12000");
    // The second adjustment's land replaces the first's and is not added to it: 12000 + 25000 =
    // 37000.
    EXPECT_EQ(form.txtAssTotal.Text(), "37000");
    // The address change wins over the name SECOND ADJ on the last adjustment.
    EXPECT_EQ(form.txtName.Text(), "NEW OWNER");
    EXPECT_EQ(form.txtAddr1.Text(), "9 ELM ST");
    EXPECT_EQ(form.txtCity.Text(), "HARRISBURG");
    // Two recordsets carry the result: rsBill stands on the last adjustment and rsBillAddress on
    // the last address change.
    EXPECT_EQ(form.rsBill["AdjNo"].toLong(), 2);
    EXPECT_EQ(form.rsBillAddress["AddrID"].toLong(), 1);

    // The lookup of an unadjusted bill keeps the Adj # box; Clear Screen empties it.
    LookUp(form, "2");
    EXPECT_EQ(form.txtAdjNo.Text(), "2");
    driver.Click(form.cmdClearScreen);
    EXPECT_EQ(form.txtAdjNo.Text(), "");
    EXPECT_EQ(form.txtAssLand.Text(), "");
}

TEST_F(LookupTest, AnAddressChangeAloneIsAnnouncedAsSuch)
{
    AddAddress(1, "NEW OWNER", "9 ELM ST");
    frmPrintTaxBill &form = OpenForm();
    // With no adjustment on file, the opening message names the address change instead.
    dialogs.ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill", vbOKOnly})
        .ExpectMessage("Address Change Encountered");
    LookUp(form, "1");
    EXPECT_EQ(form.txtName.Text(), "NEW OWNER");
    EXPECT_EQ(form.txtAdjNo.Text(), "");
    // An address change leaves rsBill on the original bill; only an adjustment moves it.
    EXPECT_TRUE(form.rsBill == form.rsMaster);
}

TEST_F(LookupTest, AnExoneratedBillIsShownThenRefused)
{
    // The adjustment is there to show the order: the history is announced in full before the
    // refusal.
    AddAdjustment(1, "SMITH JOHN", 0, "0");
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    frmPrintTaxBill &form = OpenForm();
    dialogs.ExpectMessage("Original Bill Before Adjustment")
        .ExpectMessage("Adjustment Encountered")
        .ExpectMessage({"This Tax Bill Paid Has Been Exonerated", "Print Tax Bill", vbOKOnly | vbExclamation});
    LookUp(form, "1");
    dialogs.Verify();
    EXPECT_FALSE(form.bBillLoaded);
    EXPECT_EQ(form.txtBillNo.Text(), "");
    EXPECT_EQ(form.txtName.Text(), "");

    // OK then looks up the empty box: nothing is printed.
    dialogs.ExpectMessage({"Bill Number Not On File", "Enter Bill Number"});
    driver.Click(form.cmdOK);
    EXPECT_TRUE(printing::RecordedJobs().empty());
    // The form closes after a bill has printed, but a failed lookup from OK leaves it open for
    // another number.
    EXPECT_TRUE(form.IsLoaded());
}

TEST_F(LookupTest, APaidBillNamesItsLastReceiptAndStaysPrintable)
{
    AddReceipt("201905010007", "JOHN SMITH", "1001", "285.25", "F");
    AddReceipt("201904020003", "EARLIER", "99", "10", "F"); // a lower number, recorded later
    // The amount paid adds up the receipt's parts: 285.25 for the county and 1.50 for the township
    // give the 286.75 expected below.
    Execute("Update TCReceipt set Twp = 1.5 where Recnum = '201905010007'");
    frmPrintTaxBill &form = OpenForm();
    // The last receipt is the one with the highest number, so the order in which the two were
    // added does not matter. Flag F reads as "at Face".
    dialogs.ExpectMessage({"Bill Paid In Full at Face by JOHN SMITH - Receipt # 201905010007 - Check # 1001\n\r\n\r"
                           " Amount Paid $286.75",
                           "Print Tax Bill", vbOKOnly | vbExclamation});
    LookUp(form, "1");
    dialogs.Verify();
    EXPECT_TRUE(form.bBillLoaded);

    // The amounts also cover the money format: 0.5 prints as $.50 with no leading zero, and 1234.5
    // as $1,234.50 with a thousands comma.
    const struct {
        const char *flag;
        const char *amount;
        const char *prompt;
    } periods[] = {
        {"D", "0.5", "Bill Paid In Full at Discount by JOHN SMITH - Receipt # 201905010007 - Check # 1001\n\r\n\r"
                     " Amount Paid $.50"},
        {"P", "1234.5", "Bill Paid In Full at Penalty by JOHN SMITH - Receipt # 201905010007 - Check # 1001\n\r\n\r"
                        " Amount Paid $1,234.50"},
    };
    for (const auto &p : periods) {
        Execute("Update TCMaster set PayFlag = ?", {p.flag});
        // Twp goes back to 0, or the 1.50 set above would be added to each amount.
        Execute("Update TCReceipt set County = ?, Twp = 0 where Recnum = '201905010007'",
                {vb::Variant(*vb::Currency::parse(p.amount))});
        dialogs.ExpectMessage(p.prompt);
        LookUp(form, "1");
        dialogs.Verify();
    }
}

// A voided receipt paid nothing: the message names the latest one that stands.
TEST_F(LookupTest, APaidBillNamesItsLatestReceiptNotVoided)
{
    AddReceipt("201904020003", "EARLIER", "99", "10", "F");
    AddReceipt("201905010007", "JOHN SMITH", "1001", "285.25", "F");
    // A void leaves two traces, a date on the receipt and a row with the negative amount in
    // TCVoidReceipt. The test stores both, so it does not tell which of them the lookup reads.
    Execute("Update TCReceipt set VDate = '05/02/2019' where Recnum = '201905010007'");
    Execute("Insert into TCVoidReceipt (BillNo, Recnum, County) values (?, '201905010007', -285.25)", {kBill});
    frmPrintTaxBill &form = OpenForm();
    // If the voided receipt still counted, its higher number would put JOHN SMITH in this message.
    dialogs.ExpectMessage({"Bill Paid In Full at Face by EARLIER - Receipt # 201904020003 - Check # 99\n\r\n\r"
                           " Amount Paid $10.00",
                           "Print Tax Bill", vbOKOnly | vbExclamation});
    LookUp(form, "1");
    dialogs.Verify();
    EXPECT_TRUE(form.bBillLoaded);
}

TEST_F(LookupTest, FlagsWithoutTheirRowsLeaveTheBillAsBilled)
{
    // The flags claim an adjustment, an address change and a payment, but no such rows are added.
    Execute("Update TCMaster set AdjFlag = 'A', CAddrFlag = 'A', PayFlag = 'D' where BillNo = ?", {kBill});
    frmPrintTaxBill &form = OpenForm();
    // The adjustment flag alone brings the opening message, while "Encountered" needs a row. The
    // payment message still appears, with its receipt details blank and the amount at $.00.
    dialogs.ExpectMessage("Original Bill Before Adjustment")
        .ExpectMessage({"Bill Paid In Full at Discount by  - Receipt #  - Check # \n\r\n\r Amount Paid $.00",
                        "Print Tax Bill"});
    LookUp(form, "1");
    dialogs.Verify();
    EXPECT_TRUE(form.bBillLoaded);
    // Both recordsets fall back to the original bill, so there is always a row to show and print
    // from.
    EXPECT_TRUE(form.rsBill == form.rsMaster);
    EXPECT_TRUE(form.rsBillAddress == form.rsMaster);
    EXPECT_EQ(form.txtName.Text(), "SMITH JOHN");
}

TEST_F(LookupTest, EmptyColumnsShowEmptyAndPrintAsNothingOrZero)
{
    Execute("Update TCMaster set Name = NULL, Addr1 = NULL, City = NULL, Acreage = NULL, AssLand = NULL, "
            "County = NULL, DCounty = NULL, S1Face = NULL where BillNo = ?",
            {kBill});
    Execute("Update Millfile set Line1 = NULL, TP = NULL where District = '01'");
    frmPrintTaxBill &form = OpenForm();
    LookUp(form, "1");
    ASSERT_TRUE(form.bBillLoaded);
    EXPECT_EQ(form.txtName.Text(), "");
    // The missing land assessment counts as zero, which leaves the 25000 of improvements.
    EXPECT_EQ(form.txtAssTotal.Text(), "25000");

    dialogs.ExpectMessage("Printing Complete.");
    driver.Click(form.cmdOK);
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Page &page = printing::RecordedJobs()[0].pages.at(0);
    // An empty acreage prints its label with nothing after it, whereas an empty assessment prints
    // as 0.
    EXPECT_NE(page.FindText("ACREAGE: "), nullptr);
    EXPECT_NE(page.FindText("0"), nullptr); // the land assessment
    EXPECT_NE(page.FindText("98.00"), nullptr); // the face total without the county and FIRE amounts
}

TEST_F(LookupTest, ANumberTypedOverALoadedBillAndOKClickedPrintsTheBillShown)
{
    frmPrintTaxBill &form = OpenForm();
    LookUp(form, "1");
    ASSERT_TRUE(form.bBillLoaded);
    // Setting the text starts no lookup, so bill 1 stays loaded while the box comes to hold
    // another number.
    form.txtBillNo.SetText("");
    driver.Type(form.txtBillNo, "2");
    dialogs.ExpectMessage("Printing Complete.");
    // The mouse-down keeps the box's own lookup quiet: OK looks the typed number up.
    driver.Click(form.cmdOK);
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Page &page = printing::RecordedJobs()[0].pages.at(0);
    EXPECT_NE(page.FindText("BILL #     2"), nullptr);
    // This name would mean that OK had printed the bill still loaded and not the number in the
    // box.
    EXPECT_EQ(page.FindText("SMITH JOHN"), nullptr);
    EXPECT_FALSE(form.IsLoaded());
}

TEST_F(LookupTest, OKWithATypedNumberNeverLookedUpLooksItUpAndPrints)
{
    AddAddress(1, "NEW OWNER", "9 ELM ST");
    // The messages listed are the ones the lookup raises once OK is clicked, in the order they
    // must appear.
    const printing::Page &page = PrintBill("1", {"Original Bill Before Address Change", "Address Change Encountered"});
    EXPECT_EQ(All(page, "NEW OWNER").size(), 3u); // taxpayer copy, collector copy, mailer
    EXPECT_TRUE(All(page, "SMITH JOHN").empty());
}

TEST_F(LookupTest, CancelClosesTheFormAndAnswersEsc)
{
    frmPrintTaxBill &form = OpenForm();
    // A bill is loaded and ready to print, so the empty job list below shows that Esc closes the
    // form without printing it.
    LookUp(form, "1");
    driver.Esc();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

} // namespace
} // namespace taxbill::testing
