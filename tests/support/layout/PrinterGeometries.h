#pragma once
// The letter paper geometries a document is checked on: every printable area
// the machine's installed drivers declare for letter paper, and the queues'
// own, with the PDF printer's, a full page and unequal margins.
#include "printing/Recording.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PrinterGeometry {
    std::string name; // where it was declared ("pxlmono.ppd Letter"), or what it stands for
    printing::RecordingPrinter::Margins margins; // upright, twips
};

// The margins a PPD's "*ImageableArea Letter..." line declares ("llx lly urx
// ury", points from the upright sheet's bottom left); none when the line is not
// a letter area or does not read.
std::optional<printing::RecordingPrinter::Margins> LetterAreaOf(const std::string &ppdLine);

// The drivers' letter areas under /usr/share/ppd and the queues' under
// /etc/cups/ppd (plain or gzipped), each margin set once, then the PDF
// printer's, a full page (none), a quarter inch at the sides with half an inch
// at the top and the bottom, and unequal margins: half an inch, then three
// quarters of an inch, at one edge only, each edge in turn.
std::vector<PrinterGeometry> LetterGeometries();

} // namespace testsupport
