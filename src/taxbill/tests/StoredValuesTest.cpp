// What the bill makes of values its columns admit beyond what the programs work
// with: a rate that is no rate stops the bill, named by its column and row,
// rather than printing as .000 on a bill fit to mail; an assessment beyond the
// whole numbers prints as stored.
#include "TaxBillFixture.h"
#include "TestEnvironment.h"

#include "taxbill/frmPrintTaxBill.h"
#include "tools/Schema.h"

#include "core/WritableDatabase.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace taxbill::testing {
namespace {

using namespace forms;
using printing::RecordedJobs;

using StoredValuesTest = TaxBillTest;

// The rates the bill prints, by the District of the row it reads each from (the
// county-wide "00", the installation's "01"). Every other Double column of
// Millfile is printed by no section: SMO, SPC, TMO and TPC of either row; TD
// (the bill prints the county's discount only); the county row's TMR and TP and
// the installation's SMR, S1MR, SD and SP (read from the other row).
const std::set<std::pair<std::string, std::string>> kPrintedRates = {
    {"00", "SMR"}, {"00", "S1MR"}, {"00", "SD"}, {"00", "SP"}, {"01", "TMR"}, {"01", "TP"}};

// Stored values no rate entry takes: past the limit either way, the limit
// itself, an infinity.
const char *const kNoRates[] = {"1e300", "-1e300", "100000", "9e999"};

std::string Refusal(const std::string &table, const std::string &column, const std::string &row,
                    const std::string &stored)
{
    return "The tax bill was not printed.\r\n" + table + "." + column + " of the " + table + " row of " + row +
           " holds " + stored +
           ", which is not a rate the programs can work with. Correct it in Maintain Millages, or restore the "
           "last backup made before it was changed.";
}

TEST_F(StoredValuesTest, ARateThatIsNoRateStopsTheBillNamingItsColumnAndRow)
{
    const setup::TableDef &millfile = *setup::findTable("Millfile");
    for (const setup::ColumnDef &c : setup::columnsFor(millfile, Edition::County)) {
        if (c.kind != setup::Kind::Double)
            continue;
        for (const char *district : {"00", "01"}) {
            const vb::Variant kept = Value("Select " + c.name + " from Millfile where District = ?", {district});
            for (const char *stored : kNoRates) {
                SCOPED_TRACE(c.name + " of " + district + " = " + stored);
                Execute("Update Millfile set " + c.name + " = " + stored + " where District = ?", {district});
                printing::ClearRecordedJobs();
                frmPrintTaxBill &form = OpenForm();
                LookUp(form, "1");
                if (kPrintedRates.count({district, c.name})) {
                    const std::string shown =
                        Value("Select " + c.name + " from Millfile where District = ?", {district}).text();
                    dialogs.ExpectMessage({Refusal("Millfile", c.name,
                                                   std::string("District ") + district + ", Ward 0, tax year 2019",
                                                   shown),
                                           "Print Tax Bill", vbOKOnly | vbCritical});
                    driver.Click(form.cmdOK);
                    dialogs.Verify();
                    EXPECT_TRUE(RecordedJobs().empty());
                    EXPECT_TRUE(form.IsLoaded());
                    EXPECT_FALSE(form.mbBusy);
                    form.Unload();
                } else {
                    dialogs.ExpectMessage("Printing Complete.");
                    driver.Click(form.cmdOK);
                    dialogs.Verify();
                    EXPECT_EQ(RecordedJobs().size(), 1u);
                }
            }
            Execute("Update Millfile set " + c.name + " = ? where District = ?", {kept, district});
        }
    }
}

TEST_F(StoredValuesTest, ASpecialTaxRateThatIsNoRateStopsTheBillNamingItsRow)
{
    // The county's special tax and the installation's first.
    for (const char *district : {"00", "01"}) {
        const std::string key = Value("Select TaxKey from Spectax where District = ? order by TaxKey", {district}).text();
        const vb::Variant kept = Value("Select Mill from Spectax where District = ? and TaxKey = ?", {district, key});
        Execute("Update Spectax set Mill = 1e300 where District = ? and TaxKey = ?", {district, key});
        frmPrintTaxBill &form = OpenForm();
        LookUp(form, "1");
        const std::string shown =
            Value("Select Mill from Spectax where District = ? and TaxKey = ?", {district, key}).text();
        dialogs.ExpectMessage({Refusal("Spectax", "Mill", std::string("District ") + district + ", Ward 0, tax key " + key,
                                       shown),
                               "Print Tax Bill", vbOKOnly | vbCritical});
        driver.Click(form.cmdOK);
        dialogs.Verify();
        EXPECT_TRUE(RecordedJobs().empty()) << district;
        form.Unload();
        Execute("Update Spectax set Mill = ? where District = ? and TaxKey = ?", {kept, district, key});
    }
}

TEST_F(StoredValuesTest, ARateLeftEmptyStillPrintsAsNone)
{
    Execute("Update Millfile set SMR = NULL where District = '00'");
    const printing::Page &page = PrintBill("1");
    EXPECT_FALSE(All(page, ".000 ML").empty());
}

TEST_F(StoredValuesTest, AnAssessmentBeyondTheWholeNumbersPrintsAsStored)
{
    // The current version's land at 2^40 and more: the lookup shows it and the
    // total, the bill prints them, its amounts being the version's own.
    AddAdjustment(1, "SMITH JOHN", 0, "161.00");
    Execute("Update TCAdjust set Assland = 1099511627776 where BillNo = ?", {kBill});
    frmPrintTaxBill &form = OpenForm();
    dialogs.ExpectMessage("Original Bill Before Adjustment");
    dialogs.ExpectMessage("Adjustment Encountered");
    LookUp(form, "1");
    dialogs.Verify();
    EXPECT_EQ(form.txtAssLand.Text(), "1099511627776");
    EXPECT_EQ(form.txtAssTotal.Text(), "1099511652776");
    dialogs.ExpectMessage("Printing Complete.");
    driver.Click(form.cmdOK);
    dialogs.Verify();
    ASSERT_EQ(RecordedJobs().size(), 1u);
    const printing::Page &page = RecordedJobs()[0].pages.at(0);
    EXPECT_FALSE(All(page, "1099511627776").empty());
    EXPECT_FALSE(All(page, "1099511652776").empty());
}

// Amounts another program stored too large to add up (ten-thousandths at
// 2^63-1 beside the bill's others): the bill is not printed, its largest
// amount named by column and bill, whether the bill as billed or its version.
TEST_F(StoredValuesTest, AmountsTooLargeToAddUpStopTheBillNamingTheColumn)
{
    const struct Case {
        const char *table, *column;
    } cases[] = {{"TCMaster", "County"}, {"TCMaster", "PS2Face"}, {"TCAdjust", "DTwp"}, {"TCAdjust", "C2Face"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        Execute("Delete from TCAdjust");
        Execute("Update TCMaster set AdjFlag = ' ' where BillNo = ?", {kBill});
        if (std::string(c.table) == "TCAdjust")
            AddAdjustment(0, "SMITH JOHN", 10000, "161.00");
        core::gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column +
                                        " = 9223372036854775807 where BillNo = '    1'");
        printing::ClearRecordedJobs();
        frmPrintTaxBill &form = OpenForm();
        AnyMessages said;
        LookUp(form, "1");
        said.messages.clear();
        driver.Click(form.cmdOK);
        ASSERT_EQ(said.messages.size(), 1u);
        const std::string &told = said.messages[0].prompt;
        EXPECT_EQ(MessageLines(told)[0], "The tax bill was not printed.");
        EXPECT_NE(told.find(std::string(c.table) + "." + c.column + " of bill 1 holds 922337203685477.58"),
                  std::string::npos)
            << told;
        EXPECT_TRUE(RecordedJobs().empty());
        form.Unload();
        core::gcnWritable.ExecuteNative(std::string("Update ") + c.table + " set " + c.column + " = 0");
    }
}

} // namespace
} // namespace taxbill::testing
