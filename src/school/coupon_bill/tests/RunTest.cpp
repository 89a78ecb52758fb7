// The print run of the coupon bill form: the bill-number box, the printer, the
// pages chosen, the refusals that print nothing.
#include "CouponBillFixture.h"

#include "school/coupon_bill/frmPrintTaxBillKV.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace coupon_bill::testing {
namespace {

using RunTest = CouponBillTest;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbOKOnly;

TEST_F(RunTest, LoadShowsTheTaxYearWithoutMovingTheFocusAndTypingFourCharactersMovesIt)
{
    school::frmPrintTaxBillKV &form = OpenForm();
    EXPECT_EQ(form.txtYear.Text(), "2019");
    EXPECT_FALSE(form.bLoading);
    EXPECT_FALSE(form.txtDistrict.Visible());
    driver.Focus(form.txtYear);
    form.txtYear.SetText("201");
    EXPECT_EQ(driver.Focused(), &form.txtYear);
    driver.Type(form.txtYear, "9");
    EXPECT_EQ(driver.Focused(), &form.txtBillNo);
}

TEST_F(RunTest, TypedBillNumbersAreNormalisedOrRefused)
{
    struct Case {
        const char *typed;
        const char *message; // null: normalised and looked up
        const char *box;     // the box afterwards
    };
    const Case cases[] = {
        {"A12", nullptr, "A0012"},
        {"12", nullptr, "   12"},
        {"  12  ", nullptr, "   12"},
        {"12X", "Bill Number Must Be Numeric", "12X"},
        {"   ", "Bill Number Must Be Numeric", "   "},
        // Only digits are a bill number: a decimal or an exponent is never
        // rounded into another bill's number.
        {"12.7", "Bill Number Must Be Numeric", "12.7"},
        {"1E3", "Bill Number Must Be Numeric", "1E3"},
        {"A1.5", "Bill Number Must Be Numeric", "A1.5"},
        {"", "Bill Number Must Be Specified", ""},
    };
    school::frmPrintTaxBillKV &form = OpenForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.message)
            dialogs.ExpectMessage({c.message, "Select Bill Number", vbOKOnly | vbExclamation});
        else
            dialogs.ExpectMessage({"There are no tax bills for the selected districts and billing time frame. Make "
                                   "sure that you have created the tax billing files for the selected districts.",
                                   "Print Real Estate Tax Bills", vbOKOnly | vbExclamation});
        form.txtBillNo.SetText(c.typed);
        driver.Click(form.cmdOK);
        dialogs.Verify();
        EXPECT_EQ(form.txtBillNo.Text(), c.box);
        EXPECT_TRUE(form.IsLoaded());
        if (c.message) {
            EXPECT_EQ(driver.Focused(), &form.txtBillNo);
        }
    }
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(RunTest, EachPageChoicePrintsItsPagesAndTheFormStaysReadyForTheNextBill)
{
    struct Case {
        int option;
        std::vector<const char *> pageMarks; // a text only that page carries, per page
    };
    const Case cases[] = {
        {0, {"TAXPAYER COPY", "MAILING ADDRESS CHANGE FORM"}},
        {1, {"TAXPAYER COPY"}},
        {2, {"MAILING ADDRESS CHANGE FORM"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        const printing::Job &job = Print("42", c.option);
        EXPECT_EQ(job.deviceName, "Tax Bills");
        ASSERT_EQ(job.pages.size(), c.pageMarks.size());
        for (std::size_t i = 0; i < job.pages.size(); ++i) {
            EXPECT_NE(job.pages[i].FindText(c.pageMarks[i]), nullptr) << job.pages[i].Dump();
            EXPECT_EQ(job.pages[i].paperSize, printing::vbPRPSLetter);
            EXPECT_EQ(job.pages[i].orientation, printing::vbPRORPortrait);
        }
        school::frmPrintTaxBillKV &form = OpenForm();
        EXPECT_TRUE(form.IsLoaded());
        EXPECT_EQ(form.txtBillNo.Text(), "");
        EXPECT_EQ(driver.Focused(), &form.txtBillNo);
        EXPECT_TRUE(form.txtDistrict.Visible());
        for (forms::TextBox *box : {&form.txtDistrict, &form.txtWard, &form.txtControl, &form.txtMap, &form.txtName})
            EXPECT_EQ(box->Text(), "");
    }
    school::frmPrintTaxBillKV &form = OpenForm();
    dialogs.ExpectMessage({"Bill Number Must Be Specified", "Select Bill Number"});
    driver.Click(form.cmdOK);
}

TEST_F(RunTest, TheDisplayBoxesShowTheRowWithTheCurrentNameUpperCased)
{
    AddAddress(1, "new owner", "9 ELM ST", "");
    school::frmPrintTaxBillKV &form = OpenForm();
    std::vector<std::string> shown;
    form.txtName.Change = [&] {
        if (!form.txtName.Text().empty())
            shown = {form.txtDistrict.Text(), form.txtWard.Text(), form.txtControl.Text(), form.txtMap.Text(),
                     form.txtName.Text()};
    };
    Print("42");
    EXPECT_EQ(shown, (std::vector<std::string>{"06", "1", "004321", "06-01-042", "NEW OWNER"}));
}

TEST_F(RunTest, EachBillHasItsOwnDistrictLabel)
{
    struct Case {
        const char *district;
        const char *label;
    };
    // A District other than 06 or 11 has none, whatever the bill before had.
    const Case cases[] = {
        {"11", "E KELVASTONIA / RAVICK TWP"},
        {"07", ""},
        {"06", "E KELVASTONIA / PELLWORTH TWP"},
    };
    Execute("Insert into tbl_Twpboro (District, Ward, Twpboro, BTFlag, SchoolName) values "
            "('11', '1', 'RAVICK', 'T', 'X'), ('07', '1', 'OTHER', 'T', 'X')");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.district);
        Execute("Update TCMaster set District = ? where BillNo = ?", {c.district, kBill});
        const printing::Job &job = Print("42", 1);
        if (*c.label)
            EXPECT_NE(job.pages[0].FindText(c.label), nullptr);
        else
            EXPECT_EQ(job.pages[0].FindText("E KELVASTONIA / RAVICK TWP"), nullptr);
        EXPECT_EQ(OpenForm().strDistrictLabel, c.label);
    }
}

TEST_F(RunTest, AFormLoadedAfreshPrintsADistrictOutsideTheTwoWithoutALabel)
{
    Execute("Insert into tbl_Twpboro (District, Ward, Twpboro, BTFlag, SchoolName) values "
            "('07', '1', 'OTHER', 'T', 'X')");
    Execute("Update TCMaster set District = '07' where BillNo = ?", {kBill});
    const printing::Job &job = Print("42", 1);
    const printing::Item &county = One(job.pages[0], "COUNTY OF VALCREST" + std::string(12, ' '));
    const printing::Item *label = TextRightOf(job.pages[0], county);
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text.find("BILL #"), std::string::npos); // the right column: nothing between
}

TEST_F(RunTest, RefusalsPrintNothing)
{
    struct Case {
        const char *name;
        std::function<void(CouponBillTest &)> arrange;
        const char *message;
        const char *title;
        int style;
        bool formCloses;
    };
    const Case cases[] = {
        {"no tax bill printer",
         [](CouponBillTest &t) { t.Execute("Delete from tbl_Printers where PrinterType = 'TaxBill'"); },
         "There is currently no Tax Bill printer assigned.", "Printer Error", vbOKOnly | vbCritical, true},
        {"adjusted without adjustments",
         [](CouponBillTest &t) { t.Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill}); },
         "The system has detected an incomplete adjustment transaction. Please got to the UTILITIES menu and run "
         "the VERIFY DATA INTEGRITY option to correct this issue.",
         "Database Integrity Error", vbOKOnly | vbCritical, true},
        {"changed address without changes",
         [](CouponBillTest &t) { t.Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {kBill}); },
         "The system has detected an incomplete address change transaction. Please got to the UTILITIES menu and "
         "run the VERIFY DATA INTEGRITY option to correct this issue.",
         "Database Integrity Error", vbOKOnly | vbCritical, true},
        {"no municipality for the bill",
         [](CouponBillTest &t) { t.Execute("Update TCMaster set Ward = '2' where BillNo = ?", {kBill}); },
         "The tax bill was not printed.\r\n"
         "The municipality (tbl_Twpboro) of the bill's District and Ward is missing.\r\n",
         "Print Real Estate Tax Bills", vbOKOnly | vbCritical, false},
        {"no county", [](CouponBillTest &t) { t.Execute("Delete from tbl_County"); },
         "The tax bill was not printed.\r\nThe county (tbl_County) is missing.\r\n", "Print Real Estate Tax Bills",
         vbOKOnly | vbCritical, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Execute("Update TCMaster set AdjFlag = ' ', CAddrFlag = ' ', Ward = '1' where BillNo = ?", {kBill});
        Execute("Delete from tbl_Printers where PrinterType = 'TaxBill'");
        Execute("Insert into tbl_Printers (PrinterType, DeviceName) values ('TaxBill', 'Tax Bills')");
        Execute("Delete from tbl_County");
        Execute("Insert into tbl_County (County) values ('VALCREST')");
        c.arrange(*this);
        printing::ClearRecordedJobs();
        school::frmPrintTaxBillKV &form = OpenForm();
        dialogs.ExpectMessage({c.message, c.title, c.style});
        driver.Type(form.txtBillNo, "42");
        driver.Click(form.cmdOK);
        dialogs.Verify();
        EXPECT_EQ(form.IsLoaded(), !c.formCloses);
        EXPECT_TRUE(printing::RecordedJobs().empty());
        form.Unload();
    }
}

TEST_F(RunTest, AMissingMillageRowWarnsAtLoadAndTheRunThenPrintsNothing)
{
    Execute("Delete from Millfile");
    dialogs.ExpectMessage({"Township/Borough/City Millage Information not available for this tax year.",
                           "Print Real Estate Tax Bills", vbOKOnly | vbExclamation});
    school::frmPrintTaxBillKV &form = OpenForm();
    dialogs.Verify();
    EXPECT_EQ(form.txtYear.Text(), "");
    EXPECT_TRUE(form.bLoading);
    driver.Type(form.txtYear, "2019");
    EXPECT_NE(driver.Focused(), &form.txtBillNo);

    dialogs.ExpectMessage({"The tax bill was not printed.\r\n"
                           "The millage information (Millfile) of the installation is missing.\r\n",
                           "Print Real Estate Tax Bills"});
    driver.Type(form.txtBillNo, "42");
    driver.Click(form.cmdOK);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

TEST_F(RunTest, TheMillfileRowIsTheInstallationsEvenWhenAnotherMunicipalityComesFirst)
{
    Execute("Insert into tbl_Twpboro (District, Ward, Twpboro, BTFlag, SchoolName) "
            "values ('01', '0', 'ALDER BOROUGH', 'B', 'X')");
    Execute("Insert into Millfile (District, Ward, TaxYear, SMR, SD, SP, Line1) "
            "values ('01', '0', '2018', 1, 1, 1, 'SOMEONE ELSE')");
    Execute("Create table Reordered as Select * from tbl_Twpboro order by District");
    Execute("Delete from tbl_Twpboro");
    Execute("Insert into tbl_Twpboro Select * from Reordered");
    school::frmPrintTaxBillKV &form = OpenForm();
    EXPECT_EQ(form.txtYear.Text(), "2019");
    EXPECT_EQ(form.rsMillfile["Line1"].text(), "MARY COLLECTOR");
}

TEST_F(RunTest, ANonNumericYearIsRefusedForPageOne)
{
    school::frmPrintTaxBillKV &form = OpenForm();
    form.txtYear.SetText("20X9");
    dialogs.ExpectMessage({"Tax Year Must Be Numeric", "Print Real Estate Tax Bills", vbOKOnly | vbExclamation});
    driver.Type(form.txtBillNo, "42");
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_EQ(driver.Focused(), &form.txtYear);
    // Page 2 alone shows the year as typed.
    driver.Click(form.optPage2);
    dialogs.ExpectMessage("Printing Complete.");
    form.cmdOK_Click();
    dialogs.Verify();
    EXPECT_EQ(printing::RecordedJobs().size(), 1u);
}

TEST_F(RunTest, ARunThatFailsPartWayDiscardsItsJob)
{
    // Page 1 prints whole; the third installment's amount on page 2 cannot be read.
    Execute("Alter table TCMaster drop column Payment3");
    std::string failure;
    try {
        db::Recordset rs;
        rs.Open("Select * from TCMaster", gcnWritable);
        rs.Fields("Payment3");
    } catch (const std::exception &e) {
        failure = e.what();
    }
    ASSERT_FALSE(failure.empty());
    school::frmPrintTaxBillKV &form = OpenForm();
    dialogs.ExpectMessage({"The tax bill was not printed.\r\n" + failure, "Print Real Estate Tax Bills",
                           vbOKOnly | vbCritical});
    driver.Type(form.txtBillNo, "42");
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_TRUE(printing::RecordedJobs().empty());
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.txtBillNo.Text(), "   42");
}

TEST_F(RunTest, TheStoredDeviceNameChoosesThePrinterAndAnUnknownOneKeepsThePrinterInUse)
{
    Execute("Update tbl_Printers set DeviceName = 'Gone' where PrinterType = 'TaxBill'");
    const printing::Job &job = Print("42", 1);
    EXPECT_EQ(job.deviceName, "Office Laser");
}

TEST_F(RunTest, TheTaxYearBoxChangesOnlyTheTitleYear)
{
    school::frmPrintTaxBillKV &form = OpenForm();
    form.txtYear.SetText("2020");
    const printing::Job &job = Print("42", 1);
    EXPECT_NE(job.pages[0].FindText("2020 TAX NOTICE"), nullptr);
    EXPECT_NE(job.pages[0].FindText("SCH  2020 - 2021"), nullptr);
    EXPECT_NE(job.pages[0].FindText("7/01/2019"), nullptr); // the Millfile row chosen at load
}

} // namespace
} // namespace coupon_bill::testing
