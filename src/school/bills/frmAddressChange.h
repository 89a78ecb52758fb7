#pragma once
// "Change Taxpayer Address" of the school district edition: the county form
// with the school bill's two further address lines, the "Print Address Page"
// choice of the new bill, and the district coupon bill form of Districts "06"
// and "11". The reason typed stays for the next change.
#include "bills/frmAddressChange.h"

namespace school {

class frmAddressChange : public ::frmAddressChange {
public:
    frmAddressChange();

    forms::CheckBox chkPrintAddrPage{fraNewAddress, "chkPrintAddrPage"};

    void Form_Load() override;
    void chkPrintBill_Click();

protected:
    // The interim editions' TCAddress rows have no Addr3 and Addr4, their form
    // no "Print Address Page", and their programs no district coupon bill: the
    // interim bill is printed in every installation.
    frmAddressChange(const AddressChangeSettings &edition, bool addressPage, bool couponBills);

    void AfterChange(const std::string &billNo) override;
    void ShowQuery() override;

private:
    bool CouponBillDistrict() const;

    bool mbAddressPage;
    bool mbCouponBills;
};

} // namespace school
