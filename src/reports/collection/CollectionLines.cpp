/*
 * Fits text between its neighbours on a printed line by measuring it with the printer's current
 * font, changing the font on the way and putting it back before returning.
 */
#include "CollectionLines.h"

#include "ReportFrame.h"

namespace reports {

std::string MunicipalityBeside(printing::PrinterObject &p, std::string_view municipality, std::string_view line)
{
    const double size = p.FontSize();
    const bool bold = p.FontBold();
    p.FontSize(12);
    p.FontBold(true);
    // The line must be measured in 12-point bold, the municipality in plain 9-point, so the font
    // is switched between the two measurements.
    const double lineLeft = (p.ScaleWidth() - p.TextWidth(line)) / 2;
    p.FontSize(9);
    p.FontBold(false);
    // The frame keeps the same room before the title.
    std::string cut = CutToWidth(p, municipality, lineLeft - 100);
    p.FontSize(size);
    p.FontBold(bold);
    return cut;
}

void PrintFigureRight(printing::PrinterObject &p, double edge, std::string_view text, double room)
{
    const double y = p.CurrentY();
    const double size = p.FontSize();
    if (p.TextWidth(text) + p.TextWidth(" ") > room) {
        const double lineHeight = Lines(p, 1);
        p.FontSize(size - 1);
        // If a line is 200 twips high and 180 a point smaller, the figure starts 20 lower, so both
        // end at the same foot.
        p.CurrentY(y + lineHeight - Lines(p, 1));
    }
    PrintRight(p, edge, text);
    p.FontSize(size);
    p.CurrentY(y);
}

} // namespace reports
