#pragma once
// A bill printed on a queue whose driver declares wider margins than the PDF
// printer's: it keeps every item at its place on the sheet, or it is not sent
// and the collector is told which printer and why.
#include "LayoutCheck.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Half an inch at the top and the bottom of letter paper, as an office colour
// MFP's driver declares it.
inline constexpr printing::RecordingPrinter::Margins kWideMargins{360, 720, 360, 720};

// Runs `print` (the bill typed and printed through its form, every message
// answered OK) on the recording printers as installed, then on the same
// printers declaring `margins`. On the second, the job holds the same items at
// the same places on the sheet and is clean within the narrower area under
// `rules`; or, where an item falls outside it, nothing is recorded and the
// last message says the bill was not printed, naming the printer and why.
void ExpectSamePlaceOrRefused(const std::function<void()> &print, const LayoutRules &rules = {},
                              const printing::RecordingPrinter::Margins &margins = kWideMargins);

} // namespace testsupport
