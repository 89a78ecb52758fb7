#pragma once
// The two school tax bill forms the main window and the query hand-offs open: the
// bill with its coupons and address page, and the two-page coupon bill of
// Districts "06" and "11".
#include "school/coupon_bill/frmPrintTaxBillKV.h"
#include "school/taxbill/frmPrintTaxBill.h"
