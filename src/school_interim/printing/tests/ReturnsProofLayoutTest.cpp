// The interim returns proof through the layout check on both interim files, on
// ordinary data and on the widest: every text at the length the file stores,
// the largest and negative amounts, adjusted bills, pages that break before the
// totals.
#include "InterimPrintFixture.h"

#include "school_interim/printing/frmPrintReturnsProof.h"

#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/WidestTexts.h"
#include "reports/returns/tests/WideReturns.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>

using core::gcnWritable;

namespace school_interim::testing {
namespace {

using forms::vbOKOnly;

// What a run is filled with, besides the fixture's one bill.
struct Data {
    const char *name;
    bool wide;            // the widest texts the columns hold
    int bills;
    const char *face;     // of each levy of a bill
    const char *negative; // the second levy of every other bill, or none
};

void PrintTo(const Data &d, std::ostream *os) { *os << d.name; }

const Data kData[] = {
    {"ordinary", false, 3, "100.00", nullptr},
    // 7 digits before the point; a negative second levy a cent short of the
    // first keeps the bill returned.
    {"widest", true, 100, "9999999.99", "-9999999.98"},
};

class InterimReturnsProofLayoutTest : public InterimPrintTest,
                                      public ::testing::WithParamInterface<std::tuple<Data, Edition>> {
protected:
    InterimReturnsProofLayoutTest() : InterimPrintTest(std::get<1>(GetParam())) {}

    void Fill(const Data &d)
    {
        using testsupport::kWide;
        if (d.wide)
            Execute("Update tbl_Twpboro set Twpboro = ?", {kWide});
        for (int n = 1; n <= d.bills; ++n) {
            char billNo[6];
            std::snprintf(billNo, sizeof billNo, d.wide ? "A%04d" : "%5d", n + 100);
            const bool negative = d.negative && n % 2 == 0;
            const vb::Currency face = Money(d.face);
            const vb::Currency second = Money(negative ? d.negative : d.face);
            // Every fifth bill is adjusted; its current version is adjustment 99.
            const std::string adjFlag = n % 5 == 0 ? "A" : " ";
            Execute("Insert into TCMaster (BillNo, Control, Name, Map, PayFlag, AdjFlag, School, School1, SPenalty, "
                    "S1Penalty) values (?, ?, ?, ?, ' ', ?, ?, ?, ?, ?)",
                    {std::string(billNo), d.wide ? testsupport::kWideControl : "000001", d.wide ? kWide : "DOE JANE",
                     d.wide ? testsupport::kWideMap : "01-02-003", adjFlag, face, second, face, second});
            if (adjFlag == "A")
                Execute("Insert into TCAdjust (BillNo, Control, AdjNo, Name, Map, School, School1, SPenalty, "
                        "S1Penalty, AdjFlag) values (?, '000001', 99, 'ADJUSTED', '01', ?, ?, ?, ?, 'A')",
                        {std::string(billNo), face, second, face, second});
        }
        if (d.wide)
            returns::testing::WidenProperties(gcnWritable);
    }
};

TEST_P(InterimReturnsProofLayoutTest, IsClean)
{
    const Data &data = std::get<0>(GetParam());
    // The fixture's installation is of interim 1 on either file.
    const std::string heading = "Tax Collector Returns Proof Report - School Interim #1";
    Fill(data);
    auto &form = forms::Instance<frmPrintReturnsProof>();
    form.Show();
    const std::size_t before = printing::RecordedJobs().size();
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
    driver.Click(form.cmdOK);
    const std::vector<printing::Page> &pages = NewJob(before);
    testsupport::LayoutRules rules;
    testsupport::AddMunicipalityCuts(rules, {gcnWritable});
    EXPECT_LAYOUT_CLEAN(printing::RecordedJobs().back(), rules);
    EXPECT_TRUE(testsupport::PrintsItsTexts(printing::RecordedJobs().back(), "returns proof",
                                            {{gcnWritable, testsupport::UnpaidBills(testsupport::InstallationRows(gcnWritable))}}));
    for (const printing::Page &page : pages) {
        const auto texts = page.Texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const printing::Item *t) { return t->text == heading; }))
            << "page " << page.number << " has no heading";
    }
    if (data.wide) {
        EXPECT_GE(pages.size(), 3u) << "the bills fill more than one page before the totals";
    }
}

INSTANTIATE_TEST_SUITE_P(Data, InterimReturnsProofLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kData),
                                            ::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Edition::SchoolInterim1 ? "Interim1" : "Interim2");
                         });

} // namespace
} // namespace school_interim::testing
