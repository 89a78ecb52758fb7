// The print run of the tax bill form: the tax bill printer by its role, the
// reference values read for every run, and the runs that stop: no printer, a
// missing reference row, an error part-way (nothing half printed is sent).
#include "TaxBillFixture.h"
#include "TestEnvironment.h"

#include "taxbill/BillPrintContext.h"
#include "taxbill/frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace taxbill::testing {
namespace {

using namespace forms;
using printing::RecordedJobs;

using PrintRunTest = TaxBillTest;

TEST_F(PrintRunTest, PrintsOnePageOnTheTaxBillPrinterThenClearsAndClosesTheForm)
{
    const printing::Page &page = PrintBill("1");
    ASSERT_EQ(RecordedJobs().size(), 1u);
    EXPECT_EQ(RecordedJobs()[0].deviceName, "Tax Bills");
    EXPECT_FALSE(Instance<frmPrintTaxBill>().IsLoaded());
    // The four sections in their order, each on the one page.
    const double notice = One(page, "Payable To:").y;
    const double taxpayer = One(page, "TAXPAYER COPY").y;
    const double collector = One(page, "TAX COLLECTOR COPY - RETURN WITH PAYMENT FOR PROPER CREDIT").y;
    const double mailer = One(page, "*** OFFICIAL TAX BILL  ***").y;
    EXPECT_LT(notice, taxpayer);
    EXPECT_LT(taxpayer, collector);
    EXPECT_LT(collector, mailer);
    // Nothing runs below the printable area.
    for (const printing::Item &item : page.items)
        EXPECT_LE(std::max(item.y, item.y2) + item.height, page.height) << item.text;
}

TEST_F(PrintRunTest, WithoutATaxBillPrinterNothingPrintsAndTheBillStaysLoaded)
{
    for (const char *sql : {"Update tbl_Printers set DeviceName = NULL where PrinterType = 'TaxBill'",
                            "Delete from tbl_Printers where PrinterType = 'TaxBill'"}) {
        Execute(sql);
        frmPrintTaxBill &form = OpenForm();
        LookUp(form, "1");
        dialogs.ExpectMessage({"There is currently no tax bill printer assigned.", "Printer Error",
                               vbOKOnly | vbCritical});
        driver.Click(form.cmdOK);
        dialogs.Verify();
        EXPECT_TRUE(RecordedJobs().empty()) << sql;
        EXPECT_TRUE(form.IsLoaded());
        EXPECT_TRUE(form.bBillLoaded);
        EXPECT_FALSE(form.mbBusy);
    }
    // Once a printer is assigned, OK prints the bill still loaded.
    Execute("Insert into tbl_Printers (PrinterType, DeviceName) values ('TaxBill', 'Tax Bills')");
    dialogs.ExpectMessage("Printing Complete.");
    driver.Click(Instance<frmPrintTaxBill>().cmdOK);
    EXPECT_EQ(RecordedJobs().size(), 1u);
}

TEST_F(PrintRunTest, ANameNoPrinterHasPrintsOnTheCurrentPrinterWhichKeepsItsSettings)
{
    Execute("Update tbl_Printers set DeviceName = 'Gone Away' where PrinterType = 'TaxBill'");
    PrintBill("1");
    const printing::Page &second = PrintBill("2");
    ASSERT_EQ(RecordedJobs().size(), 2u);
    EXPECT_EQ(RecordedJobs()[0].deviceName, "Office Laser");
    // The first bill's page starts on a printer as it was selected; the second
    // bill's title bar takes the line width the first bill's mailer left.
    ASSERT_EQ(RecordedJobs()[0].pages.at(0).items.front().kind, printing::ItemKind::Box);
    EXPECT_EQ(RecordedJobs()[0].pages.at(0).items.front().drawWidth, 1);
    EXPECT_EQ(second.items.front().drawWidth, 5);
}

TEST_F(PrintRunTest, TheBillIsLetterPortraitAfterALandscapeJob)
{
    // The stored name matches no printer: the current one, left landscape, is used.
    Execute("Update tbl_Printers set DeviceName = 'Gone Away' where PrinterType = 'TaxBill'");
    printing::Printer().Orientation(printing::vbPRORLandscape);
    printing::Printer().PaperSize(printing::vbPRPSLegal);
    const printing::Page &page = PrintBill("1");
    EXPECT_EQ(page.orientation, printing::vbPRORPortrait);
    EXPECT_EQ(page.paperSize, printing::vbPRPSLetter);
}

struct MissingRow {
    const char *name;
    const char *sql;
    const char *reason;
};

class MissingReferenceRowTest : public TaxBillTest, public ::testing::WithParamInterface<MissingRow> {};

TEST_P(MissingReferenceRowTest, StopsBeforeAnythingIsSentAndKeepsTheBill)
{
    frmPrintTaxBill &form = OpenForm();
    LookUp(form, "1");
    Execute(GetParam().sql);
    dialogs.ExpectMessage({std::string("The tax bill was not printed.\r\n") + GetParam().reason, "Print Tax Bill",
                           vbOKOnly | vbCritical});
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_TRUE(RecordedJobs().empty());
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(form.bBillLoaded);
    EXPECT_FALSE(form.mbBusy);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MissingReferenceRowTest,
    ::testing::Values(
        MissingRow{"CountyWideMillfile", "Delete from Millfile where District = '00'",
                   "There is no county-wide Millfile row."},
        MissingRow{"County", "Delete from tbl_County", "There is no county row in tbl_County."},
        MissingRow{"Twpboro", "Delete from tbl_Twpboro where District = '01' and Ward = '0'",
                   "There is no tbl_Twpboro row for the installation."},
        MissingRow{"InstallationMillfile", "Delete from Millfile where District = '01' and Ward = '0'",
                   "There is no Millfile row for the installation."}),
    [](const ::testing::TestParamInfo<MissingRow> &info) { return std::string(info.param.name); });

TEST_F(PrintRunTest, WithoutAnInstallationRowNothingPrints)
{
    Execute("Delete from tbl_District");
    frmPrintTaxBill &form = OpenForm();
    LookUp(form, "1");
    dialogs.ExpectMessage({"The tax bill was not printed.\r\nThere is no installation row in tbl_District.",
                           "Print Tax Bill"});
    driver.Click(form.cmdOK);
    EXPECT_TRUE(RecordedJobs().empty());
}

TEST_F(PrintRunTest, AnErrorPartWayDiscardsTheJobAndTheNextBillPrintsAlone)
{
    // Assessments whose total is beyond the whole numbers stop the run at the
    // property block, with the title bar, the payee and the tax rows already drawn.
    gcnWritable.ExecuteNative("Update TCMaster set AssLand = 9223372036854775807 where BillNo = '    1'");
    frmPrintTaxBill &form = OpenForm();
    LookUp(form, "1");
    {
        AnyMessages said;
        driver.Click(form.cmdOK);
        ASSERT_EQ(said.messages.size(), 1u);
        EXPECT_EQ(MessageLines(said.messages[0].prompt)[0], "The tax bill was not printed.");
        EXPECT_NE(said.messages[0].prompt.find("TCMaster.AssImpr of bill 1"), std::string::npos)
            << said.messages[0].prompt;
        EXPECT_EQ(IconOf(said.messages[0].style), vbCritical);
    }
    EXPECT_TRUE(RecordedJobs().empty());
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(form.mbBusy);

    Execute("Update TCMaster set AssLand = 10000 where BillNo = ?", {kBill});
    frmPrintTaxBill &again = OpenForm();
    LookUp(again, "1");
    dialogs.ExpectMessage("Printing Complete.");
    driver.Click(again.cmdOK);
    ASSERT_EQ(RecordedJobs().size(), 1u);
    ASSERT_EQ(RecordedJobs()[0].pages.size(), 1u);
    const printing::Page &page = RecordedJobs()[0].pages.at(0);
    EXPECT_EQ(All(page, "Payable To:").size(), 2u); // the notice and the collector copy, once each
    EXPECT_EQ(page.items.front().kind, printing::ItemKind::Box); // the page starts with its own title bar
}

// The reference values as the run reads them, on a context of their own.
class ReferenceValuesTest : public TaxBillTest {
protected:
    BillPrintContext Read()
    {
        BillPrintContext c;
        c.rsDistrict.Open("Select * from tbl_District", gcnWritable);
        EXPECT_EQ(ReadReferenceValues(c), "");
        return c;
    }
};

TEST_F(ReferenceValuesTest, FillsTheSlotsInTaxKeyOrderAndTheTitle)
{
    BillPrintContext c = Read();
    EXPECT_EQ(c.strBillTitle, "REAL ESTATE TAX NOTICE FOR TAX YEAR 2019 - VALCREST");
    EXPECT_EQ(c.udtMunicipality.County.str(), std::string("VALCREST") + std::string(22, ' '));
    EXPECT_DOUBLE_EQ(c.dblCountyMill, 4.6);
    EXPECT_DOUBLE_EQ(c.dblCounty1Mill, 0.3);
    EXPECT_EQ(c.strCounty1TaxName.str(), "LIBRARY   ");
    EXPECT_EQ(c.astrSpecName[0].str(), "COMM COLL ");
    EXPECT_DOUBLE_EQ(c.adblSpecMill[0], 0.5);
    EXPECT_EQ(c.astrSpecName[1].str(), "FIRE      ");
    EXPECT_DOUBLE_EQ(c.adblSpecMill[1], 0.75);
    EXPECT_EQ(c.astrSpecName[2].str(), "LIGHT     ");
    EXPECT_EQ(c.astrSpecName[3].str(), std::string(10, ' '));
    EXPECT_DOUBLE_EQ(c.adblSpecMill[3], 0);
    EXPECT_EQ(c.rsMillfile["District"].text(), "01"); // the sections see the installation's row
}

TEST_F(ReferenceValuesTest, WithoutSpecialTaxesTheSlotsAreEmptyAndExtraRowsAreLeftOut)
{
    Execute("Delete from Spectax where District = '00'");
    for (const char *key : {"LS0003", "LS0004", "LS0005", "LS0006"})
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('01', '0', ?, ?, 1)", {key, key});
    BillPrintContext c = Read();
    EXPECT_EQ(c.astrSpecName[0].str(), std::string(10, ' '));
    EXPECT_DOUBLE_EQ(c.adblSpecMill[0], 0);
    EXPECT_EQ(c.astrSpecName[3].str(), "LS0003    ");
    EXPECT_EQ(c.astrSpecName[4].str(), "LS0004    ");
}

TEST_F(ReferenceValuesTest, PercentagesBecomeWholeNumbersHalvesToEven)
{
    const struct {
        double stored;
        int whole;
    } cases[] = {{2, 2}, {2.5, 2}, {3.5, 4}, {2.6, 3}};
    for (const auto &c : cases) {
        Execute("Update Millfile set SD = ?, SP = ? where District = '00'", {c.stored, c.stored});
        BillPrintContext context = Read();
        EXPECT_EQ(context.intCountyDiscount, c.whole) << c.stored;
        EXPECT_EQ(context.intCountyPenalty, c.whole) << c.stored;
    }
}

} // namespace
} // namespace taxbill::testing
