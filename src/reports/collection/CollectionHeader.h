#pragma once
// The top of a collection report's page header, where it differs from the
// frame's: the municipality at the left stands beside the title and the line
// under it, and must stop short of both.
#include "printing/Printer.h"

#include <string>
#include <string_view>

namespace reports {

// The municipality cut (at the 9 points it prints in) so that it stops short
// of `line`, the 12-point bold line centred beside it under the title. The
// frame cuts it short of the title itself.
std::string MunicipalityBeside(printing::PrinterObject &p, std::string_view municipality, std::string_view line);

} // namespace reports
