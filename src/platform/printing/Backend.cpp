/*
 * Works out the printable part of a sheet, in twips, and takes a whole job through a device's
 * steps. The default geometry comes from a small paper table with one fixed edge all round.
 * declaredArea starts from such a geometry and puts a driver's own margins in its place, each
 * rounded inward to a whole point.
 */
#include "Backend.h"

#include "printing/Printer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace printing {

namespace {

struct Paper {
    int code;
    double width;   // twips, portrait
    double height;
};

constexpr std::array<Paper, 2> papers{{
    {vbPRPSLetter, 12240, 15840},  // 8.5 x 11 in
    {vbPRPSLegal, 12240, 20160},   // 8.5 x 14 in
}};

// A laser printer's unprintable edge.
constexpr double laserMargin = 360; // 0.25 in

} // namespace

PageGeometry laserGeometry(int paperSize, int orientation)
{
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        throw vb::Error(InvalidPropertyValue, "Invalid property value");
    for (const Paper &paper : papers) {
        if (paper.code != paperSize)
            continue;
        PageGeometry g;
        const bool landscape = orientation == vbPRORLandscape;
        g.paperWidth = landscape ? paper.height : paper.width;
        g.paperHeight = landscape ? paper.width : paper.height;
        g.left = g.top = laserMargin;
        // The edge comes off both sides: letter landscape is 15840 - 720 = 15120 wide and 12240 -
        // 720 = 11520 high.
        g.width = g.paperWidth - 2 * laserMargin;
        g.height = g.paperHeight - 2 * laserMargin;
        return g;
    }
    throw vb::Error(InvalidPropertyValue, "Invalid property value");
}

// 250 twips are 12.5 points, so they become 13 points, 260 twips; a negative margin becomes 0.
double marginInward(double twips)
{
    // A hair's tolerance: a margin stated in hundredths of a millimetre lands a
    // rounding error off its whole point.
    return std::max(0.0, std::ceil(twips / kTwipsPerPoint - 1e-6) * kTwipsPerPoint);
}

PageGeometry declaredArea(const PageGeometry &paper, const UprightMargins &m, int orientation)
{
    const bool landscape = orientation == vbPRORLandscape;
    // The paper's sides are already swapped for landscape, so only the margins are turned here;
    // orientation must match the one the paper was made with.
    PageGeometry g = paper;
    g.left = marginInward(landscape ? m.bottom : m.left);
    g.top = marginInward(landscape ? m.left : m.top);
    const double right = marginInward(landscape ? m.top : m.right),
                 bottom = marginInward(landscape ? m.right : m.bottom);
    g.width = g.paperWidth - g.left - right;
    g.height = g.paperHeight - g.top - bottom;
    return g;
}

PageGeometry Backend::geometry(int paperSize, int orientation) const
{
    return laserGeometry(paperSize, orientation);
}

void Backend::send(const Job &job)
{
    // Outside the try, so a job that fails to begin is not aborted.
    beginJob(job);
    try {
        for (const Page &page : job.pages)
            sendPage(page);
        recordCuts(job.cuts);
        // Inside the try, so a failure at the very end also aborts the job.
        endJob();
    } catch (...) {
        abortJob();
        throw;
    }
}

} // namespace printing
