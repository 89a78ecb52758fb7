// The lookups of the forms that write: every read of the lookup fails in turn.
// A failed lookup says so, writes nothing and leaves the form usable: the same
// number looked up again, the action then saves as a run without faults does.
#include "BillEntry.h"
#include "PaymentEntry.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "bills/frmMaintainMillages.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmVoidReceipt.h"
#include "school/bills/frmAddressChange.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school/bills/frmMaintainMillages.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include <gtest/gtest.h>

using namespace faults;
using namespace forms;

namespace {

struct LookupCase {
    const char *name;
    Edition edition;
    void (*prepare)(Session &); // fixture data and the form open, up to the lookup
    void (*lookUp)(Session &);  // the step that reads
    void (*finish)(Session &);  // what is typed after the lookup, up to the press
    const char *notRead;        // the start of what a failed read says
    const char *success;
};

template <class F>
void Payment(Session &run)
{
    OneBillDue(run);
    OpenPayment<F>(run);
}

template <class F>
void PaidBill(Session &run)
{
    LookUpPaidBill<F>(run, "2");
}

template <class F>
void PaidAtFace(Session &run)
{
    TypePayment<F>(run, "100.00");
}

template <class F>
void Receipt(Session &run)
{
    if (run.database.edition() == Edition::County)
        ReceiptOf(run, "County", "Twp");
    else
        ReceiptOf(run, "School", "School1");
    OpenForAccept<F>(run);
}

// A full receipt number looks the receipt up as its last digit is typed.
template <class F>
void ReceiptNumber(Session &run)
{
    run.Retype(Instance<F>().txtRecnum, "201905150001");
}

template <class F>
void VoidReason(Session &run)
{
    run.driver.Type(Instance<F>().txtReason, "WRONG BILL");
    run.driver.Tab();
}

template <class F>
void AddressChange(Session &run)
{
    SchoolAddressColumns(run);
    OpenAddressChange<F>(run);
}

// The millage forms read their rows as they open: that is their lookup.
template <class F>
void OpenMillages(Session &run)
{
    OpenForAccept<F>(run);
}

template <class F>
void NewTolerance(Session &run)
{
    F &form = Instance<F>();
    run.Retype(form.txtLine1, "PAY TO THE COLLECTOR");
    run.Retype(form.txtTolerance, "5");
}

void Nothing(Session &) {}

// The adjust form open; a failed lookup clears it back to its choice of action.
template <class F>
void BillsToAdjust(Session &run)
{
    BillsAtKnownRates(run);
    Instance<F>().Show();
}

class LookupFaults : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupFaults, AFailedReadIsToldAndTheFormStaysUsable)
{
    const LookupCase &c = GetParam();
    Action a;
    a.name = std::string(c.name) + " lookup";
    a.edition = c.edition;
    a.counted = Count::Statements;
    a.armsItself = true;
    a.prepare = c.prepare;
    a.act = [&](Session &run) {
        run.Arm();
        c.lookUp(run);
        if (run.Disarm())
            c.lookUp(run);
        c.finish(run);
        run.Press();
    };
    a.failure = c.notRead;
    a.success = c.success;
    RunAllFailurePoints(a);
}

const char *kBillNotRead = "The bill could not be read";

INSTANTIATE_TEST_SUITE_P(
    Forms, LookupFaults,
    ::testing::Values(
        LookupCase{"county_payment", Edition::County, Payment<frmReceivePayment>, PaidBill<frmReceivePayment>,
                   PaidAtFace<frmReceivePayment>, kBillNotRead, "Payment Received"},
        LookupCase{"school_payment", Edition::School, Payment<school::frmReceivePayment>,
                   PaidBill<school::frmReceivePayment>, PaidAtFace<school::frmReceivePayment>, kBillNotRead,
                   "Payment Received"},
        LookupCase{"county_void", Edition::County, Receipt<frmVoidReceipt>, ReceiptNumber<frmVoidReceipt>,
                   VoidReason<frmVoidReceipt>, "The receipt could not be read", "Receipt Voided"},
        LookupCase{"school_void", Edition::School, Receipt<school::frmVoidReceipt>,
                   ReceiptNumber<school::frmVoidReceipt>, VoidReason<school::frmVoidReceipt>,
                   "The receipt could not be read", "Receipt Voided"},
        LookupCase{"county_address_change", Edition::County, AddressChange<frmAddressChange>,
                   LookUpBillOne<frmAddressChange>, TypeNewAddress<frmAddressChange>, kBillNotRead,
                   "Address Changed."},
        LookupCase{"school_address_change", Edition::School, AddressChange<school::frmAddressChange>,
                   LookUpBillOne<school::frmAddressChange>, TypeNewAddress<school::frmAddressChange>, kBillNotRead,
                   "Address Changed."},
        LookupCase{"county_adjust", Edition::County, BillsToAdjust<frmAdjustTaxBill>, LookUpBillOneToAdjust<frmAdjustTaxBill>,
                   Reassess<frmAdjustTaxBill>, kBillNotRead, "Adjustment Recorded"},
        LookupCase{"school_adjust", Edition::School, BillsToAdjust<school::frmAdjustTaxBill>, LookUpBillOneToAdjust<school::frmAdjustTaxBill>,
                   Reassess<school::frmAdjustTaxBill>, kBillNotRead, "Adjustment Recorded"},
        LookupCase{"school_interim_adjust", Edition::SchoolInterim1, BillsToAdjust<school_interim::frmAdjustTaxBill>,
                   LookUpBillOneToAdjust<school_interim::frmAdjustTaxBill>,
                   Reassess<school_interim::frmAdjustTaxBill>, kBillNotRead, "Adjustment Recorded"},
        LookupCase{"county_millages", Edition::County, Nothing, OpenMillages<frmMaintainMillages>,
                   NewTolerance<frmMaintainMillages>, "The millages could not be read", "Record Changed"},
        LookupCase{"school_millages", Edition::School, Nothing, OpenMillages<school::frmMaintainMillages>,
                   NewTolerance<school::frmMaintainMillages>, "The millages could not be read", "Record Changed"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
