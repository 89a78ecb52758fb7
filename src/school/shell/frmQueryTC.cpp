#include "school/shell/frmQueryTC.h"

#include "core/FormHandOffs.h"
#include "ledger/PeriodAmounts.h"

using core::HandOffs;
using core::TaxBillButton;

using namespace forms;

namespace school {

namespace {

// The latest adjustment's amounts where the bill has one (an AdjNo stored as
// Null is adjustment 0), else the bill's; a Null amount adds as 0, a Null period
// amount as its face.
std::string CurrentVersionSum(std::initializer_list<const char *> columns)
{
    return "iif(TCAdjust.BillNo is null, " + ledger::AmountSumSql(columns, "TCMaster.") + ", " +
           ledger::AmountSumSql(columns, "TCAdjust.") + ")";
}

} // namespace

// Each bill once: as billed when it has no adjustment, else with the amounts and
// exclusion flags of its latest adjustment. Name, map and the payment,
// installment, adjustment and address flags always come from TCMaster.
frmQueryTC::frmQueryTC()
    : ::frmQueryTC(
          {"Select TCMaster.Control, TCMaster.BillNo, TCMaster.Name, TCMaster.Map, "
           + CurrentVersionSum({"School", "School1"}) + " as Face, " + CurrentVersionSum({"SDiscount", "S1Discount"}) +
           " as Discount, " + CurrentVersionSum({"SPenalty", "S1Penalty"}) + " as Penalty, "
           "TCMaster.PayFlag, TCMaster.Pay1Flag, TCMaster.Pay2Flag, TCMaster.Pay3Flag, TCMaster.AdjFlag, "
           "TCMaster.CAddrFlag, "
           "iif(TCAdjust.BillNo is null, TCMaster.HomesteadFlag, TCAdjust.HomesteadFlag) as HomesteadFlag, "
           "iif(TCAdjust.BillNo is null, TCMaster.FarmsteadFlag, TCAdjust.FarmsteadFlag) as FarmsteadFlag "
           "from TCMaster left join TCAdjust on TCMaster.BillNo=TCAdjust.BillNo "
           "where nz(TCAdjust.adjno)=(SELECT nz(Max(AdjNo)) FROM TCAdjust WHERE TCMASTER.BILLNO=TCADJUST.BILLNO) "
           "or TCAdjust.BillNo is null order by ",
           "TCMaster.Name, TCMaster.BillNo",
           "TCMaster.BillNo",
           "TCMaster.Control, TCMaster.BillNo",
           "TCMaster.Map, TCMaster.BillNo",
           TaxpayerColumns("Control #",
                           {{"P1", "Pay1Flag", Alignment::LeftJustify, "", 303},
                            {"P2", "Pay2Flag", Alignment::LeftJustify, "", 303},
                            {"P3", "Pay3Flag", Alignment::LeftJustify, "", 303}},
                           {{"H", "HomesteadFlag", Alignment::LeftJustify, "", 303},
                            {"F", "FarmsteadFlag", Alignment::LeftJustify, "", 303}}),
           12990,
           8600,
           false})
{
    AddHandOff(cmdPrintTaxBillAddr, "Print Tax Bill with Add&ress Page");
    PlaceHandOffs();
    cmdPrintTaxBillAddr.Click = [this] { cmdPrintTaxBillAddr_Click(); };
    cmdPrintTaxBillAddr.MouseDown = [this](int, int, double, double) { mbBusy = true; };
    // Search is pressed with the busy flag left alone.
    cmdSearch.MouseDown = [](int, int, double, double) {};
}

void frmQueryTC::cmdPrintTaxBillAddr_Click()
{
    Busy busy(*this);
    HandOffs().PrintTaxBill({BillNoHandedOn(), TaxBillButton::TaxpayerQueryAddressPage});
}

} // namespace school
