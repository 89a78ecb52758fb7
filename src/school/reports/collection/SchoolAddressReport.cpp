#include "SchoolAddressReport.h"

#include "core/Database.h"

#include "vb/Runtime.h"

namespace school {

// The whole line is trimmed, with or without the "-Zip2".
std::string frmPrintAddressReport::CityLine(const db::Recordset &row) const
{
    std::string line = vb::Trim(vb::Trim(row["City"].text()) + ", " + row["State"].text() + ".  " + row["ZipCode"].text());
    const std::string zip2 = row["ZipCode2"].text();
    if (!vb::Trim(zip2).empty())
        line += "-" + zip2;
    return line;
}

std::string frmPrintAddressReport::MunicipalityLine() const { return "School"; }

} // namespace school
