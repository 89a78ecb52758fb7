#pragma once
// Conversions between the model's values and Qt's. Internal to the view.
#include "forms/Constants.h"
#include "forms/Control.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

namespace forms::qt::detail {

QString ToQ(std::string_view text);
std::string FromQ(const QString &text);

// A caption as a label or a frame shows it: the access key's "&" dropped, "&&"
// one ampersand. Buttons keep the model's syntax, which is Qt's mnemonic syntax.
QString PlainCaption(std::string_view caption);
// Each CR LF, LF CR, lone CR or lone LF becomes one line break.
QString BreakLines(std::string_view text);

// A model colour (0x00BBGGRR, or a system colour with the high bit set) on a palette.
QColor ToQColor(Color color, const QPalette &palette);
// "MS Sans Serif" is the system sans font; the fonts the reports name resolve to
// their metric-compatible faces; any other name as given.
QFont ToQFont(const FontInfo &font);

// Twips to pixels, edges rounded separately so that neighbours stay flush.
QRect ToPixels(double left, double top, double width, double height, double twipsPerPixel);

// Caret positions: the model counts characters (a CR LF pair two, in a
// multi-line box shown as one line break); Qt counts UTF-16 units.
int DisplayIndex(std::string_view text, int chars, bool multiLine);
int ModelIndex(std::string_view text, int units, bool multiLine);
// The text a multi-line box shows: CR LF as one line break.
QString DisplayText(std::string_view text, bool multiLine);

Qt::Alignment ToQAlignment(Alignment alignment);

} // namespace forms::qt::detail
