#pragma once
// "Print Change Of Address Report" of the school editions: the county report's
// run and layout, with the school header and the interim editions' municipality.
#include "reports/collection/frmPrintAddressReport.h"

namespace school {

class frmPrintAddressReport : public ::frmPrintAddressReport {
protected:
    std::string CityLine(const db::Recordset &row) const override;
    std::string MunicipalityLine() const override;
};

} // namespace school
