// The PDF printer: a sample report drawn through the layer comes out as a PDF
// that poppler reads and renders, with its texts where the recording has them.
#include "vb/SystemError.h"
#include "printing/Printer.h"
#include "printing/Recording.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <algorithm>
#include <cstring>
#include <functional>

using namespace printing;
namespace fs = std::filesystem;

namespace {

std::string run(const std::string &command)
{
    std::string out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

// Two pages of a report: the black title bar with white text, a table with
// right-aligned amounts, an opaque label over a filled box, and a page break.
void drawSampleReport(PrinterObject &p)
{
    p.Orientation(vbPRORPortrait);
    p.PaperSize(vbPRPSLetter);
    p.DrawWidth(5);
    p.ScaleMode(vbUser);
    p.ScaleLeft(0);
    p.ScaleTop(0);
    p.FontName("ARIAL");
    p.FontSize(9);
    p.FontBold(true);

    p.Line(Point{500, 600}, Step(10550, 250), BF);
    p.ForeColor(vbWhite);
    p.CurrentY(625);
    const std::string title = "SAMPLE TAX REPORT";
    p.CurrentX((10550 - p.TextWidth(title)) / 2 + 500);
    p.Print(title);
    p.ForeColor(vbBlack);

    p.DrawWidth(3);
    p.Line(Point{500, 2100}, Step(4000, 2325), B);
    p.FontBold(false);
    const std::array<std::pair<const char *, const char *>, 3> rows{{
        {"COUNTY", "123.45"}, {"TOWNSHIP", "6.70"}, {"SPECIAL", ".00"}}};
    double y = 2375;
    for (const auto &[label, amount] : rows) {
        p.CurrentY(y);
        p.CurrentX(600);
        p.Print(label);
        p.CurrentY(y);
        p.CurrentX(4450 - p.TextWidth(amount));
        p.Print(amount);
        y = p.CurrentY();
    }

    // Opaque text paints its cell white over the black box.
    p.Line(Point{6000, 2100}, Step(3000, 600), BF);
    p.FontTransparent(false);
    p.CurrentX(6200);
    p.CurrentY(2300);
    p.Print("OPAQUE");
    p.FontTransparent(true);

    p.NewPage();
    p.FontSize(8.5);
    p.CurrentX(500);
    p.Print("Second page");
    p.NewPage();
    (void)p.EndDoc();
}

struct Word {
    std::string text;
    double xMin, yMin;
};

std::vector<Word> words(const std::string &pdf, int page)
{
    const std::string html = run("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                 " '" + pdf + "' -");
    std::vector<Word> out;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[3], std::stod((*it)[1]), std::stod((*it)[2])});
    return out;
}

// A grey page rendered at 72 dots an inch: one dot is 20 twips.
struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    int at(double xTwips, double yTwips) const
    {
        return pixels.at(std::size_t(int(yTwips / 20)) * width + std::size_t(int(xTwips / 20)));
    }
};

Gray render(const std::string &pdf, const fs::path &dir)
{
    const std::string prefix = (dir / "page").string();
    run("pdftoppm -r 72 -gray -f 1 -l 1 '" + pdf + "' '" + prefix + "'");
    Gray g;
    for (const auto &entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".pgm")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> g.width >> g.height >> maxval;
        in.get();
        g.pixels.resize(std::size_t(g.width) * g.height);
        in.read(reinterpret_cast<char *>(g.pixels.data()), std::streamsize(g.pixels.size()));
    }
    return g;
}

class PdfPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("quarvel-printing-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        SetPrintoutsFolder((dir / "Printouts").string());
        UseSystemPrinters();
        for (PrinterObject *p : Printers())
            if (p->DeviceName() == PdfPrinterName)
                pdf = p;
        ASSERT_NE(pdf, nullptr);
        SetPrinter(*pdf);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    PrinterObject *pdf = nullptr;
};

TEST_F(PdfPrinterTest, IsInstalledAfterTheQueuesAndIsTheDefaultWithoutThem)
{
    const auto printers = Printers();
    EXPECT_EQ(printers.back()->DeviceName(), PdfPrinterName);
    if (printers.size() == 1) {
        UseSystemPrinters();
        EXPECT_EQ(Printer().DeviceName(), PdfPrinterName);
    }
}

TEST_F(PdfPrinterTest, SampleReportIsAValidPdfMatchingTheRecording)
{
    drawSampleReport(Printer());
    const std::string file = Printer().LastDocument();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(fs::path(file).parent_path(), dir / "Printouts"); // the folder is created
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + ".part"));

    const std::string info = run("pdfinfo '" + file + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;

    // The same drawing on a recording printer gives the items to compare with.
    InstallRecordingPrinters({{"Recorder"}});
    drawSampleReport(Printer());
    ASSERT_EQ(RecordedJobs().size(), 1u);
    const Job &job = RecordedJobs()[0];
    ASSERT_EQ(job.pages.size(), 2u);
    const std::string dump = job.Dump();
    EXPECT_NE(dump.find("text (600,2375)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("color=FFFFFF \"SAMPLE TAX REPORT\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("[ARIAL 8.5] \"Second page\""), std::string::npos) << dump;

    // Every word of page 1 sits where the recording put it: 0.25 in margin, 20 twips a point.
    const auto pdfWords = words(file, 1);
    int compared = 0;
    for (const char *text : {"COUNTY", "123.45", "6.70", ".00", "OPAQUE"}) {
        const Item *item = job.pages[0].FindText(text);
        ASSERT_NE(item, nullptr) << text;
        for (const Word &w : pdfWords) {
            if (w.text != text)
                continue;
            ++compared;
            EXPECT_NEAR(w.xMin, (item->pageX + 360) / 20.0, 1.0) << text;
            // poppler's box starts at the font's ascent above the baseline: the top of the cell.
            EXPECT_NEAR(w.yMin, (item->pageY + 360) / 20.0, 1.5) << text;
        }
    }
    EXPECT_EQ(compared, 5);

    // Rendered: the bar is black, its title white, and opaque text clears its cell.
    const Gray page = render(file, dir);
    ASSERT_EQ(page.width, 612);
    ASSERT_EQ(page.height, 792);
    EXPECT_LT(page.at(360 + 600, 360 + 700), 60);     // bar, left of the title
    EXPECT_GT(page.at(360 + 300, 360 + 700), 200);    // margin beside the bar
    EXPECT_GT(page.at(360 + 6300, 360 + 2305), 200);  // opaque cell's background, above the letters
    EXPECT_LT(page.at(360 + 8000, 360 + 2305), 60);   // the box beside the cell stays black
    EXPECT_LT(page.at(360 + 6300, 360 + 2650), 60);   // and below it
}

// An opaque text clears its cell over whatever of each kind of item was drawn
// beneath it earlier on the page, however far above that item began.
TEST_F(PdfPrinterTest, OpaqueTextClearsItsCellOverEveryKindOfItemBeneath)
{
    PrinterObject &p = Printer();
    p.FontName("ARIAL");
    p.FontSize(9);
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 4; ++i)
        rgba.insert(rgba.end(), {0, 0, 0, 255});
    const Picture square = Picture::FromRgba(2, 2, rgba, 500);
    struct Case {
        ItemKind beneath;
        std::function<void()> draw;
        double x, y; // the opaque text's cell
    };
    const std::vector<Case> cases{
        {ItemKind::Box, [&] { p.Line(Point{500, 500}, Point{2500, 6000}, BF); }, 1000, 5000},
        {ItemKind::Line, [&] {
             p.DrawWidth(100);
             p.Line(Point{3000, 1000}, Point{5500, 1000});
             p.DrawWidth(1);
         }, 3500, 900},
        {ItemKind::Text, [&] {
             p.FontSize(60);
             p.CurrentX(6000);
             p.CurrentY(300);
             p.Print("MMMM");
             p.FontSize(9);
         }, 6200, 900},
        {ItemKind::Picture, [&] { p.PaintPicture(square, 8000, 3000); }, 8200, 3400},
    };
    for (const Case &c : cases)
        c.draw();
    const std::string dots = "........";
    const double w = p.TextWidth(dots), h = p.TextHeight(dots);
    p.FontTransparent(false);
    for (const Case &c : cases) {
        p.CurrentX(c.x);
        p.CurrentY(c.y);
        p.Print(dots);
    }
    p.FontTransparent(true);
    (void)p.EndDoc();

    // Every kind of item is covered.
    for (ItemKind kind : {ItemKind::Text, ItemKind::Line, ItemKind::Box, ItemKind::Picture})
        EXPECT_TRUE(std::ranges::any_of(cases, [&](const Case &c) { return c.beneath == kind; }));

    const Gray page = render(Printer().LastDocument(), dir);
    ASSERT_EQ(page.width, 612);
    for (const Case &c : cases) {
        // The upper part of the cell, above the dots, is white; beside it the item shows.
        int dark = 0;
        for (double y = c.y + 20; y < c.y + h * 0.4; y += 20)
            for (double x = c.x + 20; x < c.x + w - 20; x += 20)
                dark += page.at(360 + x, 360 + y) < 100;
        EXPECT_EQ(dark, 0) << int(c.beneath);
        int shown = 0;
        for (double x = c.x - 400; x < c.x; x += 20)
            shown += page.at(360 + x, 360 + c.y + h * 0.2) < 100;
        EXPECT_GT(shown, 0) << int(c.beneath);
    }
}

TEST_F(PdfPrinterTest, EachJobIsItsOwnFileAndEmptyJobsWriteNone)
{
    Printer().Orientation(vbPRORLandscape);
    Printer().Print("one");
    (void)Printer().EndDoc();
    const std::string first = Printer().LastDocument();
    Printer().Print("two");
    (void)Printer().EndDoc();
    const std::string second = Printer().LastDocument();
    EXPECT_NE(first, second);

    Printer().NewPage();
    (void)Printer().EndDoc();
    Printer().Print("killed");
    Printer().KillDoc();
    std::size_t files = 0;
    for (const auto &entry : fs::directory_iterator(dir / "Printouts")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);
    EXPECT_NE(run("pdfinfo '" + second + "'").find("792 x 612 pts (letter)"), std::string::npos);
    // A file has no second side.
    EXPECT_THROW(Printer().Duplex(vbPRDPVertical), vb::Error);
}

// A printout holds a taxpayer's name and money: its file and the folder made for
// it are the owner's alone, under any umask.
TEST_F(PdfPrinterTest, APrintoutAndItsFolderAreTheOwnersAloneWhateverTheUmask)
{
    const mode_t previous = ::umask(022);
    Printer().Print("SMITH JOHN 1,234.56");
    (void)Printer().EndDoc();
    ::umask(previous);
    const std::string printout = Printer().LastDocument();
    EXPECT_EQ(fs::status(printout).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir / "Printouts").permissions(), fs::perms::owner_all);
}

// The files in the printouts folder, finished or not.
std::vector<std::string> filesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto &entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A page of a long report: enough text to be written out as it is finished.
void drawPage(PrinterObject &p, int number)
{
    p.FontName("ARIAL");
    p.FontSize(8);
    for (int line = 0; line < 40; ++line)
        p.Print("Page " + std::to_string(number) + " line " + std::to_string(line) + " SMITH JOHN 1,234.56");
}

TEST_F(PdfPrinterTest, PagesGoToTheFileAsTheyAreFinishedAndAStoppedJobLeavesNone)
{
    PrinterObject &p = Printer();
    for (int page = 1; page <= 40; ++page) {
        drawPage(p, page);
        p.NewPage();
    }
    // The pages are on the disk, under a name no reader takes for a printout.
    const std::vector<std::string> writing = filesIn(dir / "Printouts");
    ASSERT_EQ(writing.size(), 1u);
    EXPECT_TRUE(writing[0].ends_with(".pdf.part")) << writing[0];
    EXPECT_GT(fs::file_size(dir / "Printouts" / writing[0]), 20000u);
    p.KillDoc();
    EXPECT_TRUE(filesIn(dir / "Printouts").empty());
    EXPECT_EQ(p.LastDocument(), "");

    // The same from the end of the run: the printer chosen again mid-job.
    drawPage(p, 1);
    p.NewPage();
    drawPage(p, 2);
    SetPrinter(p);
    EXPECT_TRUE(filesIn(dir / "Printouts").empty());
    drawPage(p, 1);
    (void)p.EndDoc();
    EXPECT_TRUE(std::regex_search(run("pdfinfo '" + p.LastDocument() + "'"), std::regex("Pages: +1\n")));
}

// A printout is named by what it holds, then the time, in characters any
// folder takes; two of the same name in one second are two files.
TEST_F(PdfPrinterTest, APrintoutIsNamedByWhatItHolds)
{
    struct Case {
        const char *documentName;
        const char *startsWith;
    };
    for (const Case c : {Case{"Tax Bill 01610", "Tax Bill 01610 "}, Case{"Receipt Report", "Receipt Report "},
                         Case{"Tax Bill   123", "Tax Bill 123 "}, Case{"../etc/passwd: *?\"<>|", "etc passwd "},
                         Case{"", "Printout "}, Case{"///", "Printout "}}) {
        Printer().DocumentName(c.documentName);
        Printer().Print("x");
        (void)Printer().EndDoc();
        const fs::path file = Printer().LastDocument();
        EXPECT_EQ(file.parent_path(), dir / "Printouts") << c.documentName;
        const std::string name = file.filename().string();
        EXPECT_TRUE(name.starts_with(c.startsWith)) << name;
        EXPECT_TRUE(std::regex_match(name.substr(std::strlen(c.startsWith)), std::regex("[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.pdf")))
            << name;
        // The name is the job's: the next job without one is a plain printout.
        EXPECT_EQ(Printer().DocumentName(), "");
    }
    Printer().DocumentName("Tax Bill 01610");
    Printer().Print("x");
    (void)Printer().EndDoc();
    const std::string first = Printer().LastDocument();
    Printer().DocumentName("Tax Bill 01610");
    Printer().Print("x");
    (void)Printer().EndDoc();
    EXPECT_NE(Printer().LastDocument(), first);
    EXPECT_TRUE(fs::exists(first));

    // A form's image is named too ("Print Screen" of a form names it by its caption).
    Printer().DocumentName("Display Receipt Totals");
    Printer().PrintForm(Picture::FromRgba(2, 2, std::vector<std::uint8_t>(16, 0)));
    EXPECT_TRUE(fs::path(Printer().LastDocument()).filename().string().starts_with("Display Receipt Totals "))
        << Printer().LastDocument();
    EXPECT_EQ(Printer().DocumentName(), "");
}

// A disk that fills part-way: a file-size limit in a child process, whose
// writes then fail as on a full disk (the signal that would end it ignored).
// The job is not reported printed, the message names the system's reason, and
// no part of it is left.
TEST_F(PdfPrinterTest, AFileThatCannotBeWrittenWholeIsNotPrinted)
{
    for (const int pages : {1, 40}) {
        const int status = fixtures::StatusOfChildOnAFullDisk([&] {
            int code = 1; // printed, as if whole
            try {
                PrinterObject &p = Printer();
                for (int page = 1; page <= pages; ++page) {
                    drawPage(p, page);
                    p.NewPage();
                }
                (void)p.EndDoc();
            } catch (const vb::Error &e) {
                // The system's own reason, not a word that says nothing.
                const std::string reason = std::string("was not printed: ") + vb::SystemErrorText(EFBIG);
                code = std::string(e.what()).find(reason) == std::string::npos ? 2 : 0;
            }
            if (code == 0 && !filesIn(dir / "Printouts").empty())
                code = 3;
            return code;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << pages << " pages: 1 reported printed, 2 another message, 3 a file left";
    }
}

// On paper a job placed on the sheet prints where the PDF printer prints it,
// whatever margins its printer declares; a report starts inside them.
TEST_F(PdfPrinterTest, AJobPlacedOnTheSheetPrintsAtItsPlaceOnThePaper)
{
    using M = RecordingPrinter::Margins;
    InstallRecordingPrinters({{"Laser"}, {"Wide Margins", true, M{360, 720, 360, 720}}});
    fs::create_directories(dir);
    const auto wordAt = [&](std::size_t printer, bool onSheet) {
        PrinterObject &p = *Printers()[printer];
        ClearRecordedJobs();
        p.SheetPlacement(onSheet);
        p.FontName("ARIAL");
        p.FontSize(10);
        p.CurrentX(1000);
        p.CurrentY(2000);
        p.Print("PLACED");
        (void)p.EndDoc();
        const std::string file = (dir / ("job" + std::to_string(printer) + (onSheet ? "s" : "r") + ".pdf")).string();
        WritePdf(RecordedJobs().at(0), file);
        const std::vector<Word> found = words(file, 1);
        EXPECT_EQ(found.size(), 1u) << file;
        return found.empty() ? Word{} : found[0];
    };
    const Word laser = wordAt(0, true), sheet = wordAt(1, true), report = wordAt(1, false);
    EXPECT_NEAR(sheet.xMin, laser.xMin, 0.1);
    EXPECT_NEAR(sheet.yMin, laser.yMin, 0.1);
    // A report's origin is the printable area's: a quarter inch (18 pt) lower.
    EXPECT_NEAR(report.yMin - laser.yMin, 18, 0.1);
}

// On a printer that declares half an inch at the left and the right, a page
// placed on the sheet with a cut line and a rule across the whole sheet's
// area prints, and both stop at the edge of the printable area: nothing of
// them lands in the strip the printer cannot print.
TEST_F(PdfPrinterTest, MarksPastThePrintableAreaAreDrawnClippedToIt)
{
    using M = RecordingPrinter::Margins;
    InstallRecordingPrinters({{"Wide Sides", true, M{720, 360, 720, 360}}});
    fs::create_directories(dir);
    PrinterObject &p = Printer();
    p.SheetPlacement(true);
    p.FontName("ARIAL");
    p.FontSize(10);
    std::string cut = "-";
    while (p.TextWidth(cut) < p.ScaleWidth())
        cut += "  -";
    p.CurrentX(0);
    p.CurrentY(2000);
    p.PrintRule(cut);
    p.DrawWidth(12);
    p.Line(Point{0, 4000}, Point{p.ScaleWidth(), 4000});
    p.CurrentX(2000);
    p.CurrentY(6000);
    p.Print("INSIDE");
    ASSERT_NO_THROW((void)p.EndDoc());
    const std::string file = (dir / "marks.pdf").string();
    WritePdf(RecordedJobs().at(0), file);
    const Gray g = render(file, dir);
    ASSERT_EQ(g.width, 612);
    // Paper twips: the sheet's area starts a quarter inch in, the printer's half an inch.
    const double rule = 360 + 4000;
    EXPECT_LT(g.at(1000, rule), 128) << "the rule inside the area";
    EXPECT_GT(g.at(540, rule), 250) << "the rule in the left strip";
    EXPECT_GT(g.at(12240 - 540, rule), 250) << "the rule in the right strip";
    int inkInStrips = 0, inkInside = 0;
    for (double y = 360 + 2000; y < 360 + 2300; y += 20)
        for (double x = 0; x < 12240; x += 20)
            (x < 700 || x > 12240 - 700 ? inkInStrips : inkInside) += g.at(x, y) < 200;
    EXPECT_EQ(inkInStrips, 0) << "the cut line in the strips";
    EXPECT_GT(inkInside, 50) << "the cut line inside";
}

TEST_F(PdfPrinterTest, FormImageRendersAsOnePage)
{
    std::vector<std::uint8_t> rgba(200 * 100 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 0; // black, opaque
        rgba[i + 3] = 255;
    }
    Printer().PrintForm(Picture::FromRgba(200, 100, std::move(rgba)));
    const std::string file = Printer().LastDocument();
    EXPECT_TRUE(std::regex_search(run("pdfinfo '" + file + "'"), std::regex("Pages: +1\n")));
    const Gray page = render(file, dir);
    EXPECT_LT(page.at(360 + 1500, 360 + 750), 60);  // inside the 3000 x 1500 twip image
    EXPECT_GT(page.at(360 + 4000, 360 + 750), 200); // beside it
}

} // namespace
