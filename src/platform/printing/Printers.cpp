// The installed printers and their back ends: the print queues through Qt
// PrintSupport, the PDF printer, and the recording printers of the tests.
#include "printing/Printer.h"
#include "printing/Recording.h"

#include "Backend.h"
#include "JobOptions.h"
#include "QtSupport.h"
#include "vb/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <map>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace printing {

namespace {

struct Registry {
    std::vector<std::unique_ptr<PrinterObject>> printers;
    PrinterObject *current = nullptr;
    bool built = false;
    std::string printoutsFolder = "Printouts";
    std::vector<Job> recorded;
    std::vector<Page> refused;
    std::optional<RecordingPrinter::Margins> recordingMargins;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// The page's own paper and margins, as its printer declared them when it was
// drawn; the back end's for a page made without one.
PageGeometry geometryOf(const Page &page, const Backend &backend)
{
    if (page.paperWidth <= 0 || page.paperHeight <= 0)
        return backend.geometry(page.paperSize, page.orientation);
    PageGeometry g;
    g.paperWidth = page.paperWidth;
    g.paperHeight = page.paperHeight;
    g.left = page.marginLeft;
    g.top = page.marginTop;
    g.width = page.width;
    g.height = page.height;
    return g;
}

// The device sets the printable area's origin at whole points (Qt rounds the
// margins so); the geometries hand it whole points (marginInward), so the
// origin is exactly where the page was laid out.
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

// Paints pages one after another on a paged device (the PDF writer or a
// queue's printer) set to 1440 dots an inch, so that the painter works in twips.
template <typename Device>
class PagePainter {
public:
    PagePainter(Device &device, const Backend &backend) : device_(device), backend_(backend) {}

    void paint(const Page &page)
    {
        device_.setPageLayout(layoutFor(page, geometryOf(page, backend_)));
        if (!painter_.isActive()) {
            if (!painter_.begin(&device_))
                throw PrintFailure(Refusal::Refused, backend_.deviceName(), "the job could not be started");
        } else {
            device_.newPage();
        }
        painter_.save();
        // The painter's origin is the printable area's; the items' may lie before it.
        painter_.translate(-page.areaLeft, -page.areaTop);
        paintPage(painter_, page);
        painter_.restore();
    }

    // False when the device could not finish the job.
    bool end() { return !painter_.isActive() || painter_.end(); }

private:
    Device &device_;
    const Backend &backend_;
    QPainter painter_;
};

// A job's name and settings without its pages, which come one by one.
Job header(const Job &job)
{
    Job h;
    h.deviceName = job.deviceName;
    h.documentName = job.documentName;
    h.duplex = job.duplex;
    return h;
}

class RecordingBackend : public Backend {
public:
    explicit RecordingBackend(RecordingPrinter spec) : spec_(std::move(spec)) {}
    std::string deviceName() const override { return spec_.deviceName; }
    bool canDuplex() const override { return spec_.canDuplex; }
    // The paper as a laser printer's, inside the margins its driver would declare.
    PageGeometry geometry(int paperSize, int orientation) const override
    {
        PageGeometry g = laserGeometry(paperSize, orientation);
        if (!spec_.margins)
            return g;
        const RecordingPrinter::Margins m = *spec_.margins;
        return declaredArea(g, {m.left, m.top, m.right, m.bottom}, orientation);
    }
    // The whole job is kept, for the tests to read.
    void beginJob(const Job &job) override
    {
        if (!spec_.refusal.empty())
            throw PrintFailure(spec_.refusalKind, spec_.deviceName, spec_.refusal);
        job_ = header(job);
    }
    void sendPage(const Page &page) override { job_.pages.push_back(page); }
    bool keepsCuts() const override { return true; }
    void recordCuts(std::vector<Cut> cuts) override { job_.cuts = std::move(cuts); }
    void endJob() override
    {
        registry().recorded.push_back(std::move(job_));
        job_ = Job{};
    }
    void abortJob() override { job_ = Job{}; }
    void refusedPage(const Page &page) override { registry().refused.push_back(page); }

private:
    RecordingPrinter spec_;
    Job job_;
};

// What a file name may hold of a document's name: letters, digits, blanks and
// a few marks; anything else becomes a blank, and blanks run together.
QString safeFileName(std::string_view name)
{
    QString out;
    for (const QChar c : toQString(name)) {
        const bool safe = (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' || c == '.' || c == ',';
        const QChar put = safe ? c : QChar(' ');
        if (put == ' ' && (out.isEmpty() || out.endsWith(' ')))
            continue;
        out += put;
    }
    out = out.trimmed();
    while (out.startsWith('.'))
        out.remove(0, 1);
    return out.left(80).trimmed();
}

// The folder and the parents it lacks, each made its owner's alone (0700).
bool MakeOwnFolder(const std::string &folder)
{
    std::string path;
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        path = folder.substr(0, i);
        if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(QString::fromStdString(folder)).isDir();
}

// The file a PDF is written into: each write goes to the system at once, and the
// first that fails keeps the system's own reason ("No space left on device",
// "File too large"), which a buffered file loses before it is asked.
class PdfFile : public QIODevice {
public:
    ~PdfFile() override { close(); }

    bool create(const QString &path)
    {
        path_ = path;
        errno_ = 0;
        // A printout holds names and money: its owner's alone, whatever the umask.
        // Locked while written, so the next start can tell a dead job's file.
        fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            errno_ = errno;
            return false;
        }
        ::fchmod(fd_, 0600);
        ::flock(fd_, LOCK_EX | LOCK_NB);
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // A file of its own in folder, named by the system.
    bool createTemporary(const QString &folder)
    {
        QByteArray pattern = QFile::encodeName(QDir(folder).filePath("quarvel-job-XXXXXX.pdf"));
        errno_ = 0;
        fd_ = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
        if (fd_ < 0) {
            errno_ = errno;
            return false;
        }
        path_ = QFile::decodeName(pattern);
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    void close() override
    {
        if (fd_ >= 0 && ::close(fd_) != 0 && !errno_)
            errno_ = errno;
        fd_ = -1;
        if (isOpen())
            QIODevice::close();
    }
    bool isSequential() const override { return true; }
    // Whole on the disk: false, with the reason, when the system could not make it so.
    bool sync()
    {
        if (fd_ >= 0 && ::fsync(fd_) != 0 && !errno_)
            errno_ = errno;
        return !errno_;
    }
    qint64 written() const { return written_; }
    const QString &fileName() const { return path_; }
    void forget() { path_.clear(); }
    bool failed() const { return errno_ != 0; }
    QString reason() const { return QString::fromStdString(vb::SystemErrorText(errno_)); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (errno_)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, std::size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                errno_ = n < 0 ? errno : ENOSPC;
                return -1;
            }
            done += n;
        }
        written_ += done;
        return done;
    }

private:
    int fd_ = -1;
    int errno_ = 0;
    qint64 written_ = 0;
    QString path_;
};

// A job as the PDF writer makes it, into its file: a printout or a queue's spool.
struct PdfDocument {
    std::unique_ptr<PdfFile> file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<PagePainter<QPdfWriter>> pages;

    // Once `file` is open.
    void start(const Backend &backend, const QString &title)
    {
        writer = std::make_unique<QPdfWriter>(file.get());
        writer->setResolution(1440);
        writer->setCreator("quarvel");
        if (!title.isEmpty())
            writer->setTitle(title);
        pages = std::make_unique<PagePainter<QPdfWriter>>(*writer, backend);
    }

    // A job that ends unfinished leaves no file.
    void discard()
    {
        pages.reset();
        writer.reset();
        if (file) {
            file->close();
            if (!file->fileName().isEmpty())
                QFile::remove(file->fileName());
            file.reset();
        }
    }
};

class PdfBackend : public Backend {
public:
    std::string deviceName() const override { return std::string(PdfPrinterName); }
    // A file has no second side.
    bool canDuplex() const override { return false; }
    std::string lastDocument() const override { return last_; }
    bool writesFiles() const override { return true; }

    void beginJob(const Job &job) override
    {
        abortJob();
        const QString folder = QString::fromStdString(registry().printoutsFolder);
        if (!MakeOwnFolder(folder.toStdString()))
            throw PrintFailure(Refusal::File, deviceName(), "the folder " + folder.toStdString() + " cannot be made",
                               "Printer error: cannot create " + folder.toStdString());
        path_ = freeName(folder, job.documentName);
        // Written under another name until it is whole, so a failed job leaves no file behind.
        doc_.file = std::make_unique<PdfFile>();
        if (!doc_.file->create(path_ + ".part"))
            fail(doc_.file->reason());
        doc_.start(*this, QFileInfo(path_).completeBaseName());
    }

    void sendPage(const Page &page) override
    {
        doc_.pages->paint(page);
        check();
    }

    void endJob() override
    {
        if (!doc_.pages->end())
            fail(doc_.file->failed() ? doc_.file->reason() : QString("the PDF could not be finished"));
        doc_.pages.reset();
        doc_.writer.reset();
        check();
        // Whole on the disk before it takes its name.
        doc_.file->sync();
        const qint64 size = doc_.file->written();
        doc_.file->close();
        check();
        if (size == 0)
            fail("nothing was written");
        if (::rename(QFile::encodeName(doc_.file->fileName()).constData(), QFile::encodeName(path_).constData()) != 0)
            fail("cannot rename " + doc_.file->fileName() + ": " + QString::fromStdString(vb::SystemErrorText(errno)));
        doc_.file.reset();
        last_ = path_.toStdString();
    }

    void abortJob() override { doc_.discard(); }

private:
    // A file that could not be written whole is no printout: it goes.
    [[noreturn]] void fail(const QString &reason)
    {
        const std::string path = path_.toStdString();
        abortJob();
        throw PrintFailure(Refusal::File, deviceName(), path + " could not be written: " + reason.toStdString(),
                           "Printer error: " + path + " was not printed: " + reason.toStdString());
    }

    void check()
    {
        if (doc_.file && doc_.file->failed())
            fail(doc_.file->reason());
    }

    // "Tax Bill 01610 20191217-104512.pdf": what it holds, then when; a second
    // job of the same second takes "-2".
    static QString freeName(const QString &folder, std::string_view documentName)
    {
        QString name = safeFileName(documentName);
        if (name.isEmpty())
            name = "Printout";
        const QString stamp = name + " " + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
        QString path = QDir(folder).filePath(stamp + ".pdf");
        for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(path + ".part"); ++n)
            path = QDir(folder).filePath(stamp + "-" + QString::number(n) + ".pdf");
        return path;
    }

    PdfDocument doc_;
    QString path_;
    std::string last_;
};

std::string IppText(ipp_t *response, const char *name)
{
    ipp_attribute_t *attr = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr;
    const char *text = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    return text ? std::string(text) : std::string();
}

// One request to the print service about a queue or a job; the response, or
// null when the service did not answer it.
std::unique_ptr<ipp_t, void (*)(ipp_t *)> AskService(ipp_op_t op, const char *uriName, const std::string &uri,
                                                     std::initializer_list<const char *> wanted)
{
    ipp_t *request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.c_str());
    std::vector<const char *> names(wanted);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (response && ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        response = nullptr;
    }
    return {response, ippDelete};
}

std::string QueueUri(const std::string &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.c_str());
    return uri;
}

// Why the queue says it stopped or refuses jobs ("paper jam"), or "".
std::string QueueMessage(const std::string &queue)
{
    const auto printer = AskService(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", QueueUri(queue),
                                    {"printer-state-message"});
    return IppText(printer.get(), "printer-state-message");
}

// A queue gets the job only when it has ended whole: the pages are written as
// a PDF into a temporary file, which goes to the print service when the job
// ends, so that a job stopped part-way sends the queue nothing. The job is
// said printed only when the service gave it a number and has not thrown it
// away; a job waiting on a paused queue stands as sent.
class QueueBackend : public Backend {
public:
    explicit QueueBackend(const QPrinterInfo &info) : info_(info), name_(info.printerName().toStdString()) {}
    std::string deviceName() const override { return name_; }

    PageGeometry geometry(int paperSize, int orientation) const override
    {
        const PageGeometry paper = laserGeometry(paperSize, orientation);
        if (const std::optional<PageGeometry> declared = declaredGeometry(paper, paperSize, orientation))
            return *declared;
        QPrinter printer(info_, QPrinter::HighResolution);
        const QSizeF portrait = orientation == vbPRORLandscape ? QSizeF(paper.paperHeight, paper.paperWidth)
                                                               : QSizeF(paper.paperWidth, paper.paperHeight);
        printer.setPageSize(QPageSize(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
        printer.setPageOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
        if (paint.isEmpty())
            return paper;
        PageGeometry g = paper;
        g.left = marginInward(paint.left() * kTwipsPerPoint);
        g.top = marginInward(paint.top() * kTwipsPerPoint);
        g.width = paper.paperWidth - g.left - marginInward(paper.paperWidth - paint.right() * kTwipsPerPoint);
        g.height = paper.paperHeight - g.top - marginInward(paper.paperHeight - paint.bottom() * kTwipsPerPoint);
        return g;
    }

    bool canDuplex() const override
    {
        const auto modes = info_.supportedDuplexModes();
        return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide);
    }

    void beginJob(const Job &job) override
    {
        abortJob();
        job_ = header(job);
        first_.reset();
        doc_.file = std::make_unique<PdfFile>();
        if (!doc_.file->createTemporary(QDir::tempPath()))
            fail(Refusal::Spool, doc_.file->reason().toStdString());
        doc_.start(*this, QString());
    }

    void sendPage(const Page &page) override
    {
        if (!first_)
            first_ = page;
        doc_.pages->paint(page);
        checkSpool();
    }

    void endJob() override
    {
        if (!doc_.pages->end())
            fail(Refusal::Spool,
                 (doc_.file->failed() ? doc_.file->reason() : QString("the job could not be finished")).toStdString());
        doc_.pages.reset();
        doc_.writer.reset();
        checkSpool();
        doc_.file->sync();
        const qint64 size = doc_.file->written();
        doc_.file->close();
        checkSpool();
        if (size == 0)
            fail(Refusal::Spool, "nothing was written");
        submit();
        abortJob();
    }

    void abortJob() override { doc_.discard(); }

private:
    // The printable area the queue's driver declares for the paper, as the
    // print service states it; none when the service does not say.
    std::optional<PageGeometry> declaredGeometry(const PageGeometry &paper, int paperSize, int orientation) const
    {
        const char *media = MediaName(paperSize);
        if (!media)
            return std::nullopt;
        auto &known = declared_[media];
        if (!known) {
            cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name_.c_str(), nullptr);
            if (!dest)
                return std::nullopt;
            cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
            cups_size_t size{};
            const bool found = info && cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media,
                                                              CUPS_MEDIA_FLAGS_DEFAULT, &size);
            if (info)
                cupsFreeDestInfo(info);
            cupsFreeDests(1, dest);
            if (!found)
                return std::nullopt;
            // Hundredths of a millimetre.
            const auto twips = [](int v) { return v * 1440.0 / 2540.0; };
            known = std::array<double, 4>{twips(size.left), twips(size.top), twips(size.right), twips(size.bottom)};
        }
        const auto &[left, top, right, bottom] = *known;
        return declaredArea(paper, {left, top, right, bottom}, orientation);
    }

    [[noreturn]] void fail(Refusal kind, const std::string &reason)
    {
        abortJob();
        const std::string said = kind == Refusal::Spool ? "cannot spool the job: " + reason : reason;
        throw PrintFailure(kind, name_, reason, "Printer error: " + name_ + " did not print the job: " + said +
                                                    ". Nothing was printed.");
    }
    [[noreturn]] void fail(const std::pair<Refusal, std::string> &refused) { fail(refused.first, refused.second); }

    void checkSpool()
    {
        if (doc_.file && doc_.file->failed())
            fail(Refusal::Spool, doc_.file->reason().toStdString());
    }

    // The job with its name, its paper and its orientation stated, portrait
    // too, so that a queue set up for another program's labels decides nothing;
    // and printed as it is: a queue whose own default is to scale a page to its
    // area would shrink it once more after the printer object's fit, smaller
    // than the collector was told, and one that puts two pages to a sheet,
    // mirrors, frames or labels them would print elsewhere than was laid out.
    void submit()
    {
        const Page &page = *first_;
        const std::string title = job_.documentName.empty() ? std::string("quarvel") : job_.documentName;
        cups_option_t *options = nullptr;
        int count = 0;
        for (const JobOption &o : JobOptions(page.paperSize, page.orientation, job_.duplex))
            count = cupsAddOption(o.name.c_str(), o.value.c_str(), count, &options);
        const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name_.c_str(), QFile::encodeName(doc_.file->fileName()).constData(),
                                       title.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (job == 0)
            fail(refusal(cupsLastErrorString()));
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
        const auto state = AskService(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, {"job-state", "job-state-message"});
        ipp_attribute_t *attr = state ? ippFindAttribute(state.get(), "job-state", IPP_TAG_ENUM) : nullptr;
        const int jobState = attr ? ippGetInteger(attr, 0) : IPP_JSTATE_PENDING;
        if (jobState == IPP_JSTATE_CANCELED || jobState == IPP_JSTATE_ABORTED) {
            std::string why = IppText(state.get(), "job-state-message");
            fail(refusal(why.empty() ? "the job was " + std::string(ippEnumString("job-state", jobState)) : why));
        }
    }

    // The service's reason, with the queue's own word on why it refuses; a
    // queue that went is told as gone (the service's words then are the
    // system's for a missing file).
    std::pair<Refusal, std::string> refusal(const std::string &reason) const
    {
        if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name_.c_str(), nullptr))
            cupsFreeDests(1, dest);
        else
            return {Refusal::Removed, "the printer is no longer installed"};
        const std::string message = QueueMessage(name_);
        if (message.empty() || reason.find(message) != std::string::npos)
            return {Refusal::Refused, reason};
        return {Refusal::Refused, reason + " (" + message + ")"};
    }

    QPrinterInfo info_;
    std::string name_;
    mutable std::map<std::string, std::optional<std::array<double, 4>>> declared_;
    Job job_;
    std::optional<Page> first_;
    PdfDocument doc_;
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

void DefaultRecordingMargins(std::optional<RecordingPrinter::Margins> margins)
{
    registry().recordingMargins = margins;
}

void InstallRecordingPrinters(const std::vector<RecordingPrinter> &specs, std::size_t defaultIndex)
{
    std::vector<std::unique_ptr<PrinterObject>> printers;
    for (RecordingPrinter spec : specs) {
        if (!spec.margins)
            spec.margins = registry().recordingMargins;
        printers.push_back(std::make_unique<PrinterObject>(std::make_unique<RecordingBackend>(spec)));
    }
    install(std::move(printers), defaultIndex);
    ClearRecordedJobs();
}

const std::vector<Job> &RecordedJobs() { return registry().recorded; }
const std::vector<Page> &RefusedPages() { return registry().refused; }
void ClearRecordedJobs()
{
    registry().recorded.clear();
    registry().refused.clear();
}

void WritePdf(const Job &job, const std::string &path)
{
    if (job.pages.empty())
        return;
    const RecordingBackend paper(RecordingPrinter{job.deviceName});
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(1440);
    writer.setCreator("quarvel");
    PagePainter<QPdfWriter> painter(writer, paper);
    for (const Page &page : job.pages)
        painter.paint(page);
    painter.end();
}

} // namespace printing
