// What follows a save: the refresh of an open query and the list of states of
// the refund form a payment opens read the database after the commit. Every statement of the
// whole press fails in turn, the reads after the commit included: each run
// either saved the action whole and said so, or saved nothing and told what was
// not saved, and no run was ended by an error.
#include "AfterSave.h"
#include "PaymentEntry.h"

#include "payments/frmReceivePayment.h"
#include "payments/frmVoidReceipt.h"
#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school_interim/frmReceivePayment.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

using core::gbQueryReceiptsOpen;
using core::gbQueryTCOpen;
using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {

class AfterSaveFaults : public ::testing::TestWithParam<AfterSaveCase> {};

TEST_P(AfterSaveFaults, WholeOrNothingThroughTheReadsThatFollow) { RunAfterSave(GetParam()); }

// The taxpayer query open on the bills, bill "    2" paid at face.
void PaymentWithTheQueryOpen(Session &run)
{
    OneBillDue(run);
    frmQueryTC &query = Instance<frmQueryTC>();
    query.Show();
    run.driver.Click(query.optName);
    run.driver.Type(query.txtName, "A");
    run.driver.Click(query.cmdSearch);
    EnterPayment<frmReceivePayment>(run, "2", "100.00");
}

// In place of the school taxpayer query's refresh, a read of the bills, as that
// refresh is.
void SchoolPaymentWithTheQueryOpen(Session &run)
{
    OneBillDue(run);
    gbQueryTCOpen = true;
    run.handOffs.requeryTaxpayerQuery = [] { gcnWritable.Execute("Select * from TCMaster order by BillNo"); };
    EnterPayment<school::frmReceivePayment>(run, "2", "100.00");
}

// A refund of 12.50: the refund form opens on the saved receipt and reads its
// list of states, and is put aside. Its rows, and the rest of the refund given
// to the owner when it is closed with some left, are its own unit of work after
// the receipt's (the refund tests'), not part of the payment's.
template <class PaymentForm>
void PaymentWithARefund(Session &run)
{
    OneBillDue(run);
    EnterPayment<PaymentForm>(run, "2", "112.50");
    run.dialogs.modal = [](Form &refund) { refund.Hide(); };
}

template <class VoidForm>
void Void(Session &run)
{
    VoidForm &form = Instance<VoidForm>();
    form.Show();
    run.driver.Type(form.txtRecnum, "201905150001");
    run.driver.Type(form.txtReason, "WRONG BILL");
    run.driver.Tab();
    run.button = &form.cmdAccept;
}

void CountyVoidWithTheQueryOpen(Session &run)
{
    ReceiptOf(run, "County", "Twp");
    frmQueryReceipts &query = Instance<frmQueryReceipts>();
    query.Show();
    run.driver.Click(query.optRecNum);
    run.driver.Type(query.txtRecNum, "201905150001");
    run.driver.Click(query.cmdSearch);
    Void<frmVoidReceipt>(run);
}

// In place of the school receipt query's refresh, a read of the receipts, as
// that refresh is.
void SchoolVoidWithTheQueryOpen(Session &run)
{
    ReceiptOf(run, "School", "School1");
    gbQueryReceiptsOpen = true;
    run.handOffs.requeryReceiptQuery = [] { gcnWritable.Execute("Select * from TCReceipt order by RecNum"); };
    Void<school::frmVoidReceipt>(run);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, AfterSaveFaults,
    ::testing::Values(AfterSaveCase{"county_payment", Edition::County, PaymentWithTheQueryOpen, "Payment Received",
                                    "The payment was not saved."},
                      AfterSaveCase{"school_payment", Edition::School, SchoolPaymentWithTheQueryOpen,
                                    "Payment Received", "The payment was not saved."},
                      AfterSaveCase{"county_interim_refund", Edition::CountyInterim1,
                                    PaymentWithARefund<frmReceivePayment>, "Payment Received",
                                    "The payment was not saved."},
                      AfterSaveCase{"interim_refund", Edition::SchoolInterim1,
                                    PaymentWithARefund<school_interim::frmReceivePayment>, "Payment Received",
                                    "The payment was not saved."},
                      AfterSaveCase{"county_void", Edition::County, CountyVoidWithTheQueryOpen, "Receipt Voided",
                                    "The receipt was not voided."},
                      AfterSaveCase{"school_void", Edition::School, SchoolVoidWithTheQueryOpen, "Receipt Voided",
                                    "The receipt was not voided."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
