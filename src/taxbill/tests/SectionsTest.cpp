// The bill page as the four sections draw it: texts at their positions in their
// fonts, right alignment by the measured width, the boxes and rules, and the font
// and line width one section leaves for the next.
#include "TaxBillFixture.h"

#include "taxbill/BillSections.h"

#include "printing/Printer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taxbill::testing {
namespace {

using printing::Item;
using printing::ItemKind;

// A row position stored after a line: whole twips, halves to even.
double Below(double y, double lineHeight) { return std::nearbyint(y + lineHeight); }

// Each of the three checks adds the printed text to its failure message, because callers run this
// in loops where the line alone would not tell which row was wrong.
void ExpectFont(const Item &item, const char *name, double size, bool bold)
{
    EXPECT_EQ(item.font.name, name) << item.text;
    EXPECT_DOUBLE_EQ(item.font.size, size) << item.text;
    EXPECT_EQ(item.font.bold, bold) << item.text;
}

// Right-aligned: the text starts at the edge less its width rounded to a whole twip.
void ExpectRightAt(const Item &item, double right)
{
    // The width is the one recorded with the item: at a width of 612.4 and an edge of 4450 the
    // text must start at 3838. This checks the alignment, not the measuring itself.
    EXPECT_DOUBLE_EQ(item.x, right - std::nearbyint(item.width)) << item.text;
}

// The column must match to within floating-point equality, while the row has a small tolerance,
// since callers build some rows by adding or multiplying line heights that need not be whole.
void ExpectAt(const Item &item, double x, double y)
{
    EXPECT_DOUBLE_EQ(item.x, x) << item.text;
    EXPECT_NEAR(item.y, y, 1e-6) << item.text;
}

// Finds a box by its four corners, compared exactly, so a caller has to round a computed edge the
// same way the drawing does. Gives the first match in drawing order, or nullptr, which callers
// must rule out before using it. The pointer refers into the page and is good only as long as the
// page is.
const Item *BoxAt(const printing::Page &page, double x, double y, double x2, double y2)
{
    for (const Item &item : page.items)
        if (item.kind == ItemKind::Box && item.x == x && item.y == y && item.x2 == x2 && item.y2 == y2)
            return &item;
    return nullptr;
}

using NoticeTest = TaxBillTest;

TEST_F(NoticeTest, TitleBarPayeeOfficeHoursCountyAndBillNumber)
{
    const printing::Page &page = PrintBill("1");
    // The bar must be the first item drawn: the title is white and would vanish under a black box
    // painted after it.
    const Item &bar = page.items.front();
    EXPECT_EQ(bar.kind, ItemKind::Box);
    EXPECT_TRUE(bar.filled);
    EXPECT_EQ(bar.color, printing::vbBlack);
    EXPECT_EQ(std::tie(bar.x, bar.y, bar.x2, bar.y2), std::make_tuple(500.0, 600.0, 11050.0, 850.0));

    const Item &title = Nth(page, "REAL ESTATE TAX NOTICE FOR TAX YEAR 2019 - VALCREST", 0);
    ExpectFont(title, "ARIAL", 9, true);
    EXPECT_EQ(title.color, printing::vbWhite);
    // Centred over the bar, which is 11050 - 500 = 10550 wide. A title 4550 wide starts at (10550
    // - 4550) / 2 + 500 = 3500. Half of an odd remainder is not rounded again.
    ExpectAt(title, (10550 - std::nearbyint(title.width)) / 2 + 500, 625);

    // The payee block is set in bold, so its rows step by the bold height. "Payable To:" is row 0,
    // the three payee lines follow, and the telephone is row 4.
    const double line = LineHeight("ARIAL", 9, true);
    const Item &payable = Nth(page, "Payable To:", 0);
    ExpectAt(payable, 500, 925);
    ExpectFont(payable, "ARIAL", 9, true);
    ExpectAt(One(page, "JANE Q COLLECTOR"), 600, 925 + line);
    const Item &phone = One(page, "(717) 555-0142");
    ExpectAt(phone, 600, 925 + 4 * line);
    ExpectFont(phone, "ARIAL", 9, true);

    // The office hours stand 1000 right of the widest payee line measured regular.
    double widest = 0;
    for (const char *text : {"JANE Q COLLECTOR", "100 MAIN STREET", "VALCREST PA 17001"})
        widest = std::max(widest, Width(text, "ARIAL", 9, false));
    const double column = std::nearbyint(widest) + 1000;
    const Item &hours = One(page, "Office Hours:");
    ExpectAt(hours, column, 925);
    ExpectFont(hours, "ARIAL", 9, false);
    // The hours step by the regular height, not the bold one of the payee block beside them, so
    // the two columns need not share rows below the first.
    const double regular = LineHeight("ARIAL", 9, false);
    ExpectAt(One(page, "MON-FRI 9 AM - 4 PM"), column + 100, 925 + regular);
    ExpectAt(One(page, "CLOSED HOLIDAYS"), column + 100, 925 + 4 * regular);

    const Item &county = One(page, "VALCREST");
    ExpectRightAt(county, 11050);
    EXPECT_DOUBLE_EQ(county.y, 925);
    // The bill number keeps its blanks, in the text and in the width it is aligned by.
    const Item &billNo = Nth(page, "BILL #     1", 0);
    ExpectFont(billNo, "ARIAL", 14, true);
    ExpectRightAt(billNo, 11050);
    // Two rows of the 9 point bold height, although the number itself is in 14 points.
    EXPECT_NEAR(billNo.y, 925 + 2 * line, 1e-6);
    // Guards against the blanks being collapsed before measuring: the padded text must be wider
    // than the same text with one blank.
    EXPECT_GT(billNo.width, Width("BILL # 1", "ARIAL", 14, true));
}

// 1000 right of the widest payee line, at most 4500; with no payee lines (or
// short ones) just clear of "Payable To:" and of the telephone under it.
TEST_F(NoticeTest, OfficeHoursColumnStandsByThePayeeLinesAndClearOfTheTelephone)
{
    // The least column allowed: the telephone starts at 600, is measured in bold, and gets 100 of
    // clearance. With a number 1150.3 wide this is 1850.
    const double phone = std::nearbyint(600 + Width("(717) 555-0142", "ARIAL", 9, true) + 100);
    const struct {
        const char *line1;
        double column;
    } cases[] = {{"", phone},
                 {"PO BOX 1", phone},
                 {"100 MAIN STREET, SUITE 200", std::nearbyint(Width("100 MAIN STREET, SUITE 200", "ARIAL", 9, false)) + 1000},
                 {"A PAYEE LINE FAR TOO LONG FOR THE NOTICE BLOCK", 4500}};
    for (const auto &c : cases) {
        // Line2 and Line3 are emptied so that Line1 alone is the widest payee line. Each pass
        // overwrites the same three columns, so nothing has to be restored between cases.
        Execute("Update Millfile set Line1 = ?, Line2 = '', Line3 = '' where District = '01'", {c.line1});
        const printing::Page &page = PrintBill("1");
        // A tolerance of one twip, because the expected column is rounded here in one way for all
        // cases and a sum rounded in another order can differ by that much.
        EXPECT_NEAR(One(page, "Office Hours:").x, c.column, 1) << c.line1;
        EXPECT_EQ(One(page, "(717) 555-0142").kind, ItemKind::Text) << c.line1;
    }
}

TEST_F(NoticeTest, TaxRowsTakeTheirLinesAsTheAmountsSay)
{
    const double line = LineHeight("ARIAL", 9, false);
    const printing::Page &page = PrintBill("1");
    // County, library, community college, the empty line, township, FIRE, and the
    // line LIGHT keeps without an amount.
    double y = 2375;
    // The array type is spelled out because nullptr and string literals together give no common
    // type to deduce. The nullptr stands for the empty line: nothing is looked up, but the row
    // still advances.
    for (const char *label :
         std::array<const char *, 6>{"COUNTY R/E", "LIBRARY   ", "COMM COLL ", nullptr, "TWP R/E", "FIRE      "}) {
        if (label) {
            const Item &item = One(page, label);
            ExpectAt(item, 600, y);
            ExpectFont(item, "ARIAL", 9, false);
        }
        // Rounding happens at each row, so the rows cannot be had by multiplying. From 2375 with a
        // height of 206.4 they are 2581, 2787 and 2993, whereas three heights added at once give
        // 2994.2.
        y = Below(y, line);
    }
    EXPECT_EQ(page.FindText("LIGHT     "), nullptr);
    // The fixture's amounts are its rates on an assessment of 35000: 4.600 mills give 161.00, .300
    // give 10.50, .500 give 17.50, 2.000 give 70.00 and .750 give 26.25.
    const struct {
        const char *text;
        double right;
    } aligned[] = {{"4.600 ML", 3000}, {"161.00", 4450}, {".300 ML", 3000}, {"10.50", 4450}, {".500 ML", 3000},
                   {"17.50", 4450},    {"2.000 ML", 3000}, {"70.00", 4450}, {".750 ML", 3000}, {"26.25", 4450}};
    for (const auto &a : aligned)
        ExpectRightAt(One(page, a.text), a.right);
    // The total has a fixed row that does not move with the number of tax rows above it. The
    // amounts add up as 161.00 + 10.50 + 17.50 + 70.00 + 26.25 = 285.25.
    ExpectAt(One(page, "*** TOTAL TAX DUE ***"), 600, 4425);
    const Item &total = Nth(page, "285.25", 0);
    ExpectRightAt(total, 4450);
    EXPECT_DOUBLE_EQ(total.y, 4425);
}

TEST_F(NoticeTest, ACountyLevyOfZeroTakesNoLineALocalOneKeepsItsLineBlank)
{
    // LIGHT gets an amount but no millage: its name and amount print, no rate.
    Execute("Update TCMaster set C1Face = 0, C2Face = 0, S1Face = 0, S2Face = 5 where BillNo = ?", {kBill});
    Execute("Update Spectax set Mill = 0 where TaxKey = 'LS0002'");
    // The county amount is left as it was, so its row must still print, with the rate shown as
    // .000 ML at the end of this test.
    Execute("Update Millfile set SMR = 0 where District = '00'");
    const double line = LineHeight("ARIAL", 9, false);
    const printing::Page &page = PrintBill("1");
    EXPECT_EQ(page.FindText("LIBRARY   "), nullptr);
    EXPECT_EQ(page.FindText("COMM COLL "), nullptr);
    EXPECT_EQ(page.FindText("FIRE      "), nullptr);
    // With library and college gone, two lines remain above the township: the county's and the
    // empty one. On a full bill there are four.
    const double townshipY = Below(Below(2375, line), line);
    ExpectAt(One(page, "TWP R/E"), 600, townshipY);
    const Item &light = One(page, "LIGHT     ");
    // Two rows under the township, because FIRE has no amount here yet keeps its line.
    ExpectAt(light, 600, Below(Below(townshipY, line), line));
    ExpectRightAt(One(page, "5.00"), 4450);
    // Looks for anything else printed on LIGHT's row inside the tax table. A rate ends at 3000 and
    // so would start well left of 4000, while the schedule on the right of the page stays out of
    // the search.
    for (const Item *item : page.Texts())
        if (item->y == light.y && item->x < 4000) {
            EXPECT_TRUE(item->text == "LIGHT     " || item->text == "5.00") << item->text;
        }
    ExpectRightAt(One(page, ".000 ML"), 3000); // a county millage of 0
}

// One installation and what its bill should show. The suffix begins with its own blank, since it
// is appended directly to the percentage.
struct Municipality {
    const char *district, *ward, *btFlag;
    double localPenalty;
    const char *label;  // on the local tax row
    const char *suffix; // after the local penalty, "" when the penalty shows once
};

class LocalLabelTest : public TaxBillTest, public ::testing::WithParamInterface<Municipality> {};

TEST_P(LocalLabelTest, LabelAndPenaltyFollowTheMunicipality)
{
    const Municipality &m = GetParam();
    SetInstallation(m.district, m.ward, m.btFlag);
    // Must name the same District and Ward as the installation just set, and must come before the
    // bill is printed, or the local penalty under test would not reach the page.
    Execute("Update Millfile set TP = ? where District = ? and Ward = ?", {m.localPenalty, m.district, m.ward});
    const printing::Page &page = PrintBill("1");
    One(page, m.label);
    const double line = LineHeight("ARIAL", 9, false);
    // Third row of the schedule, after "Before" and "Between".
    const double penaltyRow = Below(Below(2375, line), line);
    const Item &penalty = Nth(page, "Penalty", 0);
    ExpectAt(penalty, 8100, penaltyRow);
    ExpectFont(penalty, "ARIAL", 9, false);
    // The amount is the same for a local penalty of 10 and of 12: changing TP alters the
    // percentages shown, not the money. It is the 285.25 face plus 10 percent, 313.775, to the
    // cent.
    ExpectRightAt(Nth(page, "313.78", 0), 11000);
    // An empty suffix means the local penalty equals the county's 10, so one percentage in the
    // normal size covers both and the small lines must be absent.
    if (!*m.suffix) {
        const Item &percent = Nth(page, "10.00%", 0);
        ExpectRightAt(percent, 7700);
        EXPECT_DOUBLE_EQ(percent.y, penaltyRow);
        EXPECT_EQ(page.FindText("10.00% County"), nullptr);
        return;
    }
    // Two small lines, each percentage ending at 7450 with its body after it.
    const Item &county = Nth(page, "10.00% County", 0);
    ExpectFont(county, "ARIAL", 6, true);
    // The start is found from the width of the percentage alone, not of the whole text. If
    // "10.00%" is 412.3 wide it starts at 7038, and " County" runs on to the right of 7450.
    EXPECT_DOUBLE_EQ(county.x, 7450 - std::nearbyint(Width("10.00%", "ARIAL", 6, true)));
    EXPECT_DOUBLE_EQ(county.y, penaltyRow - 40);
    const Item &local = Nth(page, std::string("12.00%") + m.suffix, 0);
    EXPECT_DOUBLE_EQ(local.x, 7450 - std::nearbyint(Width("12.00%", "ARIAL", 6, true)));
    // One 6 point line under the county's, which itself was raised by 40 so that the pair fits
    // about the row.
    EXPECT_NEAR(local.y, penaltyRow - 40 + LineHeight("ARIAL", 6, true), 1e-6);
}

// District 13 has a label of its own, whatever its flag: B gives BORO R/E under District 01 but
// TWP/F/RD here. Flags T and X both give TWP R/E, so X differs in these cases by its penalty
// alone.
INSTANTIATE_TEST_SUITE_P(Municipalities, LocalLabelTest,
                         ::testing::Values(Municipality{"13", "0", "B", 10, "TWP/F/RD", ""},
                                           Municipality{"01", "0", "B", 12, "BORO R/E", " Boro"},
                                           Municipality{"01", "0", "T", 12, "TWP R/E", " Twp"},
                                           Municipality{"01", "0", "X", 10, "TWP R/E", ""}),
                         [](const ::testing::TestParamInfo<Municipality> &info) {
                             // Test names must be unique and may hold letters and digits only,
                             // hence the plain joining, as in Code130FlagB.
                             return std::string("Code") + info.param.district + info.param.ward + "Flag" +
                                    info.param.btFlag;
                         });

TEST_F(NoticeTest, ScheduleAndPropertyDescription)
{
    // An adjusted bill of another District prints the adjustment's values with
    // the District and Ward of its own TCMaster row.
    Execute("Update TCMaster set District = '07', Ward = '2' where BillNo = ?", {kBill});
    // Land of 12000 replaces the billed value, so that the page shows whether the adjustment or
    // the original row was read.
    AddAdjustment(1, "SMITH JOHN", 12000, "161");
    const printing::Page &page = PrintBill("1", {"Original Bill Before Adjustment", "Adjustment Encountered"});
    const double line = LineHeight("ARIAL", 9, false);
    ExpectAt(Nth(page, "Before", 0), 4700, 2375);
    ExpectAt(Nth(page, "04/30/2019", 0), 5700, 2375);
    ExpectAt(Nth(page, "@", 0), 6750, 2375);
    ExpectRightAt(Nth(page, "2.00%", 0), 7700);
    ExpectRightAt(Nth(page, "279.55", 0), 11000);
    const Item &between = Nth(page, "Between", 0);
    ExpectAt(between, 4700, Below(2375, line));
    ExpectRightAt(Nth(page, "And", 0), 7700);
    ExpectAt(Nth(page, "06/30/2019", 0), 8100, between.y);
    ExpectAt(One(page, "MAILING DATE: 03/01/2019"), 8725, 2125);
    ExpectFont(One(page, "PAYMENT SCHEDULE"), "ARIAL NARROW", 9, true);

    const double small = LineHeight("ARIAL", 8.5, false);
    // The District and Ward come from the changed TCMaster row, 07 and 2, not from the
    // installation, which is 01 and 0.
    const Item &control = One(page, "Control #: 07-2-012345");
    ExpectAt(control, 4700, 3100);
    ExpectFont(control, "ARIAL", 8.5, false);
    ExpectAt(Nth(page, "LOT 7 OAK ST", 0), 8000, 3100);
    // The fourth property row, stepped and rounded row by row in the 8.5 point height rather than
    // the schedule's 9 points.
    const double landY = Below(Below(Below(3100, small), small), small);
    ExpectAt(Nth(page, "ASSESSED LAND -", 0), 4700, landY);
    const Item &land = Nth(page, "12000", 0);
    ExpectRightAt(land, 7500);
    EXPECT_DOUBLE_EQ(land.y, landY);
    ExpectAt(Nth(page, "OSKA TOWNSHIP", 0), 8000, landY);
    ExpectAt(Nth(page, "ACREAGE: 1.25", 0), 8000, Below(landY, small));
    // The new total: 12000 of land and the 25000 the adjustment leaves for the rest.
    ExpectRightAt(Nth(page, "37000", 0), 7500);
    ExpectAt(Nth(page, "DEED REF: 1234/0567", 0), 8000, Below(Below(landY, small), small));

    // The frames of the tax table and the schedule, in line width 3.
    for (const auto &[x, y, x2, y2] : {std::array<double, 4>{500, 2100, 2000, 2350}, {2000, 2100, 3100, 2350},
                                      {3100, 2100, 4500, 2350}, {500, 2350, 4500, 4675}, {4600, 2100, 11050, 2350},
                                      {4600, 2350, 11050, 3050}}) {
        const Item *box = BoxAt(page, x, y, x2, y2);
        // Stops the test when the box is missing, since the next checks read through the pointer.
        ASSERT_NE(box, nullptr) << x << "," << y;
        EXPECT_EQ(box->drawWidth, 3);
        EXPECT_FALSE(box->filled);
    }
}

TEST_F(NoticeTest, AcreageOfZeroPrintsTheCaptionAlone)
{
    for (const char *acreage : {"0", "0.00", ""}) {
        Execute("Update TCMaster set Acreage = ? where BillNo = ?", {acreage, kBill});
        const printing::Page &page = PrintBill("1");
        // Two, because both the notice and the collector copy describe the property. A stored
        // zero, with or without decimals, must print like an empty value.
        EXPECT_EQ(All(page, "ACREAGE: ").size(), 2u) << acreage;
    }
}

using TaxpayerCopyTest = TaxBillTest;

TEST_F(TaxpayerCopyTest, AddresseeDueDatesBureauAndReceiptBox)
{
    AddAddress(1, "NEW OWNER", "9 ELM ST", "", "HARRISBURG   ");
    const printing::Page &page =
        PrintBill("1", {"Original Bill Before Address Change", "Address Change Encountered"});

    // The first lines print in the face and weight the notice left: Arial, regular.
    const Item &first = One(page, "Taxes are due and payable and payment is");
    ExpectAt(first, 500, 4850);
    ExpectFont(first, "ARIAL", 9, false);
    const double line = LineHeight("ARIAL", 9, false);
    // The empty second address line still takes a row in this copy: name on row 3, street on row
    // 4, nothing on row 5 and the city on row 6. The mailer instead closes such a gap.
    ExpectAt(Nth(page, "NEW OWNER", 0), 1000, 4850 + 3 * line);
    ExpectAt(Nth(page, "9 ELM ST", 0), 1000, 4850 + 4 * line);
    // City trimmed at its end; an empty ZipCode2 leaves the blank before it.
    ExpectAt(Nth(page, "HARRISBURG PA  17101 ", 0), 1000, 4850 + 6 * line);

    const double small = LineHeight("ARIAL", 8.5, false);
    const Item &pay = One(page, "Pay Tax Collector before 12/31/2019");
    ExpectAt(pay, 4700, 4300);
    ExpectFont(pay, "ARIAL", 8.5, false);
    ExpectAt(One(page, "After 01/15/2020, taxes are payable to Tax Claim Bureau,"), 4700, 4300 + 2 * small);
    ExpectAt(One(page, "COURTHOUSE, VALCREST, PA.  17001"), 4700, 4300 + 3 * small);
    const Item &bankruptcy =
        One(page, "If you have filed for bankruptcy, this Notice is being provided for information purposes");
    // Placed by four rows of the 8.5 point text above it plus 100, although this notice is itself
    // in 8 points.
    ExpectAt(bankruptcy, 4700, 4300 + 4 * small + 100);
    ExpectFont(bankruptcy, "ARIAL", 8, false);

    // The box is 100 wider than the instruction measures.
    const Item &instruction = One(page, "Return both copies with a self addressed stamped envelope for receipt");
    ExpectAt(instruction, 550, 6400);
    ExpectFont(instruction, "ARIAL", 9, true);
    // The text starts at 550, so the extra 100 leaves 50 on either side. A width of 6012.3 gives a
    // right edge of 6612; the lookup is exact, so the rounding has to agree.
    const Item *box = BoxAt(page, 500, 6375, 500 + std::nearbyint(instruction.width) + 100, 6625);
    ASSERT_NE(box, nullptr) << page.Dump();
    EXPECT_EQ(box->drawWidth, 3); // the notice's line width

    bool rule = false;
    // Other lines share the page, so the loop asks whether any of them is this rule. Its ends are
    // compared in drawing order, left to right.
    for (const Item *l : Shapes(page, ItemKind::Line))
        rule |= l->x == 7000 && l->y == 6375 && l->x2 == 11000 && l->y2 == 6375 && l->drawWidth == 3;
    EXPECT_TRUE(rule);
    // The captions have the same y as the rule: text is placed by its top, so they hang just under
    // it.
    for (const auto &[text, x] : {std::pair{"Amount Paid", 7000.0}, {"Date", 8500.0}, {"Tax Collector", 9950.0}}) {
        ExpectAt(One(page, text), x, 6375);
        ExpectFont(One(page, text), "ARIAL", 9, false);
    }
    const Item &copy = One(page, "TAXPAYER COPY");
    ExpectAt(copy, 7000, 6375 + line);
    ExpectFont(copy, "ARIAL", 12, true);
}

using CollectorCopyTest = TaxBillTest;

TEST_F(CollectorCopyTest, HeadingAddresseePayeeScheduleAndProperty)
{
    const printing::Page &page = PrintBill("1");
    const Item &heading = One(page, "TAX COLLECTOR COPY - RETURN WITH PAYMENT FOR PROPER CREDIT");
    ExpectAt(heading, 500, 7000);
    ExpectFont(heading, "ARIAL", 12, true);
    // Index 1 takes the second printing of a text, in the order drawn: the notice comes first and
    // prints the same number in 14 points.
    const Item &billNo = Nth(page, "BILL #     1", 1);
    ExpectRightAt(billNo, 11050);
    EXPECT_DOUBLE_EQ(billNo.y, 7000);
    ExpectFont(billNo, "ARIAL", 12, true);
    const Item &title = Nth(page, "REAL ESTATE TAX NOTICE FOR TAX YEAR 2019 - VALCREST", 1);
    ExpectAt(title, 500, 7000 + LineHeight("ARIAL", 12, true));
    ExpectFont(title, "ARIAL", 9, false);
    // The notice prints this same title in white on its bar. Here there is no bar, so a colour
    // carried over would leave the title invisible on paper.
    EXPECT_EQ(title.color, printing::vbBlack);

    const double line = LineHeight("ARIAL", 9, false);
    ExpectAt(Nth(page, "SMITH JOHN", 1), 500, 7600);
    // The blank at the end stands before ZipCode2, which is empty on this bill.
    ExpectAt(Nth(page, "VALCREST PA  17001 ", 1), 500, 7600 + 3 * line);
    const Item &payable = Nth(page, "Payable To:", 1);
    ExpectAt(payable, 500, 7600 + 5 * line);
    ExpectFont(payable, "ARIAL", 9, true);
    // Two heights are mixed on purpose: five regular rows lead from the addressee to "Payable
    // To:", then the payee lines step by the bold height.
    ExpectAt(Nth(page, "VALCREST PA 17001", 1), 600, 7600 + 5 * line + 3 * LineHeight("ARIAL", 9, true));

    const Item *box = BoxAt(page, 4600, 7500, 11050, 8200);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->drawWidth, 3);
    ExpectAt(Nth(page, "Before", 1), 4700, 7525);
    ExpectRightAt(Nth(page, "279.55", 1), 11000);
    const double faceRow = Below(7525, line);
    // The face total stands in the notice's tax table and schedule, then here.
    ExpectRightAt(Nth(page, "285.25", 2), 11000);
    EXPECT_DOUBLE_EQ(Nth(page, "285.25", 2).y, faceRow);
    const double penaltyRow = Below(faceRow, line);
    ExpectAt(Nth(page, "Penalty", 1), 8100, penaltyRow);
    ExpectRightAt(Nth(page, "10.00%", 1), 7700);

    // The property rows follow the empty line after the schedule, in 9 points.
    const double controlY = std::nearbyint(penaltyRow + 2 * line);
    // Same property texts as in the notice, hence the second occurrence, but stepped from the
    // schedule's last row instead of a fixed position.
    const Item &control = Nth(page, "Control #: 01-0-012345", 1);
    ExpectAt(control, 4700, controlY);
    ExpectFont(control, "ARIAL", 9, false);
    ExpectAt(Nth(page, "LOT 7 OAK ST", 1), 8000, controlY);
    ExpectRightAt(Nth(page, "35000", 1), 7500);
    EXPECT_EQ(All(page, "DEED REF: 1234/0567").size(), 2u);
}

using MailerTest = TaxBillTest;

TEST_F(MailerTest, KeyLineReturnAddressOfficialLineAndAddressee)
{
    SetInstallation("13", "0", "T");
    // The number is stored padded to five characters while the user types 123. The blank Addr1,
    // the filled Addr2 and the ZipCode2 prepare the addressee checks further down.
    Execute("Update TCMaster set BillNo = '  123', Addr1 = '   ', Addr2 = 'PO BOX 9', ZipCode2 = '1234' "
            "where BillNo = ?",
            {kBill});
    const printing::Page &page = PrintBill("123");

    const double line = LineHeight("ARIAL", 9, false);
    // The stored number keeps its two leading blanks, so with the separating blank there are three
    // between R and 123.
    const Item &key = One(page, "13-0-012345 CT R   123");
    ExpectAt(key, 1000, 11200);
    ExpectFont(key, "ARIAL", 9, false);
    ExpectAt(Nth(page, "JANE Q COLLECTOR", 2), 1000, 11200 + line);
    // The key line is row 0 and the return address fills the rows under it. The rule and the
    // endorsement text share this y, the text hanging below the line.
    const double ruleY = 11200 + 5 * line;
    const Item &endorsement = One(page, "Address Service Requested");
    ExpectAt(endorsement, 1000, ruleY);
    bool rule = false;
    // The height is compared with a tolerance because it comes from unrounded line heights, but
    // both ends must have the very same y for the rule to be level.
    for (const Item *l : Shapes(page, ItemKind::Line))
        rule |= l->x == 1000 && l->x2 == 3200 && std::abs(l->y - ruleY) < 1e-6 && l->y2 == l->y && l->drawWidth == 3;
    EXPECT_TRUE(rule) << page.Dump();

    const Item &official = One(page, "*** OFFICIAL TAX BILL  ***");
    ExpectAt(official, 4000, 12700);
    ExpectFont(official, "ARIAL", 14, true);

    // A blank Addr1 takes no line: Addr2 comes right under the name.
    const double big = LineHeight("ARIAL", 12, false);
    const Item &name = Nth(page, "SMITH JOHN", 2);
    ExpectAt(name, 1000, 13150 + 2 * big);
    ExpectFont(name, "ARIAL", 12, false);
    ExpectAt(Nth(page, "PO BOX 9", 2), 1000, 13150 + 3 * big);
    // The row right after Addr2, this time with ZipCode2 filled in after its blank.
    ExpectAt(Nth(page, "VALCREST PA  17001 1234", 2), 1000, 13150 + 4 * big);
    // The two copies print the blank Addr1 as it is stored and give it a row; a third occurrence
    // would mean that the mailer no longer skips it.
    EXPECT_EQ(All(page, "   ").size(), 2u); // printed by the two copies only
}

struct Permit {
    const char *district, *ward;
    const char *town;   // nullptr: the stamp frame
    const char *permit;
};

class PermitTest : public TaxBillTest, public ::testing::WithParamInterface<Permit> {};

TEST_P(PermitTest, ImprintOrStampFrameByTheInstallation)
{
    const Permit &p = GetParam();
    SetInstallation(p.district, p.ward, "T");
    const printing::Page &page = PrintBill("1");
    const double line = LineHeight("ARIAL", 9, false);
    // Both frames end at 11000. The imprint needs 2200 for its texts and so starts further left
    // than the 1000 wide stamp frame.
    const double left = p.town ? 8800 : 10000;
    const double width = p.town ? 2200 : 1000;

    // The frame: four lines of width 5 round (left, 11200)-(11000, 12350).
    std::vector<const Item *> frame;
    // The line width tells the frame from the other rules on the page, which are drawn in width 3.
    // The lines are gathered in the order drawn.
    for (const Item *l : Shapes(page, ItemKind::Line))
        if (l->drawWidth == 5)
            frame.push_back(l);
    // Must stop the test on another count, because the loop below indexes four entries.
    ASSERT_EQ(frame.size(), 4u) << page.Dump();
    // Clockwise from the top left corner, y growing downwards. Order and direction are part of the
    // check: a side drawn from its other end would fail.
    const double corners[4][4] = {{left, 11200, 11000, 11200},
                                  {11000, 11200, 11000, 12350},
                                  {11000, 12350, left, 12350},
                                  {left, 12350, left, 11200}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::make_tuple(frame[i]->x, frame[i]->y, frame[i]->x2, frame[i]->y2),
                  std::make_tuple(corners[i][0], corners[i][1], corners[i][2], corners[i][3]));

    std::vector<std::string> lines;
    if (p.town)
        lines = {"First Class Mail", "U.S. Postage & Fees Paid", p.town, p.permit};
    else
        lines = {"     Place", "      U.S.", "   Postage", "      Here"};
    double y = 11200 + line;
    for (const std::string &text : lines) {
        const Item &item = One(page, text);
        // Imprint lines are centred in the frame: a text 1500.5 wide is moved in by 349.75,
        // rounded to 350, and starts at 9150. The stamp lines all start at 10000 and rely on their
        // leading blanks instead.
        const double x = p.town ? 8800 + std::nearbyint((width - item.width) / 2) : 10000;
        ExpectAt(item, x, y);
        ExpectFont(item, "ARIAL", 9, false);
        // These rows are not rounded to whole twips, unlike those of the tax table.
        y += line;
    }
}

INSTANTIATE_TEST_SUITE_P(Installations, PermitTest,
                         ::testing::Values(Permit{"02", "0", "Tarrowby Ferry, PA.", "Permit No. 95"},
                                           Permit{"10", "0", "Fennick, PA.", "Permit No. 62"},
                                           Permit{"13", "0", "Oskavale, PA.", "Permit No. 63"},
                                           Permit{"01", "0", nullptr, nullptr},
                                           Permit{"08", "0", nullptr, nullptr},
                                           Permit{"11", "0", nullptr, nullptr}),
                         [](const ::testing::TestParamInfo<Permit> &info) {
                             return std::string("Code") + info.param.district + info.param.ward;
                         });

TEST(PostagePermitTest, TheTableByDistrictAndWard)
{
    // The code is District and Ward joined, so "020" is District 02, Ward 0. The town does not
    // settle the permit: Fennick has No. 98 under 050 and No. 62 under 100.
    const struct {
        const char *code;
        const char *town;
        const char *permit;
    } cases[] = {{"020", "Tarrowby Ferry, PA.", "Permit No. 95"}, {"030", "Brindlemoor, PA.", "Permit No. 94"},
                 {"040", "Marrowick, PA.", "Permit No. 92"},       {"050", "Fennick, PA.", "Permit No. 98"},
                 {"060", "Kelvastonia, PA.", "Permit No. 67"},     {"070", "Oskavale, PA.", "Permit No. 97"},
                 {"100", "Fennick, PA.", "Permit No. 62"},         {"120", "Brindlemoor, PA.", "Permit No. 66"},
                 {"130", "Oskavale, PA.", "Permit No. 63"}};
    for (const auto &c : cases) {
        const PostagePermit *p = PermitFor(c.code);
        ASSERT_NE(p, nullptr) << c.code;
        EXPECT_STREQ(p->town, c.town);
        EXPECT_STREQ(p->permit, c.permit);
    }
    // Besides Districts without a permit, this covers another Ward of a listed District, a code
    // cut short and an empty one: the whole code has to match.
    for (const char *code : {"010", "080", "110", "021", "02", ""})
        EXPECT_EQ(PermitFor(code), nullptr) << code;
}

} // namespace
} // namespace taxbill::testing
