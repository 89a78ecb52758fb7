/*
 * Prints the same job through a callback on one set of recording printers after another and
 * compares the results page by page and item by item. The first run, on the printers as the test
 * installed them, is the reference; each later run uses the same printers with other margins.
 * Messages shown during a run are answered and collected by a dialog service that stands in for
 * the application's own, and they tell whether the job completed and whether a fit was announced.
 */
#include "SheetPlacement.h"

#include "forms/Application.h"
#include "printing/Printer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// The recording printers installed again under the same names, in the same
// order and the same one current, each declaring `margins`.
void Reinstall(const printing::RecordingPrinter::Margins &margins)
{
    std::vector<printing::RecordingPrinter> specs;
    std::size_t current = 0;
    // Read before anything is installed, since the current printer is found again by its name; if
    // no name matches, the index stays 0 and the first printer becomes current.
    const std::string currentName = printing::Printer().DeviceName();
    for (printing::PrinterObject *p : printing::Printers()) {
        if (p->DeviceName() == currentName)
            current = specs.size();
        specs.push_back({p->DeviceName(), true, margins});
    }
    printing::InstallRecordingPrinters(specs, current);
}

const printing::Job *PrintedJob(const std::function<void()> &print, std::vector<std::string> &said)
{
    // Old jobs go first, so that a run that prints nothing gives nullptr instead of the previous
    // run's job. The returned pointer is good only until the next call clears the list.
    printing::ClearRecordedJobs();
    AnsweredMessages answered;
    print();
    said = answered.said;
    return printing::RecordedJobs().empty() ? nullptr : &printing::RecordedJobs().back();
}

// Each item of a page printed on the PDF printer and on the narrower area:
// at the same place, or where the page's fit puts it.
void ExpectPlaces(const printing::Page &pdf, const printing::Page &onArea)
{
    // The first may be fitted too (a run whose printers all declare wide margins):
    // its items are taken back to where they were drawn.
    const printing::PageFit none, &from = pdf.fit ? *pdf.fit : none, &to = onArea.fit ? *onArea.fit : none;
    // A fit puts a drawn x at scale * x + offset, so undoing the first fit and applying the second
    // gives s * x + dx. With a first fit of scale 1 and offset 100 and a second of 0.95 and 200, s
    // is 0.95 and dx is 105: an item drawn at 1000 lies at 1100 on the first page and at 1150 on
    // the second.
    const double s = to.scale / from.scale, dx = to.offsetX - s * from.offsetX, dy = to.offsetY - s * from.offsetY;
    if (onArea.fit) {
        EXPECT_GE(to.scale, printing::PrinterObject::SmallestFit);
        EXPECT_LE(to.scale, 1.0);
    }
    // Stops here on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(pdf.items.size(), onArea.items.size()) << "page " << pdf.number;
    for (std::size_t i = 0; i < pdf.items.size(); ++i) {
        const printing::Item &a = pdf.items[i], &b = onArea.items[i];
        SCOPED_TRACE("page " + std::to_string(pdf.number) + ": \"" + a.text + "\"");
        EXPECT_EQ(a.text, b.text);
        EXPECT_NEAR(s * a.pageX + dx, b.pageX, 0.01);
        EXPECT_NEAR(s * a.pageY + dy, b.pageY, 0.01);
        EXPECT_NEAR(s * a.pageX2 + dx, b.pageX2, 0.01);
        EXPECT_NEAR(s * a.pageY2 + dy, b.pageY2, 0.01);
        if (a.kind == printing::ItemKind::Text) {
            EXPECT_NEAR(s * a.font.size, b.font.size, 1e-9);
        }
    }
    // The same place on the paper: the origin is the PDF printer's.
    EXPECT_DOUBLE_EQ(onArea.marginTop - onArea.areaTop, pdf.marginTop - pdf.areaTop);
}

} // namespace

// Takes over the application's dialog service and keeps the former one for the destructor, so
// nested instances must end in reverse order.
AnsweredMessages::AnsweredMessages() : previous_(forms::App().GetDialogService())
{
    forms::App().SetDialogService(this);
}
AnsweredMessages::~AnsweredMessages() { forms::App().SetDialogService(previous_); }
int AnsweredMessages::MsgBox(const std::string &prompt, int, const std::string &)
{
    said.push_back(prompt);
    return forms::vbOK;
}
void AnsweredMessages::ShowModal(forms::Form &form) { form.Unload(); }

std::vector<SheetGeometry> BillGeometries()
{
    using M = printing::RecordingPrinter::Margins;
    // Margins run left, top, right, bottom in twips, 1440 to the inch: 360 is a quarter inch. One
    // area plus four edges at two widths makes nine geometries.
    std::vector<SheetGeometry> out{{"a quarter inch at the sides, half an inch at the top and the bottom", kWideMargins}};
    for (const auto &[inches, twips] : {std::pair{"half an inch", 720.0}, std::pair{"three quarters of an inch", 1080.0}}) {
        const std::string at = std::string(inches) + " at the ";
        out.push_back({at + "top", M{360, twips, 360, 360}});
        out.push_back({at + "bottom", M{360, 360, 360, twips}});
        out.push_back({at + "left", M{twips, 360, 360, 360}});
        out.push_back({at + "right", M{360, 360, twips, 360}});
    }
    return out;
}

bool IsFitNotice(const std::string &message)
{
    return message.rfind("The printer \"", 0) == 0 && message.find("\" prints no nearer the edge of the paper than ") !=
                                                          std::string::npos &&
           message.find(" fitted onto what it prints") != std::string::npos;
}

void ExpectSamePlaceOrFitted(const std::function<void()> &print, const LayoutRules &rules,
                             std::vector<SheetGeometry> geometries,
                             const std::function<void(const printing::Job &)> &each)
{
    if (geometries.empty())
        geometries = BillGeometries();
    std::vector<std::string> said;
    const printing::Job *onPdf = PrintedJob(print, said);
    ASSERT_NE(onPdf, nullptr) << (said.empty() ? std::string("nothing said") : said.back());
    // A copy, because the next PrintedJob clears the recorded jobs that onPdf points into.
    const printing::Job pdf = *onPdf;

    for (const SheetGeometry &g : geometries) {
        SCOPED_TRACE(g.name);
        // Nothing puts the first margins back: the last geometry's printers are still installed on
        // return.
        Reinstall(g.margins);
        const printing::Job *onArea = PrintedJob(print, said);
        ASSERT_NE(onArea, nullptr) << (said.empty() ? std::string("nothing said") : said.back());
        EXPECT_TRUE(printing::RefusedPages().empty());
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), "Printing Complete.");
        EXPECT_LAYOUT_CLEAN(*onArea, rules);
        ASSERT_EQ(onArea->pages.size(), pdf.pages.size());
        bool fitted = false;
        for (std::size_t p = 0; p < pdf.pages.size(); ++p) {
            ExpectPlaces(pdf.pages[p], onArea->pages[p]);
            fitted = fitted || onArea->pages[p].fit.has_value();
        }
        // One notice is expected for the whole job, however many of its pages were fitted, and
        // none when no page was.
        const auto notices = std::count_if(said.begin(), said.end(), IsFitNotice);
        EXPECT_EQ(notices, fitted ? 1 : 0) << ::testing::PrintToString(said);
        // An empty std::function throws when called, and the default for `each` is empty.
        if (each)
            each(*onArea);
    }
}

} // namespace testsupport
