#include "SheetPlacement.h"

#include "forms/Application.h"
#include "printing/Printer.h"

#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// Every message, answered OK, kept for the test to read.
class Answered : public forms::DialogService {
public:
    Answered() : previous_(forms::App().GetDialogService()) { forms::App().SetDialogService(this); }
    ~Answered() override { forms::App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int, const std::string &) override
    {
        said.push_back(prompt);
        return forms::vbOK;
    }
    void ShowModal(forms::Form &form) override { form.Unload(); }
    std::vector<std::string> said;

private:
    forms::DialogService *previous_;
};

// The recording printers installed again under the same names, in the same
// order and the same one current, each declaring `margins`.
void Reinstall(const printing::RecordingPrinter::Margins &margins)
{
    std::vector<printing::RecordingPrinter> specs;
    std::size_t current = 0;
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
    printing::ClearRecordedJobs();
    Answered answered;
    print();
    said = answered.said;
    return printing::RecordedJobs().empty() ? nullptr : &printing::RecordedJobs().back();
}

} // namespace

void ExpectSamePlaceOrRefused(const std::function<void()> &print, const LayoutRules &rules,
                              const printing::RecordingPrinter::Margins &margins)
{
    std::vector<std::string> said;
    const printing::Job *onPdf = PrintedJob(print, said);
    ASSERT_NE(onPdf, nullptr) << (said.empty() ? std::string("nothing said") : said.back());
    const printing::Job pdf = *onPdf;

    Reinstall(margins);
    const printing::Job *onWide = PrintedJob(print, said);
    ASSERT_FALSE(said.empty());
    if (!onWide) {
        const std::string &refusal = said.back();
        EXPECT_EQ(refusal.rfind("The tax bill was not printed.\r\nThe printer \"" + pdf.deviceName +
                                    "\" cannot print where this document prints on the paper: it prints no nearer "
                                    "the edge of the paper than ",
                                0),
                  0u)
            << refusal;
        EXPECT_NE(refusal.find("Nothing was printed."), std::string::npos) << refusal;
        return;
    }
    EXPECT_EQ(said.back(), "Printing Complete.");
    EXPECT_LAYOUT_CLEAN(*onWide, rules);
    ASSERT_EQ(onWide->pages.size(), pdf.pages.size());
    for (std::size_t p = 0; p < pdf.pages.size(); ++p) {
        const auto &a = pdf.pages[p].items, &b = onWide->pages[p].items;
        ASSERT_EQ(a.size(), b.size()) << "page " << p + 1;
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(p + 1) + ": \"" + a[i].text + "\"");
            EXPECT_EQ(a[i].text, b[i].text);
            EXPECT_NEAR(a[i].pageX, b[i].pageX, 0.01);
            EXPECT_NEAR(a[i].pageY, b[i].pageY, 0.01);
            EXPECT_NEAR(a[i].pageX2, b[i].pageX2, 0.01);
            EXPECT_NEAR(a[i].pageY2, b[i].pageY2, 0.01);
        }
        // The same place on the paper: the origin is the PDF printer's.
        EXPECT_DOUBLE_EQ(onWide->pages[p].marginTop - onWide->pages[p].areaTop,
                         pdf.pages[p].marginTop - pdf.pages[p].areaTop);
    }
}

} // namespace testsupport
