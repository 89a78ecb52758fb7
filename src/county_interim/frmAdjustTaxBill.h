#pragma once
// The county interim edition's "Adjust Tax Bill": the county form, recording
// every row with the interim numbers: an added bill gets the interim bill number
// "    0" and the installation's run number, an adjustment or exoneration row the
// run number of the installation and the bill's interim bill number.
#include "bills/frmAdjustTaxBill.h"

#include <string>

namespace county_interim {

class frmAdjustTaxBill : public ::frmAdjustTaxBill {
public:
    // The interim bill number of an added bill's rows (5 characters).
    std::string mstrIBillNo = std::string(5, ' ');

protected:
    ledger::Columns EditionColumns(RecordedRow row) override;
    std::vector<ledger::ColumnFromBill> VersionColumnsFromBill() const override;

private:
    // The run the installation's database belongs to: 0 in a main database.
    long IntNo() const;
};

} // namespace county_interim
