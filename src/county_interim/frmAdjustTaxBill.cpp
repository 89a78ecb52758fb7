#include "county_interim/frmAdjustTaxBill.h"

#include "InterimBill.h"

#include "bills/FormSupport.h"

namespace county_interim {

long frmAdjustTaxBill::IntNo() const
{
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

ledger::VersionColumnsOf frmAdjustTaxBill::VersionColumnsFromBill()
{
    // The bill's interim number as it stands now, within the recording, after the
    // county form's own check.
    return [this, county = ::frmAdjustTaxBill::VersionColumnsFromBill()](const db::Recordset &bill) {
        ledger::Columns columns = county(bill);
        mstrIBillNo = AdjustmentIBillNo(bill["IBillNo"].text());
        columns.push_back({"IBillNo", mstrIBillNo});
        return columns;
    };
}

} // namespace county_interim
