// The school bill adjustment form: the lookup of versions, the amounts it works
// out, and what each action records.
#include "SchoolBillsFixture.h"

#include "Receipts.h"
#include "Retype.h"
#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include "school/bills/frmAdjustTaxBill.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace {

using namespace forms;
using school::testing::kBill;
using school::testing::SchoolBillsTest;

const char *kTitle = "Adjust Tax Bill";

// Each test drives the real form through its controls and then reads the tables back. A lookup
// starts by choosing an action and leaving the bill number box. Accept then writes a version to
// TCAdjust and updates the bill's row in TCMaster. Messages are scripted before the step that
// raises them, so an expectation stands above the click or lookup it belongs to.
class AdjustTaxBill : public SchoolBillsTest {
protected:
    school::frmAdjustTaxBill &form = Instance<school::frmAdjustTaxBill>();

    void SetUp() override { form.Show(); }
    // The order matters: the action decides what the lookup does, and the Tab that leaves the
    // number box sets it off. Messages raised by the lookup must therefore be expected before this
    // is called.
    void LookUp(const char *action, const std::string &billNo)
    {
        driver.Choose(form.cboAction, action);
        driver.Type(form.txtBillNo, billNo);
        driver.Tab();
    }
    void Adjust(const std::string &billNo) { LookUp("Adjust An Existing Tax Bill", billNo); }
    // For an Accept that should succeed. The expectation comes first because the message is
    // answered while the click is still running.
    void AcceptRecorded()
    {
        dialogs.ExpectMessage({"Adjustment Recorded", kTitle, vbOKOnly});
        driver.Click(form.cmdAccept);
    }
    // Reads one version of the fixture's bill afresh. Callers assert that it is not at Eof before
    // looking at its columns.
    db::Recordset Version(int adjNo)
    {
        return Query("Select * from TCAdjust where BillNo = ? and AdjNo = ?", {kBill, adjNo});
    }
    // The levy is passed in apart from the assessment, which is fixed at 2000 + 3000. At 20 mills
    // that assessment gives $100.00, so a version stored with 110 or 120 shows whether a later
    // amount was read from the row or worked out again.
    void AddVersion(int adjNo, const std::string &name, const char *school)
    {
        Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, Assland, AssImpr, School, AdjFlag) "
                "values ('100001', ?, ?, ?, 'R', 2000, 3000, ?, 'A')",
                {kBill, adjNo, name, Money(school)});
    }
};

TEST_F(AdjustTaxBill, TheLookupWalksEveryVersionAndTheNextOneIsNumberedOnFromTheLast)
{
    // Two versions on file, numbered 1 and 2, so the next one must be 3. The changed address is a
    // third source, and its name is expected to win over the name in the last version.
    AddVersion(1, "FIRST VERSION", "110");
    AddVersion(2, "SECOND VERSION", "120");
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, City) values ('100001', ?, 1, 'NEW OWNER', "
            "'YORK')",
            {kBill});
    // The two flags on the master row go with the rows just inserted: AdjFlag with the versions
    // and CAddrFlag with the address.
    Execute("Update TCMaster set AdjFlag = 'A', CAddrFlag = 'A' where BillNo = ?", {kBill});
    for (const char *note : {"Original Bill Before Adjustment", "Adjustment Encountered", "Adjustment Encountered",
                             "Address Change Encountered"})
        dialogs.ExpectMessage({note, kTitle, vbOKOnly});
    // The typed "1" comes back as kBill, the number padded to the width under which it is stored.
    Adjust("1");
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_EQ(form.txtAdjNo.Text(), "2");
    EXPECT_EQ(form.txtName.Text(), "NEW OWNER");
    // The levy still comes from version 2 here, because the focus has not yet left the land
    // assessment.
    EXPECT_EQ(form.txtSchool.Text(), "$120.00");
    EXPECT_EQ(form.mintNextAdjNo, 3);
    EXPECT_EQ(driver.FocusedName(), "txtAssLand");

    // Moving to the reason box takes the focus out of txtAssLand, and that replaces the $120.00 of
    // version 2 by 5000 x 20 / 1000 = $100.00.
    Retype(form.txtReason, "REASSESSED");
    AcceptRecorded();
    db::Recordset v = Version(3);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["Name"].text(), "NEW OWNER");
    EXPECT_EQ(v["AdjFlag"].text(), "A");
    EXPECT_EQ(v["Reason"].text(), "REASSESSED");
    // Leaving the assessment recomputed the levy from the millage.
    EXPECT_EQ(v["School"].money(), Money("100"));
    // The period amounts follow the new face: 2% off gives 98 and 10% on gives 110.
    EXPECT_EQ(v["SDiscount"].money(), Money("98"));
    EXPECT_EQ(v["SPenalty"].money(), Money("110"));
    EXPECT_EQ(requeries, 0); // the taxpayer query is not open
    EXPECT_EQ(form.cboAction.ListIndex(), -1);
    EXPECT_EQ(driver.FocusedName(), "cboAction");
}

TEST_F(AdjustTaxBill, APartlyPaidInstallmentBillKeepsWhatWasPaid)
{
    // The three installments add up to the $100.00 levy, the odd cent being in the first. Pay1Flag
    // 'F' marks the first as paid, and PayFlag 'I' marks the bill as being paid in installments.
    Execute("Update TCMaster set LandUse = 'C', Payment1 = 33.34, Payment2 = 33.33, Payment3 = 33.33, "
            "PayFlag = 'I', Pay1Flag = 'F' where BillNo = ?",
            {kBill});
    Adjust("1");
    EXPECT_TRUE(form.fraInstallments.Visible());
    // A paid installment's box is locked, while the open ones can still be changed.
    EXPECT_FALSE(form.txtPayment1.Enabled());
    EXPECT_TRUE(form.txtPayment2.Enabled());
    EXPECT_TRUE(form.txtPayment3.Enabled());

    // The land goes from 2000 to 7000, so the assessment is 10000 and the levy $200.00. The paid
    // $33.34 is taken off first, and the remaining $166.66 is split over the two open installments
    // at $83.33.
    Retype(form.txtAssLand, "7000");
    driver.Tab();
    EXPECT_EQ(form.txtSchool.Text(), "$200.00");
    EXPECT_EQ(form.txtPayment1.Text(), "$33.34");
    EXPECT_EQ(form.txtPayment2.Text(), "$83.33");
    EXPECT_EQ(form.txtPayment3.Text(), "$83.33");

    // The button would split the total anew, so with a payment on the bill it refuses and leaves
    // the boxes as they are.
    dialogs.ExpectMessage({"There has already been a payment made on this account. You must manually calculate "
                           "payments to equal the total amount.",
                           "Calculate Payment Amounts", vbExclamation});
    driver.Click(form.cmdCalculate);
    EXPECT_EQ(form.txtPayment2.Text(), "$83.33");

    Retype(form.txtReason, "NEW HOUSE");
    AcceptRecorded();
    db::Recordset v = Version(1);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["Payment1"].money(), Money("33.34"));
    EXPECT_EQ(v["Payment2"].money(), Money("83.33"));
    // A paid installment gets no penalty amount. The open ones carry 10%: 83.33 x 1.1 = 91.663,
    // stored as 91.66.
    EXPECT_TRUE(v["PenPayment1"].money().isZero());
    EXPECT_EQ(v["PenPayment2"].money(), Money("91.66"));
    EXPECT_EQ(v["Assland"].toLong(), 7000);
    db::Recordset m = Query("Select * from TCMaster where BillNo = ?", {kBill});
    EXPECT_EQ(m["AdjFlag"].text(), "A");
    // The adjustment sets AdjFlag but must leave PayFlag alone, or the bill would lose its mark as
    // partly paid.
    EXPECT_EQ(m["PayFlag"].text(), "I");
}

TEST_F(AdjustTaxBill, PaidInstallmentsKeepWhatTheyTookThroughEveryAdjustment)
{
    // Installment 1 (or 1 and 2) paid on a commercial bill; SMR 20 on land and improvements.
    struct Case {
        // One character per installment, with 'F' for paid. The loop writes the first two to the
        // bill; the third is blank throughout.
        const char *flags, *land, *impr;
        // The expected texts follow from the levy less what was paid. Land 2000 without
        // improvements gives $40.00; less $33.34 that leaves $6.66, or $3.33 for each open
        // installment. Land 3333 with improvements 1 gives $66.68; less $66.67 that leaves one
        // cent for the third.
        const char *shown[3];
        const char *refusal; // nullptr: recorded with the amounts shown
    } cases[] = {
        // No improvements: by its boxes no installment bill, but what was paid stays paid.
        {"F  ", "2000", "0", {"$33.34", "$3.33", "$3.33"}, nullptr},
        {"FF ", "2000", "0", {"$33.34", "$33.33", "$.00"},
         "The installments already paid come to $66.67, more than the new total of $40.00. Void the installment "
         "receipts before adjusting the bill below what was paid."},
        // Below what was paid: nothing negative is offered, and the adjustment says why it is refused.
        {"F  ", "150", "50", {"$33.34", "$.00", "$.00"},
         "The installments already paid come to $33.34, more than the new total of $4.00. Void the installment "
         "receipts before adjusting the bill below what was paid."},
        {"FF ", "1500", "500", {"$33.34", "$33.33", "$.00"},
         "The installments already paid come to $66.67, more than the new total of $40.00. Void the installment "
         "receipts before adjusting the bill below what was paid."},
        // A cent above what was paid: the last installment takes it.
        {"FF ", "3333", "1", {"$33.34", "$33.33", "$.01"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.flags) + c.land + "/" + c.impr);
        // Puts the bill back to unadjusted. Otherwise a version recorded by an earlier case would
        // raise further notes at the lookup, and the new one would not be number 1.
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set LandUse = 'C', Payment1 = 33.34, Payment2 = 33.33, Payment3 = 33.33, "
                "PayFlag = 'I', AdjFlag = ' ', Pay1Flag = ?, Pay2Flag = ? where BillNo = ?",
                {std::string(1, c.flags[0]), std::string(1, c.flags[1]), kBill});
        Adjust("1");
        Retype(form.txtAssLand, c.land);
        Retype(form.txtAssImpr, c.impr);
        driver.Tab();
        // Shown in every case, even for the bill without improvements, because money has already
        // been paid by installment.
        EXPECT_TRUE(form.fraInstallments.Visible());
        const TextBox *boxes[] = {&form.txtPayment1, &form.txtPayment2, &form.txtPayment3};
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(boxes[n]->Text(), c.shown[n]) << "Payment #" << n + 1;
        Retype(form.txtReason, "REASSESSED");
        // A refused Accept writes no version and keeps the bill on the form, so the screen is
        // cleared by hand before the next case chooses an action. A recorded one resets the form
        // by itself.
        if (c.refusal) {
            dialogs.ExpectMessage({c.refusal, kTitle, vbExclamation});
            driver.Click(form.cmdAccept);
            dialogs.Verify();
            EXPECT_EQ(Count("TCAdjust"), 0);
            driver.Click(form.cmdClearScreen);
            continue;
        }
        AcceptRecorded();
        dialogs.Verify();
        db::Recordset v = Version(1);
        ASSERT_FALSE(v.Eof());
        // The stored amounts are formatted with the pattern of the boxes, so one set of expected
        // texts serves for the screen and for the row. The pattern gives no leading zero, hence
        // "$.01".
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(vb::Format(v[std::string("Payment") + char('1' + n)], "$###,###,###.00"), c.shown[n]);
    }
}

TEST_F(AdjustTaxBill, APaidInstallmentsAmountCannotBeTypedOver)
{
    Execute("Update TCMaster set LandUse = 'C', Payment1 = 33.34, Payment2 = 33.33, Payment3 = 33.33, "
            "PayFlag = 'I', Pay1Flag = 'F' where BillNo = ?",
            {kBill});
    Adjust("1");
    // The exclusion box enables all three installment boxes.
    driver.Click(form.chkHFFlag);
    // 30 + 36.67 + 33.33 is still $100.00, so the check on the total has nothing to object to.
    // What stops the Accept is the comparison of the first box with the $33.34 already paid.
    fixtures::Retype(driver, form.txtPayment1, "30");
    fixtures::Retype(driver, form.txtPayment2, "36.67");
    Retype(form.txtReason, "TYPED");
    dialogs.ExpectMessage({"Payment #1 has been paid at $33.34; its amount cannot change.", "Enter Amounts",
                           vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCAdjust"), 0);
}

TEST_F(AdjustTaxBill, TheHomesteadExclusionReducesTheSchoolLevyAndIsRecorded)
{
    Adjust("1");
    // The assessment of 100000 gives a levy of $2,000.00 at 20 mills.
    Retype(form.txtAssLand, "20000");
    Retype(form.txtAssImpr, "80000");
    // One tick opens both the exclusion frame and the installment frame, although this is not a
    // commercial bill.
    driver.Click(form.chkHFFlag);
    EXPECT_TRUE(form.fraExclusion.Visible());
    EXPECT_TRUE(form.fraInstallments.Visible());
    // The exclusion is an assessed value, not money: 10000 x 20 / 1000 takes $200.00 off the levy,
    // which leaves $1,800.00, or three installments of $600.00.
    Retype(form.txtHSExclusion, "10000");
    driver.Tab();
    EXPECT_EQ(form.txtSchool.Text(), "$1,800.00");
    EXPECT_EQ(form.txtExcFace.Text(), "$200.00");
    EXPECT_EQ(form.mcurHSReduction, Money("200"));
    EXPECT_EQ(form.txtPayment1.Text(), "$600.00");
    Retype(form.txtReason, "HOMESTEAD");
    AcceptRecorded();
    db::Recordset v = Version(1);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["School"].money(), Money("1800"));
    // Discount and penalty are worked out on the reduced levy: 98% of 1800 is 1764 and 110% is
    // 1980. The excluded $200.00 has period amounts of its own, 196 and 220.
    EXPECT_EQ(v["SDiscount"].money(), Money("1764"));
    EXPECT_EQ(v["SPenalty"].money(), Money("1980"));
    EXPECT_EQ(v["DExcFace"].money(), Money("196"));
    EXPECT_EQ(v["PExcFace"].money(), Money("220"));
    EXPECT_EQ(v["ExcFace"].money(), Money("200"));
    EXPECT_EQ(v["HSExclusion"].toLong(), 10000);
    EXPECT_EQ(v["HFFlag"].text(), "A");
    // The homestead and farmstead flags are set separately, each for its own exclusion. No
    // farmstead exclusion was typed, so that flag is stored as a blank.
    EXPECT_EQ(v["HomesteadFlag"].text(), "H");
    EXPECT_EQ(v["FarmsteadFlag"].text(), " ");
    EXPECT_EQ(v["Payment3"].money(), Money("600"));
    EXPECT_EQ(v["PenPayment3"].money(), Money("660"));
}

// Unticking the box gives the School levy back what the exclusion took, so the
// version is not stored short by an exclusion it no longer has.
TEST_F(AdjustTaxBill, UntickingTheExclusionGivesTheLevyItsAmountBack)
{
    Adjust("1");
    Retype(form.txtAssLand, "20000");
    Retype(form.txtAssImpr, "80000");
    driver.Click(form.chkHFFlag);
    Retype(form.txtHSExclusion, "10000");
    driver.Tab();
    EXPECT_EQ(form.txtSchool.Text(), "$1,800.00");
    // The second click unticks the box. The $200.00 goes back on at once, without another visit to
    // the assessment boxes.
    driver.Click(form.chkHFFlag);
    EXPECT_EQ(form.txtSchool.Text(), "$2,000.00");
    EXPECT_EQ(form.txtTotal.Text(), "$2,000.00");
    Retype(form.txtReason, "NO HOMESTEAD");
    AcceptRecorded();
    db::Recordset v = Version(1);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["School"].money(), Money("2000"));
    // 98% of the restored $2,000.00; a discount left over from the reduced levy would be 1764.
    EXPECT_EQ(v["SDiscount"].money(), Money("1960"));
    EXPECT_TRUE(v["ExcFace"].money().isZero());
    EXPECT_EQ(v["HSExclusion"].toLong(), 0);
}

// Exonerated, the bill would say nothing was paid while its installment receipts
// stand; once they are voided it can be exonerated.
TEST_F(AdjustTaxBill, ABillWithLiveInstallmentReceiptsIsNotExonerated)
{
    // The bill says that its first installment is paid, and the receipt added below is the record
    // of that payment.
    Execute("Update TCMaster set LandUse = 'C', Payment1 = 33.34, PayFlag = 'I', Pay1Flag = 'F' where BillNo = ?",
            {kBill});
    fixtures::Receipt installment;
    installment.recNum = "201908010001";
    installment.billNo = kBill;
    installment.payor = "FIRST BANK";
    installment.payFlag = " ";
    installment.installmentFlags = "F  ";
    installment.amounts = {{"School", Money("33.34")}};
    fixtures::AddReceipt(gcnWritable, Edition::School, installment);
    dialogs.ExpectMessage({"This bill has installment payments. Void them before exonerating the bill.", kTitle,
                           vbExclamation});
    // Exonerating needs no Accept: the lookup itself checks the bill, asks and records. Here it
    // stops at the check, writes no version and empties the number box.
    LookUp("Exonerate An Existing Tax Bill", "1");
    EXPECT_EQ(Count("TCAdjust"), 0);
    EXPECT_TRUE(form.txtBillNo.Text().empty());

    // The receipt stays on file and the test does not clear the bill's payment flags. It is the
    // void row, matched to the receipt, that lets the second attempt through.
    Execute("Insert into TCVoidReceipt (Control, BillNo, AdjNo, Recnum) values ('100001', ?, 0, '201908010001')",
            {kBill});
    dialogs.ExpectMessage("Do you want to exonerate this tax bill?", vbYes);
    dialogs.ExpectMessage("Adjustment Recorded");
    LookUp("Exonerate An Existing Tax Bill", "1");
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "X");
}

TEST_F(AdjustTaxBill, ExonerationRecordsAZeroVersionOrNothingWhenDeclined)
{
    // The first round spells out title and style to pin the whole dialog. Answering No must leave
    // no version behind.
    dialogs.ExpectMessage({"Do you want to exonerate this tax bill?", "Exonerate Tax Bill", vbYesNo | vbQuestion},
                          vbNo);
    dialogs.ExpectMessage({"Tax bill NOT exonerated", "Exonerate Tax Bill", vbExclamation});
    LookUp("Exonerate An Existing Tax Bill", "1");
    EXPECT_EQ(Count("TCAdjust"), 0);

    dialogs.ExpectMessage("Do you want to exonerate this tax bill?", vbYes);
    dialogs.ExpectMessage("Adjustment Recorded");
    LookUp("Exonerate An Existing Tax Bill", "1");
    db::Recordset v = Version(1);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["AdjFlag"].text(), "X");
    EXPECT_EQ(v["Reason"].text(), "EXONERATION");
    // An exonerated version owes nothing, so face, discount, penalty, installments and exclusion
    // are all stored as zero.
    for (const char *col : {"School", "SDiscount", "SPenalty", "School1", "Payment1", "PenPayment2", "ExcFace"})
        EXPECT_TRUE(v[col].money().isZero()) << col;
    db::Recordset m = Query("Select * from TCMaster where BillNo = ?", {kBill});
    // The two rows are flagged differently: the version carries AdjFlag 'X', while the bill is
    // marked 'A' for having a version and has its 'X' in PayFlag.
    EXPECT_EQ(m["AdjFlag"].text(), "A");
    EXPECT_EQ(m["PayFlag"].text(), "X");

    // Once exonerated, always: both actions refuse it after the version notes.
    for (const char *action : {"Adjust An Existing Tax Bill", "Exonerate An Existing Tax Bill"}) {
        dialogs.ExpectMessage("Original Bill Before Adjustment");
        dialogs.ExpectMessage("Adjustment Encountered");
        dialogs.ExpectMessage({"This Tax Bill Has ALREADY Been Exonerated", kTitle, vbExclamation});
        LookUp(action, "1");
        EXPECT_TRUE(form.txtBillNo.Text().empty());
    }
    // Still the one version from the accepted exoneration; the two refusals added none.
    EXPECT_EQ(Count("TCAdjust"), 1);
}

TEST_F(AdjustTaxBill, ABillPaidInFullIsRefusedNamingItsReceipt)
{
    // The flag alone marks the bill as paid. The receipt supplies the payor, number and check
    // named in the message.
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kBill});
    fixtures::Receipt paid;
    paid.recNum = "201908010001";
    paid.billNo = kBill;
    paid.payor = "FIRST BANK";
    paid.checkNum = "123";
    paid.payFlag = "F";
    // The amount in the message is the sum over the receipt's levies: 100.00 + 25.50 = $125.50.
    paid.amounts = {{"School", Money("100")}, {"School1", Money("25.5")}};
    fixtures::AddReceipt(gcnWritable, Edition::School, paid);
    dialogs.ExpectMessage({"Bill Paid In Full at Face by FIRST BANK - Receipt # 201908010001 - Check # 123\n\r\n\r "
                           "Amount Paid $125.50",
                           kTitle, vbExclamation});
    // The exonerating action is used here, which shows that a paid bill is refused before the
    // question is even asked.
    LookUp("Exonerate An Existing Tax Bill", "1");
    EXPECT_EQ(Count("TCAdjust"), 0);
}

TEST_F(AdjustTaxBill, AnAddedBillTakesTheNextFreeNumberAndMovesTheCounter)
{
    Execute("Update TCBillNum set BillNum = 1"); // A0001 is on file already
    driver.Choose(form.cboAction, "Add A New Tax Bill To The Duplicate");
    // The counter points at 1, which is taken, so the form moves on to the next free number. The
    // number is the form's to give, hence the locked box.
    EXPECT_EQ(form.txtBillNo.Text(), "A0002");
    EXPECT_FALSE(form.txtBillNo.Enabled());
    EXPECT_EQ(driver.FocusedName(), "txtControl");
    // Choosing the action proposes a number without reserving it. The counter stands still until
    // Accept, so giving up the entry uses up no number.
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 1);

    driver.Type(form.txtControl, "200001");
    driver.Type(form.txtName, "O'NEIL PAT");
    driver.Type(form.cboLandUse, "R");
    // 1000 + 4000 gives the same $100.00 levy as the fixture's bill.
    Retype(form.txtAssLand, "1000");
    Retype(form.txtAssImpr, "4000");
    driver.Type(form.txtReason, "NEW HOUSE");
    AcceptRecorded();
    // One past the number just used: A0002 was stored, so the next search starts at 3.
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 3);
    db::Recordset m = Query("Select * from TCMaster where BillNo = 'A0002'");
    ASSERT_FALSE(m.Eof());
    EXPECT_EQ(m["Name"].text(), "O'NEIL PAT");
    EXPECT_EQ(m["District"].text(), district);
    EXPECT_EQ(m["School"].money(), Money("100"));
    EXPECT_EQ(m["SDiscount"].money(), Money("98"));
    // Fields left untouched are stored with a filler, not as null: numbers as 0, texts and flags
    // as a single blank.
    EXPECT_EQ(m["Acreage"].text(), "0");
    EXPECT_EQ(m["Addr1"].text(), " ");
    EXPECT_EQ(m["MVLand"].toLong(), 0);
    for (const char *flag : {"AdjFlag", "PayFlag", "Pay1Flag", "Pay2Flag", "Pay3Flag", "CAddrFlag", "HFFlag"})
        EXPECT_EQ(m[flag].text(), " ") << flag;
    // The reason for an added bill goes to TCAdds. A new bill is not an adjustment, so TCAdjust
    // stays empty.
    EXPECT_EQ(Value("Select Reason from TCAdds where BillNo = 'A0002'").text(), "NEW HOUSE");
    EXPECT_EQ(Count("TCAdjust"), 0);

    // The number has four digits after its letter, so a counter of 10000 is past the end. The
    // action list stays enabled so that another action can be chosen.
    Execute("Update TCBillNum set BillNum = 10000");
    dialogs.ExpectMessage({"No new tax bill can be added: the added bill numbers end at A9999.", kTitle,
                           vbExclamation});
    driver.Choose(form.cboAction, "Add A New Tax Bill To The Duplicate");
    EXPECT_TRUE(form.cboAction.Enabled());
}

// The school form enters the homestead box and the map right after the control
// number, before the name and address.
TEST_F(AdjustTaxBill, TheOrderOfEntryRunsFromTheControlNumberThroughTheHomesteadBoxAndTheMap)
{
    driver.Choose(form.cboAction, "Add A New Tax Bill To The Duplicate");
    // An ASSERT, because every Tab below counts from this box.
    ASSERT_EQ(driver.FocusedName(), "txtControl");
    for (const char *next : {"chkHFFlag", "txtMap", "txtName", "txtAddr1"}) {
        driver.Tab();
        EXPECT_EQ(driver.FocusedName(), next);
    }
}

TEST_F(AdjustTaxBill, TheDistrictThatTypesAddedBillNumbersLeavesTheCounterAlone)
{
    // The form was already shown under the fixture's installation, so it is unloaded and shown
    // again to start under this one.
    SetInstallation("06", "0");
    Instance<school::frmAdjustTaxBill>().Unload();
    form.Show();
    Execute("Update TCBillNum set BillNum = 5");
    driver.Choose(form.cboAction, "Add A New Tax Bill To The Duplicate");
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");
    driver.Type(form.txtBillNo, "777");
    driver.Tab();
    // Typed numbers are padded on the left to five characters, as the stored bill numbers are.
    EXPECT_EQ(form.txtBillNo.Text(), "  777");
    // In this district the installment boxes are open on a new bill before any land use has been
    // entered.
    EXPECT_TRUE(form.fraInstallments.Visible());
    for (TextBox *t : {&form.txtPayment1, &form.txtPayment2, &form.txtPayment3})
        EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(driver.FocusedName(), "txtControl");
    driver.Type(form.txtControl, "200002");
    driver.Type(form.txtName, "NEW OWNER");
    driver.Type(form.cboLandUse, "R");
    driver.Type(form.txtReason, "SUBDIVIDED");
    AcceptRecorded();
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 5);
    // Count takes a table name with a where clause behind it, so this counts the rows that match.
    EXPECT_EQ(Count("TCMaster where BillNo = '  777'"), 1);
    // The district coupon bill form comes to the front after every save.
    EXPECT_EQ(couponBills, std::vector<std::string>{""});

    // A typed number already on file is refused before anything is written.
    driver.Choose(form.cboAction, "Add A New Tax Bill To The Duplicate");
    // Bill 1 is the fixture's own. The number is accepted while typing and is refused at Accept,
    // with the padding left out of the message.
    driver.Type(form.txtBillNo, "1");
    driver.Tab();
    driver.Type(form.txtControl, "200003");
    driver.Type(form.txtName, "SOMEONE");
    driver.Type(form.cboLandUse, "R");
    driver.Type(form.txtReason, "SUBDIVIDED");
    dialogs.ExpectMessage("Bill number 1 is already on file. The new tax bill was not added.");
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCMaster where Control = '200003'"), 0);
}

TEST_F(AdjustTaxBill, AcceptRefusesWhatCannotBeRecorded)
{
    struct Case {
        // A payment1 of "$.00" means that the box is left alone, and an empty focus means that the
        // focus is not checked.
        const char *landUse, *reason, *payment1;
        const char *message, *title, *focus;
    } cases[] = {
        // A commercial bill with improvements pays in installments: they must add up.
        {"C", "REASSESSED", "$.00", "Payment Amounts must equal Total School Amount.", "Enter Amounts", "txtSchool"},
        {"R", "", "$.00", "Reason must be specified", "Enter Reason", "txtReason"},
        {"R", "REASSESSED", "ABC", "Installment Amounts must be numeric", kTitle, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Execute("Update TCMaster set LandUse = ? where BillNo = ?", {c.landUse, kBill});
        Adjust("1");
        Retype(form.txtReason, c.reason);
        // With $1.00 in the last box the installments no longer add up to the $100.00 levy. The
        // text is set directly, without typing.
        if (std::string(c.landUse) == "C")
            form.txtPayment3.SetText("1");
        if (std::string(c.payment1) != "$.00") {
            // A text left by pressing a button: the box's own check kept quiet.
            form.mbBusy = true;
            form.txtPayment1.SetText(c.payment1);
            form.mbBusy = false;
        }
        dialogs.ExpectMessage({c.message, c.title});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        if (*c.focus) {
            EXPECT_EQ(driver.FocusedName(), c.focus);
        }
        EXPECT_EQ(Count("TCAdjust"), 0);
        // The refusal must come before the first write, so the bill's own flag is checked as well
        // as the versions.
        EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
        driver.Click(form.cmdClearScreen);
    }
}

// An assessment or exclusion is a plain whole number: a sign or parentheses would
// store a negative one. A face typed with more decimals has the period amounts of
// the face as it is stored, to the cent; an added bill's control number is six digits.
TEST_F(AdjustTaxBill, TypedNumbersArePlainAndFacesCountToTheCent)
{
    Adjust("1");
    // Ticked first, because two of the boxes tried below belong to the exclusions.
    driver.Click(form.chkHFFlag);
    struct Case {
        TextBox *box;
        const char *text, *message;
    } cases[] = {{&form.txtAssLand, "(500)", "Assessed land must be numeric"},
                 {&form.txtAssImpr, "-500", "Assessed improvements must be numeric"},
                 {&form.txtHSExclusion, "(100)", "Homestead Exclusion must be numeric"},
                 {&form.txtFSExclusion, "-100", "Farmstead Exclusion must be numeric"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A refused text holds the focus in its box. It is replaced by a plain 0 afterwards, or
        // the next case could not leave the box.
        Retype(*c.box, c.text);
        dialogs.ExpectMessage({c.message, kTitle, vbOKOnly});
        driver.Tab();
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), c.box->Name());
        Retype(*c.box, "0");
        driver.Tab();
    }
    driver.Click(form.chkHFFlag);
    // The face rounds to 10,000.11, and 98% of that is 9,800.1078, so 9,800.11. Working from the
    // typed 10000.106 would give 9,800.10, one cent less than the discount of the stored face.
    Retype(form.txtSchool, "10000.106");
    driver.Tab();
    EXPECT_EQ(form.txtSchool.Text(), "$10,000.11");
    EXPECT_EQ(form.mcurSDiscount, Money("9800.11"));
    driver.Click(form.cmdClearScreen);

    driver.Choose(form.cboAction, "Add A New Tax Bill To The Duplicate");
    // "12.345" is numeric and six characters long, yet it is not six digits, so neither a numeric
    // test nor a length test would catch it.
    driver.Type(form.txtControl, "12.345");
    driver.Type(form.txtName, "NEW OWNER");
    driver.Type(form.cboLandUse, "R");
    driver.Type(form.txtReason, "SUBDIVIDED");
    dialogs.ExpectMessage({"Invalid control number", "Enter Control Number", vbExclamation});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCMaster where Control = '12.345'"), 0);
}

// An installment or exclusion amount typed with more decimals counts as it is
// stored, to the cent: the penalty installment of "12.345" is that of 12.35.
TEST_F(AdjustTaxBill, TypedInstallmentsAndTheExclusionAmountCountToTheCent)
{
    // With 50 in the first box each row adds up to $100.00 once rounded, as Accept demands. Half a
    // cent goes up: 12.345 becomes 12.35, whose penalty is 13.585, so 13.59, where the unrounded
    // amount would give 13.58. 12.3449 becomes 12.34 and gives 13.57, where the unrounded amount
    // would again give 13.58.
    struct Case {
        const char *payment2, *payment3;
        const char *stored2, *penalty2, *penalty3;
    } cases[] = {{"12.345", "37.65", "12.35", "13.59", "41.42"},
                 {"12.3449", "37.66", "12.34", "13.57", "41.43"},
                 {"0.005", "49.99", "0.01", "0.01", "54.99"}};
    // A commercial bill with improvements pays its $100.00 in installments.
    Execute("Update TCMaster set LandUse = 'C' where BillNo = ?", {kBill});
    // Run before each lookup so that the version recorded next is number 1 again and no notes
    // about earlier versions appear.
    auto unadjusted = [this] {
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' '");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payment2);
        unadjusted();
        Adjust("1");
        // Typed over, as an emptied box shows "$.00" again.
        fixtures::Retype(driver, form.txtPayment1, "50");
        fixtures::Retype(driver, form.txtPayment2, c.payment2);
        fixtures::Retype(driver, form.txtPayment3, c.payment3);
        Retype(form.txtReason, "INSTALLMENTS");
        AcceptRecorded();
        db::Recordset v = Version(1);
        ASSERT_FALSE(v.Eof());
        EXPECT_EQ(v["Payment2"].money(), Money(c.stored2));
        EXPECT_EQ(v["PenPayment2"].money(), Money(c.penalty2));
        EXPECT_EQ(v["PenPayment3"].money(), Money(c.penalty3));
    }

    unadjusted();
    Execute("Update TCMaster set LandUse = 'R' where BillNo = ?", {kBill});
    Adjust("1");
    driver.Click(form.chkHFFlag);
    // The amount is typed straight into the exclusion's face, with no exclusion assessment behind
    // it, and is rounded to the cent like the installments.
    Retype(form.txtExcFace, "12.345");
    Retype(form.txtReason, "EXCLUSION");
    AcceptRecorded();
    db::Recordset v = Version(1);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["ExcFace"].money(), Money("12.35"));
}

TEST_F(AdjustTaxBill, ABillPaidSinceItWasLookedUpIsNotAdjusted)
{
    Adjust("1");
    Retype(form.txtReason, "REASSESSED");
    // Changes the bill behind the form's back, as a payment taken elsewhere would. Accept has to
    // look at the stored flag again and not rely on what the lookup read.
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kBill});
    dialogs.ExpectMessage("This tax bill has been paid since it was looked up. Nothing was recorded.");
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCAdjust"), 0);
    EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
}

TEST_F(AdjustTaxBill, ABillRemovedSinceItWasLookedUpGetsNoOrphanVersionAndIsLetGo)
{
    Adjust("1");
    Retype(form.txtReason, "REASSESSED");
    Execute("Delete from TCMaster where BillNo = ?", {kBill});
    dialogs.ExpectMessage({"This tax bill is no longer on file. Nothing was recorded.", kTitle, vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCAdjust"), 0);
    // With its bill gone the form has nothing left to adjust, so it resets itself. mbBusy must be
    // off again too, since the boxes' own checks keep quiet while it is set.
    EXPECT_EQ(form.txtBillNo.Text(), "");
    EXPECT_TRUE(form.cboAction.Enabled());
    EXPECT_FALSE(form.mbBusy);
}

TEST_F(AdjustTaxBill, AFailingStatementUndoesTheWholeAdjustment)
{
    Adjust("1");
    Retype(form.txtReason, "REASSESSED");
    // The new version's insert fails after the bill's flag was set.
    gcnWritable.ExecuteNative(
        "CREATE TRIGGER fail_version BEFORE INSERT ON TCAdjust BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The database's own words follow the first line: any text is taken.
    struct AnyMessage : DialogService {
        // Keeps what was said and answers OK, because the full text cannot be scripted beforehand.
        std::vector<std::string> prompts;
        std::vector<int> styles;
        int MsgBox(const std::string &prompt, int style, const std::string &) override
        {
            prompts.push_back(prompt);
            styles.push_back(style);
            return vbOK;
        }
        void ShowModal(Form &) override {}
    } any;
    // The scripted service goes back right after the click, before any assertion can leave the
    // test. The replacement is a local object and must not stay installed once it is gone.
    DialogService *scripted = App().GetDialogService();
    App().SetDialogService(&any);
    driver.Click(form.cmdAccept);
    App().SetDialogService(scripted);
    ASSERT_EQ(any.prompts.size(), 1u);
    // The first line is the form's own wording; the lines after it depend on the database.
    EXPECT_EQ(MessageLines(any.prompts[0])[0], "The adjustment was not recorded.");
    EXPECT_EQ(IconOf(any.styles[0]), vbCritical);
    // The flag had been set before the insert failed, so a blank here shows that both statements
    // were undone together.
    EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
}

TEST_F(AdjustTaxBill, ANewBillIsPrintedWithItsAddressPageWhenAsked)
{
    Adjust("1");
    driver.Tick(form.chkPrintBill);
    // The address page can be ticked once the bill itself is to be printed, so the order of the
    // two ticks matters.
    EXPECT_TRUE(form.chkPrintAddrPage.Enabled());
    driver.Tick(form.chkPrintAddrPage);
    Retype(form.txtReason, "REASSESSED");
    AcceptRecorded();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].billNo, kBill);
    EXPECT_TRUE(printed[0].addressPage);
    // The ticks stay for the next bill.
    EXPECT_EQ(form.chkPrintBill.Value(), vbChecked);
    EXPECT_EQ(form.chkPrintAddrPage.Value(), vbChecked);
    // The amounts are cleared after saving, unlike the ticks.
    EXPECT_EQ(form.txtPayment1.Text(), "$.00");
}

} // namespace

namespace {

TEST_F(AdjustTaxBill, ATypedDebtAmountWithoutADebtMillageKeepsItsPeriodAmounts)
{
    Adjust("1");
    driver.Click(form.txtSchool1); // leaving the assessment recomputes the levies first
    // Emptied and then typed with keys, so that leaving the box handles the amount as an entry.
    // The total becomes 100 + 50.
    form.txtSchool1.SetText("");
    driver.Keys("50");
    driver.Tab();
    EXPECT_EQ(form.txtTotal.Text(), "$150.00");
    Retype(form.txtReason, "DEBT LEVY");
    // Leaving the reason by Accept recomputes nothing from the assessment.
    AcceptRecorded();
    db::Recordset v = Version(1);
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["School1"].money(), Money("50"));
    // No debt millage stands behind the $50.00, so its period amounts must come from the typed
    // face: 98% is 49 and 110% is 55.
    EXPECT_EQ(v["S1Discount"].money(), Money("49"));
    EXPECT_EQ(v["S1Penalty"].money(), Money("55"));
}

// Amounts another program stored too large to add up (ten-thousandths at
// 2^63-1 beside the bill's others): the lookup says the row's largest amount
// by its column and bill, as the form's other read failures, and changes nothing.
TEST_F(AdjustTaxBill, AmountsTooLargeToAddUpAreNamedAtTheLookupAndNothingIsChanged)
{
    const struct Case {
        // Both tables are tried with both actions, as the lookup reads the bill's row and, for an
        // adjusted bill, its version too.
        const char *table, *column, *action;
    } cases[] = {
        {"TCMaster", "School", "Adjust An Existing Tax Bill"},
        {"TCMaster", "PenPayment3", "Exonerate An Existing Tax Bill"},
        {"TCAdjust", "SPenalty", "Adjust An Existing Tax Bill"},
        {"TCAdjust", "ExcFace", "Exonerate An Existing Tax Bill"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ' where BillNo = ?", {kBill});
        // The version's amounts are read when there is a version on file and the bill is flagged
        // as adjusted, so both are set up here.
        if (std::string(c.table) == "TCAdjust") {
            AddVersion(0, "FIRST VERSION", "110");
            Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
        }
        // Table and column names cannot be bound as parameters, so the statement is put together
        // as text, with the bill number in its padded form.
        gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column +
                                  " = 9223372036854775807 where BillNo = '    1'");
        const long versions = Count("TCAdjust");
        AnyMessages said;
        LookUp(c.action, "1");
        // The stored integer counts ten-thousandths: 9223372036854775807 / 10000 is
        // 922337203685477.5807, shown to the cent.
        ExpectBillUnreadNaming(said.messages, std::string(c.table) + "." + c.column + " of bill 1 holds 922337203685477.58");
        EXPECT_EQ(Count("TCAdjust"), versions);
        EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_EQ(form.cboAction.ListIndex(), -1);
        // The reset at the top of the loop does not touch the amounts, so without this the next
        // case would still find the oversized value in TCMaster.
        gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column + " = 0");
    }
}

} // namespace
