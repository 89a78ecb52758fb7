#pragma once
// The recording back end: printers that keep every finished job in memory, so a
// report is tested by the texts and positions it produces.
#include "printing/Page.h"
#include "printing/Printer.h"

#include <optional>

#include <string>
#include <vector>

namespace printing {

struct RecordingPrinter {
    std::string deviceName;
    bool canDuplex = true;
    // The unprintable edges its driver declares, twips, for the paper upright;
    // none: the PDF printer's quarter inch all round.
    struct Margins {
        double left = 360, top = 360, right = 360, bottom = 360;
    };
    std::optional<Margins> margins{};
    // Not empty: the printer refuses every job with this reason, as a queue
    // that rejects jobs does.
    std::string refusal{};
    Refusal refusalKind = Refusal::Refused;
};

// Replaces the installed printers by recording printers with these names, in this
// order; the one at defaultIndex is current. References to the printers of the
// previous collection become invalid. Clears the recorded jobs.
void InstallRecordingPrinters(const std::vector<RecordingPrinter> &printers,
                              std::size_t defaultIndex = 0);

// The margins of a recording printer installed without its own, for the
// printers installed after it: none, the PDF printer's. A test run checks its
// documents on a queue's wider margins so.
void DefaultRecordingMargins(std::optional<RecordingPrinter::Margins> margins);

// Every job the recording printers sent, oldest first.
const std::vector<Job> &RecordedJobs();
// The pages a recording printer kept from its device (a job placed on the
// sheet with an item the reader needs where the printer cannot print), as
// drawn: nothing of their jobs is in RecordedJobs.
const std::vector<Page> &RefusedPages();
// Clears both.
void ClearRecordedJobs();

// Writes a recorded job to a PDF file as the PDF printer would print it, to look at.
void WritePdf(const Job &job, const std::string &path);

} // namespace printing
