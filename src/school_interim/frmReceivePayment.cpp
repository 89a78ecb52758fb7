/*
 * Sets up the school payment form for the interim editions by handing its layout and amount
 * columns to the base constructor and overriding two hooks.
 */
#include "school_interim/frmReceivePayment.h"

#include "InterimPaymentInfo.h"
#include "ledger/MdlPaymentInfo.h"
#include "school_interim/frmRefund.h"

using ledger::GetPaymentInfo;
using ledger::SchoolAmountColumns;

namespace school_interim {

frmReceivePayment::frmReceivePayment()
    : school::frmReceivePayment(SchoolPaymentLayout{{11250, 7950, 3015, 2520, 5400, 9615, 7920, "Enter Check # or \"C\" for Cash",
                                         SchoolAmountColumns()},
                                        false, 3720, 3360, 3840, 5640})
{
}

std::string frmReceivePayment::PaymentInfo(db::Recordset &master) { return GetPaymentInfo(master); }

// The opening is passed on to this edition's refund form, not the school's.
void frmReceivePayment::ShowRefundForm(payments::RefundOpening &opening) { forms::Instance<frmRefund>().ApplyTo(opening); }

} // namespace school_interim
