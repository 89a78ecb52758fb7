// The layout check over the returns proof and the tax returns, on ordinary data
// and on the widest: long names of wide letters, two address lines, long map
// numbers, the largest and negative amounts, adjusted bills, every body named,
// pages that break before the totals and before the closing sections.
#include "ReturnsFixture.h"
#include "WideReturns.h"

#include "reports/returns/frmPrintLeftForCollectionReport.h"
#include "reports/returns/frmPrintReturnsProof.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/SheetPlacement.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>

using core::gcnWritable;

using namespace returns::testing;
using forms::vbOKOnly;

namespace {

const char *kBodies[] = {"C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};

// What a run is filled with.
struct Data {
    const char *name;
    bool wide;           // the widest texts the columns hold
    int bills;           // in the main database
    int interimBills;    // in the interim #1 database
    const char *face;    // of every body of a bill
    const char *penaltyPeriod;
    const char *negative; // of every other body of every other bill, or none
};

void PrintTo(const Data &d, std::ostream *os) { *os << d.name; }

const Data kData[] = {
    {"ordinary", false, 2, 1, "100.00", "110.00", nullptr},
    // 7 digits before the point; three bodies of every other bill negative, so
    // that its sum stays above zero and it is returned.
    {"widest", true, 70, 12, "9999999.99", "10999999.99", "-9999999.99"},
};

// The sum rules stand 5 twips above the total lines, on the foot of the figure
// above them, as the report draws them: each rule with the figure it underlines
// (where it was drawn: the check takes a fitted page as drawn).
std::vector<testsupport::LayoutException> SumRules(const printing::Job &job)
{
    std::vector<testsupport::LayoutException> rules;
    for (const printing::Page &printed : job.pages) {
        const printing::Page page = printed.AsDrawn();
        for (const printing::Item &it : page.items)
            if (it.kind == printing::ItemKind::Line && it.y == it.y2 && std::abs(it.x2 - it.x) < 1000)
                rules.push_back({"sum rule under its figure", page.number, testsupport::ItemAt(it.pageX, it.pageY),
                                 testsupport::TextEndingAt(it.pageX2, it.pageY)});
    }
    return rules;
}

class ReturnsLayoutTest : public ReturnsTest, public ::testing::WithParamInterface<Data> {
protected:
    void Fill(const Data &d)
    {
        if (d.wide) {
            // Local names ending in "TOT" count as totals in the closing
            // sections, each with an empty line after it: they spill onto a
            // second page. The title is the interim one, the longest.
            SetSpecialTaxes({"WWWWWWWWWW"}, {"WWWWWW TOT", "WWWWWW TOT", "WWWWWW TOT", "WWWWWWWWWW"});
            Execute("Update tbl_District set IntNo = 1");
            Execute("Update Millfile set S1TaxName = 'WWWWWWWWWW' where District = '00' and Ward = '0'");
            Execute("Update tbl_Twpboro set Twpboro = ?, BTFlag = 'B' where District = ? and Ward = ?",
                    {kWide, district, ward});
            Execute("Update tbl_County set County = ?", {kWide});
        }
        Add(gcnWritable(), d, d.bills);
        Add(cnInterim, d, d.interimBills);
        if (d.wide)
            for (db::Connection cn : {gcnWritable(), cnInterim})
                WidenProperties(cn);
    }

    void Add(db::Connection cn, const Data &d, int count)
    {
        for (int n = 1; n <= count; ++n) {
            char billNo[6];
            std::snprintf(billNo, sizeof billNo, d.wide ? "A%04d" : "%5d", n);
            Bill b = Owing(billNo, "DOE JANE", d.face, d.penaltyPeriod);
            if (d.wide)
                Widen(b);
            for (std::size_t i = 0; i < std::size(kBodies); ++i) {
                const bool negative = d.negative && n % 2 == 0 && i % 2 == 0;
                b.amounts[kBodies[i]] = M(negative ? d.negative : d.face);
                b.amounts[std::string("P") + kBodies[i]] = M(negative ? d.negative : d.penaltyPeriod);
            }
            // Every fifth bill is adjusted; its current version is adjustment 99.
            if (d.wide && n % 5 == 0)
                b.adjFlag = "A";
            AddBill(cn, b);
            if (b.adjFlag == "A")
                AddAdjustment(cn, b, 99);
        }
    }
};

TEST_P(ReturnsLayoutTest, ReturnsProof)
{
    Fill(GetParam());
    frmPrintReturnsProof &f = forms::Instance<frmPrintReturnsProof>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job, testsupport::ReturnsProofCuts({gcnWritable(), cnInterim}));
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "returns proof",
                                            {{gcnWritable(), testsupport::UnpaidBills(testsupport::InstallationRows(district, ward))}}));
    ExpectHeadingOnEveryPage(job, GetParam().wide ? "Tax Collector Returns Proof Report - County/Borough Interim #1"
                                                  : "Tax Collector Returns Proof Report - County/Township");
    if (GetParam().wide) {
        EXPECT_GE(job.pages.size(), 3u) << "the bills fill more than one page before the totals";
    }
}

TEST_P(ReturnsLayoutTest, TaxReturns)
{
    Fill(GetParam());
    frmPrintLeftForCollectionReport &f = forms::Instance<frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
    driver.Click(f.cmdPrint);
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job, testsupport::LayoutRules{SumRules(job), testsupport::TaxReturnsCuts({gcnWritable(), cnInterim}).cuts});
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "tax returns",
                                            {{gcnWritable(), testsupport::InstallationRows(district, ward)},
                                             {cnInterim, testsupport::BillRowsOnly()}}));
    ExpectHeadingOnEveryPage(job, "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR");
    if (GetParam().wide) {
        // Entries break before the page totals of several pages, and the
        // closing sections before the certification.
        std::size_t pageTotals = 0, closingPages = 0;
        for (const printing::Page &page : job.pages) {
            const std::vector<std::string> texts = Texts(page);
            pageTotals += std::count_if(texts.begin(), texts.end(),
                                        [](const std::string &t) { return t.rfind("Page Totals: ", 0) == 0; });
            closingPages += std::count(texts.begin(), texts.end(), "Total Returns");
        }
        EXPECT_GE(pageTotals, 3u);
        EXPECT_GE(closingPages, 2u);
    }
}

// Upright letter areas of other widths than the PDF printer's 11520 twips: the
// band keeps its place where it fits and otherwise moves left by what its
// right-hand column lacks, the whole job on the area and laid out as before; on
// an area narrower than the band the report keeps its place on the PDF
// printer's area and the printer fits each page onto its own, scaled evenly,
// telling the collector once before "Printing Complete."; on an area it
// would fit only below the smallest scale the printer is given nothing.
TEST_P(ReturnsLayoutTest, TaxReturnsOnNarrowerAndWiderAreas)
{
    struct Case {
        const char *name;
        printing::RecordingPrinter::Margins margins;
        std::optional<double> origin; // right of the area's left edge; none: not printed
        bool fitted = false;          // origin as drawn on the PDF printer's area
    };
    const Case cases[] = {
        {"a full page", {0, 0, 0, 0}, 700},
        {"half an inch at the left", {720, 360, 360, 360}, 409},
        {"half an inch at the right", {360, 360, 720, 360}, 409},
        // 10260 twips across, the least in whole points that holds the
        // band's 10251: its left end 9 twips in from the area's edge.
        {"as wide as the band", {980, 360, 1000, 360}, -491},
        {"an inch at either side", {1440, 360, 1440, 360}, 700, true},
        // 5760 twips across: the band would have to print at little more than half its size.
        {"two inches and a quarter at either side", {3240, 360, 3240, 360}, std::nullopt},
    };
    Fill(GetParam());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printing::InstallRecordingPrinters({{"Office Laser", true, c.margins}});
        frmPrintLeftForCollectionReport &f = forms::Instance<frmPrintLeftForCollectionReport>();
        f.Show();
        if (!c.origin) {
            testsupport::AnsweredMessages kept;
            driver.Click(f.cmdPrint);
            ASSERT_EQ(kept.said.size(), 1u) << ::testing::PrintToString(kept.said);
            const std::string &said = kept.said[0];
            EXPECT_EQ(said.rfind("The report was not printed.\r\nThe printer \"Office Laser\" cannot print where this "
                                 "document prints on the paper: it prints no nearer the edge of the paper than 2.25 in "
                                 "at the left and 2.25 in at the right, and this document would fit inside that only "
                                 "at ",
                                 0),
                      0u)
                << said;
            EXPECT_TRUE(said.ends_with(" % of its size, smaller than the 85 % it may print at.\r\nNothing was "
                                       "printed.\r\nChoose in Printers a printer that prints nearer the edge of the "
                                       "paper, then print again."))
                << said;
            EXPECT_TRUE(printing::RecordedJobs().empty());
            EXPECT_FALSE(printing::RefusedPages().empty());
            f.Unload();
            continue;
        }
        if (c.fitted) {
            // How much the pages shrink is the printer's to word: read, not scripted.
            testsupport::AnsweredMessages kept;
            driver.Click(f.cmdPrint);
            ASSERT_EQ(kept.said.size(), 2u) << ::testing::PrintToString(kept.said);
            EXPECT_TRUE(testsupport::IsFitNotice(kept.said[0])) << kept.said[0];
            // The band reaches past the right edge only.
            EXPECT_NE(kept.said[0].find("than 1.00 in at the right: "), std::string::npos)
                << kept.said[0];
            EXPECT_EQ(kept.said[1], "Printing Complete.");
        } else {
            dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
            driver.Click(f.cmdPrint);
            dialogs.Verify();
        }
        const printing::Job &job = OnlyJob();
        EXPECT_TRUE(printing::RefusedPages().empty());
        EXPECT_LAYOUT_CLEAN(job, testsupport::LayoutRules{
                                     SumRules(job), testsupport::TaxReturnsCuts({gcnWritable(), cnInterim}, *c.origin).cuts});
        for (const printing::Page &printed : job.pages) {
            EXPECT_EQ(printed.fit.has_value(), c.fitted);
            if (printed.fit) {
                EXPECT_GE(printed.fit->scale, printing::PrinterObject::SmallestFit);
            }
            const printing::Page page = printed.AsDrawn();
            const printing::Item *number = page.FindText("Page: " + std::to_string(page.number));
            ASSERT_NE(number, nullptr);
            EXPECT_NEAR(number->pageX - number->x, *c.origin, 1e-6);
            EXPECT_NEAR(number->x + number->width, 10750, 0.5);
        }
    }
}

// Where a figure is wider than its column it keeps its right edge and the foot
// of its line in a smaller size; a figure that fits keeps the report's size.
class ReturnsFitTest : public ReturnsTest {
protected:
    static const printing::Item &One(const printing::Page &page, const std::string &text)
    {
        const printing::Item *item = page.FindText(text);
        if (!item)
            throw std::runtime_error("no text " + text);
        return *item;
    }
    struct Expected {
        const char *text;
        double size;
        double rightEdge; // program coordinates; for the proof back from the printable width
    };
    static void ExpectFigures(const printing::Page &page, const printing::Item &lineMate,
                              const std::vector<Expected> &figures, double width)
    {
        for (const Expected &e : figures) {
            const printing::Item &item = One(page, e.text);
            EXPECT_EQ(item.font.size, e.size) << e.text;
            EXPECT_NEAR(item.x + item.width, width - e.rightEdge, 1.0) << e.text;
            EXPECT_NEAR(item.y + item.height, lineMate.y + lineMate.height, 1.0) << e.text;
        }
    }
};

TEST_F(ReturnsFitTest, ProofFiguresTooWideForTheirColumnPrintSmaller)
{
    Bill b = Owing("    1", "DOE JANE", "9999999.98", "9999999.98");
    b.amounts["C1Face"] = M("9999999.99");
    b.amounts["Twp"] = M("-9999999.97");
    b.amounts["S1Face"] = M("999999.99");
    AddBill(b);
    frmPrintReturnsProof &f = forms::Instance<frmPrintReturnsProof>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
    driver.Click(f.cmdOK);
    const printing::Page &page = OnlyJob().pages.front();
    // The first column has the name on its left, which is cut instead.
    ExpectFigures(page, One(page, "DOE JANE"),
                  {{"$9,999,999.98", 8, 7500},
                   {"$9,999,999.99", 7, 6500},
                   {"-$9,999,999.97", 7, 4500},
                   {"$999,999.99", 8, 3500},
                   {"$10,999,999.99", 8, 0}},
                  page.width);
}

TEST_F(ReturnsFitTest, TaxLineFiguresTooWideForTheirColumnPrintSmaller)
{
    Bill b = Owing("    1", "DOE JANE", "9999999.99", "10999999.99");
    b.land = 9999999;
    b.impr = 10000000;
    AddBill(b);
    frmPrintLeftForCollectionReport &f = forms::Instance<frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
    driver.Click(f.cmdPrint);
    const printing::Page &page = OnlyJob().pages.front();
    // Face, penalty and total of "County R/E": the face has the label on its
    // left, the penalty fits its 850 twips, the total does not.
    const printing::Item &label = One(page, "County R/E");
    ExpectFigures(page, label, {{"1,000,000.00", 7, -9900}, {"10,999,999.99", 6, -10750}}, 0);
    EXPECT_EQ(page.FindText("9,999,999.99")->font.size, 7);
    // An assessment too wide for its place moves its label left of it; one
    // that fits leaves the label at 6250.
    const printing::Item &land = One(page, "Land");
    EXPECT_NEAR(land.x, 6250, 0.5);
    const printing::Item &sum = One(page, "19999999");
    const auto texts = page.Texts();
    const auto totalAt = std::find_if(texts.begin(), texts.end(), [&](const printing::Item *t) {
        return t->text == "Total" && std::abs(t->y - sum.y) < 1;
    });
    ASSERT_NE(totalAt, texts.end());
    const printing::Item &total = **totalAt;
    EXPECT_LT(total.x, 6250);
    EXPECT_LE(total.x + total.width, sum.x - 20);
    EXPECT_NEAR(sum.x + sum.width, 7200, 1.0);
}

// A seven-digit amount fits its 850 twips but would leave less than a blank
// after the figure before it: that one stands back by what it lacks, the wide
// one keeps its size and edge. An amount that must shrink anyway, or a narrower
// one, leaves the figure before it at its column's edge. The sum rules end under
// the figures above them.
TEST_F(ReturnsFitTest, AFigureStandsBackABlankFromASevenDigitAmountAfterIt)
{
    struct Case {
        const char *label;
        const char *figures[3]; // face, penalty, total
        bool standsBack[2];     // face, penalty
    };
    const Case cases[] = {
        {"County R/E", {"999,999.99", "100,000.00", "1,099,999.99"}, {false, true}},
        {"Library", {"9,999,999.99", "1,000,000.00", "10,999,999.99"}, {true, false}},
        {"County Tot", {"10,999,999.98", "1,100,000.00", "12,099,999.98"}, {true, false}},
        {"Twp R/E", {"8,888,888.88", "10,000,000.00", "18,888,888.88"}, {false, false}},
        {"Total Tax", {"19,888,888.86", "11,100,000.00", "30,988,888.86"}, {false, false}},
    };
    // Only the second county levy is named: "County Tot" follows its line.
    Execute("Update Millfile set S1TaxName = 'LIBRARY' where District = '00' and Ward = '0'");
    Execute("Update Spectax set Desc1 = '' where District = '00'");
    Bill b = Owing("    1", "DOE JANE", "999999.99", "1099999.99");
    b.amounts["C1Face"] = M("9999999.99");
    b.amounts["PC1Face"] = M("10999999.99");
    b.amounts["Twp"] = M("8888888.88");
    b.amounts["PTwp"] = M("18888888.88");
    AddBill(b);
    frmPrintLeftForCollectionReport &f = forms::Instance<frmPrintLeftForCollectionReport>();
    f.Show();
    dialogs.ExpectMessage({"Printing Complete.", "Print Returns Report", vbOKOnly});
    driver.Click(f.cmdPrint);
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job, testsupport::LayoutRules{SumRules(job), testsupport::TaxReturnsCuts({gcnWritable(), cnInterim}).cuts});
    const printing::Page &page = job.pages.front();
    const auto texts = page.Texts();
    // `text` on the line of the bill's block that `label` heads.
    const auto onLine = [&](const printing::Item &label, const std::string &text) -> const printing::Item * {
        for (const printing::Item *t : texts)
            if (t->text == text && std::abs(t->y + t->height - (label.y + label.height)) < 1)
                return t;
        return nullptr;
    };
    printing::PrinterObject &p = printing::Printer();
    p.ScaleMode(printing::vbTwips);
    p.FontName(One(page, "Library").font.name);
    p.FontSize(7);
    p.FontBold(true);
    const double blank = p.TextWidth(" ");
    const double edges[] = {9050, 9900, 10750};
    std::map<std::string, double> faceEnds;
    for (const Case &c : cases) {
        const printing::Item &label = One(page, c.label);
        const printing::Item *figures[3];
        for (int i = 0; i < 3; ++i) {
            figures[i] = onLine(label, c.figures[i]);
            ASSERT_NE(figures[i], nullptr) << c.label << " " << c.figures[i];
        }
        faceEnds[c.label] = figures[0]->x + figures[0]->width;
        EXPECT_EQ(figures[0]->font.size, 7) << c.label;
        EXPECT_NEAR(figures[2]->x + figures[2]->width, edges[2], 1.0) << c.label;
        for (int i = 0; i < 2; ++i) {
            const double end = figures[i]->x + figures[i]->width;
            const double gap = figures[i + 1]->x - end;
            EXPECT_GE(gap, blank - 1) << c.label << " " << c.figures[i];
            if (c.standsBack[i]) {
                // Just a blank, and the figure after it keeps the line's size.
                EXPECT_NEAR(gap, blank, 1.0) << c.label << " " << c.figures[i];
                EXPECT_LT(end, edges[i] - 1) << c.label << " " << c.figures[i];
                EXPECT_EQ(figures[i + 1]->font.size, 7) << c.label << " " << c.figures[i + 1];
            } else {
                EXPECT_NEAR(end, edges[i], 1.0) << c.label << " " << c.figures[i];
            }
        }
    }
    // The face rule of "County Tot" ends under the Library face, that of
    // "Total Tax" under the township's.
    for (const auto &[total, above] : {std::pair{"County Tot", "Library"}, std::pair{"Total Tax", "Twp R/E"}}) {
        const printing::Item &label = One(page, total);
        const bool ruled = std::any_of(page.items.begin(), page.items.end(), [&](const printing::Item &it) {
            return it.kind == printing::ItemKind::Line && std::abs(it.y - (label.y - 5)) < 1 &&
                   std::abs(it.x2 - faceEnds[above]) < 1;
        });
        EXPECT_TRUE(ruled) << total;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ReturnsLayoutTest, ::testing::ValuesIn(kData),
                         [](const ::testing::TestParamInfo<Data> &info) { return std::string(info.param.name); });

} // namespace
