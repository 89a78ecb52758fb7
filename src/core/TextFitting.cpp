#include "TextFitting.h"

#include "forms/Utf8.h"
#include "vb/Runtime.h"

#include <algorithm>

namespace core {

double SizeToFit(printing::PrinterObject &p, std::string_view text, double width)
{
    const double size = p.FontSize();
    double fit = size;
    while (p.TextWidth(text) > width && fit > size - kMostShrink) {
        fit -= 0.5;
        p.FontSize(fit);
    }
    p.FontSize(size);
    return fit;
}

namespace {

// `text` at x at the size SizeToFit gives, standing on the foot of the current
// font's line; the line then ends by that font's height, or where `keepLine`,
// the position stays on the line after the text. The font is the current one again.
void PrintOnFoot(printing::PrinterObject &p, double x, std::string_view text, double width, bool keepLine)
{
    const double size = p.FontSize();
    const double y = p.CurrentY();
    const double height = p.TextHeight();
    // Trailing blanks print nothing: they do not make a line smaller.
    p.FontSize(SizeToFit(p, vb::RTrim(text), width));
    p.CurrentY(y + height - p.TextHeight());
    p.CurrentX(x);
    const std::string cut = p.CutToWidth(text, width);
    if (keepLine)
        p.PrintKeepLine(cut);
    else
        p.Print(cut);
    p.FontSize(size);
    p.CurrentY(keepLine ? y : y + height);
}

} // namespace

void PrintFitted(printing::PrinterObject &p, double x, std::string_view text, double width)
{
    PrintOnFoot(p, x, text, width, false);
}

double ShrunkWidth(printing::PrinterObject &p, std::string_view text)
{
    const double size = p.FontSize();
    p.FontSize(size - kMostShrink);
    const double width = p.TextWidth(vb::RTrim(text));
    p.FontSize(size);
    return width;
}

bool FitsShrunk(printing::PrinterObject &p, std::string_view text, double width)
{
    return ShrunkWidth(p, text) <= width;
}

void KeepFitted(printing::PrinterObject &p, double x, std::string_view text, double width)
{
    PrintOnFoot(p, x, text, width, true);
}

namespace {

// Prints `lines` at x, each on a line of `size` (cut to the width only where a
// word is wider); returns how many there were. The font is the current one again.
int PrintLinesAt(printing::PrinterObject &p, double x, const std::vector<std::string> &lines, double size,
                 double width)
{
    const double current = p.FontSize();
    p.FontSize(size);
    for (const std::string &line : lines) {
        p.CurrentX(x);
        p.Print(p.CutToWidth(line, width));
    }
    p.FontSize(current);
    return int(lines.size());
}

} // namespace

namespace {

// FitOrWrap's lines with a word wider than the width even at the smallest size
// broken where it reaches the width, its tail on the next line: a payee or
// address line loses no letter of it.
std::vector<std::string> WrapKeepingWords(printing::PrinterObject &p, std::string_view text, double width)
{
    std::vector<std::string> lines = FitOrWrap(p, text, width);
    const double size = p.FontSize();
    p.FontSize(size - kMostShrink);
    std::vector<std::string> kept;
    for (std::string line : lines) {
        // Broken between whole letters: a letter of two or three bytes stays whole.
        while (p.TextWidth(vb::RTrim(line)) > width && forms::utf8::Length(vb::RTrim(line)) > 1) {
            const int letters = forms::utf8::Length(line);
            int fits = 1;
            while (fits + 1 < letters && p.TextWidth(line.substr(0, forms::utf8::Offset(line, fits + 1))) <= width)
                ++fits;
            const std::size_t cut = forms::utf8::Offset(line, fits);
            kept.push_back(line.substr(0, cut));
            line = line.substr(cut);
        }
        kept.push_back(line);
    }
    p.FontSize(size);
    return kept;
}

} // namespace

int PrintWrapped(printing::PrinterObject &p, double x, std::string_view text, double width)
{
    const std::vector<std::string> lines = WrapKeepingWords(p, text, width);
    if (lines.size() == 1) {
        PrintFitted(p, x, text, width);
        return 1;
    }
    // The broken lines print at one size, the largest every one of them fits
    // at, each on a line of that size.
    const double size = p.FontSize();
    double fit = size;
    for (const std::string &line : lines)
        fit = std::min(fit, SizeToFit(p, line, width));
    return PrintLinesAt(p, x, lines, fit, width);
}

std::vector<std::string> FitOrWrap(printing::PrinterObject &p, std::string_view text, double width)
{
    const std::string trimmed = vb::RTrim(text);
    const double size = p.FontSize();
    p.FontSize(size - kMostShrink);
    std::vector<std::string> lines{std::string(text)};
    if (p.TextWidth(trimmed) > width)
        lines = WrapToWidth(p, trimmed, width);
    p.FontSize(size);
    return lines;
}

namespace {

// The lines PrintPacked prints `text` on, and their size: one line where a size
// above the smallest fits; else the size is the smallest, FitOrWrap's.
std::vector<std::string> PackedLines(printing::PrinterObject &p, std::string_view text, double width, double &size)
{
    size = SizeToFit(p, vb::RTrim(text), width);
    if (size > p.FontSize() - kMostShrink)
        return {std::string(text)};
    return WrapKeepingWords(p, text, width);
}

} // namespace

int PrintPacked(printing::PrinterObject &p, double x, std::string_view text, double width)
{
    double fit = 0;
    const std::vector<std::string> lines = PackedLines(p, text, width, fit);
    return PrintLinesAt(p, x, lines, fit, width);
}

double PackedHeight(printing::PrinterObject &p, std::string_view text, double width)
{
    double fit = 0;
    const std::size_t lines = PackedLines(p, text, width, fit).size();
    const double size = p.FontSize();
    p.FontSize(fit);
    const double height = double(lines) * p.TextHeight();
    p.FontSize(size);
    return height;
}

std::vector<std::string> WrapToWidth(const printing::PrinterObject &p, std::string_view text, double width)
{
    if (p.TextWidth(text) <= width)
        return {std::string(text)};
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    // A line breaks at any kind of blank: a pasted non-breaking space between
    // the words of an address is no part of a word.
    while (at < text.size()) {
        std::size_t start = at;
        while (start < text.size() && vb::BlankAt(text, start))
            start += vb::BlankAt(text, start);
        if (start >= text.size())
            break;
        std::size_t end = start;
        while (end < text.size() && !vb::BlankAt(text, end))
            ++end;
        const std::string word(text.substr(start, end - start));
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && p.TextWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

} // namespace core
