// The layout check over the school returns proof and the school tax returns, on
// ordinary data and on the widest: long names of wide letters, two address lines,
// long map numbers, the largest and negative amounts, bills paid in part,
// adjusted bills, a second levy, pages that break before the totals and before
// the closing sections.
#include "SchoolReportsFixture.h"

#include "school/reports/summary/SchoolReturnsProof.h"
#include "school/reports/summary/SchoolTaxReturns.h"

#include "core/Database.h"

#include "reports/returns/tests/WideReturns.h"

#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

using namespace school::testing;
using forms::vbOKOnly;

namespace {

using returns::testing::ExpectHeadingOnEveryPage;
using returns::testing::kWide;

// What a run is filled with.
struct Data {
    const char *name;
    bool wide;        // the widest texts the columns hold
    int bills;        // in the school database
    int interimBills; // in each interim database
    const char *face; // of each levy of a bill
    const char *penaltyPeriod;
    const char *installment, *installmentPenaltyPeriod;
    const char *negative; // the second levy of every other bill, or none
};

void PrintTo(const Data &d, std::ostream *os) { *os << d.name; }

const Data kData[] = {
    {"ordinary", false, 3, 1, "100.00", "110.00", "33.33", "36.66", nullptr},
    // 7 digits before the point; every other bill's second levy is negative, a
    // cent short of its first levy, so the bill is still returned.
    {"widest", true, 100, 12, "9999999.99", "10999999.99", "3333333.33", "3666666.66", "-9999999.98"},
};

class SchoolReturnsLayoutTest : public SchoolReportsTest, public ::testing::WithParamInterface<Data> {
protected:
    void Fill(const Data &d)
    {
        if (d.wide) {
            Execute("Update Millfile set S1TaxName = 'WWWWWWWWWW'");
            Execute("Update tbl_Twpboro set Twpboro = ? where District = ? and Ward = ?", {kWide, district, ward});
            Execute("Update tbl_County set County = ?", {kWide});
        }
        Add(Main(), d, d.bills, true);
        Add(cn1, d, d.interimBills, false);
        Add(cn2, d, d.interimBills, false);
        if (d.wide)
            for (db::Connection cn : {Main(), cn1, cn2})
                returns::testing::WidenProperties(cn);
    }

    void Add(db::Connection cn, const Data &d, int count, bool main)
    {
        for (int n = 1; n <= count; ++n) {
            char billNo[6];
            std::snprintf(billNo, sizeof billNo, d.wide ? "A%04d" : "%5d", n);
            Bill b = Owing(billNo, "DOE JANE", d.face, d.penaltyPeriod);
            if (d.wide)
                returns::testing::Widen(b);
            const bool negative = d.negative && n % 2 == 0;
            b.amounts["School1"] = M(negative ? d.negative : d.face);
            b.amounts["S1Penalty"] = M(negative ? d.negative : d.penaltyPeriod);
            for (const char *i : {"1", "2", "3"}) {
                b.amounts[std::string("Payment") + i] = M(d.installment);
                b.amounts[std::string("PenPayment") + i] = M(d.installmentPenaltyPeriod);
            }
            // In the school database every third bill is paid in part, every
            // fifth adjusted.
            if (main && n % 3 == 0) {
                b.payFlag = "I";
                b.pay1 = "F";
            }
            if (n % 5 == 0)
                b.adjFlag = "A";
            AddBill(cn, b, main);
            if (n % 5 == 0)
                AddAdjustment(cn, b, 99, "A", main);
        }
    }

    static std::size_t PagesWith(const printing::Job &job, const std::string &prefix)
    {
        return std::count_if(job.pages.begin(), job.pages.end(), [&](const printing::Page &page) {
            const std::vector<std::string> texts = Texts(page);
            return std::any_of(texts.begin(), texts.end(),
                               [&](const std::string &t) { return t.rfind(prefix, 0) == 0; });
        });
    }
};

TEST_P(SchoolReturnsLayoutTest, ReturnsProof)
{
    Fill(GetParam());
    school::frmPrintReturnsProof &f = forms::Instance<school::frmPrintReturnsProof>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Job &job = OnlyJob();
    testsupport::LayoutRules rules;
    testsupport::AddMunicipalityCuts(rules, {Main()});
    EXPECT_LAYOUT_CLEAN(job, rules);
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "returns proof",
                                            {{Main(), testsupport::UnpaidBills(testsupport::InstallationRows(Main()))}}));
    ExpectHeadingOnEveryPage(job, "Tax Collector Returns Proof Report - School");
    if (GetParam().wide) {
        EXPECT_GE(job.pages.size(), 3u) << "the bills fill more than one page before the totals";
    }
}

TEST_P(SchoolReturnsLayoutTest, TaxReturns)
{
    Fill(GetParam());
    school::frmPrintLeftForCollectionReport &f = forms::Instance<school::frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
    driver.Click(f.cmdPrint);
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job, testsupport::TaxReturnsCuts({Main(), cn1, cn2}));
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "tax returns",
                                            {{Main(), testsupport::InstallationRows(Main())},
                                             {cn1, testsupport::BillRowsOnly()},
                                             {cn2, testsupport::BillRowsOnly()}}));
    ExpectHeadingOnEveryPage(job, "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR");
    if (GetParam().wide) {
        EXPECT_GE(PagesWith(job, "Page Totals: "), 3u);
    }
}

// A seven-digit penalty fits its column at the line's size but would leave less
// than a blank after the face: the face stands back by what it lacks and the
// penalty keeps its size and edge; a narrower penalty leaves the face at 9050.
TEST_F(SchoolReturnsLayoutTest, AFaceStandsBackABlankFromASevenDigitPenalty)
{
    struct Case {
        const char *billNo, *face, *penaltyPeriod, *penalty;
        bool standsBack;
    };
    const Case cases[] = {
        {"    1", "9999999.99", "10999999.99", "1,000,000.00", true},
        {"    2", "99999.99", "109999.99", "10,000.00", false},
    };
    for (const Case &c : cases)
        AddBill(Owing(c.billNo, std::string("OWNER ") + c.billNo[4], c.face, c.penaltyPeriod));
    school::frmPrintLeftForCollectionReport &f = forms::Instance<school::frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
    driver.Click(f.cmdPrint);
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job);
    const printing::Page &page = job.pages.front();
    printing::PrinterObject &p = printing::Printer();
    p.ScaleMode(printing::vbTwips);
    for (const Case &c : cases) {
        const printing::Item *penalty = page.FindText(c.penalty);
        ASSERT_NE(penalty, nullptr) << c.penalty;
        // The face on the penalty's line.
        const printing::Item *face = nullptr;
        for (const printing::Item *t : page.Texts())
            if (std::abs(t->y - penalty->y) < 1 && t->x < penalty->x && t->x > 7350 && !face)
                face = t;
        ASSERT_NE(face, nullptr) << c.penalty;
        p.FontName(penalty->font.name);
        p.FontSize(penalty->font.size);
        p.FontBold(penalty->font.bold);
        const double blank = p.TextWidth(" ");
        const double faceEnd = face->x + face->width;
        EXPECT_EQ(penalty->font.size, 7) << c.penalty;
        EXPECT_EQ(face->font.size, 7) << c.penalty;
        EXPECT_NEAR(penalty->x + penalty->width, 9900, 1.0) << c.penalty;
        if (c.standsBack) {
            EXPECT_NEAR(penalty->x - faceEnd, blank, 1.0) << c.penalty;
            EXPECT_LT(faceEnd, 9049) << c.penalty;
        } else {
            EXPECT_NEAR(faceEnd, 9050, 1.0) << c.penalty;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, SchoolReturnsLayoutTest, ::testing::ValuesIn(kData),
                         [](const ::testing::TestParamInfo<Data> &info) { return std::string(info.param.name); });

} // namespace
