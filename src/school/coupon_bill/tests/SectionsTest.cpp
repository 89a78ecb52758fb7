// The blocks of the two pages, read back from the recorded job.
#include "CouponBillFixture.h"

#include "printing/Printer.h"

#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace coupon_bill::testing {
namespace {

using SectionsTest = CouponBillTest;
using printing::Item;
using printing::ItemKind;
using printing::Page;

double LineHeight(const char *font, double size, bool bold = false)
{
    printing::PrinterObject &p = printing::Printer();
    p.FontName(font);
    p.FontSize(size);
    p.FontBold(bold);
    return p.TextHeight("X");
}

// The texts printed on the line of `of`, left to right.
std::vector<std::string> LineOf(const Page &page, const Item &of, double fromX = -1, double toX = 1e9)
{
    std::vector<const Item *> found;
    for (const Item &item : page.items)
        if (item.kind == ItemKind::Text && std::abs(item.y - of.y) < 1 && item.x >= fromX && item.x < toX)
            found.push_back(&item);
    std::sort(found.begin(), found.end(), [](const Item *a, const Item *b) { return a->x < b->x; });
    std::vector<std::string> texts;
    for (const Item *item : found)
        texts.push_back(item->text);
    return texts;
}

TEST_F(SectionsTest, TheHeaderPrintsTheCurrentAddressWithoutItsBlankLines)
{
    AddAddress(1, "FIRST CHANGE", "1 OLD RD", "");
    AddAddress(2, "LATEST OWNER", "7 NEW RD", "  ");
    Execute("Update TCAddress set Addr3 = 'PO BOX 7', Addr4 = ' ' where AddrID = 2");
    const Page &page = Print("42", 1).pages[0];
    const Item &name = One(page, "LATEST OWNER");
    EXPECT_EQ(page.FindText("FIRST CHANGE"), nullptr);
    const double h8 = LineHeight("ARIAL", 8);
    EXPECT_NEAR(One(page, "7 NEW RD").y, name.y + h8, 0.5);
    EXPECT_NEAR(One(page, "PO BOX 7").y, name.y + 2 * h8, 0.5);
    EXPECT_NEAR(One(page, "NEWTOWN PA 15222").y, name.y + 3 * h8, 0.5);
    EXPECT_DOUBLE_EQ(name.x, 1250);

    // The title stands a quarter of its width left of the page centre.
    const Item &title = One(page, "2019 TAX NOTICE");
    EXPECT_NEAR(title.x, page.width / 2 - title.width / 4, 0.01);
    const Item &billLabel = One(page, "BILL #:");
    EXPECT_EQ(LineOf(page, billLabel, page.width / 2), (std::vector<std::string>{"BILL #:", "42"}));
    EXPECT_NEAR(billLabel.x, page.width / 3 * 2, 0.01);
    EXPECT_EQ(LineOf(page, One(page, "Bill Date:"), page.width / 2),
              (std::vector<std::string>{"Bill Date:", "7/01/2019"}));
}

TEST_F(SectionsTest, TheExclusionTableShowsARowOnlyWhenItsFlagIsSetWhileTheTotalAlwaysCounts)
{
    struct Case {
        const char *name;
        const char *update;
        std::vector<std::string> homestead, farmstead, total;
    };
    const Case cases[] = {
        {"no exclusion", "HomesteadFlag = ' ', FarmsteadFlag = ' '", {"HOMESTEAD", "HOMESTEAD"},
         {"FARMSTEAD", "FARMSTEAD"},
         {"TOTAL", "80,000", "0", "80,000", "TOTAL", "1,234.56", "0.00", "1,234.56"}},
        {"homestead", "HomesteadFlag = 'H', HSExclusion = 10000, HSReduction = 123.45",
         {"HOMESTEAD", "80,000", "10,000", "70,000", "HOMESTEAD", "1,358.01", "123.45", "1,234.56"},
         {"FARMSTEAD", "FARMSTEAD"},
         {"TOTAL", "80,000", "10,000", "70,000", "TOTAL", "1,358.01", "123.45", "1,234.56"}},
        // A value without its flag stays out of its row but still counts in the total.
        {"farmstead values without the flag", "FarmsteadFlag = ' ', FSExclusion = 5000, FSReduction = 61.73",
         {"HOMESTEAD", "HOMESTEAD"}, {"FARMSTEAD", "FARMSTEAD"},
         {"TOTAL", "80,000", "5,000", "75,000", "TOTAL", "1,296.29", "61.73", "1,234.56"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Execute("Update TCMaster set HomesteadFlag = ' ', FarmsteadFlag = ' ', HSExclusion = 0, FSExclusion = 0, "
                "HSReduction = 0, FSReduction = 0");
        Execute(std::string("Update TCMaster set ") + c.update + " where BillNo = ?", {kBill});
        const Page &page = Print("42", 1).pages[0];
        const auto homestead = All(page, "HOMESTEAD");
        const auto farmstead = All(page, "FARMSTEAD");
        const auto total = All(page, "TOTAL");
        ASSERT_EQ(homestead.size(), 2u);
        ASSERT_EQ(farmstead.size(), 2u);
        ASSERT_EQ(total.size(), 3u); // the assessment row's, then the table's two
        EXPECT_EQ(LineOf(page, *homestead[0]), c.homestead);
        EXPECT_EQ(LineOf(page, *farmstead[0]), c.farmstead);
        EXPECT_EQ(LineOf(page, *total[1]), c.total);
        // A homestead row with values is two 7-point lines high, the others one.
        const double rows = c.homestead.size() > 2 ? 2 : 1;
        EXPECT_NEAR(farmstead[0]->y - homestead[0]->y, 100 + rows * LineHeight("Arial", 7), 1.5);
    }
}

TEST_F(SectionsTest, TheTaxTableMasksAndTheAdjustedBillsValues)
{
    Execute("Update Millfile set SMR = 20");
    Execute("Update TCMaster set SDiscount = 0 where BillNo = ?", {kBill});
    AddAdjustment(2, 30000, "999.99");
    const Page &page = Print("42", 1).pages[0];
    const Item &label = One(page, "SCH  2019 - 2020");
    EXPECT_EQ(LineOf(page, label), (std::vector<std::string>{"SCH  2019 - 2020", "20.", ".00", "999.99", "1,358.02"}));
    EXPECT_EQ(LineOf(page, One(page, "PAY THIS AMOUNT")),
              (std::vector<std::string>{"PAY THIS AMOUNT", ".00", "999.99", "1,358.02"}));
    EXPECT_EQ(LineOf(page, One(page, "AMOUNT IF PAID BY")),
              (std::vector<std::string>{"AMOUNT IF PAID BY", "8/31/2019", "10/31/2019", "12/31/2019"}));
    // The amounts, control and assessment of the last adjustment; District and Ward of the bill.
    EXPECT_EQ(LineOf(page, One(page, "LAND")),
              (std::vector<std::string>{"LAND", "30,000", "BLDG", "60,000", "TOTAL", "90,000", "CLASS", "PARCEL",
                                        "061004322", "BILL #", "   42"}));
    EXPECT_NE(page.FindText("ADJUSTED LOT"), nullptr);
}

TEST_F(SectionsTest, TheTwoStubsOfAPageDifferOnlyInTheirLeftEdge)
{
    const printing::Job &job = Print("42");
    struct Case {
        std::size_t page;
        const char *title;
        double left;
    };
    const double right = std::nearbyint(job.pages[0].width / 2 + 200);
    const Case cases[] = {{0, "Full or First Installment", 600},
                          {1, "Second Installment", 500},
                          {1, "Third Installment", 500}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const Page &page = job.pages[c.page];
        const auto titles = All(page, c.title);
        ASSERT_EQ(titles.size(), 2u);
        // The items between one title and the next block, left and right.
        auto block = [&](const Item *title) {
            std::vector<std::pair<double, std::string>> items;
            const double left = std::abs(title->x - titles[0]->x) < 1 ? c.left : right;
            for (const Item &item : page.items)
                if (item.kind == ItemKind::Text && item.y >= title->y - 300 && item.y < title->y + 4500 &&
                    item.x >= left && item.x < left + 5000)
                    items.emplace_back(item.x - left, item.text + "@" + std::to_string(std::lround(item.y)));
            return items;
        };
        const auto leftStub = block(titles[0]);
        ASSERT_FALSE(leftStub.empty());
        const auto rightStub = block(titles[1]);
        ASSERT_EQ(leftStub.size(), rightStub.size());
        for (std::size_t i = 0; i < leftStub.size(); ++i) {
            EXPECT_NEAR(leftStub[i].first, rightStub[i].first, 0.01);
            EXPECT_EQ(leftStub[i].second, rightStub[i].second);
        }
        EXPECT_EQ(All(page, "42").size(), c.page == 0 ? 3u : 4u); // bill number trimmed (header too on page 1)
    }
    const Item &orText = One(job.pages[0], "OR");
    EXPECT_EQ(orText.color, printing::vbWhite);
    EXPECT_NEAR(orText.x + orText.width / 2, 600 + 2500, 1);
}

TEST_F(SectionsTest, TheStubFooterKeepsItsHeightWhateverAddressLinesAreMissing)
{
    double returnNoteY = 0;
    for (const char *update : {"Addr1 = '5 MAPLE AVE', Addr2 = 'APT 1'", "Addr1 = ' ', Addr2 = ''"}) {
        SCOPED_TRACE(update);
        Execute(std::string("Update TCMaster set ") + update + " where BillNo = ?", {kBill});
        const Page &page = Print("42", 2).pages[0];
        const auto notes = All(page, "Return both stubs to your tax collector");
        ASSERT_EQ(notes.size(), 4u);
        if (returnNoteY == 0)
            returnNoteY = notes[0]->y;
        EXPECT_DOUBLE_EQ(notes[0]->y, returnNoteY);
        const auto parcel = All(page, "Parcel Number:");
        ASSERT_EQ(parcel.size(), 1u);
        EXPECT_EQ(LineOf(page, *parcel[0]), (std::vector<std::string>{"Parcel Number:", "061004321"}));
    }
}

TEST_F(SectionsTest, PageTwoStandsItsValuesTwoLinesBelowTheirLabelsAndShowsThePenaltyRate)
{
    const printing::Job &job = Print("42");
    const double h7 = LineHeight("ARIAL", 7), h8 = LineHeight("ARIAL", 8);
    const Page &page1 = job.pages[0];
    const Page &page2 = job.pages[1];
    const auto discountDates = All(page1, "8/31/2019"); // the tax table's, then the stubs'
    ASSERT_GE(discountDates.size(), 2u);
    EXPECT_NEAR(discountDates[1]->y - One(page1, "Discount Tax").y, h7, 0.5);
    const Item &second = One(page2, "Second Payment");
    EXPECT_NEAR(One(page2, "9/30/2019").y - second.y, h7 + h8, 0.5);
    EXPECT_EQ(All(page2, "10%").size(), 2u);
    EXPECT_EQ(All(page2, "WITH 10% PENALTY TO ").size(), 2u);
    EXPECT_EQ(All(page2, "452.67").size(), 2u); // only the second stubs show a penalty amount

    // The third stub's dividers stop at the rule under its installment row.
    const Item &third = *All(page2, "Third Payment")[0];
    const Item &notice = *All(page2, "UNPAID ACCOUNTS RETURNED FOR COLLECTION AFTER DEC 31")[0];
    for (const Item *shape : Shapes(page2, ItemKind::Box)) {
        const bool divider = shape->x == shape->x2 && (shape->x == 500 + 5000.0 / 3 || shape->x == 500 + 10000.0 / 3);
        if (divider && shape->y < third.y && shape->y2 > third.y) {
            EXPECT_LT(shape->y2, notice.y);
        }
    }
}

TEST_F(SectionsTest, TheAddressChangeFormCentresItsTitleUnderTheLabelAndKeepsTheBlankAfterThePostalCode)
{
    Execute("Update TCMaster set ZipCode2 = '' where BillNo = ?", {kBill});
    const Page &page = Print("42", 2).pages[0];
    const Item &label = *All(page, "E KELVASTONIA / PELLWORTH TWP").back();
    const Item &title = One(page, "2019 TAX NOTICE");
    EXPECT_NEAR(title.x + title.width / 2, label.x + label.width / 2, 1);
    EXPECT_EQ(All(page, "BRINDLEMOOR PA 15001 ").size(), 5u); // four stubs and the form
    const Item &mail = One(page, "MAILING ADDRESS CHANGE FORM");
    EXPECT_NEAR(mail.x + mail.width / 2, std::nearbyint(page.width / 2 + 200) + 2500, 1);
    EXPECT_NE(page.FindText("BRINDLEMOOR, PA  54321"), nullptr);
}

TEST_F(SectionsTest, TheCutLinesFollowTheBlocks)
{
    const printing::Job &job = Print("42");
    struct Case {
        std::size_t page;
        double firstMark;
    };
    for (const Case &c : {Case{0, 10200}, Case{1, 0}}) {
        const Page &page = job.pages[c.page];
        std::string full = "-";
        for (int i = 1; i < 99; ++i)
            full += "  -";
        std::vector<const Item *> dashes;
        for (const Item *item : page.Texts())
            if (item->text.starts_with("-  -"))
                dashes.push_back(item);
        ASSERT_EQ(dashes.size(), 2u);
        // The 99 dashes are cut where the printable width ends.
        for (const Item *line : dashes) {
            EXPECT_TRUE(full.starts_with(line->text));
            EXPECT_LE(line->pageX + line->width, page.width);
            EXPECT_GT(line->pageX + line->width, page.width - 400);
        }
        EXPECT_DOUBLE_EQ(dashes[0]->y, 4700);
        EXPECT_DOUBLE_EQ(dashes[1]->y, 10000);
        EXPECT_DOUBLE_EQ(dashes[0]->x, 0);
        const auto marks = All(page, "'");
        ASSERT_FALSE(marks.empty());
        EXPECT_DOUBLE_EQ(marks.front()->y, c.firstMark);
        EXPECT_LT(marks.back()->y, page.height - 400);
        for (const Item *mark : marks)
            EXPECT_DOUBLE_EQ(mark->x, page.width / 2);
        // The marks come after every block of the page.
        EXPECT_EQ(&page.items.back(), marks.back());
    }
}

// However the county's name is stored, padded to its column or not, it prints
// whole on the header and both stubs (a long one with fewer blanks after it).
TEST_F(SectionsTest, TheCountysNamePrintsWhole)
{
    struct Case {
        std::string county;
        std::string line;
    };
    const Case cases[] = {
        {"valcrest", "COUNTY OF VALCREST          "},
        {"DAUPHIN" + std::string(23, ' '), "COUNTY OF DAUPHIN" + std::string(13, ' ')},
        {"NORTHUMBERLAND COUNTY", "COUNTY OF NORTHUMBERLAND COUNTY"},
        {"NORTHUMBERLAND COUNTY" + std::string(9, ' '), "COUNTY OF NORTHUMBERLAND COUNTY"},
        {"VALCRESTSHIRE COUNTY OF NORTH", "COUNTY OF VALCRESTSHIRE COUNTY OF NORTH"},
    };
    for (const Case &c : cases) {
        Execute("Update tbl_County set County = ?", {c.county});
        const Page &page = Print("42", 1).pages[0];
        std::size_t found = 0;
        for (const Item &item : page.items)
            found += item.text.rfind(c.line, 0) == 0 && vb::Trim(item.text.substr(c.line.size())).empty();
        EXPECT_EQ(found, 3u) << c.county; // the header and the two stubs
    }
}

// A payee line broken onto the next takes the empty lines before the
// taxpayer by the height it took: the taxpayer block stays where it stands.
TEST_F(SectionsTest, ABrokenPayeeLineLeavesTheTaxpayerBlockWhereItStands)
{
    const double unbroken = One(Print("42").pages[0], "TAXPAYER:").y;
    Execute("Update Millfile set Line1 = ?",
            {std::string("MUNICIPAL BUILDING SUITE 200 ROOM 14 OF THE CENTRE OF TOWN AND COUNTRY")});
    const Page &page = Print("42").pages[0];
    EXPECT_EQ(page.FindText("MUNICIPAL BUILDING SUITE 200 ROOM 14 OF THE CENTRE OF TOWN AND COUNTRY"), nullptr)
        << "the line must break for the case to mean anything";
    EXPECT_NEAR(One(page, "TAXPAYER:").y, unbroken, 1);
}

} // namespace
} // namespace coupon_bill::testing
