#include "school/shell/frmQueryTC.h"

#include "core/FormHandOffs.h"

using namespace forms;

namespace school {

// Each bill once: as billed when it has no adjustment, else with the amounts and
// exclusion flags of its latest adjustment. Name, map and the payment,
// installment, adjustment and address flags always come from TCMaster.
frmQueryTC::frmQueryTC()
    : ::frmQueryTC(
          {"Select TCMaster.Control, TCMaster.BillNo, TCMaster.Name, TCMaster.Map, "
           "iif(TCAdjust.School is null, TCMaster.School+TCMaster.School1, TCAdjust.School+TCAdjust.School1) as Face, "
           "iif(TCAdjust.SDiscount is null, TCMaster.SDiscount+TCMaster.S1Discount, "
           "TCAdjust.SDiscount+TCAdjust.S1Discount) as Discount, "
           "iif(TCAdjust.SPenalty is null, TCMaster.SPenalty+TCMaster.S1Penalty, "
           "TCAdjust.SPenalty+TCAdjust.S1Penalty) as Penalty, "
           "TCMaster.PayFlag, TCMaster.Pay1Flag, TCMaster.Pay2Flag, TCMaster.Pay3Flag, TCMaster.AdjFlag, "
           "TCMaster.CAddrFlag, "
           "iif(TCAdjust.HomesteadFlag is null, TCMaster.HomesteadFlag, TCAdjust.HomesteadFlag) as HomesteadFlag, "
           "iif(TCAdjust.FarmsteadFlag is null, TCMaster.FarmsteadFlag, TCAdjust.FarmsteadFlag) as FarmsteadFlag "
           "from TCMaster left join TCAdjust on TCMaster.BillNo=TCAdjust.BillNo "
           "where TCAdjust.adjno=(SELECT Max(AdjNo) FROM TCAdjust WHERE TCMASTER.BILLNO=TCADJUST.BILLNO) "
           "or tcadjust.AdjNo is null order by ",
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
    mbBusy = true;
    HandOffs().PrintTaxBill({BillNoHandedOn(), TaxBillButton::TaxpayerQueryAddressPage});
    mbBusy = false;
}

} // namespace school
