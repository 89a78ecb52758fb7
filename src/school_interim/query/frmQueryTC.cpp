#include "frmQueryTC.h"

#include "InterimHandOffs.h"

using namespace forms;

namespace school_interim {

namespace {

const char *const kMoneyFormat = "\"$\"#,##0.00";

} // namespace

frmQueryTC::frmQueryTC()
    : ::frmQueryTC({"Select SDiscount+S1Discount as Discount,School+School1 as Face,SPenalty+S1Penalty as Penalty,* "
                    "from TCMaster Order by ",
                    "Name, BillNo",
                    "Billno",
                    "Control, BillNo",
                    "Map, BillNo",
                    {{"Control #", "Control", Alignment::LeftJustify, "", 788},
                     {"Bill #", "BillNo", Alignment::RightJustify, "", 636},
                     {"Name", "Name", Alignment::LeftJustify, "", 2559},
                     {"Map", "Map", Alignment::LeftJustify, "", 1893},
                     {"Discount", "Discount", Alignment::RightJustify, kMoneyFormat, 1121},
                     {"Face", "Face", Alignment::RightJustify, kMoneyFormat, 1121},
                     {"Penalty", "Penalty", Alignment::RightJustify, kMoneyFormat, 1121},
                     {"Paid", "PayFlag", Alignment::LeftJustify, "", 439},
                     {"Adj", "AdjFlag", Alignment::LeftJustify, "", 333},
                     {"Addr", "CAddrFlag", Alignment::LeftJustify, "", 439}},
                    11445,
                    8600,
                    true},
                   QueryHandOffs(true))
{
}

} // namespace school_interim
