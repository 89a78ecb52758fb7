/*
 * Forwards each request to a callback in one shared BillFormLinks, testing first that it is set,
 * because calling an empty std::function throws.
 */
#include "SchoolLinks.h"

#include "Globals.h"

namespace school {

BillFormLinks &Links()
{
    // Built at first use, so wiring it does not depend on the order of static initialization.
    static BillFormLinks links;
    return links;
}

void ShowTaxpayerQuery()
{
    if (Links().showTaxpayerQuery)
        Links().showTaxpayerQuery();
}

void RequeryTaxpayerQuery()
{
    if (gbQueryTCOpen && Links().requeryTaxpayerQuery)
        Links().requeryTaxpayerQuery();
}

std::string PaymentInfo(db::Recordset &bill)
{
    return Links().paymentInfo ? Links().paymentInfo(bill) : std::string();
}

void PrintTaxBill(const std::string &billNo, bool addressPage)
{
    if (Links().printTaxBill)
        Links().printTaxBill(billNo, addressPage);
}

void ShowCouponBill(const std::string &billNo)
{
    if (Links().showCouponBill)
        Links().showCouponBill(billNo);
}

} // namespace school
