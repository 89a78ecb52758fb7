/*
 * Adds the interim number columns to what the county form records for an added bill, its note or a
 * new adjustment version. The row of an added bill has to come before its note: it sets the
 * mstrIBillNo that the note repeats, which on a fresh form is still five blanks.
 */
#include "county_interim/frmAdjustTaxBill.h"

#include "InterimBill.h"

#include "bills/FormSupport.h"

namespace county_interim {

long frmAdjustTaxBill::IntNo() const
{
    // The open test comes first, so Eof and the field are read only on an open recordset; with no
    // district row the run is 0.
    return mrsDistrict.IsOpen() && !mrsDistrict.Eof() ? long(bills::WholeOf(mrsDistrict["IntNo"])) : 0;
}

ledger::Columns frmAdjustTaxBill::EditionColumns(RecordedRow row)
{
    ledger::Columns columns = ::frmAdjustTaxBill::EditionColumns(row);
    switch (row) {
    case RecordedRow::AddedBill:
        mstrIBillNo = kAddedIBillNo;
        columns.push_back({"IBillNo", mstrIBillNo});
        columns.push_back({"IntNo", IntNo()});
        break;
    case RecordedRow::AddedBillNote: columns.push_back({"IBillNo", mstrIBillNo}); break;
    case RecordedRow::Version: columns.push_back({"IntNo", IntNo()}); break;
    }
    return columns;
}

std::vector<ledger::ColumnFromBill> frmAdjustTaxBill::VersionColumnsFromBill() const
{
    // The bill's interim number as it stands now, within the recording, as
    // AdjustmentIBillNo keeps it: five characters.
    return {{"IBillNo", 5}};
}

} // namespace county_interim
