#pragma once
// The county interim edition's "Adjust Tax Bill": the county form's screen,
// actions, computations and field checks, recording every row with the interim
// numbers: an added bill gets the interim bill number "    0" and the
// installation's run number, an adjustment or exoneration row the run number of
// the installation and the bill's interim bill number.
//
// The county form's lookup and recording call each other directly, so this form
// takes over the action list, the bill box and Accept with handlers of its own;
// everything else is the county form's.
#include "bills/frmAdjustTaxBill.h"

#include "db/Recordset.h"

#include <string>

namespace county_interim {

class frmAdjustTaxBill : public ::frmAdjustTaxBill {
public:
    frmAdjustTaxBill();

    void Form_Load() override;
    void Form_Unload() override;

    void cboAction_Click();
    void txtBillNo_LostFocus();
    void cmdAccept_Click();
    void txtSpecFace_LostFocus(int Index);

    // The interim bill number of the rows the last recording wrote (5 characters).
    std::string mstrIBillNo = std::string(5, ' ');

private:
    void ShowBillOnForm(const db::Recordset &row, bool isVersion);
    void ShowChangedAddress();
    void Refuse(const std::string &message, const std::string &title, forms::Control *focus);

    db::Recordset mrsDistrict, mrsMaster, mrsAdjust, mrsAddress;
};

} // namespace county_interim
