#pragma once
// Conversions between the model's values and Qt's. Internal to the view.
#include "forms/Constants.h"
#include "forms/Control.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QRect>
#include <QStyle>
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

// A button's, check box's or option button's caption as the desktop draws it:
// broken at blanks into lines of at most `width` pixels where one line does not
// hold it (a word wider than that stays whole). The access key's "&" is kept and
// not measured.
QString WrapCaption(const QString &caption, const QFontMetrics &fm, int width);
// The width a caption of that kind of control has inside a control of this
// size: the push button's frame, the check box's or option button's indicator
// taken off.
int CaptionRoom(ControlKind kind, QSize size, const QStyle *style);

// The style every form's window and controls are drawn in, whatever style the
// desktop gives the application: the forms' twip sizes hold their text within
// its frames and margins, where a style with wider padding would cut figures.
// Its colours are the desktop's: the widgets keep the application's palette.
QStyle *FormStyle();

// A model colour (0x00BBGGRR, or a system colour with the high bit set) on a palette.
QColor ToQColor(Color color, const QPalette &palette);
// A control's text colour on its back. The desktop's text colour on a back of
// the form's own (a white or green payment box) becomes black or white,
// whichever reads there, when the desktop's does not (a dark theme's light text).
QColor TextColour(Color fore, Color back, const QPalette &palette);
// The grey text of a disabled box: its text colour taken toward its back as far
// as the desktop's grey (#6D6D6D) stands from black on white, so that it reads
// on a dark back as on a white one.
QColor DisabledTextColour(const QColor &fore, const QColor &back);
// The font a control is drawn in: its face mapped to the installed face (the
// printer's table, printing/Faces.h), any other name as given.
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
