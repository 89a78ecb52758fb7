// Receiving, voiding and refunding, every statement of each failing in turn.
#include "Harness.h"

#include "frmReceivePayment.h"
#include "frmRefund.h"
#include "frmVoidReceipt.h"

#include "Database.h"

#include <gtest/gtest.h>

using namespace faults;
using namespace forms;

namespace {

// Bill "    1" due 160.00 at face on 05/15/2019, nothing else on it.
void CountyBill(Session &run)
{
    run.Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5");
    std::string amounts;
    for (const char *column : {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face",
                               "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face", "DS2Face",
                               "PS2Face", "S3Face", "DS3Face", "PS3Face"})
        amounts += std::string(amounts.empty() ? "" : ", ") + column + " = 0";
    run.Execute("Update TCMaster set " + amounts);
    run.Execute("Update TCMaster set County = 100, DCounty = 98, PCounty = 110, Twp = 50, DTwp = 49, PTwp = 55, "
                "AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ' where BillNo = '    1'");
}

frmReceivePayment &OpenCountyPayment(Session &run, const std::string &bill)
{
    frmReceivePayment &form = Instance<frmReceivePayment>();
    form.Show();
    run.Retype(form.txtDate, "05/15/2019");
    run.driver.Tab();
    run.driver.Type(form.txtBillNo, bill);
    run.driver.Tab();
    run.form = &form;
    return form;
}

void FillPayment(Session &run, frmReceivePayment &form, const std::string &amount)
{
    run.Retype(form.txtPayor, "O");
    run.driver.Tab();
    run.Retype(form.txtChecknum, "1234");
    run.driver.Tab();
    run.Retype(form.txtAmount, amount);
    run.driver.Tab();
}

void Accept(Session &run) { run.driver.Press(static_cast<frmReceivePayment *>(run.form)->cmdAccept); }

struct PaymentCase {
    const char *name;
    const char *amount;
    std::vector<std::pair<std::string, int>> answers;
};

class PaymentFaults : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(PaymentFaults, EveryStatementOfTheSave)
{
    const PaymentCase &c = GetParam();
    Action a;
    a.name = c.name;
    a.edition = Edition::County;
    a.prepare = [&](Session &run) {
        CountyBill(run);
        FillPayment(run, OpenCountyPayment(run, "1"), c.amount);
    };
    a.act = Accept;
    a.success = "Payment Received";
    a.failure = "The payment was not saved.";
    a.answers = c.answers;
    RunAllFailurePoints(a);
}

INSTANTIATE_TEST_SUITE_P(County, PaymentFaults,
                         ::testing::Values(PaymentCase{"full", "150.00", {}},
                                           PaymentCase{"overage", "153.00", {}},
                                           PaymentCase{"underage", "147.00", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PaymentFaults, RefundEntry)
{
    // The receipt is saved before the refund form opens; the refund row is the action.
    Action a;
    a.name = "refund entry";
    a.edition = Edition::County;
    a.prepare = [](Session &run) {
        CountyBill(run);
        FillPayment(run, OpenCountyPayment(run, "1"), "170.00");
    };
    a.act = Accept;
    a.armsItself = true;
    a.modal = [](Form &f, Session &run) {
        auto &refund = static_cast<frmRefund &>(f);
        auto apply = [&] {
            run.Retype(refund.txtRefund, "20");
            run.driver.Tab();
            run.Retype(refund.txtDesc1, "OVERPAID");
            run.driver.Click(refund.cmdApplyRefund);
        };
        run.Arm();
        apply();
        if (run.Disarm())
            apply();
    };
    a.success = "The total amount of the refund has been applied.";
    a.failure = "The refund was not saved.";
    RunAllFailurePoints(a);
}

// Receipt 201904150017 of bill "    1", paid in the discount period with an
// overage, and a refund row that the void removes.
void CountyReceipt(Session &run)
{
    CountyBill(run);
    run.Execute("Update TCMaster set PayFlag = 'D' where BillNo = '    1'");
    run.Execute("Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, County, DCounty, Twp, DTwp, "
                "Overage, Refund, Payor, Checknum, PayFlag, DisbNum) "
                "values ('100001', '    1', 0, '201904150017', 'SMITH JOHN', '01-001', '04/15/2019', 100, -2, 50, -1, "
                "1.25, 0, 'O', 'CASH', 'D', '201901')");
    run.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Desc1, Refund, DisbNum, RDate) "
                "values ('100001', '    1', 0, '201904150017', 1, 'SMITH JOHN', 'OVERPAID', 12.5, 0, '04/16/2019')");
}

TEST(PaymentFaults, VoidCounty)
{
    Action a;
    a.name = "void receipt (county)";
    a.edition = Edition::County;
    a.prepare = [](Session &run) {
        CountyReceipt(run);
        frmVoidReceipt &form = Instance<frmVoidReceipt>();
        form.Show();
        run.driver.Type(form.txtRecnum, "201904150017");
        run.driver.Keys("KEYED TWICE");
        run.form = &form;
    };
    a.act = [](Session &run) { run.driver.Press(static_cast<frmVoidReceipt *>(run.form)->cmdAccept); };
    a.success = "Receipt Voided";
    a.failure = "The receipt was not voided.";
    RunAllFailurePoints(a);
}

} // namespace
