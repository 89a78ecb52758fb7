#pragma once
// Qt pieces shared by the printer object and the back ends. Internal.
#include "printing/Page.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <string>
#include <string_view>

namespace printing {

// The family drawn for a font name: the metric-compatible Liberation faces for
// the names the reports use; any other name as given (fontconfig falls back).
std::string resolveFamily(std::string_view name);

// The drawing font. fontScale corrects the size on a device whose resolution is
// not 1440 dots an inch (see paintPage).
QFont toQFont(const Font &font, double fontScale = 1.0);

// Metrics as on paper: measured at 1440 dots an inch, so one unit is one twip.
QFontMetricsF twipMetrics(const QFont &font);

QColor toQColor(Color color);
QString toQString(std::string_view text);

// Paints one page on a painter whose units are twips from the top left of the
// printable area.
void paintPage(QPainter &painter, const Page &page, double fontScale = 1.0);

} // namespace printing
