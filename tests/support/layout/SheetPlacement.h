#pragma once
// A bill printed on queues whose drivers declare wider margins than the PDF
// printer's: it keeps every item at its place on the sheet where its texts lie
// inside the printable area, and where they would not, the printer fits the
// page onto the area (moved, or scaled evenly with every item in its place
// relative to the others) and the collector is told once for the job.
#include "LayoutCheck.h"

#include "forms/Application.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Half an inch at the top and the bottom of letter paper, a quarter inch at
// the sides, as a generic PDF driver, an office colour MFP's and an office
// laser's driver declare it.
inline constexpr printing::RecordingPrinter::Margins kWideMargins{360, 720, 360, 720};

struct SheetGeometry {
    std::string name;
    printing::RecordingPrinter::Margins margins;
};

// Where every bill must print: the area above, and half an inch and three
// quarters of an inch at each edge in turn (a quarter inch at the others).
std::vector<SheetGeometry> BillGeometries();

// Whether a message is the printer's word that it fitted a job to its margins.
bool IsFitNotice(const std::string &message);

// Every message, answered OK and kept in order, while it lives; a modal form
// is closed at once. For a run whose printer words a message of its own.
class AnsweredMessages : public forms::DialogService {
public:
    AnsweredMessages();
    ~AnsweredMessages() override;
    int MsgBox(const std::string &prompt, int style, const std::string &title) override;
    void ShowModal(forms::Form &form) override;
    std::vector<std::string> said;

private:
    forms::DialogService *previous_;
};

// Runs `print` (the bill typed and printed through its form, every message
// answered OK) on the recording printers as installed, then on the same
// printers declaring each of `geometries` (BillGeometries() when empty). On
// each, the bill prints, "Printing Complete." last; its job is clean under
// `rules` within the narrower area; each page holds the same items, at the
// same places on the sheet, or moved and scaled by one fit of at least the
// smallest scale; and the collector is told of a fit once, only where a page
// was fitted. `each` runs on each geometry's job (to check its texts).
void ExpectSamePlaceOrFitted(const std::function<void()> &print, const LayoutRules &rules = {},
                             std::vector<SheetGeometry> geometries = {},
                             const std::function<void(const printing::Job &)> &each = {});

} // namespace testsupport
