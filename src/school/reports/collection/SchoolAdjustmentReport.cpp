#include "ledger/Installation.h"
#include "SchoolAdjustmentReport.h"

#include "core/Database.h"

#include "vb/Runtime.h"

namespace school {

void frmPrintAdjustmentReport::Form_Load()
{
    ::frmPrintAdjustmentReport::Form_Load();
    mstrS1TaxName = "";
    mbInterimBillNo = false;
    if (mrsDistrict.Eof())
        return;
    const vb::Variant intNo = IntNo();
    mbInterimBillNo = !intNo.isNull() && !intNo.isEmpty() && intNo.toDouble() != 0;
    ledger::OpenInstallationMillfile(mrsMillfile, District(), Ward());
    if (!mrsMillfile.Eof()) {
        const std::string name = mrsMillfile["S1TaxName"].text();
        if (!vb::Trim(name).empty())
            mstrS1TaxName = name;
    }
}

std::vector<frmPrintAdjustmentReport::Body> frmPrintAdjustmentReport::Bodies() const
{
    return {{"SCHOOL:", "School"}, {Labelled(mstrS1TaxName.str()), "School1"}};
}

// An exoneration keeps more room; the line under the School line stays, and
// the totals stand two lines below the count.
frmPrintAdjustmentReport::Layout frmPrintAdjustmentReport::PageLayout() const
{
    return {"Tax Collector Adjustment Report - School", {1000, 1000, 2000}, true, 2, 0, false};
}

} // namespace school
