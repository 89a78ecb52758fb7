// The school bill form: loading, the bill number's checks and normalisation, the
// refusals that print nothing, the options, the current version and address, and
// the choice of layout.
#include "SchoolBillFixture.h"
#include "TestEnvironment.h"

#include "school/taxbill/frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/WritableDatabase.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace school::taxbill::testing {
namespace {

using forms::vbCritical;
using forms::vbExclamation;
using forms::vbNo;
using forms::vbOKOnly;
using forms::vbQuestion;
using forms::vbYes;
using forms::vbYesNo;

// Given to ExpectMessage as the whole prompt, so a change of wording in the form has to be made
// here too.
constexpr const char *kNoBills = "There are no tax bills for the selected districts and billing time frame. Make sure "
                                 "that you have created the tax billing files for the selected districts.";

using PrintRunTest = SchoolBillTest;

// The year comes from the fixture's Millfile row, 2019. With the row found, LoadingYear ends up
// false, and that is the state in which a full year hands the focus on; the next test shows the
// other state.
TEST_F(PrintRunTest, LoadShowsTheTaxYearAndTheFourthYearCharacterMovesOn)
{
    auto &form = OpenForm();
    EXPECT_EQ(form.txtYear.Text(), "2019");
    EXPECT_FALSE(form.LoadingYear);
    EXPECT_TRUE(form.optBill.Value());
    EXPECT_FALSE(form.txtControl.Visible());
    // Open on the bill number: typed at once, it never lands in the year.
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");

    // Three characters are set first so that the typed one is the fourth: "201" leaves the focus
    // in the year, and "2018" moves it to the bill number.
    form.txtYear.SetFocus();
    form.txtYear.SetText("201");
    EXPECT_EQ(driver.FocusedName(), "txtYear");
    driver.Type(form.txtYear, "8");
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");
}

// Without the row LoadingYear stays true after the load. A maintainer who resets it on that path
// would let four typed digits move the focus again, which the check after "2019" rules out.
TEST_F(PrintRunTest, WithoutAMillfileRowTheLoadWarnsAndTheYearNeverMovesTheFocus)
{
    // The row has to go before OpenForm, since the first warning comes from the load itself and
    // the second from the click on OK.
    Execute("Delete from Millfile");
    dialogs.ExpectMessage({"Township/Borough/City Millage Information not available for this tax year.",
                           "Print Real Estate Tax Bills", vbOKOnly | vbExclamation});
    auto &form = OpenForm();
    dialogs.Verify();
    EXPECT_EQ(form.txtYear.Text(), "");
    EXPECT_TRUE(form.LoadingYear);
    form.txtYear.SetFocus();
    driver.Type(form.txtYear, "2019");
    EXPECT_EQ(driver.FocusedName(), "txtYear");

    // A run then refuses instead of printing a bill without dates and rates.
    dialogs.ExpectMessage("Township/Borough/City Millage Information not available for this tax year.");
    form.txtBillNo.SetText("1");
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_EQ(Jobs(), 0u);
}

// A refused number is left in its box just as typed, with the focus back on it and the form still
// loaded, so that the user can correct it. That sets these cases apart from the refusals that
// close the form.
TEST_F(PrintRunTest, BadBillNumbersAreRefusedBeforeAnythingIsRead)
{
    struct Case {
        const char *typed;
        const char *message;
    };
    // "12.7" and "1E3" would pass as numbers in a general numeric test but are no bill numbers. A
    // letter needs digits after it, and "A12345" has one digit more than a five-character key can
    // hold beside its letter.
    for (const Case &c : {Case{"", "Bill Number Must Be Specified"}, Case{"X12", "Bill Number Must Be Numeric"},
                          Case{"12.7", "Bill Number Must Be Numeric"}, Case{"1E3", "Bill Number Must Be Numeric"},
                          Case{"A", "Bill Number Must Be Numeric"}, Case{"A12345", "Bill Number Must Be Numeric"}}) {
        SCOPED_TRACE(c.typed);
        auto &form = OpenForm();
        dialogs.ExpectMessage({c.message, "Select Bill Number", vbOKOnly | vbExclamation});
        form.txtBillNo.SetText(c.typed);
        form.cmdOK_Click();
        dialogs.Verify();
        EXPECT_EQ(driver.FocusedName(), "txtBillNo");
        EXPECT_EQ(form.txtBillNo.Text(), c.typed);
        EXPECT_TRUE(form.IsLoaded());
    }
    EXPECT_EQ(Jobs(), 0u);
}

// A key is five characters wide. A letter is raised to upper case and its digits are zero-filled
// to four, so "a12" becomes "A0012"; plain digits are padded with blanks on the left, so "123"
// becomes two blanks and "123". A number already padded comes through unchanged.
TEST_F(PrintRunTest, NumbersAreNormalisedAndAnUnknownOneLeavesTheFormOpen)
{
    struct Case {
        const char *typed;
        const char *key;
    };
    for (const Case &c : {Case{"a12", "A0012"}, Case{"123", "  123"}, Case{"   77", "   77"}}) {
        SCOPED_TRACE(c.typed);
        auto &form = OpenForm();
        dialogs.ExpectMessage({kNoBills, "Print Real Estate Tax Bills", vbOKOnly | vbExclamation});
        // The form stays open from one case to the next with the last key still in the box, so the
        // box is emptied before the next number is typed.
        form.txtBillNo.SetText("");
        driver.Type(form.txtBillNo, c.typed);
        driver.Click(form.cmdOK);
        dialogs.Verify();
        EXPECT_EQ(form.txtBillNo.Text(), c.key);
        EXPECT_TRUE(form.IsLoaded());
    }
    EXPECT_EQ(Jobs(), 0u);
}

TEST_F(PrintRunTest, AnAddedBillIsFoundByItsNormalisedNumber)
{
    // From here on the bill no longer answers to kBill, so SetBill, AddAdjustment and AddAddress
    // would not find it; any such call belongs before this update.
    Execute("Update TCMaster set BillNo = 'A0012' where BillNo = ?", {kBill});
    const auto pages = Print("a12");
    ASSERT_EQ(pages.size(), 1u);
    One(pages[0], "BILL # A0012");
}

TEST_F(PrintRunTest, WithoutATaxBillPrinterTheFormClosesAndNothingPrints)
{
    // Bill 1 exists and the row for the printer is all that is missing, so the refusal can have no
    // other cause. Unlike a bad bill number this closes the form, as the user cannot put it right
    // there.
    Execute("Delete from tbl_Printers where PrinterType = 'TaxBill'");
    auto &form = OpenForm();
    dialogs.ExpectMessage(
        {"There is currently no Tax Bill printer assigned.", "Printer Error", vbOKOnly | vbCritical});
    form.txtBillNo.SetText("1");
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(Jobs(), 0u);
}

// The fixture leaves TCAdjust and TCAddress empty, so a flag of 'A' on the bill points at a
// version that does not exist. That is the incomplete transaction; AddAdjustment and AddAddress
// avoid it by writing flag and row together.
TEST_F(PrintRunTest, AnIncompleteAdjustmentOrAddressChangeClosesTheFormAndPrintsNothing)
{
    struct Case {
        const char *flag;
        const char *message;
    };
    for (const Case &c :
         {Case{"AdjFlag", "The system has detected an incomplete adjustment transaction. Please got to the UTILITIES "
                          "menu and run the VERIFY DATA INTEGRITY option to correct this issue."},
          Case{"CAddrFlag", "The system has detected an incomplete address change transaction. Please got to the "
                            "UTILITIES menu and run the VERIFY DATA INTEGRITY option to correct this issue."}}) {
        SCOPED_TRACE(c.flag);
        // Both flags are blanked first, or the AdjFlag set by the first case would still stand in
        // the second and its message could come instead.
        SetBill("AdjFlag = ' ', CAddrFlag = ' '");
        SetBill(std::string(c.flag) + " = 'A'");
        auto &form = OpenForm();
        dialogs.ExpectMessage({c.message, "Database Integrity Error", vbOKOnly | vbCritical});
        form.txtBillNo.SetText("1");
        form.cmdOK_Click();
        dialogs.Verify();
        EXPECT_FALSE(form.IsLoaded());
    }
    EXPECT_EQ(Jobs(), 0u);
}

// The option is the index that Print takes: 0 for the bill, 1 for the address page, 2 for both.
// The number of marker texts is also the number of sheets expected, so option 2 must give two
// pages, the bill first.
TEST_F(PrintRunTest, EachOptionPrintsItsSheetsOnTheTaxBillPrinter)
{
    struct Case {
        int option;
        std::vector<const char *> firstTexts; // one text that marks each sheet, in order
    };
    for (const Case &c : {Case{0, {"TAXPAYER OR MORTGAGE HOLDER COPY"}},
                          Case{1, {"Address Service Requested"}},
                          Case{2, {"TAXPAYER OR MORTGAGE HOLDER COPY", "Address Service Requested"}}}) {
        SCOPED_TRACE(c.option);
        const auto pages = Print("1", c.option);
        ASSERT_EQ(pages.size(), c.firstTexts.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            One(pages[i], c.firstTexts[i]);
            EXPECT_EQ(pages[i].paperSize, 1);
            EXPECT_EQ(pages[i].orientation, 1);
        }
        // The address page carries no coupons, the bill page no address page.
        if (c.option == 1) {
            EXPECT_EQ(pages[0].FindText("TAX COLLECTOR COPY - MUST RETURN WITH PAYMENT FOR PROPER CREDIT"), nullptr);
        }
        if (c.option == 0) {
            EXPECT_EQ(pages[0].FindText("Address Service Requested"), nullptr);
        }
        // The fixture installs this device second of three, so the name shows that the printer was
        // chosen through tbl_Printers and not by its place in the list.
        EXPECT_EQ(printing::RecordedJobs().back().deviceName, "Tax Bills");
    }
}

TEST_F(PrintRunTest, AfterARunTheBoxesAreEmptyButStayVisible)
{
    Print("1");
    // Fetched without another Show, so that the boxes are seen as the run left them.
    auto &form = forms::Instance<school::frmPrintTaxBill>();
    for (forms::TextBox *box : {&form.txtBillNo, &form.txtDistrict, &form.txtWard, &form.txtControl, &form.txtMap,
                                &form.txtName}) {
        EXPECT_EQ(box->Text(), "") << box->Name();
        EXPECT_TRUE(box->Visible()) << box->Name();
    }
    EXPECT_EQ(driver.FocusedName(), "txtBillNo");
    EXPECT_TRUE(form.IsLoaded());
}

// Switching the default option off leaves none selected. The run then falls back to the bill page
// and selects optBill again, so the form shows what was printed.
TEST_F(PrintRunTest, WithNoOptionSelectedTheBillIsPrinted)
{
    auto &form = OpenForm();
    form.optBill.SetValue(false);
    dialogs.ExpectMessage("Printing Complete.");
    form.txtBillNo.SetText("1");
    form.cmdOK_Click();
    dialogs.Verify();
    ASSERT_EQ(Jobs(), 1u);
    const auto &pages = printing::RecordedJobs().back().pages;
    ASSERT_EQ(pages.size(), 1u);
    Starting(pages[0], "SCHOOL REAL ESTATE TAX NOTICE");
    EXPECT_TRUE(form.optBill.Value());
}

// The installation's municipality is 03/1, as tbl_District says. Were the form to take the first
// municipality it meets, it would show the year 2018 and SOMEONE ELSE from the 01/0 row.
TEST_F(PrintRunTest, TheMillfileRowIsTheInstallationsEvenWhenAnotherMunicipalityComesFirst)
{
    // A municipality sorted before the installation's, with its own Millfile row.
    Execute("Insert into tbl_Twpboro (District, Ward, Twpboro, BTFlag, SchoolName) "
            "values ('01', '0', 'ALDER BOROUGH', 'B', 'VALCREST AREA')");
    Execute("Insert into Millfile (District, Ward, TaxYear, SMR, SD, SP, Line1) "
            "values ('01', '0', '2018', 1, 1, 1, 'SOMEONE ELSE')");
    // Emptying the table and refilling it from a sorted copy puts the 01 row in ahead of the 03
    // row, so that a read without an order of its own would meet the wrong municipality first.
    Execute("Create table Reordered as Select * from tbl_Twpboro order by District");
    Execute("Delete from tbl_Twpboro");
    Execute("Insert into tbl_Twpboro Select * from Reordered");
    auto &form = OpenForm();
    EXPECT_EQ(form.txtYear.Text(), "2019");
    EXPECT_EQ(form.rsMillfile["Line1"].text(), "JANE Q COLLECTOR");
}

// With two versions of each kind on file, the one with the higher number is current: adjustment 2
// and address 2 are printed, and nothing of adjustment 1 may show.
TEST_F(PrintRunTest, TheCurrentVersionAndAddressArePrintedWithTheMasterKey)
{
    AddAdjustment(1, "FIRST ADJ", "900");
    AddAdjustment(2, "SECOND ADJ", "800");
    AddAddress(1, "first owner", "1 FIRST ST");
    AddAddress(2, "new owner", "9 ELM ST", "APT 2");
    const auto pages = Print("1", 2);
    ASSERT_EQ(pages.size(), 2u);
    const printing::Page &bill = pages[0];
    One(bill, "SECOND ADJ");
    EXPECT_EQ(bill.FindText("FIRST ADJ"), nullptr);
    // AddAdjustment writes ADJ-MAP into the version only, so this text proves that the map comes
    // from the adjustment. The control number is put together from district 03, ward 1 and control
    // 001234.
    One(bill, "Map #: ADJ-MAP");
    One(bill, "Control #: 03-1-001234");
    One(bill, "NEW OWNER");
    One(bill, "APT 2");
    // This is the bill's own address, and AddAdjustment copies it into both versions. Its absence
    // shows that the address change takes precedence over the adjustment as well as over the bill.
    EXPECT_EQ(bill.FindText("12 OAK ST"), nullptr);
    // The adjustment has no exclusion: the school line shows its face alone.
    One(bill, "800.00");
    // The bill number stands here in its five-character key form: one blank after "RE", then four
    // blanks of padding and the 1.
    One(pages[1], "03-1-001234 SC RE     1");
    One(pages[1], "NEW OWNER");
}

TEST_F(PrintRunTest, ThePaidOrExoneratedBillPrintsLikeAnOpenOne)
{
    // The fixture's bill has a blank PayFlag; a set one must neither stop the run nor bring up
    // another message, as Print expects only the completion message.
    SetBill("PayFlag = 'X'");
    const auto pages = Print("1");
    ASSERT_EQ(pages.size(), 1u);
    One(pages[0], "TOTAL TAX DUE");
}

TEST_F(PrintRunTest, TheSchoolNameChoosesTheLayoutTheNoticeAndTheCouponTop)
{
    struct Case {
        const char *schoolName;
        bool kv;
    };
    // The cases mark the edges of the match: letter case does not matter, and letters after EAST
    // KELVASTONIA are accepted, but a name one letter short of it gets the ordinary layout.
    for (const Case &c : {Case{"VALCREST AREA", false}, Case{"East Kelvastonia Area", true},
                          Case{"EAST KELVASTONIAN", true}, Case{"EAST KELVASTONI", false}}) {
        SCOPED_TRACE(c.schoolName);
        SetSchoolName(c.schoolName);
        forms::App().Reset();
        const auto pages = Print("1");
        ASSERT_EQ(pages.size(), 1u);
        const printing::Page &page = pages[0];
        const bool notice = page.FindText("You should contact your attorney to address your legal rights.");
        EXPECT_EQ(notice, c.kv);
        // Both layouts print the same date, the MailDate of the Millfile row; only the caption in
        // front of it differs.
        EXPECT_EQ(page.FindText("BILLING DATE: 07/01/2019") != nullptr, c.kv);
        EXPECT_EQ(page.FindText("MAILING DATE: 07/01/2019") != nullptr, !c.kv);
        // The coupon block begins with a cut line at its top: 8050 under the
        // notice, 6400 under the copy strip, or lower where their last line ends below.
        const printing::Item &last =
            One(page, c.kv ? "You should contact your attorney to address your legal rights." : "Tax Collector");
        const printing::Item &cut = Starting(page, "- - - ");
        // The expected top is the larger of the fixed limit and the bottom of the last line,
        // rounded up. For example, a line at 7900 with a height of 200.5 ends at 8100.5, which
        // puts the cut line at 8101 and not at 8050.
        EXPECT_DOUBLE_EQ(cut.pageY, std::max(c.kv ? 8050.0 : 6400.0, std::ceil(last.pageY + last.height)));
        // Being strictly below the limit means that with this data the text decided the position
        // in both layouts, so the fixed limit alone would fail here.
        EXPECT_GT(cut.pageY, c.kv ? 8050 : 6400);
    }
}

TEST_F(PrintRunTest, AYearOtherThanTheOneOnFileIsAskedAboutBeforeAnythingPrints)
{
    auto &form = OpenForm();
    // A bill number typed at once goes into the bill number, not over the year.
    driver.Keys("5");
    EXPECT_EQ(form.txtBillNo.Text(), "5");
    EXPECT_EQ(form.txtYear.Text(), "2019");

    form.txtYear.SetText("1773");
    form.txtBillNo.SetText("1");
    const char *question =
        "Tax Year 1773 is not the tax year on file, 2019. Print the bill headed with tax year 1773?";
    // Answering No must send nothing and return the focus to the year, the value in doubt.
    dialogs.ExpectMessage({question, "Print Real Estate Tax Bills", vbYesNo | vbQuestion}, vbNo);
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_EQ(Jobs(), 0u);
    EXPECT_EQ(driver.FocusedName(), "txtYear");

    dialogs.ExpectMessage({question, "Print Real Estate Tax Bills", vbYesNo | vbQuestion}, vbYes);
    dialogs.ExpectMessage("Printing Complete.");
    form.txtBillNo.SetText("1");
    form.cmdOK_Click();
    dialogs.Verify();
    ASSERT_EQ(Jobs(), 1u);
    // The year is looked for inside a longer heading. Its second half is the typed year plus one:
    // 1773 gives 1773-1774.
    bool headed = false;
    for (const printing::Item *item : printing::RecordedJobs()[0].pages[0].Texts())
        headed = headed || item->text.find("FOR TAX YEAR 1773-1774") != std::string::npos;
    EXPECT_TRUE(headed);

    // The year on file prints without a question; so does the address page, which carries no year.
    form.txtYear.SetText("2019");
    // A finished run empties the bill number, so it is set again before each click.
    form.txtBillNo.SetText("1");
    dialogs.ExpectMessage("Printing Complete.");
    form.cmdOK_Click();
    form.txtYear.SetText("1652");
    form.optAddress.SetValue(true);
    form.txtBillNo.SetText("1");
    dialogs.ExpectMessage("Printing Complete.");
    form.cmdOK_Click();
    dialogs.Verify();
    // One job for the confirmed 1773, one for 2019 and one for the address page; the run answered
    // with No adds none.
    EXPECT_EQ(Jobs(), 3u);
}

TEST_F(PrintRunTest, ANonNumericYearIsRefusedForTheBillPageOnly)
{
    auto &form = OpenForm();
    form.txtYear.SetText("20X9");
    dialogs.ExpectMessage({"Tax Year Must Be Numeric", "Print Real Estate Tax Bills", vbOKOnly | vbExclamation});
    form.txtBillNo.SetText("1");
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_EQ(Jobs(), 0u);
    // The address page carries no year.
    form.optAddress.SetValue(true);
    dialogs.ExpectMessage("Printing Complete.");
    // The bill number is not set again: the refusal left the 1 in its box, and this second click
    // relies on that.
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_EQ(Jobs(), 1u);
}

TEST_F(PrintRunTest, AFailureHalfWayThroughTheBillSendsNothingAndReportsNoSuccess)
{
    auto &form = OpenForm();
    // The coupons read the installment column after the bill page is drawn.
    Execute("Alter Table TCMaster Drop Column Payment1");
    bool failed = false;
    dialogs.ExpectMessage({"The tax bill was not printed.\r\nItem cannot be found in the collection corresponding "
                           "to the requested name or ordinal: Payment1",
                           "Print Real Estate Tax Bills", forms::vbOKOnly | forms::vbCritical});
    form.txtBillNo.SetText("1");
    // An error that escaped the click would end the test here; noting it in a flag lets the checks
    // on jobs and messages still run.
    try {
        form.cmdOK_Click();
    } catch (...) {
        failed = true;
    }
    EXPECT_FALSE(failed);
    EXPECT_EQ(Jobs(), 0u);
    dialogs.Verify();
    EXPECT_TRUE(form.IsLoaded());
}

// Amounts another program stored too large to add up (ten-thousandths at
// 2^63-1 beside the bill's others): the bill page is not printed, the largest
// amount named by column and bill, whether the bill as billed or its version;
// the address page, which adds none, still prints.
TEST_F(PrintRunTest, AmountsTooLargeToAddUpStopTheBillPageNamingTheColumn)
{
    // The first and last rows store the same oversized amount in the same column, so only the
    // option decides whether anything prints.
    const struct Case {
        const char *table, *column;
        int option; // 0 bill, 1 address, 2 both
        bool printed;
    } cases[] = {
        {"TCMaster", "School", 0, false},  {"TCMaster", "Payment2", 2, false}, {"TCAdjust", "SPenalty", 0, false},
        {"TCAdjust", "HSReduction", 2, false}, {"TCMaster", "School", 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " option " + std::to_string(c.option));
        // The versions and the flag must be cleared together. A flag left at 'A' without its row
        // would be refused as an incomplete adjustment before any amount is added up.
        Execute("Delete from TCAdjust");
        SetBill("AdjFlag = ' '");
        if (std::string(c.table) == "TCAdjust")
            AddAdjustment(0, "ADJUSTED", "1000");
        // The raw stored integer is written directly: 9223372036854775807 ten-thousandths is
        // 922337203685477.5807, which the message shows with two decimals as 922337203685477.58.
        core::gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column +
                                        " = 9223372036854775807 where BillNo = '    1'");
        // Recorded jobs outlast a case, so they are cleared for Jobs() to count this one alone.
        printing::ClearRecordedJobs();
        auto &form = OpenForm();
        form.txtBillNo.SetText("1");
        (c.option == 0 ? form.optBill : c.option == 1 ? form.optAddress : form.optBillAddress).SetValue(true);
        AnyMessages said;
        form.cmdOK_Click();
        ASSERT_EQ(said.messages.size(), 1u);
        const std::string &told = said.messages[0].prompt;
        if (c.printed) {
            EXPECT_EQ(told, "Printing Complete.");
            EXPECT_EQ(Jobs(), 1u);
        } else {
            EXPECT_EQ(forms::MessageLines(told)[0], "The tax bill was not printed.");
            EXPECT_NE(told.find(std::string(c.table) + "." + c.column + " of bill 1 holds 922337203685477.58"),
                      std::string::npos)
                << told;
            EXPECT_EQ(Jobs(), 0u);
        }
        form.Unload();
        // The column is set to 0, not to its former amount, which is enough to leave the next case
        // with just its own oversized value.
        core::gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column + " = 0");
    }
}

} // namespace
} // namespace school::taxbill::testing
