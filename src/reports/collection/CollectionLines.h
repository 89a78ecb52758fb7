#pragma once
// What the collection reports print alike beyond the frame: the municipality
// beside the header's centred lines, and figures that give way to the column
// ahead of them.
#include "printing/Printer.h"

#include <string>
#include <string_view>

namespace reports {

// The municipality cut (at the 9 points it prints in) so that it stops short
// of `line`, the 12-point bold line centred beside it under the title. The
// frame cuts it short of the title itself.
std::string MunicipalityBeside(printing::PrinterObject &p, std::string_view municipality, std::string_view line);

// `text` ending at `edge` on the current line. When it would not leave a
// blank's width within `room` (the twips back to the edge of the column ahead
// of it), it prints a point smaller, on the line's foot, rather than run into
// its neighbour. The font and the print line stay the line's.
void PrintFigureRight(printing::PrinterObject &p, double edge, std::string_view text, double room);

} // namespace reports
