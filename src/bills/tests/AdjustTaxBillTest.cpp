// "Adjust Tax Bill" driven as the collector works it: actions, lookups and their
// refusals, the amounts worked out again, and what each recording writes.
#include "BillsFixture.h"
#include "Receipts.h"
#include "StoppedRuns.h"
#include "TestEnvironment.h"

#include "bills/frmAdjustTaxBill.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "vb/CodePage.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

using core::gbFromQuery;
using core::gcnWritable;

namespace {

using namespace forms;
using bills::testing::BillsTest;
using bills::testing::kBill;

const char *kTitle = "Adjust Tax Bill";

class AdjustTaxBill : public BillsTest {
protected:
    frmAdjustTaxBill &form = Instance<frmAdjustTaxBill>();
    void SetUp() override { form.Show(); }

    // Chooses the action and looks the bill up (typed, then Tab).
    void LookUp(int action, const std::string &typed)
    {
        driver.Choose(form.cboAction, action);
        ASSERT_EQ(driver.FocusedName(), "txtBillNo");
        driver.Keys(typed);
        driver.Tab();
    }
    vb::Currency Money(const std::string &sql, const db::Params &params = {})
    {
        return Value(sql, params).money();
    }
    static vb::Currency M(const char *text) { return *vb::Currency::parse(text); }
};

TEST_F(AdjustTaxBill, AnAdjustmentWorksTheAmountsOutAndVersionsCountFromZero)
{
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_EQ(form.txtAdjNo.Text(), "");
    EXPECT_EQ(form.txtTotal.Text(), "$150.00");
    EXPECT_EQ(driver.FocusedName(), "txtAssLand");
    EXPECT_EQ(form.mintNextAdjNo, 0);

    Retype(form.txtAssLand, "10000");
    driver.Tab();
    Retype(form.txtAssImpr, "25350");
    driver.Tab();
    EXPECT_EQ(form.txtAssTotal.Text(), "35350");
    EXPECT_EQ(form.txtCounty.Text(), "$162.61");
    EXPECT_EQ(form.txtTwp.Text(), "$70.70");
    EXPECT_EQ(form.txtSpecFace(1).Text(), "$26.51");
    EXPECT_EQ(form.txtCTotal.Text(), "$162.61");
    EXPECT_EQ(form.txtTTotal.Text(), "$97.21");
    EXPECT_EQ(form.txtTotal.Text(), "$259.82");
    Retype(form.txtReason, "O'NEIL APPEAL");
    dialogs.ExpectMessage({"Adjustment Recorded", kTitle, vbOKOnly});
    driver.Click(form.cmdAccept);

    db::Recordset v = Query("Select * from TCAdjust where BillNo = ?", {kBill});
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["AdjNo"].toLong(), 0);
    EXPECT_EQ(v["AdjFlag"].text(), "A");
    EXPECT_EQ(v["Reason"].text(), "O'NEIL APPEAL");
    EXPECT_EQ(v["AssLand"].toLong(), 10000);
    struct Col {
        const char *name, *amount;
    } cols[] = {{"County", "162.61"}, {"DCounty", "159.36"}, {"PCounty", "178.87"}, {"Twp", "70.70"},
                {"DTwp", "68.93"},    {"PTwp", "77.77"},     {"S1Face", "26.51"},   {"DS1Face", "25.85"},
                {"PS1Face", "29.16"}, {"C1Face", "0"},       {"DC1Face", "0"}};
    for (const Col &c : cols)
        EXPECT_EQ(v[c.name].money(), M(c.amount)) << c.name;
    EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {kBill}).text(), "A");
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
    // The form is idle again.
    EXPECT_EQ(form.cboAction.ListIndex(), -1);
    EXPECT_EQ(driver.FocusedName(), "cboAction");
    EXPECT_FALSE(form.cmdAccept.Enabled());

    // The next adjustment sees the first as the current version and takes AdjNo 1;
    // a face typed by hand is what its period amounts are worked out from.
    dialogs.ExpectMessage("Original Bill Before Adjustment").ExpectMessage("Adjustment Encountered");
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    EXPECT_EQ(form.txtAdjNo.Text(), "0");
    EXPECT_EQ(form.txtCounty.Text(), "$162.61");
    EXPECT_EQ(form.mintNextAdjNo, 1);
    Retype(form.txtReason, "CORRECTION");
    Retype(form.txtCounty, "200");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Money("Select County from TCAdjust where BillNo = ? and AdjNo = 1", {kBill}), M("200"));
    EXPECT_EQ(Money("Select DCounty from TCAdjust where BillNo = ? and AdjNo = 1", {kBill}), M("196"));
    EXPECT_EQ(Money("Select PCounty from TCAdjust where BillNo = ? and AdjNo = 1", {kBill}), M("220"));
    EXPECT_EQ(Money("Select Twp from TCAdjust where BillNo = ? and AdjNo = 1", {kBill}), M("70.70"));
}

TEST_F(AdjustTaxBill, ABodyWithoutARateKeepsItsFaceAndCollectsInEveryPeriod)
{
    Execute("Update TCMaster set C1Face = 10 where BillNo = ?", {kBill}); // no second county levy rate
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    EXPECT_FALSE(form.txtC1Face.Visible());
    EXPECT_EQ(form.txtCTotal.Text(), "$110.00"); // hidden boxes count
    Retype(form.txtReason, "REVIEW");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    db::Recordset v = Query("Select * from TCAdjust where BillNo = ?", {kBill});
    EXPECT_EQ(v["C1Face"].money(), M("10"));
    EXPECT_EQ(v["DC1Face"].money(), M("9.80"));
    EXPECT_EQ(v["PC1Face"].money(), M("11"));
    // Leaving the assessment box worked the rated bodies out again; the unrated one kept its face.
    EXPECT_EQ(v["County"].money(), M("4.6") * vb::Currency(v["AssLand"].toLong() + v["AssImpr"].toLong()) / 1000);
}

// An assessment is a plain whole number: a sign or parentheses would store a
// negative one. A face typed with more decimals has the period amounts of the
// face as it is stored, to the cent.
TEST_F(AdjustTaxBill, AssessmentsArePlainNumbersAndTypedFacesCountToTheCent)
{
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    struct Case {
        TextBox *box;
        const char *text, *message;
    } cases[] = {{&form.txtAssLand, "(500)", "Assessed land must be numeric"},
                 {&form.txtAssLand, "-500", "Assessed land must be numeric"},
                 {&form.txtAssImpr, "1e3", "Assessed improvements must be numeric"},
                 {&form.txtAssImpr, "-0.5", "Assessed improvements must be numeric"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Retype(*c.box, c.text);
        dialogs.ExpectMessage({c.message, kTitle, vbOKOnly});
        driver.Tab();
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), c.box->Name());
        Retype(*c.box, "1000");
        driver.Tab();
    }
    Retype(form.txtCounty, "10000.106");
    driver.Tab();
    EXPECT_EQ(form.txtCounty.Text(), "$10,000.11");
    Retype(form.txtReason, "REVIEW");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    db::Recordset v = Query("Select * from TCAdjust where BillNo = ?", {kBill});
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["County"].money(), M("10000.11"));
    EXPECT_EQ(v["DCounty"].money(), M("9800.11"));
    EXPECT_EQ(v["AssLand"].toLong(), 1000);
}

// A face typed with a half cent or less counts as the box stores it: the period
// amounts of "12.345" are those of 12.35, under the county rule (2 and 10) and
// the local one (2.5 and 10).
TEST_F(AdjustTaxBill, TypedHalfCentFacesHaveThePeriodAmountsOfTheStoredFace)
{
    struct Case {
        const char *typed, *face, *countyDiscount, *countyPenalty, *twpDiscount, *twpPenalty;
    } cases[] = {{"12.345", "12.35", "12.10", "13.59", "12.04", "13.59"},
                 {"12.3449", "12.34", "12.09", "13.57", "12.03", "13.57"},
                 {"0.005", "0.01", "0.01", "0.01", "0.01", "0.01"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' '");
        LookUp(frmAdjustTaxBill::ActionAdjust, "1");
        driver.Click(form.txtCounty); // leaving the assessment works the faces out first
        Retype(form.txtCounty, c.typed);
        Retype(form.txtTwp, c.typed);
        Retype(form.txtReason, "REVIEW");
        dialogs.ExpectMessage("Adjustment Recorded");
        driver.Click(form.cmdAccept);
        db::Recordset v = Query("Select * from TCAdjust where BillNo = ?", {kBill});
        ASSERT_FALSE(v.Eof());
        EXPECT_EQ(v["County"].money(), M(c.face));
        EXPECT_EQ(v["DCounty"].money(), M(c.countyDiscount));
        EXPECT_EQ(v["PCounty"].money(), M(c.countyPenalty));
        EXPECT_EQ(v["Twp"].money(), M(c.face));
        EXPECT_EQ(v["DTwp"].money(), M(c.twpDiscount));
        EXPECT_EQ(v["PTwp"].money(), M(c.twpPenalty));
    }
}

// The totals are exact money: shown from the stored faces and worked out again
// from typed ones, a total of sixteen digits keeps its cent.
TEST_F(AdjustTaxBill, TheTotalsKeepEveryCentOfTheFaces)
{
    struct Case {
        const char *county, *c1, *twp, *s1, *cTotal, *tTotal, *total;
    } cases[] = {
        {"0.10", "0", "0.20", "0", "$.10", "$.20", "$.30"},
        {"1234.56", "0.01", "0", "0.99", "$1,234.57", "$.99", "$1,235.56"},
        {"99999999999999.99", "0.01", "0", "0.03", "$100,000,000,000,000.00", "$.03", "$100,000,000,000,000.03"},
        {"9000000000000.01", "0", "1000000000000", "0", "$9,000,000,000,000.01", "$1,000,000,000,000.00",
         "$10,000,000,000,000.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.county);
        driver.Click(form.cmdClearScreen);
        Execute("Update TCMaster set County = ?, C1Face = ?, C2Face = 0, Twp = ?, S1Face = ?, S2Face = 0, "
                "S3Face = 0 where BillNo = ?",
                {M(c.county), M(c.c1), M(c.twp), M(c.s1), kBill});
        LookUp(frmAdjustTaxBill::ActionAdjust, "1");
        EXPECT_EQ(form.txtCTotal.Text(), c.cTotal);
        EXPECT_EQ(form.txtTTotal.Text(), c.tTotal);
        EXPECT_EQ(form.txtTotal.Text(), c.total);
    }
    // Typed: leaving a face box works the totals out again from what the boxes show.
    driver.Click(form.txtCounty); // leaving the assessment works the faces out first
    Retype(form.txtCounty, "9000000000000.01");
    Retype(form.txtTwp, "1000000000000");
    Retype(form.txtSpecFace(1), "0");
    Retype(form.txtReason, "REVIEW");
    EXPECT_EQ(form.txtCTotal.Text(), "$9,000,000,000,000.01");
    EXPECT_EQ(form.txtTotal.Text(), "$10,000,000,000,000.01");
}

TEST_F(AdjustTaxBill, AnAddedBillTakesTheNextFreeNumberAndBlanksForEmptyBoxes)
{
    // The duplicate already holds A0001: the counter's number is passed over.
    Execute("Update TCBillNum set BillNum = 1");
    driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdd);
    EXPECT_EQ(form.txtBillNo.Text(), "A0002");
    EXPECT_EQ(form.txtCounty.Text(), "0");
    EXPECT_EQ(driver.FocusedName(), "txtControl");
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 1); // nothing moves before Accept

    driver.Keys("200001");
    Retype(form.txtName, "o'neil mary");
    driver.Type(form.cboLandUse, "r");
    Retype(form.txtAssLand, "1001");
    driver.Tab();
    EXPECT_EQ(form.txtCounty.Text(), "$4.60");
    Retype(form.txtReason, "NEW HOUSE");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);

    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 3);
    db::Recordset b = Query("Select * from TCMaster where BillNo = 'A0002'");
    ASSERT_FALSE(b.Eof());
    EXPECT_EQ(b["Name"].text(), "O'NEIL MARY");
    EXPECT_EQ(b["District"].text(), district);
    EXPECT_EQ(b["Ward"].text(), ward);
    for (const char *blank : {"Map", "Addr1", "Addr2", "City", "State", "ZipCode", "ZipCode2", "Desc1", "Desc2",
                              "Desc3", "DeedBook", "DeedPage", "AdjFlag", "PayFlag", "CAddrFlag"})
        EXPECT_EQ(b[blank].text(), " ") << blank;
    EXPECT_EQ(b["Acreage"].text(), "0");
    EXPECT_EQ(b["LandUse"].text(), "R");
    EXPECT_EQ(vb::Trim(b["LDesc"].text()), "RESIDENTIAL");
    EXPECT_EQ(b["AssImpr"].toLong(), 0);
    EXPECT_EQ(b["County"].money(), M("4.60"));
    EXPECT_EQ(b["DCounty"].money(), M("4.51"));
    EXPECT_EQ(Count("TCAdds where BillNo = 'A0002' and Reason = 'NEW HOUSE' and Control = '200001'"), 1);
}

// A land-use description of the full 30 letters, some of two or three bytes (as
// a Windows-1252 file holds them once read), is stored whole and valid.
TEST_F(AdjustTaxBill, AFullLengthLandUseDescriptionIsStoredWithEveryLetter)
{
    const std::string desc = "CASA \u00d1AND\u00da \u20ac SE\u00d1ORA CAF\u00c9 NI\u00d1AS";
    ASSERT_EQ(vb::Len(desc), 30);
    ASSERT_GT(desc.size(), 30u);
    Execute("Update tbl_LandUse set Desc1 = ? where LandUse = 'R'", {desc});
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    Retype(form.txtReason, "APPEAL");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    const std::string stored = Value("Select LDesc from TCAdjust where BillNo = ?", {kBill}).text();
    EXPECT_TRUE(vb::IsUtf8(stored));
    EXPECT_EQ(stored, desc);
}

// The county form enters the name and address after the control number, then the map.
TEST_F(AdjustTaxBill, TheOrderOfEntryRunsFromTheControlNumberThroughTheAddressToTheMap)
{
    driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdd);
    ASSERT_EQ(driver.FocusedName(), "txtControl");
    for (const char *next : {"txtName", "txtAddr1", "txtAddr2", "txtCity", "cboState", "txtZipCode", "txtZipCode2",
                             "txtMap", "txtDesc1"}) {
        driver.Tab();
        EXPECT_EQ(driver.FocusedName(), next);
    }
}

TEST_F(AdjustTaxBill, AddingRefusesWhatCannotBeWritten)
{
    Execute("Update TCBillNum set BillNum = 10000");
    dialogs.ExpectMessage({"No new tax bill can be added: the added bill numbers end at A9999.", kTitle});
    driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdd);
    EXPECT_EQ(form.txtBillNo.Text(), "");
    EXPECT_TRUE(form.cboAction.Enabled());

    Execute("Update TCBillNum set BillNum = 50");
    driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdd);
    driver.Type(form.cboLandUse, "ZZ");
    dialogs.ExpectMessage({"Invalid land use code", "Enter Land Use Code"});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(driver.FocusedName(), "cboLandUse");
    form.cboLandUse.SetText("");
    driver.Type(form.cboLandUse, "R");
    dialogs.ExpectMessage({"Reason must be specified", "Enter Reason"});
    driver.Click(form.cmdAccept);
    Retype(form.txtReason, "NEW");
    for (const char *control : {"12345", "12A456", "", "12.345"}) {
        Retype(form.txtControl, control);
        dialogs.ExpectMessage({"Invalid control number", "Enter Control Number"});
        driver.Click(form.cmdAccept);
        EXPECT_EQ(driver.FocusedName(), "txtControl");
    }
    Retype(form.txtControl, "123456");
    Retype(form.txtName, "   ");
    dialogs.ExpectMessage({"Name must be specified", "Enter Name"});
    driver.Click(form.cmdAccept);
    // A face box holding no number is refused before anything is written.
    Retype(form.txtName, "SMITH");
    Retype(form.txtTwp, "ABC");
    dialogs.ExpectMessage({"Amounts must be numeric", kTitle});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCMaster where BillNo = 'A0050'"), 0);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 50);
}

// A face is a plain amount: grouping, signs, parentheses and exponents are
// refused on Accept with the box's message and nothing is written; a State
// longer than its column is refused too.
TEST_F(AdjustTaxBill, FacesAndTheStateTakeOnlyWhatTheirColumnsHold)
{
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    Retype(form.txtReason, "REVIEW");
    for (const std::string &bad : std::vector<std::string>{"1,5", "(100)", "-100", "1e2", "$1", "1.2.3", std::string(300, '9')}) {
        SCOPED_TRACE(bad);
        form.mbBusy = true; // as left by pressing a button: the box's own check kept quiet
        form.txtTwp.SetText(bad);
        form.mbBusy = false;
        dialogs.ExpectMessage({"Amounts must be numeric", kTitle});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(Count("TCAdjust"), 0);
    }
    Retype(form.txtTwp, " 12.50 ");
    form.cboState.SetText(std::string(300, 'P'));
    dialogs.ExpectMessage({"Invalid State", "Enter State"});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCAdjust"), 0);
    form.cboState.SetText("PA");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    db::Recordset v = Query("Select * from TCAdjust where BillNo = ?", {kBill});
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["Twp"].money(), M("12.50"));
}

TEST_F(AdjustTaxBill, ExoneratingAndUnexoneratingABillWithoutVersions)
{
    dialogs.ExpectMessage({"Do you want to exonerate this tax bill?", "Exonerate Tax Bill", vbYesNo | vbQuestion}, vbYes)
        .ExpectMessage("Adjustment Recorded");
    LookUp(frmAdjustTaxBill::ActionExonerate, "2");
    db::Recordset x = Query("Select * from TCAdjust where BillNo = '    2'");
    ASSERT_FALSE(x.Eof());
    EXPECT_EQ(x["AdjNo"].toLong(), 0);
    EXPECT_EQ(x["AdjFlag"].text(), "X");
    EXPECT_EQ(x["Reason"].text(), "EXONERATION");
    EXPECT_EQ(Value("Select AdjFlag + PayFlag from TCMaster where BillNo = '    2'").text(), "AX");

    // An exonerated bill cannot be adjusted or exonerated again.
    dialogs.ExpectMessage("Original Bill Before Adjustment")
        .ExpectMessage("Adjustment Encountered")
        .ExpectMessage({"This Tax Bill Has ALREADY Been Exonerated", kTitle, vbExclamation});
    LookUp(frmAdjustTaxBill::ActionAdjust, "2");

    dialogs.ExpectMessage("Original Bill Before Adjustment")
        .ExpectMessage("Adjustment Encountered")
        .ExpectMessage({"This tax bill has been exonerated. Do you want to unexonerate this tax bill?",
                        "Unexonerate Tax Bill"},
                       vbYes)
        .ExpectMessage("Adjustment Recorded");
    LookUp(frmAdjustTaxBill::ActionUnexonerate, "2");
    EXPECT_EQ(Count("TCAdjust where BillNo = '    2'"), 0);
    EXPECT_EQ(Value("Select AdjFlag + PayFlag from TCMaster where BillNo = '    2'").text(), "  ");
}

TEST_F(AdjustTaxBill, UnexoneratingKeepsTheEarlierVersions)
{
    for (int n : {0, 1})
        Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, County, Reason, AdjFlag) values "
                "('100001', ?, ?, 'SMITH', 'R', ?, 'FIX', 'A')",
                {kBill, n, 100 + n});
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    dialogs.ExpectMessage("Original Bill Before Adjustment")
        .ExpectMessage("Adjustment Encountered")
        .ExpectMessage("Adjustment Encountered")
        .ExpectMessage("Do you want to exonerate this tax bill?", vbYes)
        .ExpectMessage("Adjustment Recorded");
    LookUp(frmAdjustTaxBill::ActionExonerate, "1");
    EXPECT_EQ(Value("Select AdjFlag from TCAdjust where BillNo = ? and AdjNo = 2", {kBill}).text(), "X");
    EXPECT_EQ(Money("Select County from TCAdjust where BillNo = ? and AdjNo = 2", {kBill}), M("101"));

    dialogs.ExpectMessage("Original Bill Before Adjustment");
    for (int i = 0; i < 3; ++i)
        dialogs.ExpectMessage("Adjustment Encountered");
    dialogs.ExpectMessage("This tax bill has been exonerated. Do you want to unexonerate this tax bill?", vbYes)
        .ExpectMessage("Adjustment Recorded");
    LookUp(frmAdjustTaxBill::ActionUnexonerate, "1");
    EXPECT_EQ(Count("TCAdjust where BillNo = ?", {kBill}), 2);
    EXPECT_EQ(Value("Select AdjFlag + PayFlag from TCMaster where BillNo = ?", {kBill}).text(), "A ");
}

TEST_F(AdjustTaxBill, LookupsRefuseWhatTheActionCannotTake)
{
    dialogs.ExpectMessage({"Bill Number Not On File", kTitle, vbExclamation});
    LookUp(frmAdjustTaxBill::ActionAdjust, "O'1");
    EXPECT_EQ(driver.FocusedName(), "cboAction");

    dialogs.ExpectMessage({"You CANNOT Unexonerate This Tax Bill. This Is NOT An Exonerated Tax Bill.",
                           "Unexonerate Tax Bill"});
    LookUp(frmAdjustTaxBill::ActionUnexonerate, "1");

    dialogs.ExpectMessage("Do you want to exonerate this tax bill?", vbNo)
        .ExpectMessage({"Tax bill NOT exonerated", "Exonerate Tax Bill"});
    LookUp(frmAdjustTaxBill::ActionExonerate, "1");
    EXPECT_EQ(Count("TCAdjust"), 0);

    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kBill});
    fixtures::Receipt paid;
    paid.recNum = "201905150017";
    paid.billNo = kBill;
    paid.payor = "JONES BANK";
    paid.checkNum = "1234";
    paid.payFlag = "F";
    paid.amounts = {{"County", M("100")}, {"Twp", M("50")}, {"Overage", M("7")}};
    fixtures::AddReceipt(gcnWritable, Edition::County, paid);
    for (int action : {frmAdjustTaxBill::ActionAdjust, frmAdjustTaxBill::ActionExonerate,
                       frmAdjustTaxBill::ActionUnexonerate}) {
        dialogs.ExpectMessage({"Bill Paid In Full at Face by JONES BANK - Receipt # 201905150017 - Check # 1234"
                               "\n\r\n\r Amount Paid $150.00",
                               kTitle, vbExclamation});
        LookUp(action, "00001");
    }
}

TEST_F(AdjustTaxBill, ABillPaidSinceItsLookupIsNotAdjusted)
{
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    Retype(form.txtReason, "LATE");
    Execute("Update TCMaster set PayFlag = 'D' where BillNo = ?", {kBill});
    dialogs.ExpectMessage({"This tax bill has been paid since it was looked up. Nothing was recorded.", kTitle});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Count("TCAdjust"), 0);
    EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
    EXPECT_FALSE(form.mbBusy);
}

TEST_F(AdjustTaxBill, ABillRemovedSinceItsLookupGetsNoOrphanVersion)
{
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    Retype(form.txtReason, "LATE");
    Execute("Delete from TCMaster where BillNo = ?", {kBill});
    dialogs.ExpectMessage({"This tax bill is no longer on file. Nothing was recorded.", kTitle});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Count("TCAdjust"), 0);
    EXPECT_FALSE(form.mbBusy);
}

// The refusal proposes the next free number and keeps what was typed; Accept
// then adds the bill under it, once.
TEST_F(AdjustTaxBill, AnAddedBillWhoseNumberWasTakenSinceItWasProposedGetsTheNextFreeNumber)
{
    Execute("Update TCBillNum set BillNum = 50");
    driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdd);
    ASSERT_EQ(form.txtBillNo.Text(), "A0050");
    Retype(form.txtControl, "123456");
    Retype(form.txtName, "SMITH");
    driver.Type(form.cboLandUse, "R");
    Retype(form.txtReason, "NEW");
    Execute("Insert into TCMaster (Control, BillNo, Name) values ('654321', 'A0050', 'FIRST')");
    Execute("Insert into TCMaster (Control, BillNo, Name) values ('654322', 'A0051', 'SECOND')");
    dialogs.ExpectMessage({"Bill number A0050 is already on file. The new tax bill was not added.\r\n"
                           "The next free number, A0052, is now proposed: press Accept to add the new tax bill "
                           "under it.",
                           kTitle, vbExclamation});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Value("Select Name from TCMaster where BillNo = 'A0050'").text(), "FIRST");
    EXPECT_EQ(Count("TCAdds where BillNo = 'A0050'"), 0);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 50);
    EXPECT_FALSE(form.mbBusy);
    EXPECT_EQ(form.txtBillNo.Text(), "A0052");
    EXPECT_EQ(form.txtName.Text(), "SMITH");
    EXPECT_EQ(form.txtReason.Text(), "NEW");

    dialogs.ExpectMessage({"Adjustment Recorded", kTitle});
    driver.Click(form.cmdAccept);
    dialogs.Verify();
    EXPECT_EQ(Value("Select Name from TCMaster where BillNo = 'A0052'").text(), "SMITH");
    EXPECT_EQ(Count("TCAdds where BillNo = 'A0052'"), 1);
    EXPECT_EQ(Count("TCMaster where Control = '123456'"), 1);
    EXPECT_EQ(Value("Select BillNum from TCBillNum").toLong(), 53);
}

TEST_F(AdjustTaxBill, AVersionUnderTheNewOnesNumberIsAChangeNotAFailureOfTheFile)
{
    // A version row that the bill's flag does not know of: its number is the one
    // the new version would take.
    Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, AdjFlag) values "
            "('100001', ?, 0, 'OLD', 'R', 'A')",
            {kBill});
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    Retype(form.txtReason, "X");
    dialogs.ExpectMessage(
        {"This tax bill has been changed since it was looked up. Nothing was recorded.", kTitle, vbExclamation});
    driver.Click(form.cmdAccept);
    EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
    EXPECT_EQ(Count("TCAdjust"), 1);
}

TEST_F(AdjustTaxBill, AHandedOverBillIsLookedUpWhenTheActionIsChosen)
{
    gbFromQuery = true;
    form.cmdClearScreen_Click();
    form.txtBillNo.SetText("1");
    gbFromQuery = false;
    EXPECT_EQ(form.txtBillNo.Text(), "1");
    driver.Choose(form.cboAction, frmAdjustTaxBill::ActionAdjust);
    EXPECT_EQ(form.txtBillNo.Text(), kBill);
    EXPECT_EQ(driver.FocusedName(), "txtAssLand");
}

// Amounts another program stored too large to add up (ten-thousandths at
// 2^63-1 beside another): the lookup says the row's largest amount by its
// column and bill, as the form's other read failures, and changes nothing.
TEST_F(AdjustTaxBill, AmountsTooLargeToAddUpAreNamedAtTheLookupAndNothingIsChanged)
{
    const struct Case {
        const char *table, *column;
        int action;
    } cases[] = {
        {"TCMaster", "County", frmAdjustTaxBill::ActionAdjust},
        {"TCMaster", "PS3Face", frmAdjustTaxBill::ActionExonerate},
        {"TCAdjust", "DTwp", frmAdjustTaxBill::ActionAdjust},
        {"TCAdjust", "C1Face", frmAdjustTaxBill::ActionExonerate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', Twp = 50 where BillNo = ?", {kBill});
        if (std::string(c.table) == "TCAdjust") {
            Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, Twp, Reason, AdjFlag) values "
                    "('100001', ?, 0, 'SMITH', 'R', 50, 'FIX', 'A')",
                    {kBill});
            Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
        }
        gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column +
                                  " = 9223372036854775807 where BillNo = '    1'");
        const long versions = Count("TCAdjust");
        AnyMessages said;
        LookUp(c.action, "1");
        ExpectBillUnreadNaming(said.messages, std::string(c.table) + "." + c.column + " of bill 1 holds 922337203685477.58");
        EXPECT_EQ(Count("TCAdjust"), versions);
        EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_EQ(form.cboAction.ListIndex(), -1);
        gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column + " = 0");
    }
}

// A face another program stored that an amount holds but its penalty amount
// does not (900000000000000.00 and ten percent), of a body without a rate,
// which keeps its face through the assessment's change: the form takes it for
// no face, as one that does not read as money, rather than stopping as the
// assessment is left; Accept refuses and records nothing. (A rated body's face
// is worked out again from the assessment.)
TEST_F(AdjustTaxBill, AFaceWhosePenaltyNoAmountHoldsIsRefusedAndNothingIsRecorded)
{
    for (const char *column : {"C1Face", "S3Face"}) {
        SCOPED_TRACE(column);
        Execute("Update TCMaster set C1Face = 0, S3Face = 0 where BillNo = ?", {kBill});
        Execute(std::string("Update TCMaster set ") + column + " = 900000000000000 where BillNo = ?", {kBill});
        LookUp(frmAdjustTaxBill::ActionAdjust, "1");
        Retype(form.txtAssLand, "12000");
        driver.Tab();
        Retype(form.txtReason, "REVIEW");
        dialogs.ExpectMessage({"Amounts must be numeric", kTitle, vbOKOnly | vbExclamation});
        driver.Click(form.cmdAccept);
        dialogs.Verify();
        EXPECT_EQ(Count("TCAdjust"), 0);
        EXPECT_EQ(Value("Select AdjFlag from TCMaster where BillNo = ?", {kBill}).text(), " ");
        EXPECT_FALSE(form.mbBusy);
        driver.Click(form.cmdClearScreen);
    }
}

// A kept face of fifteen digits whose period amounts an amount holds: they are
// worked out whole, not cut to their first digit where the cent is decided.
TEST_F(AdjustTaxBill, AFaceOfFifteenDigitsHasItsWholePeriodAmounts)
{
    Execute("Update TCMaster set C1Face = 500000000000000 where BillNo = ?", {kBill});
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    Retype(form.txtReason, "REVIEW");
    dialogs.ExpectMessage("Adjustment Recorded");
    driver.Click(form.cmdAccept);
    db::Recordset v = Query("Select * from TCAdjust where BillNo = ?", {kBill});
    ASSERT_FALSE(v.Eof());
    EXPECT_EQ(v["C1Face"].money(), M("500000000000000"));
    EXPECT_EQ(v["DC1Face"].money(), M("490000000000000"));
    EXPECT_EQ(v["PC1Face"].money(), M("550000000000000"));
}

// A bill paid in full by a receipt whose amounts are too large to add up: the
// refusal that tells what was paid says the receipt's largest amount instead.
TEST_F(AdjustTaxBill, APaymentTooLargeToAddUpIsNamedByItsReceipt)
{
    Execute("Update TCMaster set PayFlag = 'F' where BillNo = ?", {kBill});
    fixtures::Receipt paid;
    paid.recNum = "201905150017";
    paid.billNo = kBill;
    paid.payFlag = "F";
    paid.amounts = {{"County", M("100")}, {"Twp", M("50")}};
    fixtures::AddReceipt(gcnWritable, Edition::County, paid);
    gcnWritable.ExecuteNative("Update TCReceipt set Twp = 9223372036854775807");
    AnyMessages said;
    LookUp(frmAdjustTaxBill::ActionAdjust, "1");
    ASSERT_EQ(said.messages.size(), 1u);
    const auto &told = said.messages[0];
    EXPECT_EQ(MessageLines(told.prompt)[0], "The bill could not be read; nothing was changed.");
    EXPECT_NE(told.prompt.find("TCReceipt.Twp of receipt # 201905150017 holds 922337203685477.58"), std::string::npos)
        << told.prompt;
    EXPECT_EQ(Count("TCAdjust"), 0);
    EXPECT_EQ(form.txtBillNo.Text(), "");
}

} // namespace
