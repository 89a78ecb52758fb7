// The installed printers and their back ends: the print queues through Qt
// PrintSupport, the PDF printer, and the recording printers of the tests.
#include "printing/Printer.h"
#include "printing/Recording.h"

#include "Backend.h"
#include "QtSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <array>

namespace printing {

namespace {

struct Registry {
    std::vector<std::unique_ptr<PrinterObject>> printers;
    PrinterObject *current = nullptr;
    bool built = false;
    std::string printoutsFolder = "Printouts";
    std::vector<Job> recorded;
};

Registry &registry()
{
    static Registry r;
    return r;
}

QPageLayout layoutFor(const Page &page, const PageGeometry &g)
{
    const bool landscape = page.orientation == vbPRORLandscape;
    // QPageSize wants the portrait size; the paper table's are in twips.
    const QSizeF portrait = landscape ? QSizeF(g.paperHeight, g.paperWidth) : QSizeF(g.paperWidth, g.paperHeight);
    const QPageSize size(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const double right = g.paperWidth - g.left - g.width;
    const double bottom = g.paperHeight - g.top - g.height;
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(g.left / 20.0, g.top / 20.0, right / 20.0, bottom / 20.0),
                       QPageLayout::Point);
}

// Paints a job on a paged device (the PDF writer or a queue's printer) set to
// 1440 dots an inch, so that the painter works in twips.
template <typename Device>
void paintJob(Device &device, const Job &job, const Backend &backend)
{
    device.setPageLayout(layoutFor(job.pages.front(), backend.geometry(job.pages.front().paperSize,
                                                                       job.pages.front().orientation)));
    QPainter painter;
    if (!painter.begin(&device))
        throw vb::Error(PrinterError, "Printer error: cannot start the job on " + backend.deviceName());
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        const Page &page = job.pages[i];
        if (i > 0) {
            device.setPageLayout(layoutFor(page, backend.geometry(page.paperSize, page.orientation)));
            device.newPage();
        }
        painter.save();
        paintPage(painter, page);
        painter.restore();
    }
    painter.end();
}

class RecordingBackend : public Backend {
public:
    explicit RecordingBackend(RecordingPrinter spec) : spec_(std::move(spec)) {}
    std::string deviceName() const override { return spec_.deviceName; }
    bool canDuplex() const override { return spec_.canDuplex; }
    void send(const Job &job) override { registry().recorded.push_back(job); }

private:
    RecordingPrinter spec_;
};

class PdfBackend : public Backend {
public:
    std::string deviceName() const override { return std::string(PdfPrinterName); }
    // A file has no second side.
    bool canDuplex() const override { return false; }
    std::string lastDocument() const override { return last_; }

    void send(const Job &job) override
    {
        const QString folder = QString::fromStdString(registry().printoutsFolder);
        if (!QDir().mkpath(folder))
            throw vb::Error(PrinterError, "Printer error: cannot create " + folder.toStdString());
        const QString path = freeName(folder);
        // Written under another name first, so a failed job leaves no half file behind.
        const QString partial = path + ".part";
        {
            QPdfWriter writer(partial);
            writer.setResolution(1440);
            writer.setCreator("quarvel");
            writer.setTitle(QFileInfo(path).completeBaseName());
            try {
                paintJob(writer, job, *this);
            } catch (...) {
                QFile::remove(partial);
                throw;
            }
        }
        if (QFileInfo(partial).size() == 0 || !QFile::rename(partial, path)) {
            QFile::remove(partial);
            throw vb::Error(PrinterError, "Printer error: cannot write " + path.toStdString());
        }
        last_ = path.toStdString();
    }

private:
    static QString freeName(const QString &folder)
    {
        const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
        QString path = QDir(folder).filePath("Printout-" + stamp + ".pdf");
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = QDir(folder).filePath("Printout-" + stamp + "-" + QString::number(n) + ".pdf");
        return path;
    }

    std::string last_;
};

struct DuplexMode {
    int code;
    QPrinter::DuplexMode mode;
};

// The runtime's codes are the device's: 2 binds on the long edge, 3 on the short one.
constexpr std::array<DuplexMode, 3> duplexModes{{
    {vbPRDPSimplex, QPrinter::DuplexNone},
    {vbPRDPHorizontal, QPrinter::DuplexLongSide},
    {vbPRDPVertical, QPrinter::DuplexShortSide},
}};

class QueueBackend : public Backend {
public:
    explicit QueueBackend(const QPrinterInfo &info) : info_(info), name_(info.printerName().toStdString()) {}
    std::string deviceName() const override { return name_; }

    PageGeometry geometry(int paperSize, int orientation) const override
    {
        const PageGeometry paper = laserGeometry(paperSize, orientation);
        QPrinter printer(info_, QPrinter::HighResolution);
        const QSizeF portrait = orientation == vbPRORLandscape ? QSizeF(paper.paperHeight, paper.paperWidth)
                                                               : QSizeF(paper.paperWidth, paper.paperHeight);
        printer.setPageSize(QPageSize(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
        printer.setPageOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
        if (paint.isEmpty())
            return paper;
        PageGeometry g = paper;
        g.left = paint.left() * 20;
        g.top = paint.top() * 20;
        g.width = paint.width() * 20;
        g.height = paint.height() * 20;
        return g;
    }

    bool canDuplex() const override
    {
        const auto modes = info_.supportedDuplexModes();
        return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide);
    }

    void send(const Job &job) override
    {
        QPrinter printer(info_, QPrinter::HighResolution);
        printer.setResolution(1440);
        printer.setDocName("quarvel");
        for (const auto &d : duplexModes)
            if (d.code == job.duplex)
                printer.setDuplex(d.mode);
        if (printer.resolution() != 1440)
            throw vb::Error(PrinterError, "Printer error: " + name_ + " does not take the job's resolution");
        paintJob(printer, job, *this);
    }

private:
    QPrinterInfo info_;
    std::string name_;
};

void install(std::vector<std::unique_ptr<PrinterObject>> printers, std::size_t defaultIndex)
{
    Registry &r = registry();
    r.printers = std::move(printers);
    r.current = r.printers.empty() ? nullptr : r.printers[std::min(defaultIndex, r.printers.size() - 1)].get();
    r.built = true;
}

Registry &built()
{
    Registry &r = registry();
    if (!r.built)
        UseSystemPrinters();
    return r;
}

} // namespace

void UseSystemPrinters()
{
    std::vector<std::unique_ptr<PrinterObject>> printers;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    std::size_t defaultIndex = std::size_t(-1);
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        if (info.printerName() == defaultName)
            defaultIndex = printers.size();
        printers.push_back(std::make_unique<PrinterObject>(std::make_unique<QueueBackend>(info)));
    }
    // Without a default queue the PDF printer is the default.
    if (defaultIndex == std::size_t(-1))
        defaultIndex = printers.size();
    printers.push_back(std::make_unique<PrinterObject>(std::make_unique<PdfBackend>()));
    install(std::move(printers), defaultIndex);
}

std::vector<PrinterObject *> Printers()
{
    std::vector<PrinterObject *> out;
    for (const auto &p : built().printers)
        out.push_back(p.get());
    return out;
}

PrinterObject &Printer()
{
    Registry &r = built();
    if (!r.current)
        throw vb::Error(PrinterError, "No printers are installed");
    return *r.current;
}

void SetPrinter(PrinterObject &printer)
{
    Registry &r = built();
    printer.Reset();
    r.current = &printer;
}

void SetPrintoutsFolder(const std::string &folder) { registry().printoutsFolder = folder; }
std::string PrintoutsFolder() { return registry().printoutsFolder; }

void InstallRecordingPrinters(const std::vector<RecordingPrinter> &specs, std::size_t defaultIndex)
{
    std::vector<std::unique_ptr<PrinterObject>> printers;
    for (const RecordingPrinter &spec : specs)
        printers.push_back(std::make_unique<PrinterObject>(std::make_unique<RecordingBackend>(spec)));
    install(std::move(printers), defaultIndex);
    registry().recorded.clear();
}

const std::vector<Job> &RecordedJobs() { return registry().recorded; }
void ClearRecordedJobs() { registry().recorded.clear(); }

void WritePdf(const Job &job, const std::string &path)
{
    if (job.pages.empty())
        return;
    const RecordingBackend paper(RecordingPrinter{job.deviceName});
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(1440);
    writer.setCreator("quarvel");
    paintJob(writer, job, paper);
}

} // namespace printing
