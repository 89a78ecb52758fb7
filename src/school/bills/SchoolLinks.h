#pragma once
// The forms of other school subsystems that the bill maintenance forms hand
// bills to: the taxpayer query, the payment-information text and the two tax
// bill forms. The program wires them at start-up; an unwired link does nothing
// (the payment information then reads as no payments).
#include "db/Recordset.h"

#include <functional>
#include <string>

namespace school {

struct BillFormLinks {
    // Shows the taxpayer query, refreshes it and gives it the focus.
    std::function<void()> showTaxpayerQuery;
    // The open taxpayer query reads its rows again (called only while gbQueryTCOpen).
    std::function<void()> requeryTaxpayerQuery;
    // The payment-information text of the bill the recordset stands on.
    std::function<std::string(db::Recordset &bill)> paymentInfo;
    // The school bill form: shown, the bill number written, "Print Bill And
    // Address" chosen when addressPage, its OK run (which prints), then closed.
    std::function<void(const std::string &billNo, bool addressPage)> printTaxBill;
    // The district coupon bill form of Districts "06" and "11": shown (loaded with
    // an empty bill box when it is not open) and brought to the front; the bill
    // number written into it when not empty. It prints nothing by itself.
    std::function<void(const std::string &billNo)> showCouponBill;
};

BillFormLinks &Links();

// The calls the forms make, each doing nothing when its link is not wired.
void ShowTaxpayerQuery();
void RequeryTaxpayerQuery();
std::string PaymentInfo(db::Recordset &bill);
void PrintTaxBill(const std::string &billNo, bool addressPage);
void ShowCouponBill(const std::string &billNo);

} // namespace school
