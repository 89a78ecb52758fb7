/*
 * Builds pictures from raw pixels or PNG bytes, writes pages and jobs as text, and takes a page's
 * fit back off. A job's dump is put together from its pages' dumps, and each page's from one line
 * per item, with numbers, colours and fonts formatted by the small helpers in between. Undoing a
 * fit works on a copy: the page restores its own area, then passes each item through the free
 * function of the same name. The lookups return pointers into the page's own items, so these hold
 * only while that page and its item list stay unchanged.
 */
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

// The switch has no default, so a compiler can warn when a new kind is not handled; the last
// return covers a value outside the enum.
bool IsMark(const Item &item)
{
    switch (item.kind) {
    case ItemKind::Line:
    case ItemKind::Box:
        return true;
    case ItemKind::Picture: // may show words: kept whole or refused as a text is
        return false;
    case ItemKind::Text:
        return item.rule;
    }
    return false;
}

Picture Picture::FromRgba(int width, int height, std::vector<std::uint8_t> rgba, double twipsPerPixel)
{
    Picture pic;
    // The signs are tested first, so the casts to size_t are sound and the product is not worked
    // out in int. Too few bytes give an empty picture.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        return pic;
    pic.width_ = width;
    pic.height_ = height;
    pic.twipsPerPixel_ = twipsPerPixel;
    // Surplus bytes are dropped, so the buffer holds exactly four bytes for each pixel.
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    pic.rgba_ = std::move(rgba);
    return pic;
}

Picture Picture::FromPng(std::span<const std::uint8_t> png, double twipsPerPixel)
{
    QImage image;
    if (!image.loadFromData(png.data(), qsizetype(png.size()), "PNG"))
        return {};
    // Whatever pixel format the PNG decoded to, the bytes are in R, G, B, A order from here on.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> bytes(std::size_t(image.width()) * std::size_t(image.height()) * 4);
    // Copying row by row avoids relying on the image's own stride; at 3 pixels wide, row 2 starts
    // at byte 24.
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
    // -0.004 rounds to -0.0, which compares equal to zero and is replaced by a plain 0.
    if (rounded == 0)
        rounded = 0; // no "-0"
    // Written with a point whatever the locale the toolkit set (a German desktop
    // would give "8,5"): the dump reads alike on every machine.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2);
    std::string s(buf, written.ptr);
    // Two decimals are always written, so the stripping stops at the point: 100 goes "100.00",
    // "100.", "100" and keeps its own zeros.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// Digits follow the stored order, blue first: pure red, 255, reads 0000FF.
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
        // The position is in the program's coordinates, while the width and font size are the
        // fitted ones on a fitted page.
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

// Inverts scale * x + offset: with scale 0.5 and offset 100, a point drawn at 400 prints at 300,
// and (300 - 100) / 0.5 gives 400 again. The scale must not be zero.
Item AsDrawn(const Item &item, const PageFit &f)
{
    Item drawn = item;
    const auto back = [&](double &x, double &y) {
        x = (x - f.offsetX) / f.scale;
        y = (y - f.offsetY) / f.scale;
    };
    back(drawn.pageX, drawn.pageY);
    back(drawn.pageX2, drawn.pageY2);
    // Only texts carry measures to scale back; drawWidth stays, since fitting leaves it as drawn.
    if (drawn.kind == ItemKind::Text) {
        // A size as the program set it (8, 7.5): the scale taken back exactly.
        drawn.font.size = std::round(item.font.size / f.scale * 1e6) / 1e6;
        drawn.width = item.width / f.scale;
        drawn.height = item.height / f.scale;
        drawn.ascent = item.ascent / f.scale;
    }
    return drawn;
}

Page Page::AsDrawn() const
{
    if (!fit)
        return *this;
    Page drawn = *this;
    const PageFit &f = *fit;
    // Clearing the copy's fit keeps a second call from undoing it twice; f refers to this page's
    // fit, so it stays valid.
    drawn.fit.reset();
    drawn.areaLeft = (areaLeft - f.offsetX) / f.scale;
    drawn.areaTop = (areaTop - f.offsetY) / f.scale;
    // Lengths take only the scale back, not the offset.
    drawn.width = width / f.scale;
    drawn.height = height / f.scale;
    for (Item &it : drawn.items)
        it = printing::AsDrawn(it, f);
    return drawn;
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
