#include "JobOptions.h"

#include "printing/Printer.h"

#include <array>

namespace printing {

namespace {

// The runtime's duplex codes as the print service names them: 2 binds on the
// long edge, 3 on the short one.
struct DuplexOption {
    int code;
    const char *sides;
};

constexpr std::array<DuplexOption, 3> duplexOptions{{
    {vbPRDPSimplex, "one-sided"},
    {vbPRDPHorizontal, "two-sided-long-edge"},
    {vbPRDPVertical, "two-sided-short-edge"},
}};

// The paper a job states, whatever the queue's default: an A4 default must not
// shrink a letter page.
struct MediaOption {
    int code;
    const char *media;
};

constexpr std::array<MediaOption, 2> mediaOptions{{
    {vbPRPSLetter, "na_letter_8.5x11in"},
    {vbPRPSLegal, "na_legal_8.5x14in"},
}};

} // namespace

const char *MediaName(int paperSize)
{
    for (const MediaOption &m : mediaOptions)
        if (m.code == paperSize)
            return m.media;
    return nullptr;
}

const std::vector<JobOption> &PlacedAsLaidOut()
{
    // A queue's default for any of these reaches every job that does not state
    // it: the page shrunk to the area again after the printer object's fit,
    // two bills to a sheet at 65 %, a booklet, a mirror image, a frame round
    // the sheet or a label across it, or the bill's page left out and a blank
    // sheet said printed.
    static const std::vector<JobOption> options{
        {"print-scaling", "none"},
        {"fit-to-page", "false"},
        {"number-up", "1"},
        {"booklet", "off"},
        {"mirror", "false"},
        {"page-border", "none"},
        {"page-label", ""},
        {"page-set", "all"},
        {"page-ranges", "1-2147483647"},
        // Drivers whose printer lays the pages out itself: its own pages to a
        // sheet and the rule round them, and the turn it gives the content
        // ("notspecified": as the job's orientation says). A queue whose driver
        // has no such option ignores it.
        {"N-up", "1up"},
        {"borderline", "off"},
        {"contentorientation", "notspecified"},
    };
    return options;
}

std::vector<JobOption> JobOptions(int paperSize, int orientation, int duplex)
{
    std::vector<JobOption> options;
    if (const char *media = MediaName(paperSize))
        options.push_back({"media", media});
    options.push_back({"orientation-requested", orientation == vbPRORLandscape ? "4" : "3"});
    for (const DuplexOption &d : duplexOptions)
        if (d.code == duplex)
            options.push_back({"sides", d.sides});
    const std::vector<JobOption> &fixed = PlacedAsLaidOut();
    options.insert(options.end(), fixed.begin(), fixed.end());
    return options;
}

} // namespace printing
