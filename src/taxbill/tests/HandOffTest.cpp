// The forms that hand a bill to the tax bill form: the taxpayer query, the
// individual taxpayer query and the change-of-address form. Each looks the bill up
// through the bill form, prints it, and leaves the bill form closed.
#include "TaxBillFixture.h"

#include "taxbill/frmPrintTaxBill.h"

#include "bills/frmAddressChange.h"
#include "queries/frmQueryIndividual.h"
#include "queries/frmQueryTC.h"

#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

namespace taxbill::testing {
namespace {

using namespace forms;
using printing::RecordedJobs;

// Drives three forms that pass a bill number on to the tax bill form, and checks the messages, the
// recorded print job and which forms stay loaded. A test first brings a bill up on the calling
// form, through one of the search helpers or by typing its number, and queues the messages it
// expects. It then clicks the button that starts the hand-off. The messages have to be queued
// before that click, because the bill form's lookup and print run both happen inside it. The
// county hand-offs are a member, so every test has them in place before its first form is shown.
class TaxBillHandOffTest : public TaxBillTest {
protected:
    // The county program's hand-offs between its forms.
    testsupport::TestHandOffs handOffs{EditionHandOffs(Edition::County)};

    // Searches by bill number and returns the shared form, so a test can still read its grid after
    // the print click.
    frmQueryTC &SearchTC(const std::string &billNo)
    {
        frmQueryTC &form = Instance<frmQueryTC>();
        form.Show();
        driver.Click(form.optBill);
        driver.Type(form.txtBillNo, billNo);
        driver.Click(form.cmdSearch);
        return form;
    }
    // The same steps as SearchTC, but the result is read from the form's own boxes, such as
    // txtBillNo1, and not from a grid row.
    frmQueryIndividual &SearchIndividual(const std::string &billNo)
    {
        frmQueryIndividual &form = Instance<frmQueryIndividual>();
        form.Show();
        driver.Click(form.optBill);
        driver.Type(form.txtBillNo, billNo);
        driver.Click(form.cmdSearch);
        return form;
    }
};

TEST_F(TaxBillHandOffTest, TheTaxpayerQueryPrintsTheCurrentRowsBill)
{
    AddAddress(1, "NEW OWNER", "9 ELM ST");
    frmQueryTC &query = SearchTC("1");
    // The print button takes the current row, so the test stops here if that is not bill 1. The
    // grid holds the padded key although only "1" was typed.
    ASSERT_EQ(query.dtgMasterList.Columns("Bill #").Value().text(), kBill);
    dialogs.ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill"})
        .ExpectMessage("Address Change Encountered")
        .ExpectMessage({"Printing Complete.", "Print Tax Bill"});
    driver.Click(query.cmdPrintTaxBill);
    dialogs.Verify();
    ASSERT_EQ(RecordedJobs().size(), 1u);
    EXPECT_EQ(All(RecordedJobs()[0].pages.at(0), "NEW OWNER").size(), 3u);
    // Only the bill form closes; the query keeps its result and its current row.
    EXPECT_FALSE(Instance<frmPrintTaxBill>().IsLoaded());
    EXPECT_TRUE(query.IsLoaded());
    EXPECT_EQ(query.dtgMasterList.Columns("Bill #").Value().text(), kBill);
}

TEST_F(TaxBillHandOffTest, WithoutATaxBillPrinterTheBillFormSaysSoAndIsClosed)
{
    Execute("Update tbl_Printers set DeviceName = NULL where PrinterType = 'TaxBill'");
    frmQueryTC &query = SearchTC("1");
    dialogs.ExpectMessage({"There is currently no tax bill printer assigned.", "Printer Error", vbCritical});
    driver.Click(query.cmdPrintTaxBill);
    dialogs.Verify();
    EXPECT_TRUE(RecordedJobs().empty());
    // Opened directly, the bill form stays loaded after this message so that OK can be tried
    // again. Reached through a hand-off it must close.
    EXPECT_FALSE(Instance<frmPrintTaxBill>().IsLoaded());
    EXPECT_TRUE(query.IsLoaded());
}

TEST_F(TaxBillHandOffTest, AnExoneratedBillIsRefusedOnceAndNothingPrints)
{
    Execute("Update TCMaster set PayFlag = 'X' where BillNo = ?", {kBill});
    frmQueryIndividual &query = SearchIndividual("1");
    // The query itself still finds an exonerated bill; the refusal comes from the bill form's
    // lookup.
    ASSERT_EQ(query.txtBillNo1.Text(), kBill);
    // Only the refusal: no print run looks up the emptied box after it.
    dialogs.ExpectMessage({"This Tax Bill Paid Has Been Exonerated", "Print Tax Bill"});
    driver.Click(query.cmdPrintTaxBill);
    dialogs.Verify();
    EXPECT_TRUE(RecordedJobs().empty());
    EXPECT_FALSE(Instance<frmPrintTaxBill>().IsLoaded());
    EXPECT_TRUE(query.IsLoaded());
}

TEST_F(TaxBillHandOffTest, TheIndividualQueryPrintsTheBillShown)
{
    frmQueryIndividual &query = SearchIndividual("1");
    dialogs.ExpectMessage("Printing Complete.");
    driver.Click(query.cmdPrintTaxBill);
    ASSERT_EQ(RecordedJobs().size(), 1u);
    // District 01, ward 0, control number 012345 and land use R stand in this text, which ends in
    // the bill number padded to five places, hence the run of spaces before the 1.
    EXPECT_NE(RecordedJobs()[0].pages.at(0).FindText("01-0-012345 CT R     1"), nullptr);
}

TEST_F(TaxBillHandOffTest, ANewAddressPrintsANewBillWithIt)
{
    frmAddressChange &change = Instance<frmAddressChange>();
    change.Show();
    driver.Type(change.txtBillNo, "1");
    // Leaving the box makes the form look the bill up; the Accept button being enabled is the sign
    // that it was found.
    driver.Tab();
    ASSERT_TRUE(change.cmdAccept.Enabled());
    // Empties the box first, so the typed name replaces the old one and is not added to it.
    change.txtNewName.SetText("");
    driver.Type(change.txtNewName, "NEW OWNER");
    driver.Click(change.chkPrintBill);
    // The change is confirmed before the bill form's own messages. The bill form then meets the
    // new address as a change to the original bill and announces it like any other.
    dialogs.ExpectMessage({"Address Changed.", "Change Address"})
        .ExpectMessage({"Original Bill Before Address Change", "Print Tax Bill"})
        .ExpectMessage({"Address Change Encountered", "Print Tax Bill"})
        .ExpectMessage({"Printing Complete.", "Print Tax Bill"});
    driver.Click(change.cmdAccept);
    dialogs.Verify();
    ASSERT_EQ(RecordedJobs().size(), 1u);
    const printing::Page &page = RecordedJobs()[0].pages.at(0);
    EXPECT_EQ(All(page, "NEW OWNER").size(), 3u);
    // The old name must be gone from every section, not just joined by the new one.
    EXPECT_TRUE(All(page, "SMITH JOHN").empty());
    EXPECT_FALSE(Instance<frmPrintTaxBill>().IsLoaded());
    EXPECT_EQ(change.txtBillNo.Text(), ""); // the change form cleared itself afterwards
}

} // namespace
} // namespace taxbill::testing
