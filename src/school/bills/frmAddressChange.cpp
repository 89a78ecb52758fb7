/*
 * Adapts the shared address change form to the school bills: the constructor moves its controls
 * and sets their keyboard order, and loading hides the address page choice where coupon bills are
 * used. After a change, AfterChange sends the bill to the coupon form or to the normal bill print
 * through HandOffs.
 */
#include "school/bills/frmAddressChange.h"
#include "ledger/Installation.h"

#include "core/Database.h"
#include "bills/FormLayout.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"
#include "core/FormHandOffs.h"

#include "vb/Runtime.h"

using core::HandOffs;
using core::grsDistrict;
using ledger::SchoolAmountColumns;

using namespace forms;

namespace school {

namespace {

const ::frmAddressChange::AddressChangeSettings kSchoolEdition{9900, 6325, false, true, false, false, SchoolAmountColumns};

} // namespace

frmAddressChange::frmAddressChange() : frmAddressChange(kSchoolEdition, true, true) {}

frmAddressChange::frmAddressChange(const AddressChangeSettings &edition, bool addressPage, bool couponBills)
    : ::frmAddressChange(edition), mbAddressPage(addressPage), mbCouponBills(couponBills)
{
    using bills::Put;
    Put(fraAddress, 240, 600, 8175, 2415);
    Put(fraNewAddress, 240, 3120, 8175, 2655);
    Put(chkReportable, 5160, 360, 2415, 255);
    Put(chkPrintBill, 5160, 720, 2415, 255);
    chkPrintAddrPage.SetCaption("Print Address Page");
    Put(chkPrintAddrPage, 5160, 1080, 2415, 255);
    // Starts disabled, because an address page goes out only together with a bill; ticking Print
    // Bill enables it.
    chkPrintAddrPage.SetEnabled(false);
    chkPrintAddrPage.SetVisible(mbAddressPage);
    struct Button {
        CommandButton &button;
        double top;
    };
    for (Button b : {Button{cmdAccept, 720}, Button{cmdQuery, 1200}, Button{cmdClearScreen, 1920},
                     Button{cmdPrintScreen, 2880}, Button{cmdPrintLabel, 3480}, Button{cmdExit, 4440}})
        Put(b.button, 8580, b.top, 1095, 375);
    cmdPrintLabel.SetCaption("Print &Label"); // one access key: the P is Print Screen's
    // The school form's keyboard order: the reason before the check boxes.
    int next = txtNewZipCode2.TabIndex() + 1;
    // Numbered on from the second zip code box, so the order of this list is the Tab order.
    for (Control *c : std::initializer_list<Control *>{&txtReason, &chkReportable, &chkPrintBill, &chkPrintAddrPage})
        c->SetTabIndex(next++);
    chkPrintBill.Click = [this] { chkPrintBill_Click(); };
}

bool frmAddressChange::CouponBillDistrict() const
{
    // Returns before the installation is looked up when the form does not use coupon bills at all.
    if (!mbCouponBills)
        return false;
    ledger::Installation inst = ledger::InstallationOf(grsDistrict);
    // When the current district is not found, the installation's own record decides.
    if (!inst.found)
        inst = ledger::ReadInstallation();
    return ledger::IsInstallmentDistrict(inst.District);
}

void frmAddressChange::Form_Load()
{
    ::frmAddressChange::Form_Load();
    // Runs after the base form's loading, so that nothing done there can show the box again.
    if (CouponBillDistrict())
        chkPrintAddrPage.SetVisible(false);
}

void frmAddressChange::AfterChange(const std::string &billNo)
{
    const bool coupons = CouponBillDistrict();
    // The check boxes are read before the screen is cleared below.
    if (chkPrintBill.Value() == vbChecked) {
        if (coupons)
            HandOffs().ShowCouponBill(billNo);
        else
            HandOffs().PrintNewBill(billNo, mbAddressPage && chkPrintAddrPage.Value() == vbChecked);
    }
    cmdClearScreen_Click();
    if (coupons) {
        mbBusy = true;
        // The empty number brings the coupon form up even when no bill was asked for.
        HandOffs().ShowCouponBill("");
    }
}

void frmAddressChange::chkPrintBill_Click()
{
    if (chkPrintBill.Value() == vbChecked) {
        chkPrintAddrPage.SetEnabled(true);
    } else {
        // The tick is removed as well, so that choosing Print Bill again starts without an address
        // page.
        chkPrintAddrPage.SetValue(vbUnchecked);
        chkPrintAddrPage.SetEnabled(false);
    }
}

void frmAddressChange::ShowQuery() { HandOffs().ShowTaxpayerQuery(); }

} // namespace school
