#include "printing/Printer.h"

#include "Backend.h"
#include "Fit.h"
#include "QtSupport.h"

#include "vb/TextLines.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <unordered_map>

namespace printing {

Color QBColor(int number)
{
    static constexpr std::array<Color, 16> colours{
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    if (number < 0 || number >= int(colours.size()))
        throw vb::Error(vb::ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument");
    return colours[number];
}

PrintFailure::PrintFailure(Refusal kind, std::string printer, std::string why, std::string description)
    : vb::Error(PrinterError,
                description.empty() ? "Printer error: " + printer + " did not print the job: " + why +
                                          ". Nothing was printed."
                                    : description,
                vb::Failure::Other, why),
      kind_(kind), printer_(std::move(printer)), why_(std::move(why))
{
}

namespace {

struct Unit {
    int mode;
    double x;   // twips per unit
    double y;
};

constexpr std::array<Unit, 7> units{{
    {vbTwips, 1, 1},
    {vbPoints, 20, 20},
    {vbPixels, TwipsPerDot, TwipsPerDot},
    {vbCharacters, 120, 240},
    {vbInches, 1440, 1440},
    {vbMillimeters, 1440 / 25.4, 1440 / 25.4},
    {vbCentimeters, 1440 / 2.54, 1440 / 2.54},
}};

[[noreturn]] void invalidValue()
{
    throw vb::Error(InvalidPropertyValue, "Invalid property value");
}

// A text as it is drawn: one line, each control character (a line break, a
// tab, a stray 0x01) a blank of a blank's width, so a stored text never
// breaks or widens a line it is printed on.
std::string_view asDrawn(std::string_view text, std::string &blanked)
{
    if (std::none_of(text.begin(), text.end(), vb::IsControlCharacter))
        return text;
    blanked = vb::WithControlsBlanked(text);
    return blanked;
}

Font defaultFont()
{
    Font f;
    f.name = "Arial";
    f.family = resolveFamily(f.name);
    f.size = 10;
    return f;
}

} // namespace

// Inside the printer object, Page is its page number.
using JobPage = Page;

struct PrinterObject::Impl {
    // What a newly selected printer starts with; it persists from job to job.
    struct Settings {
        int scaleMode = vbTwips;
        double scaleLeft = 0;
        double scaleTop = 0;
        double unitX = 1; // twips per unit of the scale
        double unitY = 1;
        double currentX = 0;
        double currentY = 0;
        Font font = defaultFont();
        bool transparent = true;
        Color foreColor = vbBlack;
        int drawWidth = 1;
        Color fillColor = vbBlack;
        int fillStyle = vbFSTransparent;
        int orientation = vbPRORPortrait;
        int paperSize = vbPRPSLetter;
        int duplex = vbPRDPSimplex;
    };

    std::unique_ptr<Backend> backend;
    Settings s;
    bool jobOpen = false;
    Job job;              // the job's name and settings; its pages go to the device
    JobPage current;      // the page being drawn
    std::size_t lastItems = 0; // on the page sent last: a report's next page holds about as many
    int pages = 0;        // pages begun
    bool sending = false; // the device has begun the job
    std::string documentName;
    // Cuts since the last job ended, for a device that keeps them: a text may be
    // cut before the job's first item.
    std::vector<Cut> cuts;
    // The texts being printed are a rule or a cut line (PrintRule).
    bool ruling = false;
    // The fit of the job's pages onto the printable area; it holds pages
    // back until their document's fit is known.
    JobFit fit;

    mutable std::optional<PageGeometry> geometry;
    // The job keeps its place on the sheet: it is laid out on the PDF printer's geometry.
    bool onSheet = false;
    mutable std::optional<PageGeometry> sheet;

    // A font's metrics and the widths of the texts measured in it: a report
    // measures the same text to fit, to place and to draw it, and prints the
    // same figures on every line, so each is shaped once. Bounded, as a long
    // job prints ever new names.
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    struct Measured {
        Font font;
        QFontMetricsF metrics;
        double lineSpacing = metrics.lineSpacing(), ascent = metrics.ascent(); // asked for every line
        std::unordered_map<std::string, double, TransparentHash, std::equal_to<>> widths;
        // Printable ASCII, shaped alone and in pairs: where every pair of a text
        // shapes to the sum of its two characters (no ligature, and no kerning, which
        // the printer turns off), the text's width is the sum of its characters'.
        // A report's names and figures are new on every line; adding is exact, as
        // the shaper adds the same advances.
        static constexpr int kFirst = 0x20, kCount = 0x7F - 0x20;
        std::array<double, kCount> advance{};                  // < 0 until shaped
        std::array<std::uint8_t, kCount * kCount> pairs{};     // 0 unknown, 1 adds up, 2 does not
    };
    static constexpr std::size_t kFontsKept = 16;
    static constexpr std::size_t kWidthsKept = 8192;
    mutable std::vector<std::unique_ptr<Measured>> measured;
    mutable Measured *lastMeasured = nullptr;

    const PageGeometry &geom() const
    {
        if (!geometry)
            geometry = backend->geometry(s.paperSize, s.orientation);
        return *geometry;
    }

    // What the job is laid out on: the device's printable area, or the sheet's.
    const PageGeometry &layout() const
    {
        if (!onSheet)
            return geom();
        if (!sheet)
            sheet = laserGeometry(s.paperSize, s.orientation);
        return *sheet;
    }

    Measured &measuredFont() const
    {
        if (lastMeasured && lastMeasured->font == s.font)
            return *lastMeasured;
        for (const auto &m : measured)
            if (m->font == s.font)
                return *(lastMeasured = m.get());
        // Fonts need the application object; a tool without one must not crash here.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            throw vb::Error(PrinterError, "Printing needs the application object");
        if (measured.size() >= kFontsKept)
            measured.clear();
        measured.push_back(std::make_unique<Measured>(s.font, twipMetrics(toQFont(s.font))));
        measured.back()->advance.fill(-1);
        return *(lastMeasured = measured.back().get());
    }

    const QFontMetricsF &fontMetrics() const { return measuredFont().metrics; }

    double pageX(double x) const { return (x - s.scaleLeft) * s.unitX; }
    double pageY(double y) const { return (y - s.scaleTop) * s.unitY; }

    void homePosition()
    {
        s.currentX = s.scaleLeft;
        s.currentY = s.scaleTop;
    }

    void applyGeometry(JobPage &page) const
    {
        page.orientation = s.orientation;
        page.paperSize = s.paperSize;
        const PageGeometry &device = geom();
        page.width = device.width;
        page.height = device.height;
        page.paperWidth = device.paperWidth;
        page.paperHeight = device.paperHeight;
        page.marginLeft = device.left;
        page.marginTop = device.top;
        page.keepsSheet = onSheet;
        page.areaLeft = device.left - layout().left;
        page.areaTop = device.top - layout().top;
    }

    void startPage()
    {
        current = JobPage{};
        current.items.reserve(lastItems);
        current.number = ++pages;
        applyGeometry(current);
    }

    JobPage &page()
    {
        if (!jobOpen) {
            job = Job{};
            job.deviceName = backend->deviceName();
            jobOpen = true;
            pages = 0;
            fit.clear();
            sending = false;
            startPage();
        }
        return current;
    }

    // The current page is done: to the device once its document's fit is
    // known. The device begins the job at its first drawn page all the same,
    // so that one that cannot take it says so before the run goes on.
    void finishPage()
    {
        const bool drawn = !current.items.empty();
        if (drawn)
            lastItems = current.items.size();
        fit.add(std::move(current));
        current = JobPage{};
        guarded([&] {
            if (drawn)
                begin();
            send(fit.ready(*backend));
        });
    }

    void begin()
    {
        if (sending)
            return;
        job.documentName = documentName;
        job.duplex = s.duplex;
        backend->beginJob(job);
        sending = true;
    }

    void send(const std::vector<JobPage> &finished)
    {
        for (const JobPage &pg : finished) {
            begin();
            backend->sendPage(pg);
        }
    }

    // A device that fails part-way prints nothing of the job.
    void guarded(const std::function<void()> &step)
    {
        try {
            step();
        } catch (...) {
            discardJob();
            throw;
        }
    }

    // A page takes the paper set up before its first item.
    void paperChanged()
    {
        geometry.reset();
        sheet.reset();
        if (jobOpen && current.items.empty())
            applyGeometry(current);
    }

    Item item(ItemKind kind, double x, double y, double x2, double y2) const
    {
        Item it;
        it.kind = kind;
        it.x = x;
        it.y = y;
        it.x2 = x2;
        it.y2 = y2;
        it.pageX = pageX(x);
        it.pageY = pageY(y);
        it.pageX2 = pageX(x2);
        it.pageY2 = pageY(y2);
        return it;
    }

    double lineHeight() const { return measuredFont().lineSpacing; }

    static double advanceOf(Measured &m, unsigned char c)
    {
        double &a = m.advance[c - Measured::kFirst];
        if (a < 0)
            a = m.metrics.horizontalAdvance(QString(QChar(c)));
        return a;
    }

    // The width as the sum of the characters' advances; nullopt where the text
    // holds another character or a pair that shapes otherwise.
    static std::optional<double> addedWidth(Measured &m, std::string_view text)
    {
        constexpr int first = Measured::kFirst, count = Measured::kCount;
        double width = 0;
        int before = -1;
        for (const char ch : text) {
            const int c = static_cast<unsigned char>(ch) - first;
            if (c < 0 || c >= count)
                return std::nullopt;
            width += advanceOf(m, static_cast<unsigned char>(ch));
            if (before >= 0) {
                std::uint8_t &pair = m.pairs[std::size_t(before * count + c)];
                if (pair == 0) {
                    const char two[] = {char(before + first), ch};
                    const double shaped = m.metrics.horizontalAdvance(toQString(std::string_view(two, 2)));
                    pair = shaped == advanceOf(m, static_cast<unsigned char>(two[0])) +
                                         advanceOf(m, static_cast<unsigned char>(ch))
                               ? 1 : 2;
                }
                if (pair != 1)
                    return std::nullopt;
            }
            before = c;
        }
        return width;
    }

    double widthTwips(std::string_view given) const
    {
        std::string blanked;
        const std::string_view text = asDrawn(given, blanked);
        Measured &m = measuredFont();
        // Adding up is cheaper than looking the text up; only what is shaped is kept.
        if (const std::optional<double> added = addedWidth(m, text))
            return *added;
        if (auto known = m.widths.find(text); known != m.widths.end())
            return known->second;
        if (m.widths.size() >= kWidthsKept)
            m.widths.clear();
        const double width = m.metrics.horizontalAdvance(toQString(text));
        m.widths.emplace(std::string(text), width);
        return width;
    }

    void drawText(std::string_view given)
    {
        if (given.empty())
            return;
        std::string blanked;
        const std::string_view text = asDrawn(given, blanked);
        const double width = widthTwips(text);
        const double height = lineHeight();
        Item it = item(ItemKind::Text, s.currentX, s.currentY, s.currentX + width / s.unitX,
                       s.currentY + height / s.unitY);
        it.text = std::string(text);
        it.font = s.font;
        it.width = width;
        it.height = height;
        it.ascent = measuredFont().ascent;
        it.transparent = s.transparent;
        it.rule = ruling;
        it.color = s.foreColor;
        page().items.push_back(std::move(it));
        s.currentX += width / s.unitX;
    }

    void newLine()
    {
        s.currentX = s.scaleLeft;
        s.currentY += lineHeight() / s.unitY;
    }

    void print(std::string_view text, bool endLine)
    {
        drawText(text);
        if (endLine)
            newLine();
    }

    void line(std::optional<Point> from, Point to, Color color, Shape shape)
    {
        double x1 = s.currentX, y1 = s.currentY;
        if (from) {
            x1 = from->step ? s.currentX + from->x : from->x;
            y1 = from->step ? s.currentY + from->y : from->y;
        }
        const double x2 = to.step ? x1 + to.x : to.x;
        const double y2 = to.step ? y1 + to.y : to.y;
        Item it = item(shape == Shape::Line ? ItemKind::Line : ItemKind::Box, x1, y1, x2, y2);
        it.color = color;
        it.drawWidth = s.drawWidth;
        it.filled = shape == Shape::BF;
        it.fillStyle = s.fillStyle;
        it.fillColor = s.fillColor;
        page().items.push_back(std::move(it));
        s.currentX = x2;
        s.currentY = y2;
    }

    void discardJob()
    {
        onSheet = false;
        sheet.reset();
        if (sending)
            backend->abortJob();
        sending = false;
        jobOpen = false;
        job = Job{};
        current = JobPage{};
        documentName.clear();
        cuts.clear();
        fit.clear();
        homePosition();
    }
};

PrinterObject::PrinterObject(std::unique_ptr<Backend> backend) : d(std::make_unique<Impl>())
{
    d->backend = std::move(backend);
}

// A job left open (the program ends mid-report) is not printed.
PrinterObject::~PrinterObject() { d->discardJob(); }

std::string PrinterObject::DeviceName() const { return d->backend->deviceName(); }

double PrinterObject::CurrentX() const { return d->s.currentX; }
void PrinterObject::CurrentX(double x) { d->s.currentX = x; }
double PrinterObject::CurrentY() const { return d->s.currentY; }
void PrinterObject::CurrentY(double y) { d->s.currentY = y; }

int PrinterObject::ScaleMode() const { return d->s.scaleMode; }
void PrinterObject::ScaleMode(int mode)
{
    if (mode == vbUser) {
        d->s.scaleMode = vbUser;
        return;
    }
    const auto unit = std::find_if(units.begin(), units.end(), [&](const Unit &u) { return u.mode == mode; });
    if (unit == units.end())
        invalidValue();
    d->s.scaleMode = mode;
    d->s.scaleLeft = 0;
    d->s.scaleTop = 0;
    d->s.unitX = unit->x;
    d->s.unitY = unit->y;
}

double PrinterObject::ScaleLeft() const { return d->s.scaleLeft; }
void PrinterObject::ScaleLeft(double left)
{
    d->s.scaleLeft = left;
    d->s.scaleMode = vbUser;
}
double PrinterObject::ScaleTop() const { return d->s.scaleTop; }
void PrinterObject::ScaleTop(double top)
{
    d->s.scaleTop = top;
    d->s.scaleMode = vbUser;
}
// The extent follows the paper: the scale keeps its unit, so a change of
// orientation gives the new printable area in the same units.
double PrinterObject::ScaleWidth() const { return d->layout().width / d->s.unitX; }
void PrinterObject::ScaleWidth(double width)
{
    if (width == 0)
        invalidValue();
    d->s.unitX = d->layout().width / width;
    d->s.scaleMode = vbUser;
}
double PrinterObject::ScaleHeight() const { return d->layout().height / d->s.unitY; }
void PrinterObject::ScaleHeight(double height)
{
    if (height == 0)
        invalidValue();
    d->s.unitY = d->layout().height / height;
    d->s.scaleMode = vbUser;
}

std::string PrinterObject::FontName() const { return d->s.font.name; }
void PrinterObject::FontName(std::string_view name)
{
    d->s.font.name = std::string(name);
    d->s.font.family = resolveFamily(name);
}
double PrinterObject::FontSize() const { return d->s.font.size; }
void PrinterObject::FontSize(double points)
{
    if (!(points > 0) || points > 2160)
        invalidValue();
    d->s.font.size = points;
}
bool PrinterObject::FontBold() const { return d->s.font.bold; }
void PrinterObject::FontBold(bool on) { d->s.font.bold = on; }
bool PrinterObject::FontItalic() const { return d->s.font.italic; }
void PrinterObject::FontItalic(bool on) { d->s.font.italic = on; }
bool PrinterObject::FontUnderline() const { return d->s.font.underline; }
void PrinterObject::FontUnderline(bool on) { d->s.font.underline = on; }
bool PrinterObject::FontStrikethru() const { return d->s.font.strikethru; }
void PrinterObject::FontStrikethru(bool on) { d->s.font.strikethru = on; }
bool PrinterObject::FontTransparent() const { return d->s.transparent; }
void PrinterObject::FontTransparent(bool on) { d->s.transparent = on; }
Color PrinterObject::ForeColor() const { return d->s.foreColor; }
void PrinterObject::ForeColor(Color color) { d->s.foreColor = color; }

int PrinterObject::DrawWidth() const { return d->s.drawWidth; }
void PrinterObject::DrawWidth(int dots)
{
    if (dots < 1 || dots > 32767)
        invalidValue();
    d->s.drawWidth = dots;
}
Color PrinterObject::FillColor() const { return d->s.fillColor; }
void PrinterObject::FillColor(Color color) { d->s.fillColor = color; }
int PrinterObject::FillStyle() const { return d->s.fillStyle; }
void PrinterObject::FillStyle(int style)
{
    if (style < 0 || style > 7)
        invalidValue();
    d->s.fillStyle = style;
}

int PrinterObject::Orientation() const { return d->s.orientation; }
void PrinterObject::Orientation(int orientation)
{
    d->backend->geometry(d->s.paperSize, orientation); // refuses what the device does not know
    d->s.orientation = orientation;
    d->paperChanged();
}
int PrinterObject::PaperSize() const { return d->s.paperSize; }
void PrinterObject::PaperSize(int size)
{
    d->backend->geometry(size, d->s.orientation);
    d->s.paperSize = size;
    d->paperChanged();
}
int PrinterObject::Duplex() const { return d->s.duplex; }
void PrinterObject::Duplex(int duplex)
{
    if (duplex < vbPRDPSimplex || duplex > vbPRDPVertical)
        invalidValue();
    if (duplex != vbPRDPSimplex && !d->backend->canDuplex())
        invalidValue();
    d->s.duplex = duplex;
}

void PrinterObject::SheetPlacement(bool on)
{
    d->onSheet = on;
    d->sheet.reset();
    if (d->jobOpen && d->current.items.empty())
        d->applyGeometry(d->current);
}
bool PrinterObject::SheetPlacement() const { return d->onSheet; }

void PrinterObject::Print(std::string_view text) { d->print(text, true); }
void PrinterObject::PrintRule(std::string_view text)
{
    d->ruling = true;
    d->print(text, true);
    d->ruling = false;
}
void PrinterObject::PrintKeepLine(std::string_view text) { d->print(text, false); }
void PrinterObject::PrintLines(std::string_view text)
{
    for (std::string_view line : vb::SplitLines(text))
        d->print(line, true);
}

double PrinterObject::TextWidth(std::string_view text) const { return d->widthTwips(text) / d->s.unitX; }

std::string PrinterObject::CutToWidth(std::string_view text, double width) const
{
    if (TextWidth(text) <= width)
        return std::string(text);
    // Cut between whole letters only: a letter of two or three bytes is never
    // split. A longer start is never narrower: halve the counts of letters
    // between one that fits and one that does not.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80)
            ends.push_back(i + 1);
    std::size_t fitsLetters = 0, tooWideLetters = ends.size();
    while (tooWideLetters - fitsLetters > 1) {
        const std::size_t n = fitsLetters + (tooWideLetters - fitsLetters) / 2;
        (TextWidth(text.substr(0, ends[n - 1])) <= width ? fitsLetters : tooWideLetters) = n;
    }
    const std::size_t fits = fitsLetters == 0 ? 0 : ends[fitsLetters - 1];
    // Every cut is kept with a recorded job, so its layout can be checked for what it dropped.
    if (d->backend->keepsCuts())
        d->cuts.push_back({Page(), std::string(text), fits, d->current.items.size()});
    return std::string(text.substr(0, fits));
}

std::string PrinterObject::CutToLength(std::string_view text, std::size_t letters) const
{
    std::size_t end = 0;
    for (std::size_t n = 0; end < text.size() && n < letters; ++n)
        do
            ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    if (end < text.size() && d->backend->keepsCuts())
        d->cuts.push_back({Page(), std::string(text), end, d->current.items.size()});
    return std::string(text.substr(0, end));
}

double PrinterObject::TextHeight(std::string_view) const { return d->lineHeight() / d->s.unitY; }

void PrinterObject::Line(Point to, Shape shape) { d->line(std::nullopt, to, d->s.foreColor, shape); }
void PrinterObject::Line(Point to, Color color, Shape shape) { d->line(std::nullopt, to, color, shape); }
void PrinterObject::Line(Point from, Point to, Shape shape) { d->line(from, to, d->s.foreColor, shape); }
void PrinterObject::Line(Point from, Point to, Color color, Shape shape) { d->line(from, to, color, shape); }

void PrinterObject::PaintPicture(const Picture &picture, double x, double y,
                                 std::optional<double> width, std::optional<double> height)
{
    if (picture.Empty())
        return;
    const double w = width ? *width : picture.Width() * picture.TwipsPerPixel() / d->s.unitX;
    const double h = height ? *height : picture.Height() * picture.TwipsPerPixel() / d->s.unitY;
    Item it = d->item(ItemKind::Picture, x, y, x + w, y + h);
    it.picture = std::make_shared<const Picture>(picture);
    d->page().items.push_back(std::move(it));
}

void PrinterObject::PrintForm(const Picture &picture)
{
    if (picture.Empty())
        return;
    const PageGeometry &g = d->geom();
    const double w = picture.Width() * picture.TwipsPerPixel();
    const double h = picture.Height() * picture.TwipsPerPixel();
    const double fit = std::min({1.0, g.width / w, g.height / h});

    JobPage page;
    d->applyGeometry(page);
    Item it;
    it.kind = ItemKind::Picture;
    it.pageX2 = w * fit;
    it.pageY2 = h * fit;
    it.x2 = it.pageX2;
    it.y2 = it.pageY2;
    it.picture = std::make_shared<const Picture>(picture);
    page.items.push_back(std::move(it));

    Job job;
    job.deviceName = d->backend->deviceName();
    job.documentName = d->documentName;
    job.pages.push_back(std::move(page));
    d->documentName.clear();
    d->backend->send(job);
}

void PrinterObject::NewPage()
{
    d->page();
    d->finishPage();
    d->startPage();
    d->homePosition();
}

std::string PrinterObject::EndDoc()
{
    if (!d->jobOpen) {
        d->homePosition();
        return {};
    }
    // A page begun by a last NewPage and never drawn on is no sheet.
    if (!d->current.items.empty())
        d->finishPage();
    d->guarded([&] {
        d->send(d->fit.rest(*d->backend));
        if (d->sending) {
            d->backend->recordCuts(std::move(d->cuts));
            d->backend->endJob();
            d->sending = false;
        }
    });
    std::string notice = d->fit.notice(d->backend->deviceName());
    d->discardJob();
    return notice;
}

void PrinterObject::KillDoc() { d->discardJob(); }

int PrinterObject::Page() const { return d->jobOpen ? d->pages : 1; }

void PrinterObject::DocumentName(std::string_view name) { d->documentName = std::string(name); }
std::string PrinterObject::DocumentName() const { return d->documentName; }

std::string PrinterObject::LastDocument() const { return d->backend->lastDocument(); }
bool PrinterObject::WritesFiles() const { return d->backend->writesFiles(); }

void PrinterObject::Reset()
{
    d->discardJob();
    d->s = Impl::Settings{};
    d->geometry.reset();
}

} // namespace printing
