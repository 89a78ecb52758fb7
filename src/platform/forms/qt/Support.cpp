#include "Support.h"

#include "printing/Faces.h"

#include <QApplication>
#include <QFontDatabase>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace forms::qt::detail {

QString ToQ(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string FromQ(const QString &text) { return text.toUtf8().toStdString(); }

QString PlainCaption(std::string_view caption)
{
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return ToQ(out);
}

QString BreakLines(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c)
            ++i;
        out += '\n';
    }
    return ToQ(out);
}

namespace {

QString WithoutAccessKeys(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

} // namespace

QString WrapCaption(const QString &caption, const QFontMetrics &fm, int width)
{
    QStringList lines;
    for (const QString &paragraph : caption.split(QLatin1Char('\n'))) {
        if (fm.horizontalAdvance(WithoutAccessKeys(paragraph)) <= width) {
            lines << paragraph;
            continue;
        }
        // Runs of blanks count as written (captions pad with them to break a
        // line); the blanks at a break go.
        QStringList words = paragraph.split(QLatin1Char(' '));
        QString line;
        bool started = false;
        for (const QString &word : words) {
            if (!started) {
                line = word;
                started = true;
                continue;
            }
            QString wider = line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(WithoutAccessKeys(wider)) <= width || line.trimmed().isEmpty()) {
                line = wider;
                continue;
            }
            lines << line;
            line = word;
        }
        lines << line;
    }
    for (QString &l : lines)
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    return lines.join(QLatin1Char('\n'));
}

int CaptionRoom(ControlKind kind, QSize size, const QStyle *style)
{
    QStyleOptionButton opt;
    opt.rect = QRect(QPoint(0, 0), size);
    opt.state = QStyle::State_Enabled;
    switch (kind) {
    case ControlKind::CommandButton:
        return style->subElementRect(QStyle::SE_PushButtonContents, &opt, nullptr).width();
    case ControlKind::CheckBox:
        return size.width() - style->pixelMetric(QStyle::PM_IndicatorWidth) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    case ControlKind::OptionButton:
        return size.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    default:
        return size.width();
    }
}

namespace {

// The system colours by their index, as palette roles of the desktop's theme.
constexpr QPalette::ColorRole kSystemColours[] = {
    QPalette::Button,          // 0 scroll bars
    QPalette::Dark,            // 1 desktop
    QPalette::Highlight,       // 2 active caption
    QPalette::Mid,             // 3 inactive caption
    QPalette::Window,          // 4 menu bar
    QPalette::Base,            // 5 window background
    QPalette::Shadow,          // 6 window frame
    QPalette::WindowText,      // 7 menu text
    QPalette::Text,            // 8 window text
    QPalette::HighlightedText, // 9 caption text
    QPalette::Window,          // 10 active border
    QPalette::Window,          // 11 inactive border
    QPalette::Dark,            // 12 application workspace
    QPalette::Highlight,       // 13 highlight
    QPalette::HighlightedText, // 14 highlight text
    QPalette::Button,          // 15 button face
    QPalette::Dark,            // 16 button shadow
    QPalette::PlaceholderText, // 17 grey text
    QPalette::ButtonText,      // 18 button text
    QPalette::Text,            // 19 inactive caption text
    QPalette::Light,           // 20 button highlight
    QPalette::Shadow,          // 21 3-D dark shadow
    QPalette::Midlight,        // 22 3-D light
    QPalette::ToolTipText,     // 23 tool tip text
    QPalette::ToolTipBase,     // 24 tool tip background
};

} // namespace

QColor ToQColor(Color color, const QPalette &palette)
{
    if (color & 0x80000000u) {
        unsigned index = color & 0xFFu;
        if (index < std::size(kSystemColours))
            return palette.color(QPalette::Active, kSystemColours[index]);
        return palette.color(QPalette::Active, QPalette::Window);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

namespace {

// The toolkit's own style, with a combo's drop-down button as narrow as the
// desktop's scroll-bar arrow the forms were laid out for: a two-letter state
// shows whole in a combo of 615 twips.
class FormsStyle : public QProxyStyle {
public:
    FormsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *w) const override
    {
        QRect r = QProxyStyle::subControlRect(cc, opt, sc, w);
        if (cc != CC_ComboBox || (sc != SC_ComboBoxEditField && sc != SC_ComboBoxArrow))
            return r;
        const int arrow = QProxyStyle::subControlRect(cc, opt, SC_ComboBoxArrow, w).width();
        const int narrower = std::max(0, arrow - kArrowWidth);
        const bool ltr = opt->direction != Qt::RightToLeft;
        if (sc == SC_ComboBoxEditField)
            return ltr ? r.adjusted(0, 0, narrower, 0) : r.adjusted(-narrower, 0, 0, 0);
        return ltr ? r.adjusted(narrower, 0, 0, 0) : r.adjusted(0, 0, -narrower, 0);
    }

    // A desktop style that polished a box before it came to this style may
    // have left its own text margins on it (a combo's edit field padded to
    // leave a pixel for its text): the forms' boxes keep the margins of this
    // style alone.
    void polish(QWidget *w) override
    {
        QProxyStyle::polish(w);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setTextMargins(0, 0, 0, 0);
    }
    using QProxyStyle::polish;

    // The current entry of a list or grid with the focus framed in a solid
    // line: the toolkit's translucent frame all but vanishes on a dark back.
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(opt);
        if (pe != PE_FrameFocusRect || !focus || !qobject_cast<const QAbstractItemView *>(w) ||
            !(opt->state & State_KeyboardFocusChange)) {
            QProxyStyle::drawPrimitive(pe, opt, p, w);
            return;
        }
        const bool onHighlight = opt->state & State_Selected;
        p->save();
        p->setPen(QPen(opt->palette.color(onHighlight ? QPalette::HighlightedText : QPalette::Highlight), 1));
        p->setBrush(Qt::NoBrush);
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
    }

private:
    static constexpr int kArrowWidth = 16;
};

} // namespace

QStyle *FormStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new FormsStyle;
        style->setParent(qApp); // goes with the application, after its widgets
    }
    return style;
}

namespace {

bool IsSystemColour(Color color) { return (color & 0x80000000u) != 0; }

double Luminance(const QColor &c)
{
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What text needs against its back to be read with ease.
constexpr double kReadableContrast = 4.5;

} // namespace

QColor TextColour(Color fore, Color back, const QPalette &palette)
{
    const QColor text = ToQColor(fore, palette);
    if (!IsSystemColour(fore) || IsSystemColour(back))
        return text;
    const QColor b = ToQColor(back, palette);
    if (Contrast(text, b) >= kReadableContrast)
        return text;
    const QColor black(Qt::black), white(Qt::white);
    return Contrast(black, b) >= Contrast(white, b) ? black : white;
}

QColor DisabledTextColour(const QColor &fore, const QColor &back)
{
    // Nearer the text where that much of the way leaves too little against the back.
    for (double toward = 0x6D / 255.0;; toward -= 0.05) {
        toward = std::max(0.0, toward);
        auto mix = [toward](int f, int b) { return int(std::lround(f + (b - f) * toward)); };
        const QColor grey(mix(fore.red(), back.red()), mix(fore.green(), back.green()), mix(fore.blue(), back.blue()));
        if (toward == 0.0 || Contrast(grey, back) >= kReadableContrast)
            return grey;
    }
}

QFont ToQFont(const FontInfo &font)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const printing::FaceMapping *face = printing::FaceFor(font.Name);
    f.setFamily(face ? ToQ(face->family) : ToQ(font.Name));
    if (font.Size > 0)
        f.setPointSizeF(font.Size * (face ? face->sizeScale : 1.0));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    return f;
}

QRect ToPixels(double left, double top, double width, double height, double twipsPerPixel)
{
    int x0 = int(std::lround(left / twipsPerPixel));
    int y0 = int(std::lround(top / twipsPerPixel));
    int x1 = int(std::lround((left + std::max(0.0, width)) / twipsPerPixel));
    int y1 = int(std::lround((top + std::max(0.0, height)) / twipsPerPixel));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

// Walks the code points of UTF-8 text: calls step(codePoint, byteOffset,
// nextByteOffset) until it returns false.
template <class F>
void EachCodePoint(std::string_view s, F step)
{
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = c;
        if (len > 1 && i + len <= s.size()) {
            cp = c & (0x7F >> len);
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        } else {
            len = 1;
        }
        if (!step(cp, i, i + len))
            return;
        i += len;
    }
}

// UTF-16 units that a code point at byte i shows as.
int Units(std::string_view s, char32_t cp, size_t next, bool multiLine)
{
    if (multiLine && cp == U'\r' && next < s.size() && s[next] == '\n')
        return 0; // the pair shows as the one line break of the LF
    return cp >= 0x10000 ? 2 : 1;
}

} // namespace

int DisplayIndex(std::string_view text, int chars, bool multiLine)
{
    int units = 0, n = 0;
    EachCodePoint(text, [&](char32_t cp, size_t, size_t next) {
        if (n >= chars)
            return false;
        units += Units(text, cp, next, multiLine);
        ++n;
        return true;
    });
    return units;
}

int ModelIndex(std::string_view text, int units, bool multiLine)
{
    int u = 0, n = 0;
    EachCodePoint(text, [&](char32_t cp, size_t, size_t next) {
        if (u >= units)
            return false;
        u += Units(text, cp, next, multiLine);
        ++n;
        return true;
    });
    return n;
}

QString DisplayText(std::string_view text, bool multiLine)
{
    if (!multiLine)
        return ToQ(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return ToQ(out);
}

Qt::Alignment ToQAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::RightJustify: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

} // namespace forms::qt::detail
