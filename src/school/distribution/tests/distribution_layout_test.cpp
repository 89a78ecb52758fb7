// The layout check over the school distribution report, on ordinary data and on
// the widest data its columns must hold: every text as long as the schema
// stores it, "A9999" bills in version 99, amounts of 9,999,999.99 (negated in
// the voids) and the totals of a section's rows, an interim title, and pages
// that break.
#include "SchoolDistributionFixture.h"
#include "DistributionLayoutSupport.h"
#include "school/distribution/frmPrintDistributionSchool.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "layout/WidestData.h"

#include <gtest/gtest.h>

using core::gcnWritable;

using namespace forms;
using namespace schooldist;
using distlayout::Data;
using distlayout::ExpectClean;
using distlayout::kData;
using distlayout::kWide;

namespace {

const std::vector<distlayout::Body> kSchoolBodies = {{"School", "SDiscount", "SPenalty"},
                                                     {"School1", "S1Discount", "S1Penalty"}};

class SchoolDistributionLayoutTest : public SchoolDistributionTest {
protected:
    SchoolDistributionLayoutTest() { AddDisbDate(5, vb::Date::fromYMD(2019, 3, 15)); }

    void Fill(const Data &data)
    {
        if (data.widest) {
            // The interim title is the longest the heading prints.
            SetInstallation("12", "3", 2);
            gcnWritable.Execute("Update tbl_Twpboro set Twpboro = ?", {kWide});
        }
        for (const char *table : {"TCDistribution", "TCVoidDistribution"})
            for (int n = 0; n < data.rows; ++n) {
                Row r;
                r.recNum = distlayout::RecNum(table[2] == 'V' ? "0302" : "0301", n);
                r.disbNum = "201905";
                if (data.widest) {
                    testsupport::WidenRow(r);
                    // The voids start one row on, so that their sums net the receipts'.
                    r.amounts = distlayout::WidestAmounts(kSchoolBodies, table[2] == 'V' ? n + 1 : n);
                } else {
                    // A void carries its receipt's amounts negated.
                    const int64_t sign = table[2] == 'V' ? -1 : 1;
                    r.amounts = {{"School", M("1234.50") * sign},
                                 {"SDiscount", M("-24.69") * sign},
                                 {"School1", M("100") * sign}};
                }
                Add(table, r);
            }
        if (data.widest)
            testsupport::WidenDatabase(gcnWritable);
    }

    void RunDistribution()
    {
        auto &f = Instance<school::frmPrintDistributionSchool>();
        f.Show();
        f.txtPrintDisbNum.SetText("");
        driver.Type(f.txtPrintDisbNum, "5");
        dialogs.ExpectMessage({"Printing Complete.", "Print Distribution Report", vbOKOnly});
        driver.Click(f.cmdOK);
    }
};

TEST_F(SchoolDistributionLayoutTest, OrdinaryAndWidestData)
{
    for (const Data &data : kData) {
        Fill(data);
        RunDistribution();
        // Receipts and voids each fill more than a page with the widest data,
        // and the grand totals take one more.
        ExpectClean(gcnWritable, "school distribution", data, data.widest ? 5 : 3, "distribution report",
                    testsupport::InstallationRows(gcnWritable));
        for (const char *table : {"TCDistribution", "TCVoidDistribution"})
            gcnWritable.Execute(std::string("Delete from ") + table);
    }
}

} // namespace
