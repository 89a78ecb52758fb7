#pragma once
// The county interim edition's "Adjust Tax Bill": the county form, recording
// every row with the interim numbers: an added bill gets the interim bill number
// "    0" and the installation's run number, an adjustment or exoneration row the
// run number of the installation and the bill's interim bill number.
#include "bills/frmAdjustTaxBill.h"

#include <string>
#include <vector>

namespace county_interim {

class frmAdjustTaxBill : public ::frmAdjustTaxBill {
public:
    // The interim bill number of the rows the last recording wrote (5 characters).
    std::string mstrIBillNo = std::string(5, ' ');

protected:
    void MoreColumns(RecordedRow row, const std::string &billNo, std::vector<std::string> &columns,
                     db::Params &values) override;
};

} // namespace county_interim
