#pragma once
// A bare PDF writer's side of a benchmark: recorded items painted straight onto
// QPdfWriter with QPainter, the fonts made once each.
#include "printing/Page.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <map>
#include <string>
#include <tuple>

namespace bench {

inline QFont BareFont(const printing::Font &f)
{
    using Key = std::tuple<std::string, double, bool>;
    static std::map<Key, QFont> fonts;
    auto [it, added] = fonts.try_emplace(Key{f.family, f.size, f.bold});
    if (added) {
        it->second = QFont(QString::fromStdString(f.family));
        it->second.setPointSizeF(f.size);
        it->second.setBold(f.bold);
        it->second.setKerning(false);
        it->second.setHintingPreference(QFont::PreferNoHinting);
    }
    return it->second;
}

// A text item in black at its baseline, no background.
inline void PaintBareText(QPainter &painter, const printing::Item &item)
{
    painter.setFont(BareFont(item.font));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(item.pageX, item.pageY + item.ascent), QString::fromUtf8(item.text));
}

} // namespace bench
