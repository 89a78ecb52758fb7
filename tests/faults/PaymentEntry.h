#pragma once
// The payment a fault run works on: one bill due in every edition and the
// payment typed on the edition's form.
#include "Harness.h"

#include <string>

namespace faults {

// Bill "    2" of any edition: 100.00 at face on 05/15/2019 (60.00 and 40.00
// in two levies), tolerance 5.00; in the school edition bill "    1" owes the
// same in three installments; every other bill owes nothing.
void OneBillDue(Session &run);

// Receipt 201905150001 of bill "    1", paid in full: 60.00 to the one levy
// ("County"), 40.00 to the other ("Twp").
void ReceiptOf(Session &run, const char *levy, const char *secondLevy);

// The edition's payment form open on 05/15/2019, Accept the press that writes.
template <class PaymentForm>
void OpenPayment(Session &run)
{
    PaymentForm &form = OpenForAccept<PaymentForm>(run);
    run.Retype(form.txtDate, "05/15/2019");
    run.driver.Tab();
}

// The bill number typed and left: the lookup.
template <class PaymentForm>
void LookUpPaidBill(Session &run, const std::string &bill)
{
    run.Retype(forms::Instance<PaymentForm>().txtBillNo, bill);
    run.driver.Tab();
}

// The owner paying the amount in cash.
template <class PaymentForm>
void TypePayment(Session &run, const std::string &amount)
{
    PaymentForm &form = forms::Instance<PaymentForm>();
    run.Retype(form.txtPayor, "O");
    run.driver.Tab();
    run.Retype(form.txtChecknum, "C");
    run.driver.Tab();
    run.Retype(form.txtAmount, amount);
    run.driver.Tab();
}

// The bill on the edition's payment form on 05/15/2019, the owner paying in
// cash, the amount typed; the press that writes is Accept.
template <class PaymentForm>
void EnterPayment(Session &run, const std::string &bill, const std::string &amount)
{
    OpenPayment<PaymentForm>(run);
    LookUpPaidBill<PaymentForm>(run, bill);
    TypePayment<PaymentForm>(run, amount);
}

} // namespace faults
