#include "printing/Page.h"

#include "QtSupport.h"

#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace printing {

namespace {

// The characters a rule or a cut line is drawn with; char32_t ranges, inclusive.
struct RuleRange {
    char32_t first, last;
};
constexpr RuleRange kRuleCharacters[] = {
    {U'-', U'-'},           {U'_', U'_'},           {U'=', U'='}, {U'~', U'~'}, {U'|', U'|'},
    {U'\'', U'\''},         // a vertical cut line is a column of apostrophes
    {U'\u2010', U'\u2015'}, // hyphen to horizontal bar
    {U'\u2500', U'\u257F'}, // box drawing
};

bool isRuleOrBlank(char32_t c)
{
    if (c == U'\u200B' || QChar::isSpace(c))
        return true;
    for (const RuleRange &r : kRuleCharacters)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

} // namespace

bool IsMark(const Item &item)
{
    switch (item.kind) {
    case ItemKind::Line:
    case ItemKind::Box:
        return true;
    case ItemKind::Picture: // may show words: kept whole or refused as a text is
        return false;
    case ItemKind::Text:
        break;
    }
    const QList<uint> letters = toQString(item.text).toUcs4();
    return std::all_of(letters.begin(), letters.end(), [](uint c) { return isRuleOrBlank(char32_t(c)); });
}

Picture Picture::FromRgba(int width, int height, std::vector<std::uint8_t> rgba, double twipsPerPixel)
{
    Picture pic;
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        return pic;
    pic.width_ = width;
    pic.height_ = height;
    pic.twipsPerPixel_ = twipsPerPixel;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    pic.rgba_ = std::move(rgba);
    return pic;
}

Picture Picture::FromPng(std::span<const std::uint8_t> png, double twipsPerPixel)
{
    QImage image;
    if (!image.loadFromData(png.data(), qsizetype(png.size()), "PNG"))
        return {};
    image = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> bytes(std::size_t(image.width()) * std::size_t(image.height()) * 4);
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(bytes.data() + std::size_t(row) * image.width() * 4, image.constScanLine(row),
                    std::size_t(image.width()) * 4);
    return FromRgba(image.width(), image.height(), std::move(bytes), twipsPerPixel);
}

namespace {

std::string num(double v)
{
    // Two decimals at most, trailing zeros dropped: positions read as the layouts write them.
    double rounded = std::round(v * 100.0) / 100.0;
    if (rounded == 0)
        rounded = 0; // no "-0"
    // Written with a point whatever the locale the toolkit set (a German desktop
    // would give "8,5"): the dump reads alike on every machine.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2);
    std::string s(buf, written.ptr);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

std::string hex(Color c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", unsigned(c) & 0xFFFFFFu);
    return buf;
}

std::string fontText(const Font &f)
{
    std::string s = f.name + " " + num(f.size);
    if (f.bold) s += " bold";
    if (f.italic) s += " italic";
    if (f.underline) s += " underline";
    if (f.strikethru) s += " strikethru";
    return s;
}

std::string corners(const Item &item)
{
    return "(" + num(item.x) + "," + num(item.y) + ")-(" + num(item.x2) + "," + num(item.y2) + ")";
}

std::string dumpItem(const Item &item)
{
    std::ostringstream out;
    switch (item.kind) {
    case ItemKind::Text:
        out << "text (" << num(item.x) << "," << num(item.y) << ") w=" << num(item.width)
            << " [" << fontText(item.font) << "]";
        if (item.color != 0) out << " color=" << hex(item.color);
        if (!item.transparent) out << " opaque";
        out << " \"" << item.text << "\"";
        break;
    case ItemKind::Line:
        out << "line " << corners(item) << " width=" << item.drawWidth;
        if (item.color != 0) out << " color=" << hex(item.color);
        break;
    case ItemKind::Box:
        out << "box " << corners(item) << " width=" << item.drawWidth;
        if (item.color != 0) out << " color=" << hex(item.color);
        if (item.filled) out << " filled";
        else if (item.fillStyle != 1) out << " fill=" << hex(item.fillColor) << " style=" << item.fillStyle;
        break;
    case ItemKind::Picture:
        out << "picture " << corners(item);
        if (item.picture) out << " " << item.picture->Width() << "x" << item.picture->Height() << "px";
        break;
    }
    return out.str();
}

} // namespace

std::string Page::Dump() const
{
    std::ostringstream out;
    out << "page " << number << " " << (orientation == 2 ? "landscape" : "portrait")
        << " paper " << paperSize << " " << num(width) << "x" << num(height) << "\n";
    for (const Item &item : items)
        out << "  " << dumpItem(item) << "\n";
    return out.str();
}

const Item *Page::FindText(std::string_view text) const
{
    for (const Item &item : items)
        if (item.kind == ItemKind::Text && item.text == text)
            return &item;
    return nullptr;
}

std::vector<const Item *> Page::Texts() const
{
    std::vector<const Item *> out;
    for (const Item &item : items)
        if (item.kind == ItemKind::Text)
            out.push_back(&item);
    return out;
}

std::string Job::Dump() const
{
    std::string out = "job \"" + deviceName + "\" duplex " + std::to_string(duplex) + "\n";
    for (const Page &page : pages)
        out += page.Dump();
    return out;
}

} // namespace printing
