#include "Fit.h"

#include "Backend.h"
#include "QtSupport.h"
#include "printing/Printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace printing {

namespace {

// How far past the printable area a text may reach before the page is fitted.
constexpr double kSlack = 1;
// The margin a document is laid out for: the PDF printer's quarter inch.
constexpr double kLaidOutMargin = 360;

QRectF areaOf(const Page &pg) { return QRectF(pg.areaLeft, pg.areaTop, pg.width, pg.height); }

QRectF grown(const QRectF &r, double by) { return r.adjusted(-by, -by, by, by); }

// Where an item may mark the page, generously: a text's glyphs may reach out
// of its cell by half its line at the sides and an eighth above and below.
QRectF boundOf(const Item &it)
{
    if (it.kind == ItemKind::Picture)
        return QRectF(QPointF(it.pageX, it.pageY), QPointF(it.pageX2, it.pageY2)).normalized();
    const double side = it.height / 2, over = it.height / 8;
    return QRectF(it.pageX, it.pageY, it.width, it.height).adjusted(-side, -over, side, over);
}

// Where a text marks the page: its ink and the room its letters take (its
// blanks too where it paints its cell white); none for blanks alone.
std::optional<QRectF> textInk(const Item &it, const QFontMetricsF &m)
{
    const QString text = toQString(it.text);
    const QRectF ink = m.tightBoundingRect(text).translated(it.pageX, it.pageY + it.ascent);
    if (!it.transparent)
        return QRectF(it.pageX, it.pageY, it.width, it.height).united(ink);
    const std::size_t first = it.text.find_first_not_of(' ');
    if (first == std::string::npos || ink.isEmpty())
        return std::nullopt;
    const std::size_t last = it.text.find_last_not_of(' ');
    const std::string_view all(it.text);
    QRectF out = ink;
    out.setLeft(std::min(out.left(), it.pageX + m.horizontalAdvance(toQString(all.substr(0, first)))));
    out.setRight(std::max(out.right(), it.pageX + m.horizontalAdvance(toQString(all.substr(0, last + 1)))));
    return out;
}

// How far an extent reaches past the page's printable area at each edge:
// left, top, right, bottom.
std::array<double, 4> pastArea(const Page &pg, const QRectF &e)
{
    return {std::max(0.0, pg.areaLeft - e.left()), std::max(0.0, pg.areaTop - e.top()),
            std::max(0.0, e.right() - (pg.areaLeft + pg.width)),
            std::max(0.0, e.bottom() - (pg.areaTop + pg.height))};
}

// The margins of the page's printer at each edge, twips: left, top, right, bottom.
std::array<double, 4> marginsOf(const Page &pg)
{
    return {pg.marginLeft, pg.marginTop, pg.paperWidth - pg.marginLeft - pg.width,
            pg.paperHeight - pg.marginTop - pg.height};
}

// "0.50 in at the top and 0.50 in at the bottom": the printer's margins that
// made the fit. A page kept on the sheet reached into the margins at the edges
// its texts went past. A page laid out on the printer's own area lost room on
// an axis where it went past to the margins wider than the quarter inch it is
// laid out for, at either edge of that axis (a wide left margin pushes a line
// out at the right); where neither is wider, the edge it went past.
std::string marginsThatMadeIt(const Page &pg, const std::array<double, 4> &past)
{
    static constexpr std::array<const char *, 4> edges{"left", "top", "right", "bottom"};
    const std::array<double, 4> margins = marginsOf(pg);
    std::array<bool, 4> named{};
    for (const auto &[low, high] : {std::pair{0, 2}, std::pair{1, 3}}) {
        const bool wentPast = past[low] > kSlack || past[high] > kSlack;
        if (!wentPast)
            continue;
        const bool wideLow = margins[low] > kLaidOutMargin + kSlack, wideHigh = margins[high] > kLaidOutMargin + kSlack;
        if (!pg.keepsSheet && (wideLow || wideHigh)) {
            named[low] = wideLow;
            named[high] = wideHigh;
        } else {
            named[low] = past[low] > kSlack;
            named[high] = past[high] > kSlack;
        }
    }
    std::string parts;
    const int count = int(std::count(named.begin(), named.end(), true));
    int done = 0;
    for (int i : {1, 3, 0, 2}) {
        if (!named[std::size_t(i)])
            continue;
        char part[48];
        std::snprintf(part, sizeof part, "%.2f in at the %s", margins[std::size_t(i)] / 1440, edges[std::size_t(i)]);
        parts += std::string(done == 0 ? "" : done + 1 == count ? " and " : ", ") + part;
        ++done;
    }
    return parts;
}

// The scale and offsets that bring an extent onto the area: no scale where
// it is no larger than the area, else the largest that makes it fit, about
// the paper's centre; then the least move that puts it inside.
PageFit fitFor(const Page &pg, const QRectF &e)
{
    PageFit fit;
    fit.scale = std::min({1.0, pg.width / e.width(), pg.height / e.height()});
    const bool paper = pg.paperWidth > 0 && pg.paperHeight > 0;
    const double cx = paper ? pg.areaLeft - pg.marginLeft + pg.paperWidth / 2 : pg.areaLeft + pg.width / 2;
    const double cy = paper ? pg.areaTop - pg.marginTop + pg.paperHeight / 2 : pg.areaTop + pg.height / 2;
    fit.offsetX = cx * (1 - fit.scale);
    fit.offsetY = cy * (1 - fit.scale);
    const auto move = [](double from, double to, double low, double high) {
        return from < low ? low - from : to > high ? high - to : 0.0;
    };
    fit.offsetX += move(fit.scale * e.left() + fit.offsetX, fit.scale * e.right() + fit.offsetX, pg.areaLeft,
                        pg.areaLeft + pg.width);
    fit.offsetY += move(fit.scale * e.top() + fit.offsetY, fit.scale * e.bottom() + fit.offsetY, pg.areaTop,
                        pg.areaTop + pg.height);
    return fit;
}

// Every item of the page where the fit puts it, its texts' sizes and
// measures scaled alike: the device scales the whole page as drawn.
void applyFit(Page &pg, const PageFit &fit)
{
    const auto at = [&](double &x, double &y) {
        x = fit.scale * x + fit.offsetX;
        y = fit.scale * y + fit.offsetY;
    };
    for (Item &it : pg.items) {
        at(it.pageX, it.pageY);
        at(it.pageX2, it.pageY2);
        if (it.kind != ItemKind::Text)
            continue;
        it.font.size *= fit.scale;
        it.width *= fit.scale;
        it.height *= fit.scale;
        it.ascent *= fit.scale;
    }
    pg.fit = fit;
}

bool sameShape(const Page &a, const Page &b)
{
    return a.width == b.width && a.height == b.height && a.areaLeft == b.areaLeft && a.areaTop == b.areaTop &&
           a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight && a.marginLeft == b.marginLeft &&
           a.marginTop == b.marginTop && a.orientation == b.orientation && a.keepsSheet == b.keepsSheet;
}

bool measurable(const Page &pg) { return !pg.items.empty() && pg.width > 0 && pg.height > 0; }

} // namespace

JobFit::Group &JobFit::groupOf(const Page &page)
{
    for (Group &g : groups_)
        if (sameShape(g.shape, page))
            return g;
    Group g;
    g.shape = page;
    g.shape.items.clear();
    g.shape.fit.reset();
    groups_.push_back(std::move(g));
    return groups_.back();
}

JobFit::Face &JobFit::faceOf(const Font &font)
{
    if (lastFace_ && lastFace_->font == font)
        return *lastFace_;
    for (const auto &f : faces_)
        if (f->font == font)
            return *(lastFace_ = f.get());
    if (faces_.size() >= kFacesKept) {
        faces_.clear();
        lastFace_ = nullptr;
    }
    faces_.push_back(std::make_unique<Face>(font, twipMetrics(toQFont(font))));
    return *(lastFace_ = faces_.back().get());
}

// Where a text of printable ASCII marks the page across, from each letter's
// advance and side bearings (the printer shapes without kerning): the ink of
// its letters and the room they take. None for another text.
std::optional<std::pair<double, double>> JobFit::acrossOf(const Item &it, Face &face)
{
    double pen = it.pageX, left = 1e300, right = -1e300;
    for (const char ch : it.text) {
        const int c = static_cast<unsigned char>(ch) - Face::kFirst;
        if (c < 0 || c >= Face::kCount)
            return std::nullopt;
        Face::Letter &l = face.letters[std::size_t(c)];
        if (!l.known) {
            const QChar q(ch);
            l = {face.metrics.horizontalAdvance(q), face.metrics.leftBearing(q), face.metrics.rightBearing(q), true};
        }
        if (ch != ' ') {
            left = std::min({left, pen, pen + l.leftBearing});
            right = std::max({right, pen + l.advance, pen + l.advance - l.rightBearing});
        }
        pen += l.advance;
    }
    if (!it.transparent) {
        left = std::min(left, it.pageX);
        right = std::max(right, it.pageX + it.width);
    }
    if (left > right)
        return std::pair{it.pageX, it.pageX}; // blanks alone mark nothing
    return std::pair{left, right};
}

// Whether every item the reader needs lies inside `region`: most by their
// generous bounds alone; a text whose bound crosses an edge by its letters'
// bearings where it crosses at a side, by its ink where it crosses above or
// below (the first and last lines of a page).
bool JobFit::within(const Page &page, const QRectF &region)
{
    for (const Item &it : page.items) {
        if (IsMark(it))
            continue;
        const QRectF bound = boundOf(it);
        if (region.contains(bound))
            continue;
        if (it.kind == ItemKind::Text && bound.top() >= region.top() && bound.bottom() <= region.bottom()) {
            if (const auto across = acrossOf(it, faceOf(it.font))) {
                if (across->first < region.left() || across->second > region.right())
                    return false;
                continue;
            }
        }
        const std::optional<QRectF> ink = inkOf(it);
        if (ink && !region.contains(*ink))
            return false;
    }
    return true;
}

std::optional<QRectF> JobFit::inkOf(const Item &it)
{
    if (it.kind == ItemKind::Picture)
        return boundOf(it);
    if (it.kind != ItemKind::Text)
        return std::nullopt;
    return textInk(it, faceOf(it.font).metrics);
}

std::optional<QRectF> JobFit::exactExtent(const Page &page)
{
    std::optional<QRectF> extent;
    for (const Item &it : page.items) {
        if (IsMark(it))
            continue;
        if (const std::optional<QRectF> ink = inkOf(it))
            extent = extent ? extent->united(*ink) : *ink;
    }
    return extent;
}

void JobFit::add(Page page)
{
    Held h;
    h.inside = !measurable(page) || within(page, grown(areaOf(page), kSlack));
    heldDrawn_ += !page.items.empty();
    h.page = std::move(page);
    held_.push_back(std::move(h));
}

// The fit of each paper's pages from every page held: one for the document.
void JobFit::decide(Backend &backend)
{
    decided_ = true;
    std::vector<Group *> fitted;
    for (const Held &h : held_) {
        if (h.inside)
            continue;
        Group &g = groupOf(h.page);
        if (std::find(fitted.begin(), fitted.end(), &g) == fitted.end())
            fitted.push_back(&g);
    }
    for (Group *g : fitted) {
        for (const Held &h : held_)
            if (measurable(h.page) && sameShape(g->shape, h.page))
                if (const std::optional<QRectF> e = exactExtent(h.page))
                    g->extent = g->extent ? g->extent->united(*e) : *e;
        refit(*g, backend);
    }
}

// The group's fit anew from where its pages reach; refused below the smallest.
void JobFit::refit(Group &g, Backend &backend)
{
    if (!g.extent)
        return;
    const std::array<double, 4> past = pastArea(g.shape, *g.extent);
    if (std::all_of(past.begin(), past.end(), [](double p) { return p <= kSlack; }))
        return;
    PageFit fit = fitFor(g.shape, *g.extent);
    std::copy(past.begin(), past.end(), fit.past);
    g.margins = marginsThatMadeIt(g.shape, past);
    if (fit.scale < PrinterObject::SmallestFit - 1e-9) {
        for (const Held &h : held_)
            if (!h.inside && sameShape(g.shape, h.page))
                backend.refusedPage(h.page);
        char scale[96];
        std::snprintf(scale, sizeof scale, "%d %% of its size, smaller than the %d %% it may print at",
                      int(std::floor(fit.scale * 100)), int(std::lround(PrinterObject::SmallestFit * 100)));
        throw PrintFailure(Refusal::OutsideArea, backend.deviceName(),
                           "it prints no nearer the edge of the paper than " + g.margins +
                               ", and this document would fit inside that only at " + scale);
    }
    g.fit = fit;
}

// A page on its way to the device, with its document's fit; a page that
// reaches farther than the fit holds takes the document's fit anew.
Page JobFit::release(Held h, Backend &backend)
{
    Page &pg = h.page;
    if (!measurable(pg))
        return std::move(pg);
    Group &g = groupOf(pg);
    bool fits = g.fit ? within(pg, grown(QRectF((pg.areaLeft - g.fit->offsetX) / g.fit->scale,
                                                  (pg.areaTop - g.fit->offsetY) / g.fit->scale,
                                                  pg.width / g.fit->scale, pg.height / g.fit->scale),
                                           kSlack / g.fit->scale))
                      : h.inside;
    if (!fits) {
        if (const std::optional<QRectF> e = exactExtent(pg))
            g.extent = g.extent ? g.extent->united(*e) : *e;
        h.inside = false;
        held_.push_front(h); // shown with the pages refused, were it refused
        try {
            refit(g, backend);
        } catch (...) {
            held_.pop_front();
            throw;
        }
        held_.pop_front();
    }
    if (!g.fit)
        return std::move(pg);
    applyFit(pg, *g.fit);
    told_.push_back({*g.fit, g.margins});
    return std::move(pg);
}

std::vector<Page> JobFit::ready(Backend &backend)
{
    if (!decided_ && heldDrawn_ >= kHeldPages)
        decide(backend);
    std::vector<Page> out;
    if (!decided_)
        return out;
    // Pages never drawn on wait for a drawn page: a last empty page is no sheet.
    while (heldDrawn_ > 0) {
        Held h = std::move(held_.front());
        held_.pop_front();
        heldDrawn_ -= !h.page.items.empty();
        out.push_back(release(std::move(h), backend));
    }
    return out;
}

std::vector<Page> JobFit::rest(Backend &backend)
{
    if (!decided_)
        decide(backend);
    std::vector<Page> out = ready(backend);
    held_.clear();
    heldDrawn_ = 0;
    return out;
}

std::string JobFit::notice(const std::string &printer) const
{
    if (told_.empty())
        return {};
    const std::size_t n = told_.size();
    double smallest = 1, moved = 0;
    bool alike = true;
    for (const Told &t : told_) {
        smallest = std::min(smallest, t.fit.scale);
        if (t.fit.scale == 1)
            moved = std::max({moved, std::abs(t.fit.offsetX), std::abs(t.fit.offsetY)});
        alike = alike && t.fit.scale == told_[0].fit.scale && t.fit.offsetX == told_[0].fit.offsetX &&
                t.fit.offsetY == told_[0].fit.offsetY;
    }
    const std::string what = n == 1 ? "the page was fitted onto what it prints, "
                                    : std::to_string(n) + " pages were fitted onto what it prints, ";
    char how[96];
    if (smallest < 1)
        std::snprintf(how, sizeof how, "%s%d %% of %s size", alike ? "at " : "the smallest at ",
                      int(std::floor(smallest * 100 + 1e-6)), n == 1 ? "its" : "their");
    else
        // Hundredths of an inch, rounded up: a move of a twip or two is no "0.00 in".
        std::snprintf(how, sizeof how, "moved %s%.2f in at %s full size", alike ? "" : "at most ",
                      std::ceil(moved / 1440 * 100 - 1e-9) / 100, n == 1 ? "its" : "their");
    return "The printer \"" + printer + "\" prints no nearer the edge of the paper than " + told_[0].margins + ": " +
           what + how + ".";
}

void JobFit::clear()
{
    held_.clear();
    heldDrawn_ = 0;
    decided_ = false;
    groups_.clear();
    told_.clear();
}

} // namespace printing
