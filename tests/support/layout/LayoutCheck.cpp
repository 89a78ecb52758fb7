#include "LayoutCheck.h"
#include "WidestData.h"

#include "db/Recordset.h"
#include "printing/Backend.h"
#include "printing/Printer.h"
#include "printing/QtSupport.h"
#include "printing/Recording.h"
#include "vb/CodePage.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace testsupport {

using printing::Item;
using printing::ItemKind;

ItemMatcher ItemAt(double x, double y)
{
    return [x, y](const Item &it) { return std::abs(it.pageX - x) < 1 && std::abs(it.pageY - y) < 1; };
}

ItemMatcher TextEndingAt(double x, double y)
{
    return [x, y](const Item &it) {
        return it.kind == ItemKind::Text && std::abs(it.pageX + it.width - x) < 1 && it.pageY <= y &&
               y <= it.pageY + it.height;
    };
}

ItemMatcher TextStartingAt(double x)
{
    return [x](const Item &it) { return it.kind == ItemKind::Text && std::abs(it.pageX - x) < 1; };
}

ItemMatcher TextWithin(double x0, double x1, double y0, double y1)
{
    return [=](const Item &it) {
        return it.kind == ItemKind::Text && it.pageX > x0 - 1 && it.pageX < x1 + 1 && it.pageY > y0 - 1 &&
               it.pageY < y1;
    };
}

ItemMatcher WithoutCaption(ItemMatcher where, std::vector<std::string> captions)
{
    return [where = std::move(where), captions = std::move(captions)](const Item &it) {
        return where(it) && std::none_of(captions.begin(), captions.end(), [&](const std::string &c) {
                   return it.text.compare(0, c.size(), c) == 0;
               });
    };
}

ItemMatcher AfterCaption(ItemMatcher where, std::string caption)
{
    return [where = std::move(where), caption = std::move(caption)](const Item &it) {
        return where(it) && it.text.compare(0, caption.size(), caption) == 0;
    };
}

std::vector<std::string> TextsOf(db::Connection cn, const std::vector<std::string> &columns, const std::string &where)
{
    std::vector<std::string> texts;
    for (const std::string &column : columns) {
        const std::size_t dot = column.find('.');
        db::Recordset rs;
        try {
            rs.Open("Select Distinct " + column.substr(dot + 1) + " from " + column.substr(0, dot) +
                        (where.empty() ? std::string() : " where " + where),
                    cn);
        } catch (const std::exception &) {
            continue; // a file of another edition
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string text = vb::Trim(rs.Fields(0).text());
            if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end())
                texts.push_back(text);
        }
    }
    return texts;
}

std::vector<AllowedCut> CutsOfRole(db::Connection cn, const std::string &name, const std::vector<std::string> &columns,
                                   const ItemMatcher &where)
{
    std::vector<AllowedCut> cuts;
    for (std::string &text : TextsOf(std::move(cn), columns))
        cuts.push_back({name, std::move(text), where});
    return cuts;
}

ItemMatcher TextOver(double x, double y)
{
    return [x, y](const Item &it) {
        return it.kind == ItemKind::Text && it.pageX <= x && x <= it.pageX + it.width && it.pageY <= y &&
               y <= it.pageY + it.height;
    };
}

namespace {

// Less than this is rounding, not a collision.
constexpr double Slack = 1.0;

// Measures as the printer does; it never sends anything.
class MeasuringBackend : public printing::Backend {
public:
    std::string deviceName() const override { return "layout check"; }
    bool canDuplex() const override { return false; }
    void send(const printing::Job &) override {}
};

printing::PrinterObject &measurer()
{
    static printing::PrinterObject printer(std::make_unique<MeasuringBackend>());
    return printer;
}

// The measurer at the font a text was drawn in.
printing::PrinterObject &measurerAt(const Item &it)
{
    auto &p = measurer();
    p.ScaleMode(printing::vbTwips);
    p.FontName(it.font.name);
    p.FontSize(it.font.size);
    p.FontBold(it.font.bold);
    p.FontItalic(it.font.italic);
    p.FontUnderline(it.font.underline);
    p.FontStrikethru(it.font.strikethru);
    return p;
}

struct Rect {
    double x0, y0, x1, y1;
};

struct Segment {
    double x0, y0, x1, y1;
};

// How far the ink of a text reaches above and below the top of its cell: from
// its tallest glyph to its deepest, as the drawing font renders them.
std::pair<double, double> inkRows(const Item &it, std::string_view text)
{
    const QFont font = printing::toQFont(it.font);
    const QRectF ink = printing::twipMetrics(font).tightBoundingRect(printing::toQString(text));
    if (ink.isEmpty())
        return {0, it.height};
    return {it.ascent + ink.top(), it.ascent + ink.bottom()};
}

// The box a text marks in twips of its page: across, from its first to its last
// printing character; down, the rows its glyphs ink (a figure's cell may reach
// into the rule under it, its ink does not). An opaque text marks the whole
// cell it paints, blanks and all. None for a transparent text of blanks.
std::optional<Rect> textBox(const Item &it)
{
    auto first = it.text.find_first_not_of(' ');
    auto last = it.text.find_last_not_of(' ');
    if (!it.transparent) {
        first = 0;
        last = it.text.size() - 1;
    } else if (first == std::string::npos) {
        return std::nullopt;
    }
    auto &p = measurerAt(it);
    const std::string_view text(it.text);
    const double x0 = it.pageX + p.TextWidth(text.substr(0, first));
    const double x1 = it.pageX + p.TextWidth(text.substr(0, last + 1));
    if (!it.transparent)
        return Rect{x0, it.pageY, x1, it.pageY + p.TextHeight(text)};
    const auto [top, bottom] = inkRows(it, text.substr(first, last + 1 - first));
    return Rect{x0, it.pageY + top, x1, it.pageY + bottom};
}

std::vector<Segment> rules(const Item &it)
{
    if (it.kind == ItemKind::Line)
        return {{it.pageX, it.pageY, it.pageX2, it.pageY2}};
    if (it.kind != ItemKind::Box)
        return {};
    const double l = it.pageX, t = it.pageY, r = it.pageX2, b = it.pageY2;
    return {{l, t, r, t}, {r, t, r, b}, {l, b, r, b}, {l, t, l, b}};
}

// A figure: digits with their signs, separators and marks ("-$9,999,999.99",
// "3/1/2019", "99-999-99"), blanks around it aside.
bool isFigure(std::string_view text)
{
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view(" $,.-/()%#").find(c) == std::string_view::npos)
            return false;
    }
    return digit;
}

// The blank two figures side by side keep between them: a blank of the smaller font.
double figureGap(const Item &a, const Item &b)
{
    auto &p = measurer();
    p.ScaleMode(printing::vbTwips);
    const Item &small = a.font.size <= b.font.size ? a : b;
    p.FontName(small.font.name);
    p.FontSize(small.font.size);
    p.FontBold(small.font.bold);
    return p.TextWidth(" ");
}

bool overlap(const Rect &a, const Rect &b)
{
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > Slack &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > Slack;
}

// Whether the segment passes through the rectangle's inside (more than Slack in
// from each side), by clipping it to that inside.
bool crosses(const Segment &s, const Rect &r)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x0 - (r.x0 + Slack), (r.x1 - Slack) - s.x0, s.y0 - (r.y0 + Slack),
                         (r.y1 - Slack) - s.y0};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

std::string describe(const Item &it, const Rect &r)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, " [x %.0f-%.0f, y %.0f-%.0f]", r.x0, r.x1, r.y0, r.y1);
    return "\"" + it.text + "\"" + buf;
}

std::string describe(const Item &it)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s (%.0f,%.0f)-(%.0f,%.0f)", it.kind == ItemKind::Line ? "line" : "box",
                  it.pageX, it.pageY, it.pageX2, it.pageY2);
    return buf;
}

// An item where its document drew it: on a page the printer fitted onto its
// area, taken back by the fit. A layout's rules name places as drawn, so they
// pick out the same items on any printer.
Item asDrawn(const printing::Page &page, const Item &it)
{
    return page.fit ? printing::AsDrawn(it, *page.fit) : it;
}

bool excused(const std::vector<LayoutException> &exceptions, const printing::Page &page, const Item &text,
             const Item &other)
{
    const Item a = asDrawn(page, text), b = asDrawn(page, other);
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const LayoutException &e) {
        return e.page == page.number && ((e.first(a) && e.second(b)) || (e.first(b) && e.second(a)));
    });
}

bool contains(const Rect &outer, const Rect &inner)
{
    return inner.x0 >= outer.x0 - Slack && inner.y0 >= outer.y0 - Slack && inner.x1 <= outer.x1 + Slack &&
           inner.y1 <= outer.y1 + Slack;
}

// A box painted over its inside: its colour, or none for an outline.
std::optional<printing::Color> fillOf(const Item &it)
{
    if (it.kind != ItemKind::Box)
        return std::nullopt;
    if (it.filled)
        return it.color;
    if (it.fillStyle == 0)
        return it.fillColor;
    return std::nullopt;
}

Rect rectOf(const Item &it)
{
    return {std::min(it.pageX, it.pageX2), std::min(it.pageY, it.pageY2), std::max(it.pageX, it.pageX2),
            std::max(it.pageY, it.pageY2)};
}

std::string printableArea(const printing::Page &page)
{
    char area[96];
    std::snprintf(area, sizeof area, " leaves the printable area [x %.0f-%.0f, y %.0f-%.0f]", page.areaLeft,
                  page.areaLeft + page.width, page.areaTop, page.areaTop + page.height);
    return area;
}

// Outside what the page's printer prints: on a page placed on the sheet, the
// printable area need not begin at the origin.
bool outside(const printing::Page &page, double x, double y)
{
    return x < page.areaLeft - Slack || y < page.areaTop - Slack || x > page.areaLeft + page.width + Slack ||
           y > page.areaTop + page.height + Slack;
}

// What the layout is told about the text under each fill: the fill drawn last
// before the text that covers any of it decides what it is printed on.
void checkBackground(const printing::Page &page, const Item &text, const Rect &box, const std::string &where,
                     std::vector<std::string> &faults)
{
    std::optional<printing::Color> under;
    bool whollyOnFill = false;
    for (const Item &it : page.items) {
        if (&it == &text)
            break;
        const auto fill = fillOf(it);
        if (!fill || !overlap(rectOf(it), box))
            continue;
        under = *fill;
        whollyOnFill = contains(rectOf(it), box);
    }
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%06X", unsigned(text.color));
    if (under && *under == text.color)
        faults.push_back(where + describe(text, box) + " lies on a fill of its own colour " + colour);
    else if (text.color == printing::vbWhite && text.transparent && !(under && whollyOnFill))
        faults.push_back(where + describe(text, box) + " is white on the white paper");
}

} // namespace

namespace {

// Whether a text holds nothing but blanks, of any kind.
bool AllBlank(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = vb::BlankAt(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// What no excuse covers, wherever it prints: only a name's or description's
// tail may go. A tail holding a digit is a ZIP code, a number, a date or an
// amount, never a name's; and the address and payee lines of the widest data
// (as every edition stores them) are no names at all.
bool MustPrintWhole(const std::string &text, std::string_view dropped)
{
    if (std::any_of(dropped.begin(), dropped.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (const char *table : {"TCMaster", "TCAdjust", "TCAddress", "tbl_County", "Millfile"})
            for (const char *column : {"Addr1", "Addr2", "Addr3", "Addr4", "Address1", "Address2", "Line1", "Line2",
                                       "Line3", "Line4", "Line5", "Line6", "Line7", "PLine1", "PLine2"}) {
                const std::string widest = vb::Trim(WidestText(table, column));
                if (!widest.empty())
                    out.push_back(widest);
            }
        return out;
    }();
    const std::string trimmed = vb::Trim(text);
    // A shorter stored column of an edition holds the start of the widest text.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
        return trimmed.find(line) != std::string::npos ||
               (trimmed.find(' ') != std::string::npos && trimmed.size() >= 12 && line.starts_with(trimmed));
    });
}

// Whether `text` holds `part` as whole words: not inside a longer word.
bool HoldsWords(const std::string &text, const std::string &part)
{
    const auto inWord = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               (static_cast<unsigned char>(c) & 0x80);
    };
    for (std::size_t at = text.find(part); !part.empty() && at != std::string::npos; at = text.find(part, at + 1))
        if ((at == 0 || !inWord(text[at - 1]) || !inWord(part.front())) &&
            (at + part.size() == text.size() || !inWord(text[at + part.size()]) || !inWord(part.back())))
            return true;
    return false;
}

// The texts a cut may print in: each drawn after it on its page that holds
// what it kept, not inside a longer word (the cut ended it there), but not the
// whole text (that one printed it whole elsewhere),
// and, where a later cut keeps that part again (a name cut on each row, or in
// a wider place further on), drawn before that next cut where any is. A start that other texts hold too (a name
// beginning as a payee line does) leaves more than one; a cut that kept
// nothing prints in none.
std::vector<const Item *> PrintedIn(const printing::Job &job, const printing::Cut &cut)
{
    std::vector<const Item *> printed;
    const std::string kept = vb::RTrim(cut.text.substr(0, cut.kept)), whole = vb::Trim(cut.text);
    if (vb::Trim(kept).empty())
        return printed;
    std::size_t nextKept = std::string::npos;
    for (auto c = job.cuts.begin() + (&cut - job.cuts.data()) + 1; c != job.cuts.end(); ++c)
        if (c->page == cut.page && c->items > cut.items &&
            c->text.substr(0, c->kept).find(kept) != std::string::npos) {
            nextKept = c->items;
            break;
        }
    std::vector<const Item *> before;
    for (const printing::Page &page : job.pages)
        if (page.number == cut.page)
            for (std::size_t i = cut.items; i < page.items.size(); ++i)
                if (const Item &it = page.items[i]; it.kind == ItemKind::Text && HoldsWords(it.text, kept) &&
                                                    it.text.find(whole) == std::string::npos)
                    (i < nextKept ? before : printed).push_back(&it);
    if (!before.empty())
        return before;
    return printed;
}

} // namespace

namespace {

std::vector<std::pair<const Item *, Rect>> textsOf(const printing::Page &page)
{
    std::vector<std::pair<const Item *, Rect>> texts;
    for (const Item &it : page.items)
        if (it.kind == ItemKind::Text)
            if (const auto box = textBox(it))
                texts.emplace_back(&it, *box);
    return texts;
}

// The texts of a page as drawn (drawn.AsDrawn() of `printed`), each over the
// box it prints in on `printed`: a fitted page prints its drawing scaled
// evenly, so each box is the drawn one under the fit.
std::vector<std::pair<const Item *, Rect>> printedTexts(const printing::Page &printed,
                                                        const std::vector<std::pair<const Item *, Rect>> &drawn)
{
    if (!printed.fit)
        return drawn;
    const printing::PageFit &f = *printed.fit;
    std::vector<std::pair<const Item *, Rect>> out;
    for (const auto &[it, b] : drawn)
        out.emplace_back(it, Rect{f.scale * b.x0 + f.offsetX, f.scale * b.y0 + f.offsetY, f.scale * b.x1 + f.offsetX,
                                  f.scale * b.y1 + f.offsetY});
    return out;
}

// A text the document declared a rule or a cut line where it drew it is drawn
// clipped to the area: every other text, whatever its characters, must lie
// inside it. Decided from the declaration the page carries, not from the
// printer's own rule.
void areaFaults(const printing::Page &page, const std::vector<std::pair<const Item *, Rect>> &texts,
                const std::string &where, std::vector<std::string> &faults)
{
    for (const auto &[it, box] : texts)
        if (!it->rule && (outside(page, box.x0, box.y0) || outside(page, box.x1, box.y1)))
            faults.push_back(where + describe(*it, box) + printableArea(page));
}

} // namespace

std::vector<std::string> TextsOutsideTheArea(const printing::Page &page)
{
    std::vector<std::string> faults;
    const printing::Page drawn = page.AsDrawn();
    areaFaults(page, printedTexts(page, textsOf(drawn)), "page " + std::to_string(page.number) + ": ", faults);
    return faults;
}

std::vector<std::string> TextsOutsideTheArea(const printing::Job &job)
{
    std::vector<std::string> faults;
    for (const printing::Page &page : job.pages)
        for (std::string &f : TextsOutsideTheArea(page))
            faults.push_back(std::move(f));
    return faults;
}

namespace {

const printing::Page &pageOf(const printing::Job &job, int number)
{
    static const printing::Page none;
    for (const printing::Page &page : job.pages)
        if (page.number == number)
            return page;
    return none;
}

} // namespace

std::vector<std::string> CheckLayout(const printing::Job &job, const LayoutRules &layout)
{
    const auto &exceptions = layout.exceptions;
    std::vector<std::string> faults;
    for (const printing::Page &printed : job.pages) {
        // Laid out as drawn: a fitted page prints its drawing scaled evenly,
        // so what touches what is the drawing's; where it prints is the fit's.
        const printing::Page page = printed.AsDrawn();
        const std::string where = "page " + std::to_string(page.number) + ": ";
        const std::vector<std::pair<const Item *, Rect>> texts = textsOf(page);

        areaFaults(printed, printedTexts(printed, texts), where, faults);
        for (const auto &[it, box] : texts)
            checkBackground(page, *it, box, where, faults);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const auto &[a, boxA] = texts[i];
                const auto &[b, boxB] = texts[j];
                if (overlap(boxA, boxB) && !excused(exceptions, page, *a, *b)) {
                    faults.push_back(where + describe(*a, boxA) + " overlaps " + describe(*b, boxB));
                    continue;
                }
                // Two figures on one line that nearly touch read as one.
                const bool sideBySide = std::min(boxA.y1, boxB.y1) - std::max(boxA.y0, boxB.y0) > Slack;
                if (sideBySide && isFigure(a->text) && isFigure(b->text) &&
                    std::max(boxA.x0, boxB.x0) - std::min(boxA.x1, boxB.x1) < figureGap(*a, *b) - Slack &&
                    !excused(exceptions, page, *a, *b))
                    faults.push_back(where + describe(*a, boxA) + " runs into " + describe(*b, boxB));
            }
        for (const Item &rule : page.items) {
            const auto segments = rules(rule);
            if (segments.empty())
                continue;
            for (const auto &[it, box] : texts) {
                const bool hit = std::any_of(segments.begin(), segments.end(),
                                             [&](const Segment &s) { return crosses(s, box); });
                if (hit && !excused(exceptions, page, *it, rule))
                    faults.push_back(where + describe(*it, box) + " crosses the " + describe(rule));
            }
        }
    }
    // A cut is a fault unless the layout declares that it cuts that text there:
    // in every text it may print in, as the job cannot tell which one is its own.
    for (const printing::Cut &cut : job.cuts) {
        const std::string_view dropped = std::string_view(cut.text).substr(cut.kept);
        if (AllBlank(dropped))
            continue;
        // Leading blanks count: a cut that keeps only them drops the whole text, not its tail.
        const bool keptNothing = AllBlank(std::string_view(cut.text).substr(0, cut.kept));
        const std::vector<const Item *> printed = PrintedIn(job, cut);
        const auto allows = [&](const AllowedCut &a) {
            return (a.text.empty() || vb::UCase(a.text) == vb::UCase(cut.text)) &&
                   (!a.where || (!printed.empty() && std::all_of(printed.begin(), printed.end(), [&](const Item *it) {
                                     return a.where(asDrawn(pageOf(job, cut.page), *it));
                                 })));
        };
        if (keptNothing || MustPrintWhole(cut.text, dropped) ||
            std::none_of(layout.cuts.begin(), layout.cuts.end(), allows)) {
            char at[48] = "";
            if (!printed.empty())
                std::snprintf(at, sizeof at, " where it prints at (%.0f,%.0f)", printed.front()->pageX,
                              printed.front()->pageY);
            faults.push_back("page " + std::to_string(cut.page) + ": the cut of \"" + cut.text + "\" drops \"" +
                             std::string(dropped) + "\"" + at);
        }
    }
    return faults;
}

std::vector<std::string> CheckLayout(const printing::Job &job, const std::vector<LayoutException> &exceptions)
{
    return CheckLayout(job, LayoutRules{exceptions, {}});
}

namespace {

// The job as a PDF to look at, named by the running test.
void writeForViewing(const printing::Job &job)
{
    const char *folder = std::getenv("QUARVEL_LAYOUT_PDF");
    if (!folder || !*folder)
        return;
    std::string name = "job";
    if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    static std::map<std::string, int> seen;
    const int n = ++seen[name];
    printing::WritePdf(job, std::string(folder) + "/" + name + (n > 1 ? "-" + std::to_string(n) : "") + ".pdf");
}

} // namespace

::testing::AssertionResult LayoutIsClean(const printing::Job &job, const LayoutRules &rules)
{
    writeForViewing(job);
    const auto faults = CheckLayout(job, rules);
    if (faults.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the layout of the job on " << job.deviceName << " has " << faults.size() << " fault(s):";
    for (const auto &f : faults)
        failure << "\n  " << f;
    return failure;
}

namespace {

// A text as a reader compares it: every kind of blank one plain blank, runs of
// them one, none at the ends, in capitals.
std::string Normalized(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = vb::BlankAt(text, i)) {
            blank = !out.empty();
            i += n;
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += text[i++];
    }
    return vb::UCase(out);
}

struct PrintedText {
    std::string text; // normalized
    const Item *item;
};

// Whether `below` may go on a word that `line` (a line of no blank) broke off
// where it reached its room: it starts on the next line at the same place, in
// the same font, and is no wider than the room, which `line` filled so that
// one more letter of it would not fit. Two lines that were never one text, a
// word and the next line's start, or a word beside another, are not one.
bool brokenOnto(const Item &line, const Item &below)
{
    const double down = below.pageY - line.pageY;
    if (std::abs(below.pageX - line.pageX) > Slack || down < line.height / 2 || down > line.height * 1.5 ||
        !(below.font.name == line.font.name && below.font.size == line.font.size &&
          below.font.bold == line.font.bold && below.font.italic == line.font.italic))
        return false;
    const std::size_t at = below.text.find_first_not_of(' ');
    if (at == std::string::npos)
        return false;
    std::size_t end = at + 1;
    while (end < below.text.size() && (static_cast<unsigned char>(below.text[end]) & 0xC0) == 0x80)
        ++end;
    auto &p = measurerAt(line);
    return p.TextWidth(vb::RTrim(below.text)) < p.TextWidth(vb::RTrim(line.text) + below.text.substr(at, end - at));
}

// Whether `whole` prints from the text at `first` on: within it, or broken
// onto the texts after it at its blanks, each the next text drawn or one on
// the lines just under it that shares its columns (heads side by side wrap
// line by line). A line that holds no blank (one word wider than its room) may
// go on inside the word; a word is never broken where a blank is near.
// The last text it takes, or none.
std::optional<std::size_t> PrintsFrom(const std::vector<PrintedText> &texts, std::size_t first,
                                      const std::string &whole, std::size_t words)
{
    struct Step {
        std::size_t last;
        std::size_t pieces;
        std::string joined;
    };
    // The texts a piece may go on in: the next drawn, and those under it.
    const auto nextOf = [&](std::size_t at) {
        std::vector<std::size_t> next;
        if (at + 1 < texts.size())
            next.push_back(at + 1);
        const Item &above = *texts[at].item;
        for (std::size_t j = at + 2; j < texts.size(); ++j) {
            const Item &it = *texts[j].item;
            const double down = it.pageY - above.pageY;
            if (down > above.height / 2 && down < above.height * 2.5 && it.pageX < above.pageX + above.width &&
                it.pageX + it.width > above.pageX)
                next.push_back(j);
        }
        return next;
    };
    std::vector<Step> open{{first, 1, texts[first].text}};
    while (!open.empty()) {
        Step step = std::move(open.back());
        open.pop_back();
        if (step.joined.find(whole) != std::string::npos)
            return step.last;
        // Only a start of the whole text, at its end, can go on.
        if (step.pieces > words + 1)
            continue;
        const bool goesOn = [&] {
            for (std::size_t n = std::min(whole.size(), step.joined.size()); n > 0; --n)
                if (step.joined.compare(step.joined.size() - n, n, whole, 0, n) == 0)
                    return true;
            return false;
        }();
        if (!goesOn)
            continue;
        const std::string &before = texts[step.last].text;
        for (std::size_t j : nextOf(step.last)) {
            open.push_back({j, step.pieces + 1, step.joined + " " + texts[j].text});
            if (before.find(' ') == std::string::npos && brokenOnto(*texts[step.last].item, *texts[j].item))
                open.push_back({j, step.pieces + 1, step.joined + texts[j].text});
        }
    }
    return std::nullopt;
}

// Each text of `wholes` that does not print whole, with why.
std::vector<std::pair<std::string, std::string>> WholeTextFaults(const printing::Job &job,
                                                                 const std::vector<std::string> &wholes)
{
    std::vector<std::vector<PrintedText>> pages;
    for (const printing::Page &page : job.pages) {
        std::vector<PrintedText> texts;
        for (const Item &it : page.items)
            if (it.kind == ItemKind::Text)
                if (std::string t = Normalized(it.text); !t.empty())
                    texts.push_back({std::move(t), &it});
        pages.push_back(std::move(texts));
    }
    std::vector<std::pair<std::string, std::string>> faults;
    for (const std::string &raw : wholes) {
        const std::string whole = Normalized(raw);
        if (whole.empty())
            continue;
        const std::size_t words = std::size_t(std::count(whole.begin(), whole.end(), ' ')) + 1;
        bool found = false;
        for (std::size_t p = 0; p < pages.size() && !found; ++p)
            for (std::size_t i = 0; i < pages[p].size() && !found; ++i)
                found = PrintsFrom(pages[p], i, whole, words).has_value();
        if (!found)
            faults.emplace_back(raw, "not printed whole");
    }
    return faults;
}

} // namespace

std::vector<std::string> MissingTexts(const printing::Job &job, const std::vector<std::string> &wholes)
{
    std::vector<std::string> missing;
    for (const auto &[whole, why] : WholeTextFaults(job, wholes))
        missing.push_back(whole);
    return missing;
}

::testing::AssertionResult PrintsWhole(const printing::Job &job, const std::vector<std::string> &wholes)
{
    const auto faults = WholeTextFaults(job, wholes);
    if (faults.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the job on " << job.deviceName << " does not print whole:";
    for (const auto &[whole, why] : faults)
        failure << "\n  \"" << whole << "\": " << why;
    return failure;
}

std::vector<std::string> UnreportedLosses(const printing::Job &job, const std::vector<std::string> &texts)
{
    std::vector<std::string> normalized;
    for (const std::string &t : texts)
        normalized.push_back(Normalized(t));
    std::vector<std::string> losses;
    for (const auto &[raw, why] : WholeTextFaults(job, texts)) {
        const std::string whole = Normalized(raw);
        // A cut reports the loss of a text it was handed whole, alone or among
        // others on its line (a city before its state), and whose kept part
        // prints. A cut of another text of the data that holds this one is
        // that text's; a start of it the program shortened it to is no report
        // of what the program dropped.
        const bool cutReported = std::any_of(job.cuts.begin(), job.cuts.end(), [&](const printing::Cut &cut) {
            const std::string handed = Normalized(cut.text);
            if (!HoldsWords(handed, whole) || PrintedIn(job, cut).empty())
                return false;
            return handed == whole || std::find(normalized.begin(), normalized.end(), handed) == normalized.end();
        });
        if (cutReported)
            continue;
        // The longest start of it at a word boundary that the job prints.
        std::string shown;
        for (std::size_t end = whole.rfind(' '); end != std::string::npos && shown.empty();
             end = end == 0 ? std::string::npos : whole.rfind(' ', end - 1))
            if (MissingTexts(job, {whole.substr(0, end)}).empty())
                shown = whole.substr(0, end);
        losses.push_back("\"" + raw + "\" " +
                         (shown.empty() ? std::string("is not printed") : "prints only as \"" + shown + "\"") +
                         " and no cut of it is reported");
    }
    return losses;
}

::testing::AssertionResult PrintsWholeOrReportsItsCut(const printing::Job &job, const std::vector<std::string> &texts)
{
    const auto losses = UnreportedLosses(job, texts);
    if (losses.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the job on " << job.deviceName << " loses texts unseen:";
    for (const auto &loss : losses)
        failure << "\n  " << loss;
    return failure;
}

::testing::AssertionResult LayoutIsClean(const printing::Job &job, const std::vector<LayoutException> &exceptions)
{
    return LayoutIsClean(job, LayoutRules{exceptions, {}});
}

} // namespace testsupport
