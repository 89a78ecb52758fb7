#pragma once
// What a printer object needs of the device behind it. Internal to the printing layer.
#include "printing/Page.h"

#include <string>

namespace printing {

// The paper and the part of it the device can print on, in twips.
struct PageGeometry {
    double paperWidth = 0;
    double paperHeight = 0;
    double left = 0;          // margins of the printable area
    double top = 0;
    double width = 0;         // printable area
    double height = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string deviceName() const = 0;
    // Raises InvalidPropertyValue for a paper size or orientation it does not know.
    virtual PageGeometry geometry(int paperSize, int orientation) const;
    virtual bool canDuplex() const = 0;

    // A job goes to the device a page at a time, as each page is finished, so
    // that no device holds more than a page: beginJob with the job's name and
    // settings (its pages empty), sendPage for each page, then endJob. Each
    // raises PrinterError on failure; endJob reports only a job that is whole
    // at its destination. abortJob, at any point after beginJob, leaves nothing
    // of the job printed (no file, no queue job) and raises nothing. A device
    // that takes none of them prints nothing (one that only measures).
    virtual void beginJob(const Job &) {}
    virtual void sendPage(const Page &) {}
    virtual void endJob() {}
    // Whether the device keeps the texts the printer cuts to a width (one that
    // records jobs): only then does the printer note each cut.
    virtual bool keepsCuts() const { return false; }
    // The texts the printer cut to a width during the job, handed over before
    // endJob, for a device that keeps them.
    virtual void recordCuts(std::vector<Cut>) {}
    virtual void abortJob() {}
    // A page the printer kept from the device, as an item the reader needs lies
    // where the device cannot print: for a device that records jobs, to show why.
    virtual void refusedPage(const Page &) {}
    // A whole job at once, in those steps.
    virtual void send(const Job &job);

    // The file the last job went to, for devices that write files.
    virtual std::string lastDocument() const { return {}; }
    virtual bool writesFiles() const { return false; }
};

// The paper sizes the printers know (twips) with the margins of a laser printer.
PageGeometry laserGeometry(int paperSize, int orientation);

// A driver's unprintable edges, twips, as it declares them for the paper upright.
struct UprightMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The device places a page's printable area by whole points of the paper:
// a margin in a fraction of a point is taken to the next whole point inward,
// so that what is laid out on the area never lands past the driver's margin.
inline constexpr double kTwipsPerPoint = 20;
double marginInward(double twips);

// The printable area of `paper` (laserGeometry's) inside the driver's upright
// margins. A landscape page is turned onto the upright sheet a quarter turn
// anticlockwise, as the print service turns it (its top runs down the sheet's
// left edge): its left margin is the upright bottom, its top the upright left,
// its right the upright top and its bottom the upright right. Each margin is
// taken inward to a whole point (marginInward).
PageGeometry declaredArea(const PageGeometry &paper, const UprightMargins &upright, int orientation);

} // namespace printing
