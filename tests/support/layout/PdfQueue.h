#pragma once
// A PDF queue of the system's print service for a test: added with a driver
// declaring the letter area the test asks for, removed after it, the service
// started (and stopped again) when it is not running. Root only: the test is
// skipped otherwise. What the queue writes is read back as text and as ink.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace printing {
class PrinterObject;
}

namespace testsupport {

struct ShellOutput {
    int status = -1;
    std::string text;
};

// A shell command line's exit status and what it wrote, in English and bounded:
// a print service that stops answering fails the test instead of hanging it.
ShellOutput Shell(const std::string &command);

// Where a PDF's page marks the paper: the darker pixels' extent, in
// points from the sheet's top left, and the sheet's size.
struct Inked {
    double left = 1e9, top = 1e9, right = -1, bottom = -1, width = 0, height = 0;
};

// A queue's defaults that moved, shrank, framed, labelled or left out every
// page while the jobs left them unsaid (lpadmin -o), each one alone.
inline constexpr const char *kDefaultsThatMovedPages[] = {
    "number-up-default=2",   "number-up-default=4",
    "booklet-default=on",    "mirror-default=true",
    "page-border-default=double-thick", "page-label-default=CONFIDENTIAL",
    "page-set-default=even", "page-ranges-default=2",
};

class PdfQueue {
public:
    // An empty reason: the queue stands. Else why not ("cupsd is not installed").
    std::string Start();
    ~PdfQueue();

    const std::string &Name() const { return name_; }
    // Where the queue writes its PDFs, and those the test has had of it.
    const std::filesystem::path &Folder() const { return pdfFolder_; }
    const std::vector<std::filesystem::path> &Written() const { return written_; }
    // What the service said when the queue was last added.
    const std::string &Said() const { return said_; }
    // The program's printer for the queue, or none when it is not listed.
    printing::PrinterObject *Printer() const;

    // The queue (again) with its driver as it stands; the printers not listed
    // anew. False when it could not be added.
    bool Add();
    // The queue again with its driver declaring this printable area for letter
    // paper ("left bottom right top", points from the upright sheet's bottom
    // left); the program's printers listed anew. False when it could not be set.
    bool UseDriverArea(const std::string &area);

    // The PDF the queue writes after `since` whose text holds `expected`, or
    // none within a minute and a half.
    std::optional<std::filesystem::path> WaitForPdf(std::filesystem::file_time_type since, const std::string &expected);
    // The ink of page `page` (from 1).
    static std::optional<Inked> InkOf(const std::filesystem::path &pdf, int page = 1);
    // A PDF's text, every run of white space one blank; empty when unreadable.
    static std::string TextOf(const std::filesystem::path &pdf);

private:
    bool Install(const std::filesystem::path &ppd);

    pid_t cupsd_ = 0;
    std::string name_;
    bool added_ = false;
    std::filesystem::path pdfFolder_;
    std::vector<std::filesystem::path> written_;
    std::string said_;
};

} // namespace testsupport
