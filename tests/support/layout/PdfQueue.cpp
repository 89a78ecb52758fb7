/*
 * Sets up a temporary CUPS queue that prints to PDF, finds the file a job produced and measures it
 * as text and as ink. Start has to succeed before Add or UseDriverArea, because it fills in the
 * queue's name and folder. Both of those go through Install, and WaitForPdf then polls the folder
 * until a finished file holds the expected text. The command line tools run through Shell, while
 * the scheduler is spawned as a child. The destructor undoes the setup from added_, written_ and
 * cupsd_.
 */
#include "PdfQueue.h"

#include "printing/Printer.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace testsupport {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ShellOutput Shell(const std::string &command)
{
    ShellOutput out;
    // The prefix is joined to the text as it stands, so in a pipeline or a list only the first
    // command gets the C locale and the 60 second limit. SchedulerRunning searches for an English
    // phrase and depends on that locale.
    FILE *pipe = popen(("LC_ALL=C timeout 60 " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe))
        out.text.append(buf, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

namespace {

bool SchedulerRunning() { return Shell("lpstat -r").text.find("scheduler is running") != std::string::npos; }

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit)
{
    // The condition is tested before the clock, so it runs at least once, and one that is slow
    // itself can carry the wait past the limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(250ms);
    }
    return true;
}

constexpr const char *kDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

} // namespace

std::string PdfQueue::Start()
{
    if (geteuid() != 0)
        return "the print service is set up as root (CI runs the test as root)";
    if (!fs::exists("/usr/sbin/cupsd"))
        return "cupsd is not installed (scripts/setup-deps)";
    if (!fs::exists(kDriver))
        return "the PDF queue driver is not installed (printer-driver-cups-pdf)";
    if (!SchedulerRunning()) {
        // Ours to stop: started in the foreground as our child, its output
        // nowhere, so that it holds no test output open.
        char *argv[] = {const_cast<char *>("/usr/sbin/cupsd"), const_cast<char *>("-f"), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        for (int fd : {0, 1, 2})
            posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        // A positive cupsd_ later tells the destructor that this object started the scheduler and
        // has to stop it; it stays 0 when one was already running.
        const int spawned = posix_spawn(&cupsd_, "/usr/sbin/cupsd", &files, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0)
            return "cupsd could not be started";
        if (!WaitFor(SchedulerRunning, 30s))
            return "cupsd did not start";
    }
    name_ = "quarvel-test-" + std::to_string(getpid());
    const passwd *pw = getpwuid(geteuid());
    if (!pw)
        return "no home folder for the PDF queue's files";
    pdfFolder_ = fs::path(pw->pw_dir) / "PDF";
    fs::create_directories(pdfFolder_);
    return {};
}

PdfQueue::~PdfQueue()
{
    // The own queue goes first: its name carries the prefix searched for below, so while it was
    // listed the scheduler would not be stopped.
    if (added_)
        Shell("lpadmin -x " + name_);
    for (const fs::path &p : written_)
        fs::remove(p);
    // Stopped unless another test's queue still stands on it.
    if (cupsd_ > 0 && Shell("lpstat -p").text.find("quarvel-test-") == std::string::npos) {
        kill(cupsd_, SIGTERM);
        waitpid(cupsd_, nullptr, 0);
    }
}

printing::PrinterObject *PdfQueue::Printer() const
{
    for (printing::PrinterObject *p : printing::Printers())
        if (p->DeviceName() == name_)
            return p;
    return nullptr;
}

bool PdfQueue::Install(const fs::path &ppd)
{
    // The job goes through PostScript on its way to the PDF writer: cairo's
    // keeps the text readable.
    const ShellOutput added = Shell("lpadmin -p " + name_ + " -E -v cups-pdf:/ -P " + ppd.string() +
                                    " -o pdftops-renderer-default=pdftocairo");
    said_ = added.text;
    // Once set, added_ stays set: after a failed second call the earlier queue may still exist,
    // and the destructor has to remove it.
    added_ = added_ || added.status == 0;
    return added.status == 0;
}

bool PdfQueue::Add() { return Install(kDriver); }

bool PdfQueue::UseDriverArea(const std::string &area)
{
    const fs::path ppd = fs::temp_directory_path() / (name_ + ".ppd");
    {
        // The inner block closes both streams before Install runs, so lpadmin reads a complete
        // file and not one whose last lines are still buffered.
        std::ifstream in(kDriver);
        std::ofstream out(ppd);
        for (std::string line; std::getline(in, line);) {
            // The driver lists letter paper twice; the print service's filters
            // take the second name for the job's paper, the program the first.
            if (line.starts_with("*ImageableArea Letter/"))
                line = "*ImageableArea Letter/US Letter: \"" + area + "\"";
            else if (line.starts_with("*ImageableArea AnsiA/"))
                line = "*ImageableArea AnsiA/ANSI A: \"" + area + "\"";
            out << line << "\n";
        }
    }
    const bool added = Install(ppd);
    fs::remove(ppd);
    printing::UseSystemPrinters();
    return added;
}

namespace {
// Whether a PDF's last kilobyte holds its end-of-file mark.
bool EndsWhole(const fs::path &pdf)
{
    std::ifstream in(pdf, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // Opened at its end, the stream tells the size at once. A file of 5000 bytes is read from 3976
    // on, one of 1024 bytes or fewer from its start; an empty one gives an empty tail and so
    // counts as unfinished.
    const std::streamoff size = in.tellg();
    const std::streamoff from = size > 1024 ? size - 1024 : 0;
    in.seekg(from);
    std::string tail(std::size_t(size - from), '\0');
    in.read(tail.data(), std::streamsize(tail.size()));
    return in && tail.find("%%EOF") != std::string::npos;
}
} // namespace

std::optional<fs::path> PdfQueue::WaitForPdf(fs::file_time_type since, const std::string &expected)
{
    std::optional<fs::path> found;
    WaitFor(
        [&] {
            std::error_code ec;
            // With the error code, a folder that cannot be opened makes an empty pass, tried again
            // on the next poll. Files in written_ are passed over, so one PDF cannot answer for
            // two jobs with the same expected text.
            for (const auto &entry : fs::directory_iterator(pdfFolder_, ec)) {
                if (entry.path().extension() != ".pdf" || entry.last_write_time(ec) < since ||
                    std::find(written_.begin(), written_.end(), entry.path()) != written_.end())
                    continue;
                // A file the print service is still writing is taken only once
                // it is whole: its end mark written and its text readable.
                if (!EndsWhole(entry.path()))
                    continue;
                const ShellOutput text = Shell("pdftotext '" + entry.path().string() + "' -");
                if (text.status != 0)
                    continue;
                // Line breaks and runs of blanks become one blank here, so expected must itself be
                // written with single blanks or it will not be found.
                if (std::regex_replace(text.text, std::regex("\\s+"), " ").find(expected) != std::string::npos) {
                    written_.push_back(entry.path());
                    found = entry.path();
                    return true;
                }
            }
            return false;
        },
        90s);
    return found;
}

std::string PdfQueue::TextOf(const fs::path &pdf)
{
    const ShellOutput text = Shell("pdftotext '" + pdf.string() + "' -");
    return text.status == 0 ? std::regex_replace(text.text, std::regex("\\s+"), " ") : std::string();
}

std::optional<Inked> PdfQueue::InkOf(const fs::path &pdf, int page)
{
    constexpr int dpi = 144;
    const fs::path stem = fs::temp_directory_path() / ("quarvel-ink-" + std::to_string(getpid()));
    if (Shell("pdftoppm -f " + std::to_string(page) + " -l " + std::to_string(page) + " -singlefile -gray -r " +
              std::to_string(dpi) + " '" + pdf.string() + "' '" +
              stem.string() + "'")
            .status != 0)
        return std::nullopt;
    const fs::path pgm = stem.string() + ".pgm";
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // One white space byte ends the header; skipping it puts the read on the first pixel.
    in.get();
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h));
    in.read(reinterpret_cast<char *>(pixels.data()), std::streamsize(pixels.size()));
    fs::remove(pgm);
    if (magic != "P5" || !in || max != 255)
        return std::nullopt;
    Inked ink;
    // At 144 dots per inch a pixel is half a point: a letter sheet of 1224 by 1584 pixels gives
    // 612 by 792.
    const double pt = 72.0 / dpi;
    ink.width = w * pt;
    ink.height = h * pt;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] < 160) {
                // The right and bottom edges take the pixel's far side: a single dark pixel at x =
                // 100 gives left 50 and right 50.5. On a page with no pixel under 160, left and
                // top stay at 1e9 and right and bottom at -1.
                ink.left = std::min(ink.left, x * pt);
                ink.right = std::max(ink.right, (x + 1) * pt);
                ink.top = std::min(ink.top, y * pt);
                ink.bottom = std::max(ink.bottom, (y + 1) * pt);
            }
    return ink;
}

} // namespace testsupport
