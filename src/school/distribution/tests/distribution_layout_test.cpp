// The layout check over the school distribution report, on ordinary data and on
// the widest data its columns must hold: names of 30 wide letters, 20-character maps, "A9999"
// bills in version 99, amounts of 9,999,999.99 either side of zero, a
// 30-letter municipality, an interim title, and pages that break.
#include "SchoolDistributionFixture.h"
#include "WidestAmounts.h"
#include "frmPrintDistributionSchool.h"

#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

using namespace forms;
using namespace schooldist;

namespace {

const std::string kWide(30, 'W');
const std::vector<distlayout::Body> kSchoolBodies = {{"School", "SDiscount", "SPenalty"},
                                                     {"School1", "S1Discount", "S1Penalty"}};

struct Data {
    const char *name;
    bool widest;
    int rows; // per section; the widest data breaks pages in both
};
const Data kData[] = {{"ordinary", false, 2}, {"widest", true, 61}};

class SchoolDistributionLayoutTest : public SchoolDistributionTest {
protected:
    SchoolDistributionLayoutTest() { AddDisbDate(5, vb::Date::fromYMD(2019, 3, 15)); }

    void Fill(const Data &data)
    {
        if (data.widest) {
            // The interim title is the longest the heading prints.
            SetInstallation("12", "3", 2);
            gcnDatabase.Execute("Update tbl_Twpboro set Twpboro = ?", {kWide});
        }
        for (const char *table : {"TCDistribution", "TCVoidDistribution"})
            for (int n = 0; n < data.rows; ++n) {
                char recNum[24];
                std::snprintf(recNum, sizeof recNum, "2019%s%04d", table[2] == 'V' ? "0302" : "0301", n + 1);
                Row r;
                r.recNum = recNum;
                r.disbNum = "201905";
                if (data.widest) {
                    r.billNo = "A9999";
                    r.adjNo = 99;
                    r.control = "999999";
                    r.name = kWide;
                    r.map = "WW-WWW-WWW-WWWWWWWWW";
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
    void ExpectClean(const char *report, const Data &data, std::size_t minPages)
    {
        ASSERT_EQ(printing::RecordedJobs().size(), 1u) << report << ", " << data.name;
        const printing::Job &job = printing::RecordedJobs().back();
        EXPECT_GE(job.pages.size(), minPages) << report << ", " << data.name;
        EXPECT_LAYOUT_CLEAN(job) << report << ", " << data.name;
        if (HasFailure() && std::getenv("LAYOUT_DUMP"))
            for (const printing::Page &page : job.pages)
                std::cerr << page.Dump();
        printing::ClearRecordedJobs();
    }
};

TEST_F(SchoolDistributionLayoutTest, OrdinaryAndWidestData)
{
    for (const Data &data : kData) {
        Fill(data);
        RunDistribution();
        // Receipts and voids each fill more than a page with the widest data,
        // and the grand totals take one more.
        ExpectClean("school distribution", data, data.widest ? 5 : 3);
        for (const char *table : {"TCDistribution", "TCVoidDistribution"})
            gcnDatabase.Execute(std::string("Delete from ") + table);
    }
}

} // namespace
