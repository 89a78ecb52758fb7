// Receiving, voiding and refunding, every statement of each failing in turn.
#include "Harness.h"

#include "frmReceivePayment.h"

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

} // namespace
