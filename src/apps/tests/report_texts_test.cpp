// Every report, proof, tax return and distribution report the menus of each
// program print, on the one fixture of every run, its texts as they stand, as
// another program left them (names in Windows-1252 bytes, addresses whose blanks
// are non-breaking spaces) and at their widest: each text the database holds
// that the report prints is found whole on the job, or its cut is reported.
// Null texts are the null-columns tests' (they print nothing to look for).
//
// What else prints and is left out here, with why:
// - the tax bills (Reports > Print Tax Bill, and from the queries and the
//   change of address): the bills' layout tests look for their texts;
// - the mortgage company error report (Payments) and the data verification
//   (Utilities): no selection of these runs; their layout tests look for the
//   texts they print from the data (ReportTexts.h);
// - the change of address label: it prints the boxes as typed, before anything
//   is stored, whole (no cut), checked by the change of address layout tests;
// - Print Screen: a form's image, no text of the data as such;
// - Print Voided Receipts: the item prints nothing.
#include "MenuRuns.h"
#include "core/WritableDatabase.h"

#include "layout/ReportTexts.h"
#include "layout/WidestData.h"

using core::EditionSettingsFor;
using core::gcnWritable;

using namespace forms;
using namespace menu_runs;

namespace {

enum class Texts { AsFilled, Pasted, Widest };

const char *const kTextsNames[] = {"as filled", "pasted", "widest"};

// The report each printing item of the menus prints; an item missing here fails the test.
const std::map<std::string, std::string> kReportOf = {
    {"mnuDistributionPrintCounty", "distribution report"},
    {"mnuDistributionPrintTwp", "distribution report"},
    {"mnuDistributionPrintSchool", "distribution report"},
    {"mnuDistributionPrintRefunds", "distributed refunds report"},
    {"mnuReportsPrintRecieptsRecnum", "receipt report"},
    {"mnuReportsPrintRecieptsBill", "receipt report"},
    {"mnuReportsPrintAddressChanges", "address change report"},
    {"mnuReportsPrintAdjustments", "adjustment report"},
    {"mnuReportsPrintSummaryReport", "summary report"},
    {"mnuReportsPrintReturnsProof", "returns proof"},
    {"mnueReportsPrintReturnsProof", "returns proof"},
    {"mnuReportsPrintLeftForCollectionReport", "tax returns"},
};

// Every text column of `table` in the edition named `column`, when it has it.
void SetWhereHeld(db::Connection &cn, Edition e, const std::string &column, const std::string &value)
{
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, SetupEdition(e)))
            if (c.name == column && c.kind == setup::Kind::Text)
                cn.Execute("Update " + t.name + " set " + column + " = ?", {value.substr(0, std::size_t(c.width))});
}

class ReportTextsTest : public MenuRunsTest {
protected:
    // Every item of the Reports and Distribution menus is a run or named as
    // none, and every run prints.
    ReportTextsTest() { checkPrinted = true; }

    void RunPrinted(const char *item, Edition e) override
    {
        if (kUnprinted.count(item))
            return;
        const auto report = kReportOf.find(item);
        ASSERT_NE(report, kReportOf.end()) << item << " prints a report this test does not know";
        ASSERT_EQ(printing::RecordedJobs().size(), 1u) << item;
        std::string name = report->second;
        const bool schoolInterim = e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2;
        if (name == "adjustment report" && schoolInterim)
            name = "adjustment report of interim bills";
        testsupport::RowsPrinted rows = testsupport::InstallationRows(gcnWritable);
        // The county and the township distribution reports head their columns
        // with their own bodies' names.
        db::Recordset installation;
        installation.Open("Select District, Ward from tbl_District", gcnWritable);
        const std::string district = installation["District"].text(), ward = installation["Ward"].text();
        if (std::string(item) == "mnuDistributionPrintCounty")
            rows["Spectax"] = testsupport::SpecialTaxRows("00", "0", 1);
        if (std::string(item) == "mnuDistributionPrintTwp") {
            rows["Spectax"] = testsupport::SpecialTaxRows(district, ward, 3);
            rows["Millfile"] = "0 = 1";
        }
        // The proof and the returns list the unpaid bills whose faces come to more than nothing.
        if (name == "returns proof" || name == "tax returns")
            rows["TCMaster"] = "(PayFlag is Null or Trim(PayFlag) = '') and " +
                               std::string(schoolInterim || e == Edition::School
                                               ? "School + School1 > 0"
                                               : "County + C1Face + C2Face + Twp + S1Face + S2Face + S3Face > 0");
        // A bill with a new address prints its last one (TCAddress) in place of
        // its own name and address; its map, descriptions and numbers are its own.
        if (name == "tax returns") {
            rows["TCAddress"] = "AddrID = (Select Max(a.AddrID) from TCAddress a where a.BillNo = TCAddress.BillNo) "
                                "and BillNo in (Select BillNo from TCMaster where " + rows["TCMaster"] + ")";
            for (const char *column : {"Name", "Addr1", "Addr2", "City", "State", "ZipCode", "ZipCode2"})
                rows[std::string("TCMaster.") + column] =
                    rows["TCMaster"] + " and (CAddrFlag is Null or CAddrFlag <> 'A')";
            // The fixture's moved bill, as filled, is returned (widened, its
            // amounts may come to nothing).
            db::Recordset moved;
            moved.Open("Select Count(*) as N from TCMaster where CAddrFlag = 'A' and " + rows["TCMaster"], gcnWritable);
            if (texts_ == Texts::AsFilled) {
                EXPECT_GT(moved["N"].toLong(), 0) << "no moved bill is returned: its own texts go unchecked";
            }
        }
        // A school edition's reports that name its second levy read it from
        // the installation's row of rates, where the title's tax year is.
        const bool schoolEdition = schoolInterim || e == Edition::School;
        if (schoolEdition && (name == "tax returns" || name == "summary report" || name.starts_with("adjustment report")))
            rows["Millfile.S1TaxName"] = rows["Millfile.TaxYear"];
        // Its summary gives that levy a page, as the county's, only with a rate
        // or money to account for.
        if (schoolEdition && name == "summary report")
            rows["Millfile.S1TaxName"] += " and (S1MR <> 0 or (Select Count(*) from TCMaster where School1 <> 0) + "
                                          "(Select Count(*) from TCAdjust where School1 <> 0) + (Select Count(*) from "
                                          "TCReceipt where School1 <> 0) > 0)";
        // The county's second levy has a summary page only with a rate or money to account for.
        if (name == "summary report" && !schoolInterim && e != Edition::School)
            rows["Millfile"] += " and (S1MR <> 0 or (Select Count(*) from TCMaster where C1Face <> 0) + (Select "
                                "Count(*) from TCAdjust where C1Face <> 0) + (Select Count(*) from TCReceipt where "
                                "C1Face <> 0) > 0)";
        std::vector<testsupport::PrintedFrom> from{{gcnWritable, rows}};
        // The tax returns print the interim databases' bills too, by the same rows.
        std::vector<db::Connection> interims;
        if (name == "tax returns")
            for (const std::string &source : EditionSettingsFor(e).InterimDataSources) {
                db::Connection cn;
                cn.Open(source);
                from.push_back({cn, testsupport::BillRowsOnly(rows)});
                interims.push_back(cn);
            }
        EXPECT_TRUE(testsupport::PrintsItsTexts(printing::RecordedJobs().back(), name, from)) << item;
        for (db::Connection &cn : interims)
            cn.Close();
        ++checked_;
    }

    static void Reshape(db::Connection &cn, Edition e, Texts texts)
    {
        if (texts == Texts::Widest) {
            testsupport::WidenDatabase(cn);
            // A refund is distributed only to a payee a cheque can be mailed to:
            // its state one of the list, its ZIP code digits, its other texts widest.
            cn.Execute("Update TCRefund set State = (Select Min(State) from tbl_States), ZipCode = '17401', "
                       "ZipCode2 = '1234'");
            // A receipt's refund is what its refund rows give out, as the program
            // keeps it (one they do not make up is only named): a receipt
            // widened to a refund without any row stays without one.
            cn.Execute("Update TCReceipt set Refund = 0 where Recnum not in "
                       "(Select RecNum from TCRefund where RecNum is not Null)");
        }
        if (texts != Texts::Pasted)
            return;
        // As another program stored them: a name in its own code page, address
        // lines and a municipality pasted with non-breaking spaces.
        SetWhereHeld(cn, e, "Name", "MAR\xCD" "A N\xDA\xD1" "EZ-PE\xD1" "A");
        SetWhereHeld(cn, e, "MName", "N\xDA\xD1" "EZ-PE\xD1" "A MAR\xCD" "A");
        SetWhereHeld(cn, e, "Addr1", "1234\u00A0SOUTH\u00A0SUSQUEHANNA\u00A0TRAIL");
        SetWhereHeld(cn, e, "Addr2", "PO\u00A0BOX\u00A01411");
        SetWhereHeld(cn, e, "City", "SELINSGROVE");
        // A reason and the taxes' names as long as their columns, in the
        // code page's letters: each letter one byte as stored, two when read.
        SetWhereHeld(cn, e, "Reason", "VENDIDO A LA FAMILIA N\xDA\xD1" "EZ PE\xD1" "A");
        SetWhereHeld(cn, e, "Desc1", "BIBLIOTEC\xC1");
        SetWhereHeld(cn, e, "S1TaxName", "EMERG\xC9NCIA");
        SetWhereHeld(cn, e, "Twpboro", "UPPER\u00A0MOUNT\u00A0BETHEL\u00A0TOWNSHIP");
    }

    int checked_ = 0;
    Texts texts_ = Texts::AsFilled;
};

TEST_P(ReportTextsTest, EveryReportPrintsItsTextsWholeOrReportsItsCut)
{
    for (Texts texts : {Texts::AsFilled, Texts::Pasted, Texts::Widest}) {
        SCOPED_TRACE(kTextsNames[int(texts)]);
        checked_ = 0;
        texts_ = texts;
        RunAll(GetParam(), [&](db::Connection &cn, Edition e) { Reshape(cn, e, texts); });
        EXPECT_GT(checked_, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ReportTextsTest, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
