#include "county_interim/frmAdjustTaxBill.h"

#include "InterimBill.h"

#include "bills/FormSupport.h"
#include "core/Database.h"
#include "core/Globals.h"

namespace county_interim {

void frmAdjustTaxBill::MoreColumns(RecordedRow row, const std::string &billNo, std::vector<std::string> &columns,
                                   db::Params &values)
{
    // The run the installation's database belongs to: 0 in a main database.
    long intNo = 0;
    if (mrsDistrict.IsOpen() && !mrsDistrict.Eof())
        intNo = long(bills::WholeOf(mrsDistrict["IntNo"]));
    switch (row) {
    case RecordedRow::AddedBill:
        mstrIBillNo = kAddedIBillNo;
        columns = {"IBillNo", "IntNo"};
        values = {mstrIBillNo, intNo};
        break;
    case RecordedRow::AddedBillNote:
        columns = {"IBillNo"};
        values = {mstrIBillNo};
        break;
    case RecordedRow::Version: {
        // The bill's interim number as it stands now, within the recording.
        db::Recordset now;
        now.Open("Select IBillNo from TCMaster where BillNo=?", gcnDatabase, {billNo});
        mstrIBillNo = AdjustmentIBillNo(now.Eof() ? "" : now["IBillNo"].text());
        now.Close();
        columns = {"IntNo", "IBillNo"};
        values = {intNo, mstrIBillNo};
        break;
    }
    }
}

} // namespace county_interim
