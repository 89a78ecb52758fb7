// The printer object on the recording back end: positions, text metrics, lines,
// jobs and pages, settings from job to job, the installed printers.
#include "printing/Faces.h"
#include "printing/Printer.h"
#include "printing/Recording.h"

#include "../QtSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace printing;

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRecordingPrinters({{"Laser Report"}, {"Bill Printer's Queue"}, {"Simplex Only", false}});
    }
    PrinterObject &prt() { return Printer(); }
    // The one printer, half an inch short of the paper at the top and the
    // bottom, in the reports' 9-point font.
    PrinterObject &officeMfp()
    {
        InstallRecordingPrinters({{"Office MFP", true, RecordingPrinter::Margins{360, 720, 360, 720}}});
        PrinterObject &p = prt();
        p.FontName("ARIAL");
        p.FontSize(9);
        return p;
    }
    const Job &onlyJob()
    {
        EXPECT_EQ(RecordedJobs().size(), 1u);
        return RecordedJobs().back();
    }
};

// How a notice of the fit on that printer begins, before the margins it names.
const std::string officeMfpNotice = "The printer \"Office MFP\" prints no nearer the edge of the paper than ";

void reportSetUp(PrinterObject &p, int orientation, double fontSize)
{
    p.Orientation(orientation);
    p.PaperSize(vbPRPSLetter);
    p.DrawWidth(5);
    p.ScaleMode(vbUser);
    p.ScaleLeft(0);
    p.ScaleTop(0);
    p.CurrentX(0);
    p.FontName("ARIAL");
    p.FontSize(fontSize);
    p.FontBold(true);
}

TEST_F(PrinterTest, PrintKeepsOrEndsTheLine)
{
    auto &p = prt();
    reportSetUp(p, vbPRORLandscape, 8);
    const double line = p.TextHeight();
    p.CurrentX(500);
    p.CurrentY(1000);
    p.PrintKeepLine("Receipt #:");
    EXPECT_DOUBLE_EQ(p.CurrentX(), 500 + p.TextWidth("Receipt #:"));
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1000);

    p.Print("123");
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1000 + line);

    p.Print(); // an empty line only moves down
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1000 + 2 * line);

    p.CurrentX(300);
    p.PrintLines("first\r\nsecond"); // the program's own line break starts the next line at the left
    (void)p.EndDoc();

    const Page &page = onlyJob().pages.at(0);
    ASSERT_EQ(page.items.size(), 4u);
    const Item *number = page.FindText("123");
    ASSERT_NE(number, nullptr);
    EXPECT_DOUBLE_EQ(number->x, 500 + page.FindText("Receipt #:")->width);
    EXPECT_DOUBLE_EQ(number->y, 1000);
    EXPECT_DOUBLE_EQ(page.FindText("first")->x, 300);
    EXPECT_DOUBLE_EQ(page.FindText("second")->x, 0);
    EXPECT_DOUBLE_EQ(page.FindText("second")->y, 1000 + 3 * line);
}

TEST_F(PrinterTest, TextIsPlacedByItsTopLeftCorner)
{
    auto &p = prt();
    p.FontName("ARIAL");
    p.FontSize(9);
    p.CurrentX(600);
    p.CurrentY(925);
    p.Print("Payable To:");
    (void)p.EndDoc();
    const Item &text = onlyJob().pages.at(0).items.at(0);
    EXPECT_DOUBLE_EQ(text.x, 600);
    EXPECT_DOUBLE_EQ(text.y, 925);
    // The baseline lies an ascent below the top, inside the line's cell.
    EXPECT_GT(text.ascent, 0.7 * text.height);
    EXPECT_LT(text.ascent, text.height);
    EXPECT_EQ(text.font.family, "Liberation Sans");
}

TEST_F(PrinterTest, RightAlignmentCountsTrailingBlanks)
{
    auto &p = prt();
    p.FontName("ARIAL");
    p.FontSize(9);
    const double bare = p.TextWidth("1234.50");
    const double padded = p.TextWidth("1234.50  ");
    EXPECT_NEAR(padded - bare, 2 * p.TextWidth(" "), 1e-9);
    EXPECT_GT(p.TextWidth(" "), 0);

    for (const char *text : {"1234.50", "1234.50  ", ".00"}) {
        p.CurrentX(4450 - p.TextWidth(text));
        p.PrintKeepLine(text);
        EXPECT_NEAR(p.CurrentX(), 4450, 1e-9) << text;
    }
}

// A text handed to Print is one line. Each control character another tool may
// have stored in a name or an address prints as a blank, at a blank's width:
// the text keeps its place, its width and the position after it, and is
// measured and cut as it prints. Every byte 00-1F and 7F, and the line breaks
// in every form (CR LF, LF CR, a lone CR or LF), in the middle and at the ends.
TEST_F(PrinterTest, AControlCharacterInATextPrintsAsABlankOfItsWidth)
{
    auto &p = prt();
    p.FontName("ARIAL");
    p.FontSize(10);
    std::vector<std::string> controls;
    for (int c = 0; c < 0x20; ++c)
        controls.push_back(std::string(1, char(c)));
    controls.push_back("\x7F");
    for (const char *breaks : {"\r\n", "\n\r"})
        controls.push_back(breaks);
    const double line = p.TextHeight();
    double y = 500;
    std::vector<std::pair<std::string, std::string>> printed; // stored, as it prints
    for (const std::string &c : controls)
        for (const std::string &stored : {"WELLS" + c + "FARGO HOME MORTGAGE", c + "123 MAIN ST" + c}) {
            SCOPED_TRACE(::testing::PrintToString(stored));
            std::string blanked = stored;
            for (char &ch : blanked)
                if (static_cast<unsigned char>(ch) < 0x20 || ch == '\x7F')
                    ch = ' ';
            EXPECT_DOUBLE_EQ(p.TextWidth(stored), p.TextWidth(blanked));
            EXPECT_DOUBLE_EQ(p.TextHeight(stored), line);
            EXPECT_EQ(p.CutToWidth(stored, p.TextWidth("WELLS ")).size(),
                      p.CutToWidth(blanked, p.TextWidth("WELLS ")).size());
            p.CurrentX(2000);
            p.CurrentY(y);
            p.PrintKeepLine(stored);
            EXPECT_DOUBLE_EQ(p.CurrentX(), 2000 + p.TextWidth(blanked));
            EXPECT_DOUBLE_EQ(p.CurrentY(), y);
            p.Print();
            EXPECT_DOUBLE_EQ(p.CurrentY(), y + line);
            y += line;
            printed.emplace_back(stored, blanked);
        }
    (void)p.EndDoc();
    const Page &page = onlyJob().pages.at(0);
    ASSERT_EQ(page.Texts().size(), printed.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const Item &item = *page.Texts()[i];
        EXPECT_EQ(item.text, printed[i].second) << ::testing::PrintToString(printed[i].first);
        EXPECT_DOUBLE_EQ(item.x, 2000);
        EXPECT_DOUBLE_EQ(item.y, 500 + double(i) * line);
    }
}

// A text's width is what the shaper gives for the whole text, whichever way it
// is measured: in every face of the table, bold or not, for names in both cases
// (with the pairs a face may join, "fi", "fl", "ff"), figures, every printable
// character, and text beyond them.
TEST_F(PrinterTest, WidthsAreTheShapedWidthsInEveryFace)
{
    std::string printable;
    for (char c = 0x20; c < 0x7F; ++c)
        printable += c;
    std::string reversed(printable.rbegin(), printable.rend());
    const std::string texts[] = {"WASHINGTON TOWNSHIP", "Office of the Tax Collector", "Griffin, Wolff & Flynn",
                                 "affluent efficient baffle", "1,234,567.89", "  -12.50 ", "AVAWAYToTa LT Yo",
                                 printable, reversed, "fi", "M\xc3\xbcller Stra\xc3\x9f" "e", "a"};
    auto &p = prt();
    for (const FaceMapping &face : Faces())
        for (const bool bold : {false, true})
            for (const double size : {8.0, 10.0}) {
                p.FontName(std::string(face.name));
                p.FontBold(bold);
                p.FontSize(size);
                for (const std::string &text : texts) {
                    // Paged as a report pages: a text below the paper would not print.
                    if (p.CurrentY() > p.ScaleHeight() - 2 * p.TextHeight())
                        p.NewPage();
                    p.CurrentX(0);
                    p.Print(text);
                }
            }
    (void)p.EndDoc();
    int measured = 0;
    for (const Page &page : onlyJob().pages)
        for (const Item &item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            const double shaped = twipMetrics(toQFont(item.font)).horizontalAdvance(toQString(item.text));
            EXPECT_EQ(item.width, shaped) << item.font.family << (item.font.bold ? " bold " : " ") << item.font.size
                                          << ": " << item.text;
            ++measured;
        }
    EXPECT_EQ(measured, int(Faces().size() * 2 * 2 * std::size(texts)));
}

// Widths are remembered per font, so a face, size or weight never answers with
// another's width; a cut keeps the longest start that fits, at every width.
TEST_F(PrinterTest, CutKeepsTheLongestStartThatFitsInEachFont)
{
    auto &p = prt();
    p.FontName("ARIAL");
    const std::string text = "WASHINGTON TOWNSHIP SCHOOL DIST 1,234,567.89";
    struct Face {
        double size;
        bool bold;
    };
    std::vector<double> whole;
    for (const Face f : {Face{8, false}, Face{8, true}, Face{12, true}, Face{8, false}}) {
        p.FontSize(f.size);
        p.FontBold(f.bold);
        whole.push_back(p.TextWidth(text));
        for (double width = -10; width < whole.back() + 100; width += 37) {
            const std::string cut = p.CutToWidth(text, width);
            ASSERT_EQ(text.rfind(cut, 0), 0u) << width;
            if (cut.empty()) {
                EXPECT_GT(p.TextWidth(text.substr(0, 1)), width);
            } else {
                EXPECT_LE(p.TextWidth(cut), width);
            }
            if (cut.size() < text.size()) {
                EXPECT_GT(p.TextWidth(text.substr(0, cut.size() + 1)), width) << f.size << " " << width;
            }
        }
        EXPECT_EQ(p.CutToWidth(text, whole.back()), text);
    }
    EXPECT_LT(whole[0], whole[1]);
    EXPECT_LT(whole[1], whole[2]);
    EXPECT_DOUBLE_EQ(whole[3], whole[0]);
}

TEST_F(PrinterTest, ScaleLeftMovesTheOrigin)
{
    auto &p = prt();
    p.ScaleMode(vbUser);
    p.ScaleLeft(-700);
    p.ScaleTop(0);
    p.CurrentX(0);
    p.CurrentY(100);
    p.Print("RETURN");
    EXPECT_DOUBLE_EQ(p.CurrentX(), -700); // a new line starts at the left edge
    p.Line(Point{0, 500}, Point{1000, 500});
    (void)p.EndDoc();
    const Page &page = onlyJob().pages.at(0);
    EXPECT_DOUBLE_EQ(page.items[0].x, 0);
    EXPECT_DOUBLE_EQ(page.items[0].pageX, 700);
    EXPECT_DOUBLE_EQ(page.items[1].pageX, 700);
    EXPECT_DOUBLE_EQ(page.items[1].pageX2, 1700);
    // The scale keeps the twip: the width is the printable area still.
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 11520);
}

TEST_F(PrinterTest, ScaleModesConvertUnits)
{
    auto &p = prt();
    struct Case { int mode; double width; double height; };
    const Case cases[] = {
        {vbTwips, 11520, 15120},
        {vbPoints, 576, 756},
        {vbInches, 8, 10.5},
        {vbPixels, 4800, 6300},
    };
    for (const Case &c : cases) {
        p.ScaleMode(c.mode);
        EXPECT_NEAR(p.ScaleWidth(), c.width, 1e-9) << c.mode;
        EXPECT_NEAR(p.ScaleHeight(), c.height, 1e-9) << c.mode;
    }
    p.ScaleMode(vbInches);
    p.CurrentX(1);
    p.CurrentY(2);
    p.FontSize(10);
    const double lineInches = p.TextHeight();
    p.Print("X");
    (void)p.EndDoc();
    const Item &x = onlyJob().pages.at(0).items.at(0);
    EXPECT_DOUBLE_EQ(x.pageX, 1440);
    EXPECT_DOUBLE_EQ(x.pageY, 2880);
    EXPECT_NEAR(lineInches * 1440, x.height, 1e-9);
    EXPECT_THROW(p.ScaleMode(9), vb::Error);
}

TEST_F(PrinterTest, FontsResolveToMetricCompatibleFaces)
{
    auto &p = prt();
    struct Case { const char *name; const char *family; };
    const Case cases[] = {
        {"ARIAL", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"ARIAL NARROW", "Liberation Sans Narrow"},
        {"COURIER NEW", "Liberation Mono"},
    };
    for (const Case &c : cases) {
        p.FontName(c.name);
        p.CurrentY(0);
        p.Print("W");
    }
    // A missing barcode face falls back silently and still measures.
    p.FontName("IDAutomationC39S");
    p.FontSize(12);
    EXPECT_GT(p.TextHeight(), 0);
    p.Print();
    (void)p.EndDoc();
    const Page &page = onlyJob().pages.at(0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(page.items.at(i).font.name, cases[i].name);
        EXPECT_EQ(page.items.at(i).font.family, cases[i].family);
    }

    // Arial's own metrics: 8-point bold "Printing Complete." and a 10-point line.
    p.FontName("ARIAL");
    p.FontSize(8);
    p.FontBold(true);
    EXPECT_NEAR(p.TextWidth("Printing Complete."), 1422, 2);
    p.FontSize(10);
    p.FontBold(false);
    EXPECT_NEAR(p.TextHeight(), 230, 1);
    p.FontName("COURIER NEW");
    EXPECT_DOUBLE_EQ(p.TextWidth("iiii"), p.TextWidth("MMMM"));
    p.FontName("ARIAL");
    const double wide = p.TextWidth("TAX RATE");
    p.FontName("ARIAL NARROW");
    EXPECT_LT(p.TextWidth("TAX RATE"), 0.9 * wide);
}

TEST_F(PrinterTest, FractionalFontSizesAreHonoured)
{
    auto &p = prt();
    p.FontName("ARIAL");
    const std::string text = "ASSESSED TOTAL -";
    p.FontSize(8);
    const double w8 = p.TextWidth(text);
    const double h8 = p.TextHeight();
    p.FontSize(8.5);
    const double w85 = p.TextWidth(text);
    EXPECT_DOUBLE_EQ(p.FontSize(), 8.5);
    EXPECT_NEAR(w85, w8 * 8.5 / 8, 1.0);
    EXPECT_NEAR(p.TextHeight(), h8 * 8.5 / 8, 1.0);
    p.FontSize(9);
    EXPECT_GT(p.TextWidth(text), w85 + 10);
}

TEST_F(PrinterTest, LinesAndBoxesLeaveThePositionAtTheFarCorner)
{
    auto &p = prt();
    p.ForeColor(vbRed);
    p.Line(Point{500, 600}, Step(10550, 250), vbBlack, BF);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 11050);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 850);

    p.DrawWidth(3);
    p.CurrentX(2000);
    p.CurrentY(2100);
    p.Line(Step(0, 0), Step(1100, 250), B); // both corners relative
    p.Line(Point{7000, 6375}, Point{11000, 6375});
    p.Line(Step(-4000, 0), B);              // from the current position; no height: a rule
    p.FillStyle(vbFSSolid);
    p.FillColor(vbWhite);
    p.Line(Point{100, 100}, Point{200, 200}, B);
    (void)p.EndDoc();

    const auto &items = onlyJob().pages.at(0).items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, ItemKind::Box);
    EXPECT_TRUE(items[0].filled);
    EXPECT_EQ(items[0].color, vbBlack);
    EXPECT_EQ(items[0].drawWidth, 1);

    EXPECT_EQ(items[1].kind, ItemKind::Box);
    EXPECT_FALSE(items[1].filled);
    EXPECT_EQ(items[1].fillStyle, vbFSTransparent);
    EXPECT_EQ(items[1].color, vbRed); // ForeColor when no colour is given
    EXPECT_EQ(items[1].drawWidth, 3);
    EXPECT_DOUBLE_EQ(items[1].x, 2000);
    EXPECT_DOUBLE_EQ(items[1].x2, 3100);
    EXPECT_DOUBLE_EQ(items[1].y2, 2350);

    EXPECT_EQ(items[2].kind, ItemKind::Line);
    EXPECT_DOUBLE_EQ(items[3].x, 11000);
    EXPECT_DOUBLE_EQ(items[3].y, 6375);
    EXPECT_DOUBLE_EQ(items[3].x2, 7000);
    EXPECT_DOUBLE_EQ(items[3].y2, 6375);

    EXPECT_EQ(items[4].fillStyle, vbFSSolid);
    EXPECT_EQ(items[4].fillColor, vbWhite);
    EXPECT_NE(onlyJob().pages[0].Dump().find("box (500,600)-(11050,850) width=1 filled"), std::string::npos);
}

TEST_F(PrinterTest, NewPageThenEndDocGivesNoBlankSheet)
{
    auto &p = prt();
    EXPECT_EQ(p.Page(), 1);
    p.Print("page one");
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);
    p.Print("page two");
    p.NewPage();
    (void)p.EndDoc();
    EXPECT_EQ(p.Page(), 1);
    ASSERT_EQ(onlyJob().pages.size(), 2u);
    EXPECT_EQ(onlyJob().pages[1].number, 2);
    EXPECT_NE(onlyJob().pages[1].FindText("page two"), nullptr);

    // A job that drew nothing sends nothing, whatever pages it began.
    ClearRecordedJobs();
    p.NewPage();
    p.NewPage();
    p.Print();
    (void)p.EndDoc();
    (void)p.EndDoc();
    EXPECT_TRUE(RecordedJobs().empty());

    // A blank page between pages that were drawn on is a sheet of its own.
    p.Print("a");
    p.NewPage();
    p.NewPage();
    p.Print("c");
    (void)p.EndDoc();
    ASSERT_EQ(RecordedJobs().size(), 1u);
    EXPECT_EQ(RecordedJobs()[0].pages.size(), 3u);
    EXPECT_TRUE(RecordedJobs()[0].pages[1].items.empty());
}

TEST_F(PrinterTest, KilledJobSendsNothingAndTheNextStartsClean)
{
    auto &p = prt();
    p.ScaleLeft(-700);
    p.CurrentX(100);
    p.CurrentY(5000);
    p.Print("half a report");
    p.NewPage();
    p.Print("more");
    p.KillDoc();
    EXPECT_TRUE(RecordedJobs().empty());
    EXPECT_EQ(p.Page(), 1);
    EXPECT_DOUBLE_EQ(p.CurrentX(), -700);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);

    p.Print("fresh");
    (void)p.EndDoc();
    const Job &job = onlyJob();
    ASSERT_EQ(job.pages.size(), 1u);
    ASSERT_EQ(job.pages[0].items.size(), 1u);
    EXPECT_EQ(job.pages[0].items[0].text, "fresh");
    EXPECT_DOUBLE_EQ(job.pages[0].items[0].y, 0);
}

TEST_F(PrinterTest, SettingsCarryFromJobToJobUntilAnotherPrinterIsChosen)
{
    auto &p = prt();
    reportSetUp(p, vbPRORLandscape, 9);
    p.ScaleLeft(-700);
    p.FontTransparent(false);
    p.ForeColor(vbBlue);
    p.Print("report");
    (void)p.EndDoc();

    // A bill sets no paper or scale: it prints on what the last job left.
    p.Print("bill");
    (void)p.EndDoc();
    ASSERT_EQ(RecordedJobs().size(), 2u);
    const Page &bill = RecordedJobs()[1].pages.at(0);
    EXPECT_EQ(bill.orientation, vbPRORLandscape);
    EXPECT_DOUBLE_EQ(bill.width, 15120);
    const Item &text = bill.items.at(0);
    EXPECT_DOUBLE_EQ(text.x, -700);
    EXPECT_DOUBLE_EQ(text.pageX, 0);
    EXPECT_EQ(text.font.name, "ARIAL");
    EXPECT_DOUBLE_EQ(text.font.size, 9);
    EXPECT_TRUE(text.font.bold);
    EXPECT_FALSE(text.transparent);
    EXPECT_EQ(text.color, vbBlue);

    // A newly selected printer starts afresh, even the same one again.
    SetPrinter(*Printers().at(0));
    auto &fresh = Printer();
    EXPECT_EQ(&fresh, &p);
    EXPECT_EQ(fresh.Orientation(), vbPRORPortrait);
    EXPECT_EQ(fresh.PaperSize(), vbPRPSLetter);
    EXPECT_EQ(fresh.ScaleMode(), vbTwips);
    EXPECT_DOUBLE_EQ(fresh.ScaleLeft(), 0);
    EXPECT_DOUBLE_EQ(fresh.CurrentX(), 0);
    EXPECT_EQ(fresh.ForeColor(), vbBlack);
    EXPECT_TRUE(fresh.FontTransparent());
    EXPECT_FALSE(fresh.FontBold());
    EXPECT_EQ(fresh.DrawWidth(), 1);
}

TEST_F(PrinterTest, PrintableAreaOfLetterAndLegal)
{
    auto &p = prt();
    struct Case { int paper; int orientation; double width; double height; };
    const Case cases[] = {
        {vbPRPSLetter, vbPRORPortrait, 11520, 15120},
        {vbPRPSLetter, vbPRORLandscape, 15120, 11520},
        {vbPRPSLegal, vbPRORPortrait, 11520, 19440},
    };
    for (const Case &c : cases) {
        p.PaperSize(c.paper);
        p.Orientation(c.orientation);
        EXPECT_DOUBLE_EQ(p.ScaleWidth(), c.width);
        EXPECT_DOUBLE_EQ(p.ScaleHeight(), c.height);
    }
    try {
        p.Orientation(3);
        FAIL() << "orientation 3 accepted";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), InvalidPropertyValue);
    }
    EXPECT_THROW(p.PaperSize(99), vb::Error);
    EXPECT_EQ(p.PaperSize(), vbPRPSLegal);
}

// A job placed on the sheet is laid out on the PDF printer's area whatever the
// printer declares. A page whose texts lie on what this printer prints goes at
// its exact twips; where a text falls outside, the page is moved onto the area
// by the least that brings it in, at its full size.
TEST_F(PrinterTest, AJobPlacedOnTheSheetKeepsItsPlaceOrIsMovedOntoTheArea)
{
    using M = RecordingPrinter::Margins;
    struct Case {
        const char *label;
        M margins;
        int orientation;
        double x, y;        // where one text is drawn, in twips of the sheet's area
        const char *edges;  // the edges the notice names; null: printed as drawn
    } cases[] = {
        {"inside wide margins", {360, 720, 360, 720}, vbPRORPortrait, 1000, 7000, nullptr},
        {"below", {360, 720, 360, 720}, vbPRORPortrait, 1000, 14900, "0.50 in at the bottom"},
        {"above", {360, 720, 360, 720}, vbPRORPortrait, 1000, 100, "0.50 in at the top"},
        {"left", {1080, 360, 360, 360}, vbPRORPortrait, 200, 7000, "0.75 in at the left"},
        {"right", {360, 360, 720, 360}, vbPRORPortrait, 10500, 7000, "0.50 in at the right"},
        // Turned with the paper: the upright top and bottom are a landscape page's sides.
        {"landscape", {360, 720, 360, 720}, vbPRORLandscape, 100, 5000, "0.50 in at the left"},
        {"the PDF printer's own", {360, 360, 360, 360}, vbPRORPortrait, 10000, 14900, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        InstallRecordingPrinters({{"Office MFP", true, c.margins}});
        PrinterObject &p = prt();
        p.Orientation(c.orientation);
        p.SheetPlacement(true);
        const bool landscape = c.orientation == vbPRORLandscape;
        EXPECT_DOUBLE_EQ(p.ScaleWidth(), landscape ? 15120 : 11520);
        EXPECT_DOUBLE_EQ(p.ScaleHeight(), landscape ? 11520 : 15120);
        p.FontName("ARIAL");
        p.FontSize(10);
        p.CurrentX(c.x);
        p.CurrentY(c.y);
        p.Print("BILL # 12345");
        // A cut line keeps its place beside the text.
        p.CurrentX(0);
        p.CurrentY(c.y + 20);
        p.PrintRule("-  -  -  -");
        std::string notice;
        ASSERT_NO_THROW(notice = p.EndDoc());
        ASSERT_EQ(RecordedJobs().size(), 1u);
        const Page &page = RecordedJobs()[0].pages.at(0);
        const Item &text = page.items.at(0), &cut = page.items.at(1);
        EXPECT_DOUBLE_EQ(page.areaTop + 360, landscape ? c.margins.left : c.margins.top);
        if (!c.edges) {
            EXPECT_FALSE(page.fit.has_value());
            EXPECT_DOUBLE_EQ(text.pageX, c.x);
            EXPECT_DOUBLE_EQ(text.pageY, c.y);
            EXPECT_EQ(notice, "");
        } else {
            ASSERT_TRUE(page.fit.has_value());
            EXPECT_EQ(page.fit->scale, 1);
            EXPECT_EQ(text.font.size, 10);
            // Moved by the least: inside, no more than the text's own line from where it was.
            const double moved = std::hypot(text.pageX - c.x, text.pageY - c.y);
            EXPECT_GT(moved, 1);
            EXPECT_LT(moved, 600);
            // The cell's top may stay above the area: its capitals' ink starts lower.
            EXPECT_GE(text.pageX, page.areaLeft - 1);
            EXPECT_GE(text.pageY, page.areaTop - text.height / 4);
            EXPECT_LE(text.pageX + text.width, page.areaLeft + page.width + 1);
            EXPECT_LE(text.pageY + text.ascent, page.areaTop + page.height + 1);
            EXPECT_NEAR(cut.pageX - text.pageX, 0 - c.x, 1e-9);
            EXPECT_NEAR(cut.pageY - text.pageY, 20, 1e-9);
            EXPECT_EQ(notice.rfind(officeMfpNotice +
                                       std::string(c.edges) + ": the page was fitted onto what it prints, moved ",
                                   0),
                      0u)
                << notice;
            EXPECT_NE(notice.find(" in at its full size."), std::string::npos) << notice;
        }
        // The next job is the printer's own again.
        EXPECT_FALSE(p.SheetPlacement());
        p.Orientation(vbPRORPortrait);
        EXPECT_DOUBLE_EQ(p.ScaleHeight(), 15840 - c.margins.top - c.margins.bottom);
    }
}

// Where moving is not enough, the page is scaled down evenly about the
// paper's centre, every item keeping its place relative to the others (the
// marks too) and its fonts scaled alike; the notice says by
// how much. Below the smallest scale the page is not sent and the failure
// names the printer, its margins and the scale it would take.
TEST_F(PrinterTest, APageTooLargeForTheAreaIsScaledEvenlyOrRefusedBelowTheSmallestScale)
{
    using M = RecordingPrinter::Margins;
    struct Case {
        const char *label;
        M margins;
        bool printed;
    } cases[] = {
        {"half an inch at the top and the bottom", {360, 720, 360, 720}, true},
        {"three quarters of an inch all round", {1080, 1080, 1080, 1080}, true},
        {"an inch and a half all round", {2160, 2160, 2160, 2160}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        InstallRecordingPrinters({{"Office MFP", true, c.margins}});
        PrinterObject &p = prt();
        p.SheetPlacement(true);
        p.FontName("ARIAL");
        p.FontSize(10);
        // Texts from the sheet area's top left to its bottom right, a cut
        // line and a framed box between them.
        p.CurrentX(0);
        p.CurrentY(0);
        p.Print("BILL #:");
        p.CurrentX(0);
        p.CurrentY(7000);
        p.PrintRule("-  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -  -");
        p.DrawWidth(10);
        p.Line(Point{1000, 8000}, Point{3000, 9000}, B);
        const double lastY = p.ScaleHeight() - p.TextHeight();
        p.CurrentX(p.ScaleWidth() - p.TextWidth("Return both stubs"));
        p.CurrentY(lastY);
        p.Print("Return both stubs");
        if (!c.printed) {
            try {
                (void)p.EndDoc();
                ADD_FAILURE() << "printed";
            } catch (const PrintFailure &e) {
                EXPECT_EQ(e.kind(), Refusal::OutsideArea);
                EXPECT_EQ(e.printer(), "Office MFP");
                EXPECT_NE(e.why().find("it prints no nearer the edge of the paper than 1.50 in at the top, 1.50 in at "
                                       "the bottom, 1.50 in at the left and 1.50 in at the right"),
                          std::string::npos)
                    << e.why();
                EXPECT_NE(e.why().find(", and this document would fit inside that only at "), std::string::npos)
                    << e.why();
                EXPECT_TRUE(e.why().ends_with(" % of its size, smaller than the 85 % it may print at")) << e.why();
            }
            EXPECT_TRUE(RecordedJobs().empty());
            EXPECT_EQ(RefusedPages().size(), 1u);
            continue;
        }
        std::string notice;
        ASSERT_NO_THROW(notice = p.EndDoc());
        ASSERT_EQ(RecordedJobs().size(), 1u);
        const Page &page = RecordedJobs()[0].pages.at(0);
        ASSERT_TRUE(page.fit.has_value());
        const double s = page.fit->scale;
        EXPECT_LT(s, 1);
        EXPECT_GE(s, PrinterObject::SmallestFit);
        const Item &first = page.items.at(0), &cut = page.items.at(1), &box = page.items.at(2),
                   &last = page.items.at(3);
        // Every item where one scale and one offset put it.
        const double drawnY[] = {0, 7000, 8000, lastY};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(page.items[i].pageY, s * drawnY[i] + page.fit->offsetY, 1e-6) << i;
        EXPECT_NEAR(cut.pageY - first.pageY, s * 7000, 1e-6);
        EXPECT_NEAR(box.pageX2 - box.pageX, s * 2000, 1e-6);
        EXPECT_NEAR(last.pageY - first.pageY, s * lastY, 1e-6);
        EXPECT_NEAR(first.font.size, 10 * s, 1e-9);
        EXPECT_NEAR(cut.font.size, 10 * s, 1e-9);
        EXPECT_EQ(box.drawWidth, 10); // drawn as drawn, under the page's scale
        // Inside the area, the last line's ink too.
        EXPECT_GE(first.pageY, page.areaTop - first.height / 4);
        EXPECT_GE(first.pageX, page.areaLeft - 1);
        EXPECT_LE(last.pageY + last.height, page.areaTop + page.height + last.height / 4);
        EXPECT_LE(last.pageX + last.width, page.areaLeft + page.width + 1);
        char percent[8];
        std::snprintf(percent, sizeof percent, "%d %%", int(std::floor(s * 100 + 1e-6)));
        EXPECT_NE(notice.find(": the page was fitted onto what it prints, at " + std::string(percent) +
                                     " of its size."),
                  std::string::npos)
            << notice;
    }
}

// The pages of one document take one fit, so they print alike: a page whose
// texts fit is moved (or scaled) with the others, and a page that reaches
// farther sets the fit of them all. The collector is told once for the job;
// a job that printed as drawn, or was killed, says nothing. A report, laid
// out on the printer's own area, is fitted only where a fixed part of it
// would fall outside.
TEST_F(PrinterTest, ThePagesOfADocumentTakeOneFitToldOnceForTheJob)
{
    PrinterObject &p = officeMfp();
    const auto page = [&](double headerX, double lastY = 500) {
        p.CurrentX(1500);
        p.CurrentY(lastY);
        p.Print("Transactions From 01/01/2019");
        p.CurrentX(headerX);
        p.CurrentY(0);
        p.Print("Page: 1");
    };
    struct Case {
        const char *label;
        double x[3];     // each page's header
        double lastY[3]; // each page's last line
        bool scaled;
    } cases[] = {
        {"moved", {p.ScaleWidth() - 2000, p.ScaleWidth() + 500, p.ScaleWidth() + 200}, {500, 500, 500}, false},
        // The last page runs past the bottom: the pages before it shrink alike.
        {"scaled", {1000, 1000, 1000}, {500, 500, p.ScaleHeight() + 800}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ClearRecordedJobs();
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                p.NewPage();
            page(c.x[i], c.lastY[i]);
        }
        const std::string notice = p.EndDoc();
        ASSERT_EQ(RecordedJobs().size(), 1u);
        const Job &job = RecordedJobs()[0];
        ASSERT_EQ(job.pages.size(), 3u);
        for (const Page &pg : job.pages) {
            ASSERT_TRUE(pg.fit.has_value()) << pg.number;
            EXPECT_EQ(pg.fit->scale, job.pages[0].fit->scale);
            EXPECT_EQ(pg.fit->offsetX, job.pages[0].fit->offsetX);
            EXPECT_EQ(pg.fit->offsetY, job.pages[0].fit->offsetY);
            EXPECT_DOUBLE_EQ(pg.items[0].pageX, pg.fit->scale * 1500 + pg.fit->offsetX);
        }
        EXPECT_EQ(job.pages[0].fit->scale < 1, c.scaled);
        const std::string edge = c.scaled ? "0.50 in at the top and 0.50 in at the bottom" : "0.25 in at the right";
        const std::string how = c.scaled ? "3 pages were fitted onto what it prints, at " : "3 pages were fitted onto what it prints, moved ";
        EXPECT_EQ(notice.rfind(officeMfpNotice + edge +
                                   ": " + how,
                               0),
                  0u)
            << notice;
        EXPECT_TRUE(notice.ends_with(c.scaled ? " % of their size." : " in at their full size.")) << notice;
    }

    // The next job, printed as drawn, says nothing; nor does a killed one.
    page(1000);
    EXPECT_EQ(p.EndDoc(), "");
    page(p.ScaleWidth() + 500);
    p.KillDoc();
    EXPECT_EQ(p.EndDoc(), "");
}

// A job whose pages change paper or orientation is two documents to the fit:
// the pages of each take their own, each of them kept inside its area.
TEST_F(PrinterTest, ThePagesOfEachOrientationTakeTheirOwnFit)
{
    PrinterObject &p = officeMfp();
    for (const int orientation : {vbPRORPortrait, vbPRORLandscape, vbPRORPortrait}) {
        p.Orientation(orientation);
        p.CurrentX(1000);
        p.CurrentY(0);
        p.Print("Heading");
        p.CurrentX(p.ScaleWidth() - 500);
        p.CurrentY(p.ScaleHeight() - 100);
        p.Print(orientation == vbPRORPortrait ? "Past the bottom" : "Past the bottom and the right");
        p.NewPage();
    }
    const std::string notice = p.EndDoc();
    ASSERT_EQ(RecordedJobs().size(), 1u);
    const Job &job = RecordedJobs()[0];
    ASSERT_EQ(job.pages.size(), 3u);
    for (const Page &pg : job.pages) {
        ASSERT_TRUE(pg.fit.has_value()) << pg.number;
        for (const Item &it : pg.items) {
            EXPECT_GE(it.pageX, pg.areaLeft - 1) << pg.number << " " << it.text;
            EXPECT_LE(it.pageX + it.width, pg.areaLeft + pg.width + 1) << pg.number << " " << it.text;
        }
    }
    EXPECT_EQ(job.pages[0].fit->scale, job.pages[2].fit->scale);
    EXPECT_EQ(job.pages[0].fit->offsetX, job.pages[2].fit->offsetX);
    EXPECT_NE(job.pages[0].fit->offsetX, job.pages[1].fit->offsetX);
    EXPECT_NE(notice.find(": 3 pages were fitted onto what it prints, "), std::string::npos) << notice;
}

// A long job is held back only so far: the fit decided from its first pages
// holds for the pages after them that it brings inside, and a later page that
// reaches farther is fitted anew from there on, the notice naming the
// smallest. A job whose pages all lie inside goes out as drawn.
TEST_F(PrinterTest, ALongJobKeepsItsFitUntilAPageReachesFarther)
{
    PrinterObject &p = officeMfp();
    const int pages = 40, farther = 36;
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            p.NewPage();
        p.CurrentX(1000);
        p.CurrentY(0);
        p.Print("Line of page " + std::to_string(i));
        // Every page's last line a little past the bottom; one of the late ones farther.
        p.CurrentY(p.ScaleHeight() + (i == farther ? 1200 : 200));
        p.CurrentX(1000);
        p.Print("Totals");
    }
    const std::string notice = p.EndDoc();
    ASSERT_EQ(RecordedJobs().size(), 1u);
    const Job &job = RecordedJobs()[0];
    ASSERT_EQ(job.pages.size(), std::size_t(pages));
    for (const Page &pg : job.pages)
        ASSERT_TRUE(pg.fit.has_value()) << pg.number;
    const double first = job.pages[0].fit->scale;
    for (int i = 0; i < farther - 1; ++i)
        EXPECT_EQ(job.pages[std::size_t(i)].fit->scale, first) << i + 1;
    const double later = job.pages[std::size_t(farther - 1)].fit->scale;
    EXPECT_LT(later, first);
    for (int i = farther; i < pages; ++i)
        EXPECT_EQ(job.pages[std::size_t(i)].fit->scale, later) << i + 1;
    EXPECT_NE(notice.find(": 40 pages were fitted onto what it prints, the smallest at "), std::string::npos) << notice;

    ClearRecordedJobs();
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            p.NewPage();
        p.CurrentX(1000);
        p.CurrentY(1000);
        p.Print("Inside " + std::to_string(i));
    }
    EXPECT_EQ(p.EndDoc(), "");
    ASSERT_EQ(RecordedJobs().size(), 1u);
    for (const Page &pg : RecordedJobs()[0].pages)
        EXPECT_FALSE(pg.fit.has_value());
}

// On a page laid out on the printer's own area, the notice names the margin
// that made the fit: a wide margin at one edge pushes the page out at the
// other, and the wide one is named, not the edge the texts went past. A page
// kept on the sheet names the margins its texts reached into.
TEST_F(PrinterTest, TheNoticeNamesTheMarginThatMadeTheFit)
{
    using M = RecordingPrinter::Margins;
    struct Case {
        const char *label;
        M margins;
        int orientation;
        bool onSheet;
        double x, y; // a text, twips on the area
        const char *named;
    } cases[] = {
        // An inch at the paper's bottom is a landscape page's left: its fixed
        // right column goes past the right edge.
        {"an inch at the paper's bottom, landscape", {360, 360, 360, 1440}, vbPRORLandscape, false, 14300, 5000,
         "1.00 in at the left"},
        {"an inch at the right", {360, 360, 1440, 360}, vbPRORPortrait, false, 10800, 5000, "1.00 in at the right"},
        {"the quarter inch only", {360, 360, 360, 360}, vbPRORPortrait, false, 11400, 5000, "0.25 in at the right"},
        {"on the sheet, an inch at the bottom", {360, 360, 360, 1440}, vbPRORPortrait, true, 1000, 14700,
         "1.00 in at the bottom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        InstallRecordingPrinters({{"Office MFP", true, c.margins}});
        PrinterObject &p = prt();
        p.Orientation(c.orientation);
        p.SheetPlacement(c.onSheet);
        p.FontName("ARIAL");
        p.FontSize(9);
        p.CurrentX(0);
        p.CurrentY(0);
        p.Print("Date: 01/02/2019");
        p.CurrentX(c.x);
        p.CurrentY(c.y);
        p.Print("1,234.56");
        const std::string notice = p.EndDoc();
        EXPECT_EQ(notice.rfind(officeMfpNotice +
                                   std::string(c.named) + ": ",
                               0),
                  0u)
            << notice;
        p.Orientation(vbPRORPortrait);
    }
}

// A driver declaring its margins in fractions of a point (11.62 pt): the
// area is taken inward to whole points at every edge, upright and turned,
// never outward, so what lies on the area prints inside the driver's margins.
TEST_F(PrinterTest, MarginsInFractionsOfAPointAreTakenInward)
{
    using M = RecordingPrinter::Margins;
    struct Case {
        M margins;
        double left, top, right, bottom; // the area's margins, twips
    } cases[] = {
        {{232.4, 232.4, 232.4, 232.4}, 240, 240, 240, 240},
        {{360, 720.5, 359.9, 1079.99}, 360, 740, 360, 1080},
        {{240, 360, 380.01, 0.2}, 240, 360, 400, 20},
    };
    for (const Case &c : cases) {
        for (const int orientation : {vbPRORPortrait, vbPRORLandscape}) {
            SCOPED_TRACE(::testing::Message() << c.margins.left << " " << c.margins.top << " " << c.margins.right
                                              << " " << c.margins.bottom << " orientation " << orientation);
            InstallRecordingPrinters({{"Fractions", true, c.margins}});
            PrinterObject &p = prt();
            p.Orientation(orientation);
            p.Print("X");
            (void)p.EndDoc();
            const Page &page = onlyJob().pages.at(0);
            const bool landscape = orientation == vbPRORLandscape;
            const double left = landscape ? c.bottom : c.left, top = landscape ? c.left : c.top;
            const double right = landscape ? c.top : c.right, bottom = landscape ? c.right : c.bottom;
            EXPECT_DOUBLE_EQ(page.marginLeft, left);
            EXPECT_DOUBLE_EQ(page.marginTop, top);
            EXPECT_DOUBLE_EQ(page.paperWidth - page.marginLeft - page.width, right);
            EXPECT_DOUBLE_EQ(page.paperHeight - page.marginTop - page.height, bottom);
            EXPECT_DOUBLE_EQ(p.ScaleWidth(), page.width);
        }
    }
}

// A landscape page takes the upright margins turned a quarter turn
// anticlockwise, as the print service turns the page onto the sheet: its left
// is the upright bottom, its top the upright left, its right the upright top
// and its bottom the upright right. Each upright edge is set apart in turn.
TEST_F(PrinterTest, ALandscapePageTakesTheUprightMarginsTurned)
{
    using M = RecordingPrinter::Margins;
    struct Case {
        M upright;
        double left, top, right, bottom; // the landscape page's
    } cases[] = {
        {{720, 360, 360, 360}, 360, 720, 360, 360},
        {{360, 720, 360, 360}, 360, 360, 720, 360},
        {{360, 360, 720, 360}, 360, 360, 360, 720},
        {{360, 360, 360, 720}, 720, 360, 360, 360},
        {{0, 0, 0, 0}, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.upright.left) + " " + std::to_string(c.upright.top) + " " +
                     std::to_string(c.upright.right) + " " + std::to_string(c.upright.bottom));
        InstallRecordingPrinters({{"Office MFP", true, c.upright}});
        PrinterObject &p = prt();
        p.Orientation(vbPRORLandscape);
        EXPECT_DOUBLE_EQ(p.ScaleWidth(), 15840 - c.left - c.right);
        EXPECT_DOUBLE_EQ(p.ScaleHeight(), 12240 - c.top - c.bottom);
        p.Print("Page: 1");
        (void)p.EndDoc();
        ASSERT_EQ(RecordedJobs().size(), 1u);
        const Page &page = RecordedJobs()[0].pages.at(0);
        EXPECT_DOUBLE_EQ(page.marginLeft, c.left);
        EXPECT_DOUBLE_EQ(page.marginTop, c.top);
        EXPECT_DOUBLE_EQ(page.paperWidth, 15840);
    }
}

// A mark is a mark by what the document drew: a line, a box, or a text it
// declared a rule or a cut line (PrintRule), whatever that text holds; it is
// drawn clipped and the page prints at its exact twips. A text printed as
// text is one the reader needs, whatever its characters (a stored check
// number "----", a payor "—", a minus sign alone): the page is fitted so
// that it prints.
TEST_F(PrinterTest, AMarkIsAMarkByWhatTheDocumentDrawsNeverByItsCharacters)
{
    using M = RecordingPrinter::Margins;
    enum Draw { Text, RuleText, Rule, Box, FilledBox };
    struct Case {
        const char *text; // the text drawn, for Text and RuleText
        Draw draw;
        bool mark;
    } cases[] = {
        {"-  -  -  -  -  -  -", RuleText, true}, // the coupon bill's cut line
        {"______________", RuleText, true},      // a line to write on
        {"'", RuleText, true},                   // a dot of a vertical cut line
        {"- X -", RuleText, true},               // declared, whatever it holds
        {"", Rule, true},
        {"", Box, true},
        {"", FilledBox, true},
        {"----", Text, false},         // a check number as stored
        {"\xe2\x80\x94", Text, false}, // a payor of one em dash
        {"-", Text, false},            // a minus sign printed alone
        {"'", Text, false},
        {"______________", Text, false},
        {"=====", Text, false},
        {"\xe2\x94\x80\xe2\x94\x80\xe2\x95\x90", Text, false},
        {"- 5 -", Text, false},
        {"BILL", Text, false},
        {"\xc3\x89T\xc3\x89", Text, false}, // wide letters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " draw " + std::to_string(c.draw));
        InstallRecordingPrinters({{"Office MFP", true, M{720, 720, 720, 720}}});
        PrinterObject &p = prt();
        p.SheetPlacement(true);
        p.CurrentX(2000);
        p.CurrentY(2000);
        p.Print("INSIDE");
        // At the sheet's very top left, where this printer cannot print.
        p.CurrentX(0);
        p.CurrentY(0);
        switch (c.draw) {
        case Text: p.Print(c.text); break;
        case RuleText: p.PrintRule(c.text); break;
        case Rule: p.Line(Point{0, 0}, Point{p.ScaleWidth(), 0}); break;
        case Box: p.Line(Point{0, 0}, Point{p.ScaleWidth(), p.ScaleHeight()}, B); break;
        case FilledBox: p.Line(Point{0, 0}, Point{300, 300}, BF); break;
        }
        std::string notice;
        ASSERT_NO_THROW(notice = p.EndDoc());
        ASSERT_EQ(RecordedJobs().size(), 1u);
        const Page &page = RecordedJobs()[0].pages.at(0);
        const Item &drawn = page.items.at(1);
        EXPECT_EQ(IsMark(drawn), c.mark);
        EXPECT_EQ(page.fit.has_value(), !c.mark);
        if (c.mark) {
            EXPECT_DOUBLE_EQ(page.items.at(0).pageX, 2000);
            EXPECT_EQ(notice, "");
        } else {
            // Moved onto the area with the rest (its left and top edges at 0.5 in).
            EXPECT_GE(drawn.pageX, page.areaLeft - 1);
            EXPECT_GT(drawn.pageY, 0);
            EXPECT_NEAR(page.items.at(0).pageX - drawn.pageX, 2000, 1e-6);
            EXPECT_NE(notice, "");
        }
    }
}

// A printer that refuses every job, as a rejecting queue does: the job ends
// with its refusal and nothing of it is kept.
TEST_F(PrinterTest, ARefusingPrinterKeepsNothingOfTheJob)
{
    InstallRecordingPrinters({{"Stopped Queue", true, std::nullopt, "paper jam"}});
    PrinterObject &p = prt();
    p.Print("REPORT");
    try {
        (void)p.EndDoc();
        FAIL() << "the job was taken";
    } catch (const PrintFailure &e) {
        EXPECT_EQ(e.kind(), Refusal::Refused);
        EXPECT_EQ(e.why(), "paper jam");
        EXPECT_EQ(e.number(), PrinterError);
    }
    EXPECT_TRUE(RecordedJobs().empty());
}

TEST_F(PrinterTest, PaperSetBeforeAPageIsDrawnOnAppliesToIt)
{
    auto &p = prt();
    p.Print("portrait page");
    p.NewPage();
    p.Orientation(vbPRORLandscape);
    p.Print("landscape page");
    p.Orientation(vbPRORPortrait); // too late for a page already drawn on
    (void)p.EndDoc();
    const Job &job = onlyJob();
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].orientation, vbPRORPortrait);
    EXPECT_EQ(job.pages[1].orientation, vbPRORLandscape);
    EXPECT_DOUBLE_EQ(job.pages[1].width, 15120);
}

TEST_F(PrinterTest, DuplexOnAPrinterThatCannotRaisesAnIgnorableError)
{
    Printer().Duplex(vbPRDPVertical);
    Printer().Print("two-sided");
    (void)Printer().EndDoc();
    EXPECT_EQ(onlyJob().duplex, vbPRDPVertical);

    SetPrinter(*Printers().at(2));
    auto &simplex = Printer();
    try {
        simplex.Duplex(vbPRDPVertical);
        FAIL() << "duplex accepted";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), InvalidPropertyValue);
    }
    simplex.Duplex(vbPRDPSimplex);
    // The run goes on after the error and prints single-sided.
    simplex.Print("one side");
    (void)simplex.EndDoc();
    ASSERT_EQ(RecordedJobs().size(), 2u);
    EXPECT_EQ(RecordedJobs()[1].duplex, vbPRDPSimplex);
    EXPECT_EQ(RecordedJobs()[1].deviceName, "Simplex Only");
}

TEST_F(PrinterTest, InstalledPrintersInOrderAndTheCurrentOne)
{
    const auto printers = Printers();
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0]->DeviceName(), "Laser Report");
    EXPECT_EQ(printers[1]->DeviceName(), "Bill Printer's Queue");
    EXPECT_EQ(&Printer(), printers[0]);

    SetPrinter(*printers[1]);
    Printer().Print("bill");
    (void)Printer().EndDoc();
    EXPECT_EQ(onlyJob().deviceName, "Bill Printer's Queue");

    InstallRecordingPrinters({{"A"}, {"B"}}, 1);
    EXPECT_EQ(Printer().DeviceName(), "B");
    EXPECT_TRUE(RecordedJobs().empty());
}

TEST_F(PrinterTest, FormImageIsAJobOfOnePage)
{
    auto &p = prt();
    p.Print("report in progress");
    // 1000 x 600 pixels of a 96-dpi screen: 15000 twips wide, shrunk to the page.
    const Picture form = Picture::FromRgba(1000, 600, std::vector<std::uint8_t>(1000 * 600 * 4, 0x80));
    p.PrintForm(form);
    ASSERT_EQ(RecordedJobs().size(), 1u);
    const Page &page = RecordedJobs()[0].pages.at(0);
    ASSERT_EQ(page.items.size(), 1u);
    const Item &image = page.items[0];
    EXPECT_EQ(image.kind, ItemKind::Picture);
    EXPECT_DOUBLE_EQ(image.pageX, 0);
    EXPECT_NEAR(image.pageX2, 11520, 1e-9);
    EXPECT_NEAR(image.pageY2, 9000 * 11520 / 15000.0, 1e-9);

    // The report's own job carries on untouched.
    (void)p.EndDoc();
    ASSERT_EQ(RecordedJobs().size(), 2u);
    EXPECT_NE(RecordedJobs()[1].pages.at(0).FindText("report in progress"), nullptr);

    // Drawn at its own size inside a job; a picture of nothing draws nothing.
    p.PaintPicture(Picture::FromRgba(10, 20, std::vector<std::uint8_t>(800, 0)), 100, 200);
    p.PaintPicture(Picture::FromRgba(10, 20, {}), 0, 0);
    (void)p.EndDoc();
    const Item &small = RecordedJobs().at(2).pages.at(0).items.at(0);
    EXPECT_DOUBLE_EQ(small.x2, 250);
    EXPECT_DOUBLE_EQ(small.y2, 500);
    EXPECT_EQ(RecordedJobs().at(2).pages.at(0).items.size(), 1u);
}

TEST(Colours, QBColorAndRGBAreTheRuntimeLongs)
{
    EXPECT_EQ(QBColor(0), vbBlack);
    EXPECT_EQ(QBColor(4), 0x000080);
    EXPECT_EQ(QBColor(12), vbRed);
    EXPECT_EQ(QBColor(15), vbWhite);
    EXPECT_EQ(RGB(255, 0, 0), vbRed);
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
    EXPECT_THROW(QBColor(16), vb::Error);
}

} // namespace
