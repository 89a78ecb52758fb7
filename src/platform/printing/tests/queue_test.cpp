// Jobs through a real print queue: a PDF queue of the system's print service,
// added for the test and removed after it (root only; CI runs it so).
#include "printing/Printer.h"
#include "printing/Recording.h"

#include "layout/PdfQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace printing;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Inked;
using testsupport::PdfQueue;
using testsupport::Shell;

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the print service is set up as root (CI runs the test as root)";
        queue_.emplace();
        ASSERT_EQ(queue_->Start(), "");
    }
    void TearDown() override
    {
        queue_.reset();
        InstallRecordingPrinters({{"Office Laser"}});
    }
    std::optional<PdfQueue> queue_;
};

// A queue whose own default is to scale every page to its printable area, as
// a desktop's printer settings set it, prints the program's page as it is: a
// frame drawn round the area the program is given lands on the sheet round the
// area the driver declares, and a page the program fitted lands where its fit
// put it, at the size the collector is told.
TEST_F(QueueTest, AQueueThatScalesByDefaultPrintsThePageAsItIs)
{
    struct Case {
        const char *setting;
    } cases[] = {
        {"print-scaling-default=fit"},
        {"fit-to-page-default=true"},
        {"print-scaling-default=fill"},
    };
    // A quarter inch at the sides, half an inch at the top and the bottom.
    constexpr double left = 18, top = 36, right = 18, bottom = 36;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(queue_->UseDriverArea("18 36 594 756")) << queue_->Said();
        ASSERT_EQ(Shell("lpadmin -p " + queue_->Name() + " -o " + c.setting).status, 0);
        PrinterObject *p = queue_->Printer();
        ASSERT_NE(p, nullptr);
        const auto since = fs::file_time_type::clock::now() - 2s;
        p->DocumentName("Frame");
        p->DrawWidth(4);
        p->Line(Point{0, 0}, Point{p->ScaleWidth(), p->ScaleHeight()}, B);
        p->FontName("ARIAL");
        p->FontSize(10);
        p->CurrentX(1000);
        p->CurrentY(1000);
        const std::string words = std::string("PRINTED AS IT IS ") + c.setting;
        p->Print(words);
        EXPECT_EQ(p->EndDoc(), "") << "the program's page lies inside: it is not fitted";
        const std::optional<fs::path> pdf = queue_->WaitForPdf(since, words);
        ASSERT_TRUE(pdf.has_value()) << "no PDF in " << queue_->Folder();
        const std::optional<Inked> ink = PdfQueue::InkOf(*pdf);
        ASSERT_TRUE(ink.has_value());
        ASSERT_NEAR(ink->width, 612, 1);
        constexpr double near = 1.5; // the frame's own width and a pixel
        EXPECT_NEAR(ink->left, left, near);
        EXPECT_NEAR(ink->top, top, near);
        EXPECT_NEAR(ink->width - ink->right, right, near);
        EXPECT_NEAR(ink->height - ink->bottom, bottom, near);
    }
}

} // namespace

namespace {

// A driver declaring its margins in fractions of a point: the program is
// given the area taken inward to whole points, and a frame drawn round it
// prints inside what the driver declares, at the whole points it was given.
TEST_F(QueueTest, MarginsInFractionsOfAPointPrintInsideTheDeclaredArea)
{
    ASSERT_TRUE(queue_->UseDriverArea("11.62 11.62 600.38 780.38")) << queue_->Said();
    PrinterObject *p = queue_->Printer();
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->ScaleWidth(), (612 - 2 * 12) * 20);
    EXPECT_DOUBLE_EQ(p->ScaleHeight(), (792 - 2 * 12) * 20);
    const auto since = fs::file_time_type::clock::now() - 2s;
    p->DocumentName("Fractions");
    p->Line(Point{0, 0}, Point{p->ScaleWidth(), p->ScaleHeight()}, B);
    p->CurrentX(1000);
    p->CurrentY(1000);
    p->Print("MARGINS IN FRACTIONS");
    (void)p->EndDoc();
    const std::optional<fs::path> pdf = queue_->WaitForPdf(since, "MARGINS IN FRACTIONS");
    ASSERT_TRUE(pdf.has_value()) << "no PDF in " << queue_->Folder();
    const std::optional<Inked> ink = PdfQueue::InkOf(*pdf);
    ASSERT_TRUE(ink.has_value());
    constexpr double pixel = 0.5;
    EXPECT_GE(ink->left, 11.62 - pixel);
    EXPECT_GE(ink->top, 11.62 - pixel);
    EXPECT_LE(ink->right, 612 - 11.62 + pixel);
    EXPECT_LE(ink->bottom, 792 - 11.62 + pixel);
    EXPECT_NEAR(ink->left, 12, 1);
    EXPECT_NEAR(ink->width - ink->right, 12, 1);
}

} // namespace

namespace {

// Every job-template default a queue of this machine's print service can hold,
// set alone on a real queue: the page prints where the program laid it out,
// as on a queue with no defaults at all. The class was enumerated from the
// machine, and the test reads it again so that a driver or filter installed
// later with an option not judged here fails it:
// - the options the service takes with a job on this queue
//   (get-printer-attributes job-creation-attributes-supported, through ipptool);
// - the queue driver's own options (lpoptions -p Q -l), and those of every
//   driver installed under /usr/share/ppd (the PJL options of the office
//   printers' drivers: N-up, borderline, contentorientation and the rest, which
//   only their printers act on; a PDF queue cannot show them);
// - the options the service's PDF filter reads (the option names in
//   /usr/lib/cups/filter/pdftopdf, as strings shows them, and the one-word
//   ones read from them by hand: mirror, booklet, landscape, fitplot, fill,
//   position). pdftops, the next filter, reads the same names and acts on none
//   of a PDF's placement once pdftopdf has laid the pages out.
// `moves`: a default that moved every page while the jobs left it unsaid; the
// same page sent with only the options stated before shows it still does, so
// the case guards something.
struct QueueDefault {
    const char *setting; // lpadmin -o
    bool moves;
};

// kDefaultsThatMovedPages besides, each with `moves`.
constexpr QueueDefault kQueueDefaults[] = {
    // Stated by every job before as well.
    {"print-scaling-default=fit", false},
    {"print-scaling-default=fill", false},
    {"print-scaling-default=auto", false},
    {"print-scaling-default=auto-fit", false},
    {"fit-to-page-default=true", false},
    {"orientation-requested-default=4", false},
    {"orientation-requested-default=5", false},
    {"orientation-requested-default=6", false},
    {"media-default=iso_a4_210x297mm", false},
    {"PageSize=A4", false},
    {"sides-default=two-sided-short-edge", false},
    // Decided by what the jobs state, or read for other documents than a PDF
    // (text, pictures): set to show they move nothing.
    {"number-up-layout-default=btrl", false},
    {"booklet-signature-default=4", false},
    {"landscape-default=true", false},
    {"fitplot-default=true", false},
    {"fill-default=true", false},
    {"crop-to-fit-default=true", false},
    {"position-default=bottom-right", false},
    {"natural-scaling-default=50", false},
    {"scaling-default=50", false},
    {"page-left-default=144", false},
    {"page-right-default=144", false},
    {"page-top-default=144", false},
    {"page-bottom-default=144", false},
    {"ipp-attribute-fidelity-default=true", false},
    {"page-delivery-default=reverse-order", false},
    {"output-order-default=reverse", false},
    {"multiple-document-handling-default=separate-documents-uncollated-copies", false},
    {"sheet-collate-default=uncollated", false},
    {"Resolution=150dpi", false},
};

// Options of the class not set on the queue, and why: none moves the ink of a
// page on its sheet.
constexpr std::pair<const char *, const char *> kNotSet[] = {
    {"copies", "how many copies, each printed as laid out"},
    {"finishings", "staples and punches (this queue supports none)"},
    {"finishings-col", "staples and punches (this queue supports none)"},
    {"job-hold-until", "when the job prints, not where"},
    {"job-name", "the job's name, which every job states"},
    {"job-priority", "the order of the queue's jobs"},
    {"job-sheets", "a banner sheet of its own before or after the job, the office's way to part the jobs of a shared "
                   "printer: the job's own pages print as laid out"},
    {"media-col", "a collection lpadmin cannot hold as a default; the jobs state media, which decides the paper"},
    {"output-bin", "where the sheet is put, not what is on it"},
    {"print-color-mode", "colour or grey, not where"},
    {"print-quality", "how finely, not where"},
    {"printer-resolution", "dots to the inch, not where (Resolution is set above)"},
    {"emit-jcl", "whether the printer's job commands are sent"},
    {"page-logging", "what the service logs of the pages"},
    {"pdftopdf-form-flattening", "how a PDF's form fields are drawn; the program's pages have none"},
    {"media-size", "part of media-col"},
    {"page-size", "the size named by media, which the jobs state"},
    {"PageRegion", "the paper's region, set with PageSize by the media the jobs state"},
    {"media-bottom-margin", "part of media-col"},
    {"media-left-margin", "part of media-col"},
    {"media-right-margin", "part of media-col"},
    {"media-top-margin", "part of media-col"},
    {"PDFVer", "the PDF queue's file format"},
    {"Truncate", "the PDF queue's file names"},
    {"Label", "the PDF queue's file names"},
    {"TitlePref", "the PDF queue's file names"},
    {"LogType", "the PDF queue's log"},
    // The office printers' drivers (PJL options their printers act on; each
    // listed with the choice its driver defaults to, which the program's
    // declared area follows).
    {"N-up", "stated 1up by every job (JobOptions); its printer's own imposition"},
    {"NupPageOrder", "the order of N-up's pages, one page to a sheet once N-up is 1up"},
    {"borderline", "stated off by every job (JobOptions); N-up's rules"},
    {"contentorientation", "stated notspecified by every job (JobOptions): the job's orientation decides"},
    {"edgetoedge", "the device's printable area, which the driver declares and the program prints inside"},
    {"borderless", "the device's printable area, which the driver declares and the program prints inside"},
    {"edgecontrol", "the toner at the page's edges, not where"},
    {"WideA4", "A4 only; the jobs state letter or legal"},
    {"overridea4withletter", "A4 only; the jobs state letter or legal"},
    {"printonbackside", "which side of preprinted paper, not where on it"},
    {"Duplex", "set from sides, which every job states"},
    {"OptionDuplex", "whether a duplexer is fitted"},
    {"manualduplex", "two-sided by turning the paper by hand, under sides, which every job states"},
    {"InputSlot", "which tray the paper comes from"},
    {"manualfeed", "which tray the paper comes from"},
    {"MediaType", "the kind of paper, not where on it"},
    {"ColorModel", "colour or grey, not where"},
    {"colormode", "colour or grey, not where"},
    {"colorbalanceblack", "how dark a colour prints, not where"},
    {"colorbalancecyan", "how dark a colour prints, not where"},
    {"colorbalancemagenta", "how dark a colour prints, not where"},
    {"colorbalanceyellow", "how dark a colour prints, not where"},
    {"colorsupplyout", "what the printer does when a toner runs out"},
    {"lowsupplies", "what the printer does when a toner runs low"},
    {"draftMode", "how much toner, not where"},
    {"ret", "the edges' smoothing, not where"},
    {"planesinuse", "which toners print, not where"},
    {"RIPunch", "holes punched in the sheet, no ink"},
    {"StapleLocation", "staples, no ink"},
    {"stapleoption", "staples, no ink"},
    {"finish", "the finisher the printer has"},
    {"joboffset", "how the printer stacks the jobs"},
    {"hold", "whether the printer keeps the job until it is released"},
    {"reprint", "whether the printer keeps the job to print again"},
    {"processingaction", "what the printer does with a job it cannot print whole"},
    {"processingboundary", "what the printer does with a job it cannot print whole"},
    // Words of the PDF filter's messages and the programs it runs, not options.
    {"foomatic-rip", "a program the filter runs"},
    {"sub-process", "a word of the filter's messages"},
};

// Words of the strings of the PDF filter that are values of its options, not
// options.
constexpr const char *kFilterValues[] = {"auto-fit",          "double-thick",       "single-thick",
                                         "one-sided",         "two-sided-long-edge", "two-sided-short-edge",
                                         "reverse-order",     "same-order",          "shuffle-only",
                                         "separate-documents-uncollated-copies"};

std::vector<QueueDefault> EveryDefault()
{
    std::vector<QueueDefault> every;
    for (const char *setting : testsupport::kDefaultsThatMovedPages)
        every.push_back({setting, true});
    every.insert(every.end(), std::begin(kQueueDefaults), std::end(kQueueDefaults));
    return every;
}

bool Judged(const std::string &name)
{
    for (const QueueDefault &d : EveryDefault()) {
        const std::string s = d.setting;
        if (s.substr(0, s.find('=')) == name || s.substr(0, s.find('=')) == name + "-default")
            return true;
    }
    for (const auto &[n, why] : kNotSet)
        if (name == n)
            return true;
    return std::find(std::begin(kFilterValues), std::end(kFilterValues), name) != std::end(kFilterValues);
}

// The names of the class as the machine lists them now.
std::set<std::string> OptionsOfTheMachine(const std::string &queue)
{
    std::set<std::string> names;
    const std::string attrs =
        Shell("ipptool -tv ipp://localhost/printers/" + queue + " get-printer-attributes.test").text;
    std::smatch m;
    if (std::regex_search(attrs, m, std::regex("job-creation-attributes-supported \\([^)]*\\) = ([^\\n]*)"))) {
        std::stringstream list(m[1].str());
        for (std::string name; std::getline(list, name, ',');)
            names.insert(name);
    }
    std::string ppds = Shell("lpoptions -p " + queue + " -l").text;
    ppds += Shell("cat /usr/share/ppd/*/*.ppd /usr/share/ppd/*.ppd /etc/cups/ppd/*.ppd 2>/dev/null | "
                  "sed -n 's/^\\*\\(JCL\\)\\?OpenUI \\*\\([^/:]*\\).*/\\2\\//p'")
                .text;
    const std::regex ppdOption("^([A-Za-z][A-Za-z0-9-]*)/", std::regex::multiline);
    for (auto it = std::sregex_iterator(ppds.begin(), ppds.end(), ppdOption); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    const std::string filter = Shell("strings /usr/lib/cups/filter/pdftopdf").text;
    const std::regex hyphenated("^[a-z]+(-[a-z]+)+$", std::regex::multiline);
    for (auto it = std::sregex_iterator(filter.begin(), filter.end(), hyphenated); it != std::sregex_iterator(); ++it)
        names.insert((*it)[0].str());
    for (const char *word : {"mirror", "booklet", "landscape", "fitplot", "fill", "position"})
        names.insert(word);
    return names;
}

TEST_F(QueueTest, NoDefaultOfTheQueuesMovesThePage)
{
    // Margins unequal side to side and top to bottom, so that a mirror or a
    // turn of the frame round the area shows.
    const std::string area = "18 36 558 738";
    ASSERT_TRUE(queue_->UseDriverArea(area)) << queue_->Said();
    const std::set<std::string> machine = OptionsOfTheMachine(queue_->Name());
    // One of each source, so that a tool that did not run fails the test.
    for (const char *read : {"job-sheets", "PDFVer", "N-up", "page-border"})
        ASSERT_EQ(machine.count(read), 1u) << read << " was not read: ipptool, lpoptions, the drivers or strings";
    for (const std::string &name : machine)
        EXPECT_TRUE(Judged(name)) << name << " is an option of this machine's print service not judged here";

    // A frame round the area and a block in its top left corner: a mirror or
    // a turn shows as well as a shrink.
    const auto print = [&](const std::string &words) -> std::optional<fs::path> {
        PrinterObject *p = queue_->Printer();
        if (!p)
            return std::nullopt;
        const auto since = fs::file_time_type::clock::now() - 2s;
        p->DocumentName("Where It Lands");
        p->DrawWidth(4);
        p->Line(Point{0, 0}, Point{p->ScaleWidth(), p->ScaleHeight()}, B);
        p->Line(Point{200, 200}, Point{2000, 1000}, BF);
        p->FontName("ARIAL");
        p->FontSize(10);
        p->CurrentX(1000);
        p->CurrentY(1400);
        p->Print(words);
        if (p->EndDoc() != "")
            return std::nullopt;
        return queue_->WaitForPdf(since, words);
    };
    const std::optional<fs::path> plain = print("WHERE IT LANDS ON A PLAIN QUEUE");
    ASSERT_TRUE(plain.has_value()) << "no PDF in " << queue_->Folder();
    const std::optional<Inked> laidOut = PdfQueue::InkOf(*plain);
    ASSERT_TRUE(laidOut.has_value());
    ASSERT_NEAR(laidOut->width, 612, 1);
    ASSERT_NEAR(laidOut->left, 18, 1.5);

    for (const QueueDefault &d : EveryDefault()) {
        SCOPED_TRACE(d.setting);
        Shell("lpadmin -x " + queue_->Name());
        ASSERT_TRUE(queue_->UseDriverArea(area)) << queue_->Said();
        ASSERT_EQ(Shell("lpadmin -p " + queue_->Name() + " -o " + d.setting).status, 0);
        const std::string words = std::string("WHERE IT LANDS ") + d.setting;
        const std::optional<fs::path> pdf = print(words);
        ASSERT_TRUE(pdf.has_value()) << "no PDF in " << queue_->Folder();
        const std::string info = Shell("pdfinfo '" + pdf->string() + "'").text;
        EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
        const std::optional<Inked> ink = PdfQueue::InkOf(*pdf);
        ASSERT_TRUE(ink.has_value());
        constexpr double near = 1.5; // a pixel and the words' own width
        EXPECT_NEAR(ink->width, laidOut->width, 1);
        EXPECT_NEAR(ink->height, laidOut->height, 1);
        EXPECT_NEAR(ink->left, laidOut->left, near);
        EXPECT_NEAR(ink->top, laidOut->top, near);
        EXPECT_NEAR(ink->right, laidOut->right, near);
        EXPECT_NEAR(ink->bottom, laidOut->bottom, near);
        if (!d.moves)
            continue;
        // The same page with only what the jobs stated before lands elsewhere.
        const auto since = fs::file_time_type::clock::now() - 2s;
        ASSERT_EQ(Shell("lp -d " + queue_->Name() + " -o media=na_letter_8.5x11in -o orientation-requested=3 "
                        "-o sides=one-sided -o print-scaling=none -o fit-to-page=false '" + pdf->string() + "'")
                      .status,
                  0);
        const std::optional<fs::path> before = queue_->WaitForPdf(since, "");
        ASSERT_TRUE(before.has_value());
        const std::optional<Inked> moved = PdfQueue::InkOf(*before);
        ASSERT_TRUE(moved.has_value());
        EXPECT_TRUE(std::abs(moved->left - ink->left) > 3 || std::abs(moved->top - ink->top) > 3 ||
                    std::abs(moved->right - ink->right) > 3 || std::abs(moved->bottom - ink->bottom) > 3 ||
                    std::abs(moved->width - ink->width) > 3)
            << "the default moves nothing on this machine: the case guards nothing";
    }
}

} // namespace
