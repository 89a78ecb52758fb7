#include "LayoutCheck.h"

#include "printing/Backend.h"
#include "printing/Printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace testsupport {

using printing::Item;
using printing::ItemKind;

ItemMatcher TextIs(std::string text)
{
    return [text = std::move(text)](const Item &it) { return it.kind == ItemKind::Text && it.text == text; };
}

ItemMatcher TextStartsWith(std::string prefix)
{
    return [prefix = std::move(prefix)](const Item &it) {
        return it.kind == ItemKind::Text && it.text.starts_with(prefix);
    };
}

ItemMatcher TextContains(std::string part)
{
    return [part = std::move(part)](const Item &it) {
        return it.kind == ItemKind::Text && it.text.find(part) != std::string::npos;
    };
}

ItemMatcher AnyText()
{
    return [](const Item &it) { return it.kind == ItemKind::Text; };
}

ItemMatcher AnyRule()
{
    return [](const Item &it) { return it.kind == ItemKind::Line || it.kind == ItemKind::Box; };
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

struct Rect {
    double x0, y0, x1, y1;
};

struct Segment {
    double x0, y0, x1, y1;
};

// The inked line of a text in twips of its page; none for a text of blanks.
std::optional<Rect> textBox(const Item &it)
{
    const auto first = it.text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = it.text.find_last_not_of(' ');
    auto &p = measurer();
    p.ScaleMode(printing::vbTwips);
    p.FontName(it.font.name);
    p.FontSize(it.font.size);
    p.FontBold(it.font.bold);
    p.FontItalic(it.font.italic);
    p.FontUnderline(it.font.underline);
    p.FontStrikethru(it.font.strikethru);
    const std::string_view text(it.text);
    return Rect{it.pageX + p.TextWidth(text.substr(0, first)), it.pageY,
                it.pageX + p.TextWidth(text.substr(0, last + 1)), it.pageY + p.TextHeight(text)};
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

bool excused(const std::vector<LayoutException> &exceptions, const Item &text, const Item &other)
{
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const LayoutException &e) {
        return (e.first(text) && e.second(other)) ||
               (other.kind == ItemKind::Text && e.first(other) && e.second(text));
    });
}

} // namespace

std::vector<std::string> CheckLayout(const printing::Job &job, const std::vector<LayoutException> &exceptions)
{
    std::vector<std::string> faults;
    for (const printing::Page &page : job.pages) {
        const std::string where = "page " + std::to_string(page.number) + ": ";
        std::vector<std::pair<const Item *, Rect>> texts;
        for (const Item &it : page.items)
            if (it.kind == ItemKind::Text)
                if (const auto box = textBox(it))
                    texts.emplace_back(&it, *box);

        for (const auto &[it, box] : texts) {
            if (box.x0 < -Slack || box.y0 < -Slack || box.x1 > page.width + Slack ||
                box.y1 > page.height + Slack) {
                char area[64];
                std::snprintf(area, sizeof area, "x 0-%.0f, y 0-%.0f", page.width, page.height);
                faults.push_back(where + describe(*it, box) + " leaves the printable area [" + area + "]");
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const auto &[a, boxA] = texts[i];
                const auto &[b, boxB] = texts[j];
                if (overlap(boxA, boxB) && !excused(exceptions, *a, *b))
                    faults.push_back(where + describe(*a, boxA) + " overlaps " + describe(*b, boxB));
            }
        for (const Item &rule : page.items) {
            const auto segments = rules(rule);
            if (segments.empty())
                continue;
            for (const auto &[it, box] : texts) {
                const bool hit = std::any_of(segments.begin(), segments.end(),
                                             [&](const Segment &s) { return crosses(s, box); });
                if (hit && !excused(exceptions, *it, rule))
                    faults.push_back(where + describe(*it, box) + " crosses the " + describe(rule));
            }
        }
    }
    return faults;
}

::testing::AssertionResult LayoutIsClean(const printing::Job &job, const std::vector<LayoutException> &exceptions)
{
    const auto faults = CheckLayout(job, exceptions);
    if (faults.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the layout of the job on " << job.deviceName << " has " << faults.size() << " fault(s):";
    for (const auto &f : faults)
        failure << "\n  " << f;
    return failure;
}

} // namespace testsupport
