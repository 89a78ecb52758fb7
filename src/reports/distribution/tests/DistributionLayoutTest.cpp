// The layout check over the county and township distribution reports and the
// distributed refunds report, on ordinary data and on the widest data their
// columns must hold: names of 30 wide letters, 20-character maps, "A9999"
// bills in version 99, amounts of 9,999,999.99 either side of zero, every
// special tax named, a 30-letter municipality, and pages that break.
#include "ReportTestDatabase.h"
#include "DistributionLayoutSupport.h"

#include "reports/distribution/frmPrintDistributionCounty.h"
#include "reports/distribution/frmPrintDistributionRefunds.h"
#include "reports/distribution/frmPrintDistributionTwp.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/WidestData.h"

#include <gtest/gtest.h>

using core::gcnWritable;

using namespace reports::testing;
using forms::vbOKOnly;
using distlayout::Data;
using distlayout::ExpectClean;
using distlayout::kData;
using distlayout::kWide;

namespace {

// The amount columns of both reports, by taxing body: face, discount, penalty.
const std::vector<distlayout::Body> kCountyBodies = {
    {"County", "DCounty", "PCounty"}, {"C1Face", "DC1Face", "PC1Face"}, {"C2Face", "DC2Face", "PC2Face"}};
const std::vector<distlayout::Body> kTwpBodies = {{"Twp", "DTwp", "PTwp"},
                                                  {"S1Face", "DS1Face", "PS1Face"},
                                                  {"S2Face", "DS2Face", "PS2Face"},
                                                  {"S3Face", "DS3Face", "PS3Face"}};

class DistributionLayoutTest : public ReportDatabaseTest {
protected:
    DistributionLayoutTest() { AddDisbDate(5, D(2019, 5, 15)); }

    void Fill(const Data &data)
    {
        if (data.widest) {
            Execute("Update tbl_Twpboro set Twpboro = ? where District = ? and Ward = ?", {kWide, district, ward});
            Execute("Update Millfile set S1TaxName = 'WWWWWWWWWW' where District = '00' and Ward = '0'");
            SetSpecialTaxes({"WWWWWWWWWW"}, {"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"});
        }
        for (const char *table : {"TCDistribution", "TCVoidDistribution"})
            for (int n = 0; n < data.rows; ++n) {
                Payment p;
                p.recNum = distlayout::RecNum(table[2] == 'V' ? "0402" : "0401", n);
                p.disbNum = "201905";
                if (data.widest) {
                    testsupport::WidenRow(p);
                    // The voids start one row on, so that their sums net the receipts'.
                    const int row = table[2] == 'V' ? n + 1 : n;
                    p.amounts = distlayout::WidestAmounts(kCountyBodies, row);
                    for (const auto &[column, amount] : distlayout::WidestAmounts(kTwpBodies, row))
                        p.amounts[column] = amount;
                } else {
                    for (const char *c : {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"})
                        p.amounts[c] = M(table[2] == 'V' ? "-12.34" : "12.34");
                    p.amounts["DCounty"] = M("-0.25");
                    p.amounts["PTwp"] = M("1.25");
                }
                AddPayment(table, p);
            }
        for (int n = 0; n < (data.widest ? 30 : 2); ++n) {
            Refund r;
            r.recNum = distlayout::RecNum("0401", n);
            if (data.widest) {
                testsupport::WidenRow(r);
                r.addr1 = r.addr2 = r.reason = kWide;
                r.city = std::string(25, 'W');
                r.state = "WW";
                r.zip = "99999";
                r.zip2 = "9999";
                r.refund = M("9999999.99");
            }
            AddRefund(r);
        }
        // Every text as long as the schema stores it and every amount at
        // 9,999,999.99 (negated in the voids): the totals are the sums of the
        // 61 rows of a section.
        if (data.widest)
            testsupport::WidenDatabase(gcnWritable);
    }

    template <class Form> void RunDistribution()
    {
        Form &f = forms::Instance<Form>();
        f.Show();
        f.Refresh();
        f.txtPrintDisbNum.SetText("");
        driver.Type(f.txtPrintDisbNum, "5");
        dialogs.ExpectMessage({"Printing Complete.", "Print Distribution Report", vbOKOnly});
        driver.Click(f.cmdOK);
    }
    void RunRefunds()
    {
        frmPrintDistributionRefunds &f = forms::Instance<frmPrintDistributionRefunds>();
        f.Show();
        driver.Type(f.txtDisbNum, "1");
        dialogs.ExpectMessage({"Printing Complete", "Print Distributed Refunds", vbOKOnly});
        driver.Click(f.cmdOK);
    }
};

TEST_F(DistributionLayoutTest, EveryReportOnOrdinaryAndWidestData)
{
    // Each report heads its columns with its own bodies' names: the county's
    // levy and special tax, or the municipality's three special taxes.
    const testsupport::RowsPrinted rows = testsupport::InstallationRows(district, ward);
    testsupport::RowsPrinted countyRows = rows, townshipRows = rows;
    countyRows["Spectax"] = testsupport::SpecialTaxRows("00", "0", 1);
    townshipRows["Spectax"] = testsupport::SpecialTaxRows(district, ward, 3);
    townshipRows["Millfile"] = "0 = 1";
    for (const Data &data : kData) {
        Fill(data);
        // Receipts and voids each fill more than a page with the widest data,
        // and the grand totals take one more.
        const std::size_t sections = data.widest ? 5 : 3;
        RunDistribution<frmPrintDistributionCounty>();
        ExpectClean(gcnWritable, "county", data, sections, "distribution report", countyRows);
        RunDistribution<frmPrintDistributionTwp>();
        ExpectClean(gcnWritable, "township", data, sections, "distribution report", townshipRows);
        RunRefunds();
        ExpectClean(gcnWritable, "refunds", data, data.widest ? 2 : 1, "distributed refunds report", rows);
        for (const char *table : {"TCDistribution", "TCVoidDistribution", "TCRefund"})
            Execute(std::string("Delete from ") + table);
    }
}

} // namespace
