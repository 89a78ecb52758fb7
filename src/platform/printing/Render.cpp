#include "QtSupport.h"

#include "printing/Faces.h"
#include "printing/Printer.h"

#include <QImage>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace printing {

namespace {

QImage &measuringImage()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // 1440 dots an inch: 56692.9 dots a metre.
        img.setDotsPerMeterX(56693);
        img.setDotsPerMeterY(56693);
        return img;
    }();
    return image;
}

constexpr std::array<Qt::BrushStyle, 8> fillBrushes{
    Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
    Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
};

QPen linePen(const Item &item)
{
    QPen pen(toQColor(item.color));
    pen.setWidthF(std::max(1, item.drawWidth) * TwipsPerDot);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The font of the text painted last: a page's texts mostly share a few fonts,
// and the painter resolves a font anew each time it is given another.
struct PaintedFont {
    Font font;
    double scale = 0;
    bool set = false;
};

// Where a page has been drawn on so far, in bands across the page, so that an
// opaque text's white cell is painted only where it can cover something: on the
// untouched white of the paper it changes nothing, and the PDF engine pays dearly
// for each fill.
class DrawnAreas {
public:
    explicit DrawnAreas(const Page &page)
        : bands_(std::size_t(std::max(0.0, page.height) / kBand) + 2) {}

    bool overlaps(const QRectF &rect) const
    {
        const auto [first, last] = bandsOf(rect);
        for (std::size_t b = first; b <= last; ++b)
            for (const QRectF &drawn : bands_[b])
                if (drawn.intersects(rect))
                    return true;
        return false;
    }

    void add(const QRectF &rect)
    {
        const auto [first, last] = bandsOf(rect);
        for (std::size_t b = first; b <= last; ++b)
            bands_[b].push_back(rect);
    }

private:
    static constexpr double kBand = 720; // half an inch

    // Anything above or below the page falls in the first or last band.
    std::pair<std::size_t, std::size_t> bandsOf(const QRectF &rect) const
    {
        const auto band = [this](double y) {
            const double b = std::floor(y / kBand) + 1;
            return std::size_t(std::clamp(b, 0.0, double(bands_.size() - 1)));
        };
        return {band(rect.top()), band(rect.bottom())};
    }

    std::vector<std::vector<QRectF>> bands_;
};

// What an item can mark on the page, generously: a text's glyphs may reach out of
// its cell, a line's square caps half its width beyond its ends.
QRectF reachOf(const Item &item)
{
    switch (item.kind) {
    case ItemKind::Text: {
        const double side = item.height / 2, over = item.height / 8;
        return QRectF(item.pageX, item.pageY, item.width, item.height).adjusted(-side, -over, side, over);
    }
    case ItemKind::Line:
    case ItemKind::Box: {
        const double reach = std::max(1, item.drawWidth) * TwipsPerDot;
        return QRectF(QPointF(item.pageX, item.pageY), QPointF(item.pageX2, item.pageY2))
            .normalized()
            .adjusted(-reach, -reach, reach, reach);
    }
    case ItemKind::Picture:
        return QRectF(QPointF(item.pageX, item.pageY), QPointF(item.pageX2, item.pageY2)).normalized();
    }
    return {};
}

void paintText(QPainter &painter, const Item &item, double fontScale, PaintedFont &last, const DrawnAreas &drawn)
{
    if (!item.transparent) {
        const QRectF cell(item.pageX, item.pageY, item.width, item.height);
        if (drawn.overlaps(cell))
            painter.fillRect(cell, Qt::white);
    }
    if (!last.set || last.scale != fontScale || !(last.font == item.font)) {
        painter.setFont(toQFont(item.font, fontScale));
        last = {item.font, fontScale, true};
    }
    painter.setPen(toQColor(item.color));
    // Qt places text by its baseline; the item's position is the top of its cell.
    painter.drawText(QPointF(item.pageX, item.pageY + item.ascent), toQString(item.text));
}

void paintLine(QPainter &painter, const Item &item)
{
    painter.setPen(linePen(item));
    painter.drawLine(QPointF(item.pageX, item.pageY), QPointF(item.pageX2, item.pageY2));
}

void paintBox(QPainter &painter, const Item &item)
{
    const QRectF rect = QRectF(QPointF(item.pageX, item.pageY), QPointF(item.pageX2, item.pageY2)).normalized();
    painter.setPen(linePen(item));
    if (rect.width() == 0 || rect.height() == 0) {
        // A box without height (or width) is a rule.
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        return;
    }
    if (item.filled) {
        painter.setBrush(toQColor(item.color));
    } else {
        const auto style = item.fillStyle >= 0 && item.fillStyle < int(fillBrushes.size())
                               ? fillBrushes[item.fillStyle] : Qt::NoBrush;
        painter.setBrush(style == Qt::NoBrush ? QBrush() : QBrush(toQColor(item.fillColor), style));
    }
    painter.drawRect(rect);
    painter.setBrush(QBrush());
}

void paintPicture(QPainter &painter, const Item &item)
{
    if (!item.picture || item.picture->Empty())
        return;
    const Picture &pic = *item.picture;
    const QImage image(pic.Rgba().data(), pic.Width(), pic.Height(), pic.Width() * 4,
                       QImage::Format_RGBA8888);
    painter.drawImage(QRectF(QPointF(item.pageX, item.pageY), QPointF(item.pageX2, item.pageY2)), image);
}

} // namespace

std::string resolveFamily(std::string_view name)
{
    const FaceMapping *face = FaceFor(name);
    return std::string(face ? face->family : name);
}

QFont toQFont(const Font &font, double fontScale)
{
    QFont f(QString::fromStdString(font.family));
    const FaceMapping *face = FaceFor(font.name);
    f.setPointSizeF(font.size * fontScale * (face ? face->sizeScale : 1.0));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethru);
    // The printer measures glyph by glyph: no kerning, no hinting.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFontMetricsF twipMetrics(const QFont &font)
{
    return QFontMetricsF(font, &measuringImage());
}

QColor toQColor(Color color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void paintPage(QPainter &painter, const Page &page, double fontScale)
{
    // A fitted page is painted as drawn under its fit: glyphs, lines and
    // positions scale together, exactly.
    if (page.fit) {
        painter.save();
        painter.translate(page.fit->offsetX, page.fit->offsetY);
        painter.scale(page.fit->scale, page.fit->scale);
        paintPage(painter, page.AsDrawn(), fontScale);
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintedFont last;
    DrawnAreas drawn(page);
    // A mark that runs past the printable area is drawn clipped to it; only
    // those are clipped, so a page whose marks lie inside carries no clip.
    const QRectF area(page.areaLeft, page.areaTop, page.width, page.height);
    const bool hasArea = page.width > 0 && page.height > 0;
    painter.setClipRect(area);
    painter.setClipping(false);
    bool clipping = false;
    for (const Item &item : page.items) {
        const bool clip = hasArea && IsMark(item) && !area.contains(reachOf(item));
        if (clip != clipping)
            painter.setClipping(clipping = clip);
        switch (item.kind) {
        case ItemKind::Text: paintText(painter, item, fontScale, last, drawn); break;
        case ItemKind::Line: paintLine(painter, item); break;
        case ItemKind::Box: paintBox(painter, item); break;
        case ItemKind::Picture: paintPicture(painter, item); break;
        }
        drawn.add(reachOf(item));
    }
    painter.setClipping(false);
}

} // namespace printing
