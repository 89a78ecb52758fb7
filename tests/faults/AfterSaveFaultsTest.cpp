// What follows a save: the refresh of an open query and the list of states of
// the refund form a payment opens read the database after the commit. Every statement of the
// whole press fails in turn, the reads after the commit included: each run
// either saved the action whole and said so, or saved nothing and told what was
// not saved, and no run was ended by an error.
#include "Harness.h"
#include "PaymentEntry.h"

#include "frmReceivePayment.h"
#include "frmVoidReceipt.h"
#include "queries/frmQueryReceipts.h"
#include "queries/frmQueryTC.h"
#include "school/payments/QueryLinks.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school_interim/frmReceivePayment.h"

#include "Database.h"
#include "Globals.h"
#include "ProgramEdition.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

using namespace faults;
using namespace forms;

namespace {

struct AfterSaveCase {
    const char *name;
    Edition edition;
    // Fixture data, the query open and the form filled in, up to the press.
    void (*prepare)(Session &);
    const char *success, *failure;
};

std::string Bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AfterSaveFaults : public ::testing::TestWithParam<AfterSaveCase> {};

TEST_P(AfterSaveFaults, WholeOrNothingThroughTheReadsThatFollow)
{
    const AfterSaveCase &c = GetParam();
    fixtures::TempDatabase database(c.edition, 3);
    const std::string pristine = Bytes(database.path());
    Dump before, clean;
    int statements = 0, points = 0;
    // Run 0 without a fault; run n with statement n failing.
    for (int n = 0; n == 0 || n <= statements; ++n) {
        SCOPED_TRACE(std::string(c.name) + ", failure point " + std::to_string(n));
        std::ofstream(database.path(), std::ios::binary | std::ios::trunc) << pristine;
        App().Reset();
        SetProgramEdition(c.edition);
        ResetGlobalState();
        {
            MdiForm main("frmMain");
            main.EndDesign();
            main.Show();
            RecordingDialogs dialogs;
            forms::testing::FormDriver driver;
            Session run{database, dialogs, driver, database.folder()};
            gcnDatabase.Open(database.connectionString());
            c.prepare(run);
            before = DumpDatabase(database.path());
            dialogs.prompts.clear();
            std::optional<Tally> tally;
            std::optional<Armed> armed;
            if (n)
                armed.emplace(Count::Statements, n);
            else
                tally.emplace();
            try {
                run.Press();
            } catch (const std::exception &e) {
                ADD_FAILURE() << "an error left the form: " << e.what();
            }
            if (tally)
                statements = tally->statements();
            const bool fired = armed && armed->Fired();
            armed.reset();
            tally.reset();
            const Dump after = DumpDatabase(database.path());
            if (!n) {
                clean = after;
                EXPECT_NE(clean, before) << "the action saved nothing";
            }
            EXPECT_TRUE(!n || fired) << "statement " << n << " of " << statements << " was not reached";
            if (after == clean) {
                EXPECT_TRUE(dialogs.Saw(c.success)) << "saved but not said; said " << dialogs.Said();
            } else {
                EXPECT_EQ(after, before) << "left half saved";
                EXPECT_TRUE(dialogs.Saw(c.failure)) << "not saved and not told; said " << dialogs.Said();
                EXPECT_FALSE(dialogs.Saw(c.success)) << "a success message after a failure";
            }
            App().Reset();
            gcnDatabase.Close();
            points += n ? 1 : 0;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(points, 0);
    school::Queries().RequeryReceipts = nullptr;
    school::Queries().RequeryTaxpayers = nullptr;
}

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

// The school query forms are the shell's; the link's work is a read of the
// bills, as the query's own refresh is.
void SchoolPaymentWithTheQueryOpen(Session &run)
{
    OneBillDue(run);
    gbQueryTCOpen = true;
    school::Queries().RequeryTaxpayers = [] { gcnDatabase.Execute("Select * from TCMaster order by BillNo"); };
    EnterPayment<school::frmReceivePayment>(run, "2", "100.00");
}

// A refund of 12.50: the refund form opens on the saved receipt and reads its
// list of states; the collector closes it.
template <class PaymentForm>
void PaymentWithARefund(Session &run)
{
    OneBillDue(run);
    EnterPayment<PaymentForm>(run, "2", "112.50");
    run.dialogs.modal = [](Form &refund) { refund.Unload(); };
}

// Receipt 201905150001 of bill "    1", the receipt query open on it.
void ReceiptOf(Session &run, const char *columns, const char *values)
{
    run.Execute("Update TCMaster set PayFlag = 'F' where BillNo = '    1'");
    run.Execute(std::string("Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, Payor, "
                            "Checknum, PayFlag, DisbNum, Overage, Refund") +
                columns + ") values ('000001', '    1', 0, '201905150001', 'SMITH JOHN', '01-001', '05/15/2019', " +
                "'O', 'CASH', 'F', '      ', 0, 0" + values + ")");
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
    ReceiptOf(run, ", County, Twp", ", 60, 40");
    frmQueryReceipts &query = Instance<frmQueryReceipts>();
    query.Show();
    run.driver.Click(query.optRecNum);
    run.driver.Type(query.txtRecNum, "201905150001");
    run.driver.Click(query.cmdSearch);
    Void<frmVoidReceipt>(run);
}

// The school query forms are the shell's; the link's work is a read of the
// receipts, as the query's own refresh is.
void SchoolVoidWithTheQueryOpen(Session &run)
{
    ReceiptOf(run, ", School, School1", ", 60, 40");
    gbQueryReceiptsOpen = true;
    school::Queries().RequeryReceipts = [] { gcnDatabase.Execute("Select * from TCReceipt order by RecNum"); };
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
