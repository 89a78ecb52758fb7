// The layout check on small hand-made jobs: each fault it exists for, a clean
// layout, and a declared exception.
#include "layout/CountyBillCuts.h"
#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/SchoolBillCuts.h"
#include "layout/WidestData.h"

#include "tools/Schema.h"

#include "TempDatabase.h"
#include "db/Recordset.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace printing;
using namespace testsupport;

namespace {

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRecordingPrinters({{"Layout Laser"}});
        auto &p = Printer();
        p.FontName("ARIAL");
        p.FontSize(10);
    }
    void text(double x, double y, std::string_view s)
    {
        Printer().CurrentX(x);
        Printer().CurrentY(y);
        Printer().Print(s);
    }
    // The job's items as drawn on the printer's area: the check must find
    // what the printer would have to fit, so the printer's own fit is taken back.
    const Job &finish()
    {
        (void)Printer().EndDoc();
        drawn = RecordedJobs().back();
        for (Page &page : drawn.pages) {
            Page items = page.AsDrawn();
            page.items = std::move(items.items);
            page.fit.reset();
        }
        return drawn;
    }
    Job drawn;
};

TEST_F(LayoutCheckTest, CleanLayoutPasses)
{
    auto &p = Printer();
    const double line = p.TextHeight();
    text(500, 500, "Name");
    text(500, 500 + line, "Address");     // the next line touches, it does not overlap
    text(500 + p.TextWidth("Name"), 500, "Street");
    p.Line(Point{400, 400}, Point{4000, 500 + 2 * line}, B); // a box around them
    p.Line(Point{0, 3000}, Point{p.ScaleWidth(), 3000});
    text(500, 3000, "Below the rule");
    // Blanks print nothing: a right-aligned figure padded on its left does not hit the label.
    text(5000, 4000, "Total:");
    text(5000, 4000, "              1.00");
    EXPECT_LAYOUT_CLEAN(finish());
}

TEST_F(LayoutCheckTest, FindsEachFault)
{
    auto &p = Printer();
    const double half = p.TextHeight() / 2;
    text(500, 500, "TOTAL TAX DUE");
    text(700, 500 + half, "Taxes are due");                            // overlaps the first
    text(p.ScaleWidth() - p.TextWidth("BILL #") / 2, 2000, "BILL #");  // past the right edge
    text(500, p.ScaleHeight() - half, "Last line");                    // below the bottom
    p.Line(Point{0, 4000 + half}, Point{p.ScaleWidth(), 4000 + half});
    text(500, 4000, "Payable to:");                                    // a cut line through it
    p.Line(Point{3000, 5000}, Point{6000, 6000}, B);
    text(2500, 5500, "Over the edge");                                 // the box's left edge through it
    p.NewPage();
    text(500, 500, "Clean second page");
    const auto faults = CheckLayout(finish());

    ASSERT_EQ(faults.size(), 5u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("page 1: \"BILL #\""), std::string::npos);
    EXPECT_NE(faults[0].find("leaves the printable area"), std::string::npos);
    EXPECT_NE(faults[1].find("\"Last line\""), std::string::npos);
    EXPECT_NE(faults[2].find("\"TOTAL TAX DUE\""), std::string::npos);
    EXPECT_NE(faults[2].find("overlaps \"Taxes are due\""), std::string::npos);
    EXPECT_NE(faults[3].find("\"Payable to:\""), std::string::npos);
    EXPECT_NE(faults[3].find("crosses the line"), std::string::npos);
    EXPECT_NE(faults[4].find("\"Over the edge\""), std::string::npos);
    EXPECT_NE(faults[4].find("crosses the box"), std::string::npos);

    const auto result = LayoutIsClean(RecordedJobs().back());
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(faults[2]), std::string::npos);
}

TEST_F(LayoutCheckTest, DeclaredExceptionsExcuseOnlyTheirPairOnTheirPage)
{
    auto &p = Printer();
    const double half = p.TextHeight() / 2;
    text(500, 500, "PAID");
    text(600, 500 + half, "Amount 10.00");       // stamped over on purpose
    text(600, 3000 + half, "Amount 10.00");
    text(500, 3000, "PAID");                     // the same texts elsewhere: not excused
    p.Line(Point{0, 6000 + half}, Point{p.ScaleWidth(), 6000 + half});
    text(500, 6000, "On the line");              // excused for this rule only
    p.NewPage();
    text(500, 500, "PAID");                      // the same place on another page: not excused
    text(600, 500 + half, "Amount 10.00");
    const Job &job = finish();

    const std::vector<LayoutException> exceptions{
        {"stamp over the amount", 1, ItemAt(500, 500), ItemAt(600, 500 + half)},
        {"caption on its rule", 1, ItemAt(500, 6000), ItemAt(0, 6000 + half)},
    };
    const auto faults = CheckLayout(job, exceptions);
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("page 1: \"Amount 10.00\" [x 600-"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("y 3"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("page 2: \"PAID\""), std::string::npos) << faults[1];
    EXPECT_EQ(CheckLayout(job).size(), 4u);
}

// A white text needs a dark fill under the whole of it; any text is lost on a
// fill of its own colour; an opaque text paints its blanks; a mark (rule, box,
// cut line) may run past the printable area, as it is drawn clipped to it, but
// a text with a letter or figure may not.
TEST_F(LayoutCheckTest, FindsTextsLostOnTheirBackgroundAndDrawingOffThePage)
{
    auto &p = Printer();
    p.Line(Point{500, 500}, Step(3000, 300), BF);
    p.ForeColor(vbWhite);
    text(600, 520, "ON THE BAR");                              // clean
    text(3000, 520, "PAST THE BAR");                           // runs off it, white on white
    text(600, 2000, "NO BAR");                                 // white on the paper
    p.ForeColor(vbBlack);
    p.Line(Point{500, 1000}, Step(3000, 300), BF);
    text(600, 1020, "BLACK ON BLACK");
    p.FontTransparent(false);
    text(5000, 3000, "Total:");
    // Its digits start where the label ends; its blanks paint over the label.
    text(5000 + p.TextWidth("Total:") - p.TextWidth("      "), 3000, "      9.99");
    p.FontTransparent(true);
    p.Line(Point{-200, 4000}, Point{1000, 4000});               // starts left of the area
    p.Line(Point{1000, 4500}, Step(p.ScaleWidth(), 300), B);    // ends past the right edge
    p.CurrentX(-300);                                          // a cut line from the paper's edge
    p.CurrentY(5000);
    p.PrintRule("-  -  -  -  -  -  -");
    text(-300, 5500, "- 5 -");                                 // a page number
    text(-300, 6000, "----");                                  // a check number as stored
    text(-300, 6500, "'");                                     // an apostrophe, alone
    const auto faults = CheckLayout(finish());

    const auto has = [&](const std::string &a, const std::string &b) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string &f) {
            return f.find(a) != std::string::npos && f.find(b) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("\"PAST THE BAR\"", "white on the white paper")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(has("\"NO BAR\"", "white on the white paper"));
    EXPECT_TRUE(has("\"BLACK ON BLACK\"", "fill of its own colour"));
    EXPECT_TRUE(has("\"Total:\"", "overlaps \"      9.99\""));
    EXPECT_FALSE(has("the line (-200,4000)", ""));
    EXPECT_FALSE(has("the box (1000,4500)", ""));
    EXPECT_FALSE(has("\"-  -  -", "")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(has("\"- 5 -\"", "leaves the printable area"));
    // A mark by the document's declaration, never by its characters.
    EXPECT_TRUE(has("\"----\"", "leaves the printable area"));
    EXPECT_TRUE(has("\"'\"", "leaves the printable area"));
    EXPECT_FALSE(has("\"ON THE BAR\"", "")) << ::testing::PrintToString(faults);
}

// Every text the printer cuts to a width is a fault unless it drops only blanks
// or the layout cuts that text's tail on purpose.
TEST_F(LayoutCheckTest, ReportsWhatACutDrops)
{
    auto &p = Printer();
    const std::string city = "WWWWWWWWWWWWWWWWWWWWWWWWW PA  17001";
    const std::string name(25, 'M');
    text(500, 500, p.CutToWidth(city, 3000));
    text(500, 800, p.CutToWidth(name, 2000));
    text(500, 1100, p.CutToWidth("SHORT      ", p.TextWidth("SHORT")));  // only blanks go
    text(500, 1400, p.CutToWidth("FITS", 3000));
    const Job &job = finish();
    ASSERT_EQ(job.cuts.size(), 3u);

    const auto faults = CheckLayout(job, LayoutRules{{}, {{"the name column", name, {}}}});
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("page 1: the cut of \"" + city + "\" drops \""), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("17001\""), std::string::npos) << faults[0];
    EXPECT_EQ(CheckLayout(job).size(), 2u) << ::testing::PrintToString(CheckLayout(job));
}

// Leading blanks count: a name whose leading blanks take its whole room loses
// all of it, which no rule for its tail excuses; a cut that drops blanks of
// any kind (here no-break ones) drops nothing.
TEST_F(LayoutCheckTest, ACutThatKeepsOnlyLeadingBlanksDropsTheWholeText)
{
    auto &p = Printer();
    const std::string padded = std::string(12, ' ') + "SMITH JOHN";
    text(500, 500, p.CutToWidth(padded, p.TextWidth(std::string(12, ' '))));
    text(500, 800, p.CutToWidth("JONES\xc2\xa0\xc2\xa0\xc2\xa0", p.TextWidth("JONES")));
    const Job &job = finish();
    ASSERT_EQ(job.cuts.size(), 2u);
    const auto faults = CheckLayout(job, LayoutRules{{}, {{"the name column", "", {}}}});
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("the cut of \"" + padded + "\" drops \"SMITH JOHN\""), std::string::npos) << faults[0];
}

// A cut is excused by where it prints, not by what it cuts: the same name cut
// in its column and in a payee line is a fault in the payee line only.
TEST_F(LayoutCheckTest, ExcusesACutOnlyWhereTheLayoutCutsIt)
{
    auto &p = Printer();
    const std::string name = "UPPER MOUNT BETHEL TOWNSHIP";
    text(900, 500, p.CutToWidth(name, 1500));                    // the name column
    text(600, 800, p.CutToWidth(name, 1500) + " Tax Coll.");     // a payee line
    const Job &job = finish();
    ASSERT_EQ(job.cuts.size(), 2u);

    const LayoutRules column{{}, {{"the name column", "", TextStartingAt(900)}}};
    const auto faults = CheckLayout(job, column);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("the cut of \"" + name + "\""), std::string::npos) << faults[0];
    EXPECT_EQ(CheckLayout(job).size(), 2u);
    EXPECT_EQ(CheckLayout(job, LayoutRules{{}, {{"anywhere", name, {}}}}).size(), 0u);
}

// An excuse by role covers the texts the data holds in its columns, in its
// place: the taxpayer's name cut in the name's place passes, an address line
// cut in that same place does not, nor the name cut in another place.
TEST_F(LayoutCheckTest, ExcusesACutByTheRoleOfItsText)
{
    fixtures::TempDatabase file(Edition::County);
    db::Connection cn = file.open();
    const std::string name = "C/O ESTATE OF MARIA NUNEZ-PENA", address = "NORTH SEWICKLEY TOWNSHIP OFFICE";
    cn.Execute("Insert into TCMaster (BillNo, Name, Addr1) values ('00001', ?, ?)", {name, address});
    auto &p = Printer();
    text(900, 500, p.CutToWidth(name, 1500));
    text(900, 800, p.CutToWidth(address, 1500));
    text(3000, 1100, p.CutToWidth(name, 1500));
    const Job &job = finish();
    ASSERT_EQ(job.cuts.size(), 3u);
    const LayoutRules rules{{}, CutsOfRole(cn, "the taxpayer's name", {"TCMaster.Name", "NoSuchTable.Name"},
                                           TextStartingAt(900))};
    const auto faults = CheckLayout(job, rules);
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("the cut of \"" + address + "\""), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("(3000,"), std::string::npos) << faults[1];
}

// The documents' excuses are by role: on a file whose every text column holds
// its own name, the cuts the shared rule sets excuse are texts of names and
// descriptions only, and none is excused for any text at all. Every text column
// of the schema is offered; the mortgage report's payor (a text of the payment
// file, not of the data) and the coupon bill's rules (in its own test) are not
// among these sets.
TEST(LayoutRuleSets, ExcuseOnlyTheTextsOfANameOrDescription)
{
    const std::set<std::string> roles{"TCMaster.Name",     "TCAdjust.Name",      "TCAddress.Name",
                                      "TCMaster.Desc1",    "TCMaster.Desc2",     "TCMaster.Desc3",
                                      "TCMaster.LDesc",    "TCAdjust.Desc1",     "TCAdjust.Desc2",
                                      "TCAdjust.Desc3",    "TCAdjust.LDesc",     "TCAddress.Reason",
                                      "Spectax.Desc1",     "Millfile.S1TaxName", "tbl_LandUse.Desc1",
                                      "tbl_Twpboro.Twpboro", "tbl_Twpboro.SchoolName", "tbl_County.County"};
    for (const Edition edition : kEveryEdition) {
        fixtures::TempDatabase file(edition);
        db::Connection cn = file.open();
        std::set<std::string> offered;
        for (const setup::TableDef &t : setup::tables()) {
            std::string columns, marks;
            db::Params texts;
            for (const setup::ColumnDef &c : setup::columnsFor(t, edition)) {
                if (c.kind != setup::Kind::Text)
                    continue;
                columns += (columns.empty() ? "" : ", ") + c.name;
                marks += marks.empty() ? "?" : ", ?";
                texts.push_back(vb::Variant(t.name + "." + c.name));
                offered.insert(t.name + "." + c.name);
            }
            if (!columns.empty())
                cn.Execute("Insert into " + t.name + " (" + columns + ") values (" + marks + ")", texts);
        }
        const std::map<std::string, LayoutRules> sets{
            {"county bill", CountyBillCuts(cn)},       {"school bill", SchoolBillCuts(cn)},
            {"receipt report", ReceiptReportCuts(cn)}, {"address report", AddressReportCuts(cn)},
            {"distribution", DistributionReportCuts(cn)}, {"returns proof", ReturnsProofCuts({cn})},
            {"tax returns", TaxReturnsCuts({cn})}};
        for (const auto &[document, rules] : sets)
            for (const AllowedCut &cut : rules.cuts) {
                EXPECT_FALSE(cut.text.empty()) << document << ": \"" << cut.name << "\" excuses any text";
                if (offered.contains(cut.text)) {
                    EXPECT_TRUE(roles.contains(cut.text))
                        << document << ": \"" << cut.name << "\" excuses " << cut.text << ", edition " << int(edition);
                }
            }
        EXPECT_FALSE(CountyBillCuts(cn).cuts.empty());
    }
}

// A text of the data prints whole or its cut is reported: a cut made through
// the printer passes; one the program shortened by itself, or left out, is a
// loss, shown by the longest start of it at a word boundary that prints, and so
// is one it shortened before the printer cut it again (the printer was never
// handed what the program dropped).
TEST_F(LayoutCheckTest, SeesATextLostWithoutACut)
{
    auto &p = Printer();
    const std::string cut = "UPPER MOUNT BETHEL TOWNSHIP", shortened = "NORTH SEWICKLEY TOWNSHIP TAX COLLECTOR",
                      whole = "C/O ESTATE OF MARIA NUNEZ-PENA", refitted = "WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW",
                      left = "LEFT OUT OF THE PAGE", wrapped = "WILKES BARRE TOWNSHIP";
    text(900, 500, p.CutToWidth(cut, 1500));
    text(900, 800, shortened.substr(0, 20));
    text(900, 1100, whole);
    text(900, 1400, p.CutToWidth(refitted.substr(0, 21), 1000));
    text(900, 1700, "WILKES BARRE");
    text(900, 2000, "TOWNSHIP");
    const Job &job = finish();
    const auto losses = UnreportedLosses(job, {cut, shortened, whole, refitted, left, wrapped, ""});
    ASSERT_EQ(losses.size(), 3u) << ::testing::PrintToString(losses);
    EXPECT_NE(losses[0].find("prints only as \"NORTH SEWICKLEY\""), std::string::npos) << losses[0];
    EXPECT_NE(losses[1].find("\"" + refitted + "\""), std::string::npos) << losses[1];
    EXPECT_NE(losses[2].find("\"" + left + "\" is not printed"), std::string::npos) << losses[2];
}

// A cut reports only the text it was handed: the data's "JOHN SMITH JR", left
// out, is not excused by the cut of "JOHN SMITH" that shares its start, nor
// "MARY ANN" by the cut of "MARY ANN JONES" that holds it; a text among others
// on a cut line ("UPPER MOUNT BETHEL, PA") is reported by that line's cut.
// A cut whose kept part other texts after it hold too is excused only where
// each of them lies: the payee line cut to "NORTH SEWICKLEY" is no cut in the
// name's column because the name printed after it there starts the same.
TEST_F(LayoutCheckTest, PinsACutOnlyOnTheTextItWasHanded)
{
    auto &p = Printer();
    const auto cutAfter = [&](const std::string &text, const std::string &keep) {
        return p.CutToWidth(text, p.TextWidth(keep) + 1);
    };
    text(900, 500, cutAfter("JOHN SMITH", "JOHN SM"));
    text(900, 800, cutAfter("MARY ANN JONES", "MARY A"));
    text(900, 1100, cutAfter("UPPER MOUNT BETHEL, PA", "UPPER MOUNT"));
    const std::string payee = cutAfter("NORTH SEWICKLEY TOWNSHIP OFFICE", "NORTH SEWICKLEY");
    text(900, 1400, "NORTH SEWICKLEY HEIGHTS");
    text(600, 1700, payee);
    const Job &job = finish();
    ASSERT_EQ(job.cuts.size(), 4u);
    EXPECT_EQ(payee, "NORTH SEWICKLEY");

    const auto losses = UnreportedLosses(job, {"JOHN SMITH", "JOHN SMITH JR", "MARY ANN JONES", "MARY ANN",
                                               "UPPER MOUNT BETHEL", "NORTH SEWICKLEY HEIGHTS"});
    ASSERT_EQ(losses.size(), 2u) << ::testing::PrintToString(losses);
    EXPECT_NE(losses[0].find("\"JOHN SMITH JR\""), std::string::npos) << losses[0];
    EXPECT_NE(losses[1].find("\"MARY ANN\""), std::string::npos) << losses[1];

    const LayoutRules nameColumn{{}, {{"the name column", "", TextStartingAt(900)}}};
    const auto faults = CheckLayout(job, nameColumn);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("the cut of \"NORTH SEWICKLEY TOWNSHIP OFFICE\""), std::string::npos) << faults[0];
}

// A line of no blank goes on onto the next only where the word broke at its
// room: "SMITH" over an address line, or beside a word on its own line, never
// makes the data's "SMITHFIELD" or "LEWISBURG" whole; a word wider than its
// room, broken where it reached it, is.
TEST_F(LayoutCheckTest, JoinsAWordOnlyWhereItBrokeAtItsRoom)
{
    auto &p = Printer();
    const double line = p.TextHeight("W");
    text(500, 500, "SMITH");
    text(500, 500 + line, "FIELD RD");
    text(500, 1200, "LEWIS");
    text(2500, 1200, "BURG");
    const std::string town = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    const std::string first = p.CutToWidth(town, 3000);
    text(500, 1800, first);
    text(500, 1800 + line, town.substr(first.size()));
    const Job &job = finish();
    EXPECT_EQ(MissingTexts(job, {"SMITHFIELD", "LEWISBURG", town, "FIELD RD"}),
              (std::vector<std::string>{"SMITHFIELD", "LEWISBURG"}));
}

// Heads side by side that wrap line by line print whole, each down its own
// column, never joined across to its neighbour's line; a text kept to its first
// letters by CutToLength is a cut reported, which never parts a letter.
TEST_F(LayoutCheckTest, FollowsATextDownItsColumnAndSeesACutToALength)
{
    auto &p = Printer();
    const double line = p.TextHeight("W");
    text(4000, 500, "WWWWWW");
    text(5500, 500, "SCHOOL");
    text(4000, 500 + line, "TOT");
    text(5500, 500 + line, "DIST");
    const std::string municipality = "SOUTH CENTRE TOWNSHIP \u00D1ORTHUMBERLAND";
    const std::string kept = p.CutToLength(municipality, 24);
    text(900, 1400, kept);
    const Job &job = finish();
    EXPECT_EQ(kept, "SOUTH CENTRE TOWNSHIP \u00D1O");
    ASSERT_EQ(job.cuts.size(), 1u);
    EXPECT_EQ(job.cuts[0].text, municipality);
    EXPECT_EQ(MissingTexts(job, {"WWWWWW TOT", "SCHOOL DIST", "WWWWWW DIST", "TOT SCHOOL"}),
              (std::vector<std::string>{"WWWWWW DIST", "TOT SCHOOL"}));
    EXPECT_TRUE(UnreportedLosses(job, {municipality}).empty());
}

// A name of one word of wide capitals has no leave of its own: its cut too is a
// fault wherever the layout does not declare that it cuts there.
TEST_F(LayoutCheckTest, ExcusesNoNameForItsShape)
{
    auto &p = Printer();
    const std::string name(30, 'W');
    text(900, 500, p.CutToWidth(name, 1500));
    const Job &job = finish();
    ASSERT_EQ(job.cuts.size(), 1u);
    EXPECT_EQ(CheckLayout(job).size(), 1u);
    EXPECT_EQ(CheckLayout(job, LayoutRules{{}, {{"the name column", "", TextStartingAt(900)}}}).size(), 0u);
    EXPECT_EQ(CheckLayout(job, LayoutRules{{}, {{"another column", "", TextStartingAt(3000)}}}).size(), 1u);
}

// An excuse, declared by place, covers only a name's or description's tail:
// the cut of a city and ZIP line, a tax claim bureau line, a map number, an
// address or payee line of the widest data is a fault wherever it prints.
TEST_F(LayoutCheckTest, ExcusesNoCutOfWhatMustPrintWhole)
{
    const struct {
        const char *label;
        std::string text;
        bool excused;
    } cases[] = {
        {"a name", "UPPER MOUNT BETHEL TOWNSHIP SCHOOL DISTRICT", true},
        {"a wide name", std::string(30, 'W'), true},
        {"a city and ZIP line", "WILKES BARRE TOWNSHIP PA  18702", false},
        {"a bureau line", "1 COURT SQ  ROOM 5  VALCREST, PA.  17001", false},
        {"a map number", "06-01-042-00000000099", false},
        {"an address line", WidestText("TCMaster", "Addr1"), false},
        {"a second address line", WidestText("TCAddress", "Addr2"), false},
        {"the bureau's address", WidestText("tbl_County", "Address2"), false},
        {"a payee line", WidestText("Millfile", "Line1"), false},
    };
    const LayoutRules anywhere{{}, {{"anything at 900", "", TextStartingAt(900)}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.text.empty());
        auto &p = Printer();
        text(900, 500, p.CutToWidth(c.text, p.TextWidth(c.text) * 0.6));
        const Job &job = finish();
        ASSERT_EQ(job.cuts.size(), 1u);
        EXPECT_EQ(CheckLayout(job, anywhere).empty(), c.excused) << ::testing::PrintToString(CheckLayout(job, anywhere));
        ClearRecordedJobs();
    }
}

// A text cut by taking its first letters (no cut the printer knows of) is
// seen against the data it came from; one broken onto the next line at a
// blank of any kind is whole, one broken inside a word where a blank was near
// is not.
TEST_F(LayoutCheckTest, SeesATextNotPrintedWholeHoweverItWasCut)
{
    text(500, 500, "COUNTY OF N");
    text(500, 800, "1200 MARKET STREET APART");
    text(500, 1000, "MENT 14");
    text(500, 1300, "WILKES BARRE PA  18702");
    text(500, 1600, "1234 SOUTH SUSQUEHANNA");
    text(500, 1800, "TRAIL, PO BOX 1411");
    text(500, 2100, "WWWWWWWWWWWWWWWWWWWWWWW");
    text(500, 2300, "WWWWWWW");
    text(500, 2600, "NORTH SEWICKLEY TOWNSHIP");
    const Job &job = finish();
    EXPECT_TRUE(job.cuts.empty());
    EXPECT_EQ(MissingTexts(job, {"NORTHUMBERLAND COUNTY", "1200 MARKET STREET APARTMENT 14", "WILKES BARRE  ", "",
                                 "18702-1234", "1234\u00A0SOUTH\u00A0SUSQUEHANNA\u00A0TRAIL,\u00A0PO\u00A0BOX 1411",
                                 std::string(30, 'W'), "NORTH SEWICKLEY TOWNSHIP TAX COLLECTOR", "NORTH SEWICKLEY"}),
              (std::vector<std::string>{"NORTHUMBERLAND COUNTY", "1200 MARKET STREET APARTMENT 14", "18702-1234",
                                        "NORTH SEWICKLEY TOWNSHIP TAX COLLECTOR"}));
}

// The rows a document prints from are named by column where a column prints
// from other rows than its table's: a moved bill prints its own map under its
// new name, the title the installation's tax year beside the county's levy.
// A job that loses the moved bill's map, or prints the county's year, is seen.
TEST_F(LayoutCheckTest, LooksForEachColumnOnTheRowsItPrintsFrom)
{
    fixtures::TempDatabase file(Edition::County);
    db::Connection cn = file.open();
    cn.Execute("Insert into TCMaster (BillNo, Map, Name, CAddrFlag) values ('00001', '06-01-042', 'OLD OWNER', 'A'), "
               "('00002', '07-02-001', 'JOHN SMITH', ' ')");
    cn.Execute("Insert into Millfile (District, Ward, TaxYear, S1TaxName) values ('00', '0', '2019', 'LIBRARY'), "
               "('06', '1', '2020', 'PARKS')");
    RowsPrinted rows = InstallationRows("06", "1");
    rows["TCMaster"] = "BillNo in ('00001', '00002')";
    rows["TCMaster.Name"] = rows["TCMaster"] + " and (CAddrFlag is Null or CAddrFlag <> 'A')";
    const auto texts = TextsOfColumns(cn, {"TCMaster.Map", "TCMaster.Name", "Millfile.S1TaxName", "Millfile.TaxYear"},
                                      rows);
    EXPECT_EQ(texts, (std::vector<std::string>{"06-01-042", "07-02-001", "JOHN SMITH", "LIBRARY", "2020"}));

    text(500, 500, "RETURN OF UNCOLLECTED TAXES FOR TAX YEAR 2019");
    text(500, 800, "LIBRARY");
    text(500, 1100, "07-02-001");
    text(2500, 1100, "JOHN SMITH");
    const auto losses = UnreportedLosses(finish(), texts);
    ASSERT_EQ(losses.size(), 2u) << ::testing::PrintToString(losses);
    EXPECT_NE(losses[0].find("\"06-01-042\""), std::string::npos) << losses[0];
    EXPECT_NE(losses[1].find("\"2020\""), std::string::npos) << losses[1];
}

// Two figures on one line keep at least a blank between them; texts that are
// not both figures may touch, and figures on different lines are not compared.
TEST_F(LayoutCheckTest, FindsFiguresSideBySideWithoutAGap)
{
    auto &p = Printer();
    const double blank = p.TextWidth(" ");
    const std::string amount = "-$9,999,999.99";
    struct Case {
        const char *left;
        const char *right;
        double gap;   // between the end of the left text and the start of the right one
        bool fault;
    };
    const Case cases[] = {
        {"-$9,999,999.99", "-$9,999,999.99", 0, true},
        {"-$9,999,999.99", "3/1/2019", blank / 2, true},
        {"99,999,999", "$1.00", blank - 5, true},
        {"-$1,111,111.11", "-$2,222,222.22", blank, false},
        {"Total:", "-$9,999,999.99", 0, false},
        {"APPEAL", "3/1/2019", 0, false},
    };
    double y = 500;
    for (const Case &c : cases) {
        text(500, y, c.left);
        text(500 + p.TextWidth(c.left) + c.gap, y, c.right);
        y += 2 * p.TextHeight();
    }
    text(500, y, amount);       // on the line below: apart
    text(500 + p.TextWidth(amount), y + p.TextHeight(), amount);
    const auto faults = CheckLayout(finish());

    std::size_t expected = 0;
    for (const Case &c : cases) {
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string &f) {
            return f.find(std::string("\"") + c.left + "\"") != std::string::npos &&
                   f.find(std::string("runs into \"") + c.right + "\"") != std::string::npos;
        });
        EXPECT_EQ(found, c.fault) << c.left << " | " << c.right << "\n" << ::testing::PrintToString(faults);
        expected += c.fault;
    }
    EXPECT_EQ(faults.size(), expected) << ::testing::PrintToString(faults);
}

TEST_F(LayoutCheckTest, MeasuresUnderTheJobsScaleAndFont)
{
    auto &p = Printer();
    p.ScaleMode(vbInches);
    p.FontSize(18);
    p.FontBold(true);
    p.CurrentX(p.ScaleWidth() - p.TextWidth("BILL # A9999"));
    p.CurrentY(1);
    p.Print("BILL # A9999");   // ends exactly at the right edge
    p.CurrentX(p.ScaleWidth() - p.TextWidth("BILL # A9999") + 0.01);
    p.CurrentY(2);
    p.Print("BILL # A9999");   // 14 twips past it
    const auto faults = CheckLayout(finish());
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("y 29"), std::string::npos) << faults[0]; // the ink of the line at 2880
}

} // namespace

namespace {

// The widest data follows the schema: every text column that is not a key is
// filled to its stored length, so a longer column widens every layout test.
TEST(WidestData, FillsEveryTextColumnToItsStoredLength)
{
    int filled = 0;
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : t.columns) {
            if (c.kind != setup::Kind::Text || c.width == 0)
                continue;
            const std::string text = WidestText(t.name, c.name);
            if (text.empty())
                continue;
            ++filled;
            EXPECT_EQ(text.size(), std::size_t(StoredLength(t.name, c.name))) << t.name << "." << c.name;
        }
    EXPECT_GT(filled, 0);
    EXPECT_EQ(WidestText("TCMaster", "BillNo"), "");
    EXPECT_EQ(WidestText("tbl_County", "ZipCode"), "99999-9999");
    EXPECT_EQ(WidestText("TCMaster", "Name"), WideName(30));
    // An address is words, so that it can break at a blank.
    EXPECT_NE(WidestText("TCMaster", "Addr1").find(' '), std::string::npos);
    EXPECT_EQ(WidestText("Millfile", "Line4").size(), 50u);
}

// The two shapes: one word of wide capitals for a name, or a real long name's
// words; a city of words, or of one unbroken word of wide capitals; and the
// amounts of both signs.
TEST(WidestData, TakesTheShapeOfTheRun)
{
    fixtures::TempDatabase file(Edition::County);
    db::Connection cn = file.open();
    cn.Execute("Insert into TCMaster (BillNo, District, Ward) values ('X9999', '01', '0')");
    WidenRows(cn, "TCMaster", "BillNo = 'X9999'");
    db::Recordset rs = cn.Execute("Select Name, City, County from TCMaster where BillNo = 'X9999'");
    if (WidestShape() == testsupport::Shape::Wide) {
        EXPECT_EQ(WideName(30), std::string(30, 'W'));
        EXPECT_NE(rs.Fields("City").toString().find(' '), std::string::npos);
        EXPECT_EQ(rs.Fields("County").money(), vb::Currency::fromCents(999999999));
    } else {
        EXPECT_EQ(WideName(30), "UPPER MOUNT BETHEL TOWNSHIP UP");
        EXPECT_EQ(rs.Fields("City").toString(), std::string(25, 'W'));
        EXPECT_EQ(rs.Fields("County").money(), vb::Currency::fromCents(-999999999));
    }
    EXPECT_EQ(rs.Fields("Name").toString(), WideName(30));
}

// A file is widened to its own edition's lengths: the school interim files
// store the collector's lines at 30 characters where the school file stores 50.
TEST(WidestData, WidensAFileToItsEditionsLengths)
{
    for (auto [edition, length] : {std::pair{Edition::School, 50u}, std::pair{Edition::SchoolInterim1, 30u},
                                   std::pair{Edition::SchoolInterim2, 30u}}) {
        fixtures::TempDatabase file(edition);
        db::Connection cn = file.open();
        WidenRows(cn, "Millfile");
        db::Recordset rs = cn.Execute("Select Line1, Line7 from Millfile");
        EXPECT_EQ(rs.Fields("Line1").toString().size(), length) << int(edition);
        EXPECT_EQ(rs.Fields("Line7").toString().size(), length) << int(edition);
    }
}

} // namespace
