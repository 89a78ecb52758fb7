// What another program may change between a distribution form's reading of the
// batches and its write: a receipt batch recorded or reversed, a refund
// distributed or its receipt voided, a refund distribution made under the same
// number. Each cell is refused with nothing written (or, where the change does
// not touch what the form decided on, recorded as it stands), and says why.
// The other program is a second connection on the same file.
#include "DistributionFixture.h"
#include "core/WritableDatabase.h"
#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmDistributeReceiptsReversal.h"
#include "distribution/frmDistributeRefunds.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school_interim/distribution/InterimDistribution.h"

#include "vb/Runtime.h"

#include <functional>

using core::gcnWritable;
using distribution::frmDistributeReceipts;
using distribution::frmDistributeReceiptsReversal;
using distribution::frmDistributeRefunds;

using namespace forms;
using namespace disttest;

namespace {

const char *kDone = "Distibution Complete.";
const char *kWarning = "Make sure you have a good backup of your data before reversing any distributions!";

std::string Today() { return vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"); }

class BatchesSinceRead : public DistributionTest {
public:
    BatchesSinceRead() { other.Open(db.connectionString()); }
    ~BatchesSinceRead() override { other.Close(); }

    // What the other program records.
    void OtherBatch(long number, const char *date, const char *disbNum)
    {
        other.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {number, date});
        other.Execute("Update TCReceipt set DisbNum = ? where Trim(DisbNum) = ''", {disbNum});
    }
    void OtherReversal(long number, const char *disbNum)
    {
        other.Execute("Delete from tbl_DisbDates where DisbNum = ?", {number});
        other.Execute("Update TCReceipt set DisbNum = '  ' where DisbNum = ?", {disbNum});
    }
    long Rows(const std::string &table) { return CountOf("Select * from " + table); }
    using DistributionTest::Batch;
    using DistributionTest::Run;

    // The other program.
    db::Connection other;
};

// The receipt distribution: the batches change between the form's opening and Distribute.
struct BatchCell {
    const char *name;
    std::function<void(BatchesSinceRead &)> before; // on file before the form opens
    std::function<void(BatchesSinceRead &)> meanwhile;
    const char *typed;  // the number the collector distributes under
    const char *standing; // what the refusal says stands now
    const char *proposed; // the number the form then proposes
};

class DistributionCells : public BatchesSinceRead, public ::testing::WithParamInterface<BatchCell> {};

TEST_P(DistributionCells, AChangedLastBatchIsRefusedWithNothingWrittenAndTheFormShowsIt)
{
    const BatchCell &c = GetParam();
    Receipt("201903050001", {{"County", Money("100")}});
    c.before(*this);
    frmDistributeReceipts &f = Instance<frmDistributeReceipts>();
    f.Show();
    c.meanwhile(*this);
    const long distributionRows = Rows("TCDistribution"), dateRows = Rows("tbl_DisbDates");
    const std::string receiptBatch = Value("Select * from TCReceipt", "DisbNum");

    dialogs.ExpectMessage({std::string("Another program has recorded or reversed a distribution since this form was "
                                       "opened: ") +
                               c.standing + ". Nothing was distributed: check the date and the number and distribute "
                                            "again.",
                           "Distribute Receipts", vbOKOnly | vbExclamation});
    Run(f, "03/20/2019", c.typed);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(Rows("TCDistribution"), distributionRows);
    EXPECT_EQ(Rows("tbl_DisbDates"), dateRows);
    EXPECT_EQ(Value("Select * from TCReceipt", "DisbNum"), receiptBatch);
    EXPECT_EQ(f.txtDisbNum.Text(), c.proposed);

    // Looked at again, the number the form now proposes distributes.
    dialogs.ExpectMessage(kDone);
    driver.Click(f.cmdDistribute);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates where DisbNum = ?", {std::stol(c.proposed)}), 1);
}

const BatchCell kBatchCells[] = {
    // Two desks both propose #02: the second would have joined the first's filed batch.
    {"AnotherDeskMadeTheNextBatch", [](BatchesSinceRead &t) { t.Batch(1, "03/01/2019"); },
     [](BatchesSinceRead &t) { t.OtherBatch(2, "03/10/2019", "201902"); }, "02",
     "the last distribution is now #02 of 03/10/2019", "03"},
    // A #02 without #01.
    {"AnotherDeskReversedTheLastBatch", [](BatchesSinceRead &t) { t.Batch(1, "03/01/2019"); },
     [](BatchesSinceRead &t) { t.OtherReversal(1, "201901"); }, "02", "there is now no distribution on file", "01"},
    // The first batch of an empty file, made twice.
    {"AnotherDeskMadeTheFirstBatch", [](BatchesSinceRead &) {},
     [](BatchesSinceRead &t) { t.OtherBatch(1, "03/10/2019", "201901"); }, "01",
     "the last distribution is now #01 of 03/10/2019", "02"},
    // A re-run of a batch another desk moved on to a later date.
    {"AnotherDeskReRanTheLastBatch", [](BatchesSinceRead &t) { t.Batch(1, "03/01/2019"); },
     [](BatchesSinceRead &t) { t.other.Execute("Update tbl_DisbDates set DisbDate = '03/15/2019'"); }, "01",
     "the last distribution is now #01 of 03/15/2019", "02"},
};

INSTANTIATE_TEST_SUITE_P(Cells, DistributionCells, ::testing::ValuesIn(kBatchCells),
                         [](const ::testing::TestParamInfo<BatchCell> &i) { return std::string(i.param.name); });

TEST_F(BatchesSinceRead, ReceiptsAndVoidsRecordedSinceTheOpeningAreTakenAsTheyStand)
{
    // The batch decides nothing about its rows until it runs: what stands then is taken.
    Receipt("201903050001", {{"County", Money("100")}});
    frmDistributeReceipts &f = Instance<frmDistributeReceipts>();
    f.Show();
    other.Execute("Insert into TCVoidReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, DisbNum, County) "
                  "values ('100001', '    1', 0, '201903050001', 'SMITH JOHN', 'MAP', 'F', '      ', -100)");
    other.Execute("Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, PayFlag, DisbNum, County) "
                  "values ('100001', '    2', 0, '201903060001', 'JONES', 'MAP', 'F', '      ', 40)");
    dialogs.ExpectMessage(kDone);
    Run(f, "03/20/2019", "01");
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201901'"), 2);
    EXPECT_EQ(CountOf("Select * from TCVoidDistribution where DisbNum = '201901'"), 1);
}

// The reversal undoes only the last batch as it stands.
TEST_F(BatchesSinceRead, AReversalOfABatchNoLongerTheLastIsRefusedAndShowsTheLastOne)
{
    Batch(1, "03/01/2019");
    Receipt("201903050001", {{"County", Money("100")}}, "201901");
    dialogs.ExpectMessage({kWarning, "Reverse Distribution", vbExclamation});
    frmDistributeReceiptsReversal &f = Instance<frmDistributeReceiptsReversal>();
    f.Show();
    ASSERT_EQ(f.txtPrevDisbNum.Text(), "01");

    // Another desk distributes #02 meanwhile: #01 is not the last any more.
    Receipt("201903060001", {{"County", Money("40")}});
    OtherBatch(2, "03/10/2019", "201902");
    dialogs.ExpectMessage({"Another program has recorded or reversed a distribution since this form was opened: the "
                           "last distribution is now #02 of 03/10/2019. Nothing was reversed.",
                           "Reverse Distribution", vbOKOnly | vbExclamation});
    driver.Click(f.cmdDistribute);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(Rows("tbl_DisbDates"), 2);
    EXPECT_EQ(Value("Select * from TCReceipt where Recnum = '201903050001'", "DisbNum"), "201901");
    EXPECT_EQ(f.txtPrevDisbNum.Text(), "02");
    EXPECT_EQ(f.txtPrevDisbDate.Text(), "03/10/2019");

    // Another desk reverses both: nothing stands to be reversed.
    OtherReversal(2, "201902");
    OtherReversal(1, "201901");
    dialogs.ExpectMessage("Another program has recorded or reversed a distribution since this form was opened: there "
                          "is now no distribution on file. Nothing was reversed.");
    driver.Click(f.cmdDistribute);
    EXPECT_EQ(f.txtPrevDisbNum.Text(), "");
    dialogs.ExpectMessage({"There is no distribution to reverse.", "Reverse Distribution", vbOKOnly | vbExclamation});
    driver.Click(f.cmdDistribute);
    EXPECT_EQ(Rows("tbl_DisbDates"), 0);
}

TEST_F(BatchesSinceRead, TheBatchShownReversesWhenNothingChangedButItsReceipts)
{
    // Receipts taken or voided meanwhile do not touch the batch: it is reversed as it stands.
    Batch(1, "03/01/2019");
    Receipt("201903010001", {{"County", Money("100")}}, "201901");
    dialogs.ExpectMessage(kWarning);
    frmDistributeReceiptsReversal &f = Instance<frmDistributeReceiptsReversal>();
    f.Show();
    other.Execute("Update TCReceipt set VDate = '2019-03-20'");
    dialogs.ExpectMessage("Distibution Reversal Complete.");
    driver.Click(f.cmdDistribute);
    EXPECT_EQ(Value("Select * from TCReceipt", "DisbNum"), "  ");
    EXPECT_EQ(Rows("tbl_DisbDates"), 0);
}

// Refund distribution: each Yes acts on the refund only while it is still open,
// and the number only while no other program has used it.
class RefundCells : public BatchesSinceRead {
protected:
    void Refund(const char *recNum, int id, long disbNum)
    {
        gcnWritable.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, City, "
                            "State, ZipCode, Refund, DisbNum, Desc1) values ('100001', '    1', 0, ?, ?, 'MAP', "
                            "'PAYEE', '1 MAIN ST', 'YORK', 'PA', '17401', 12.5, ?, 'OVERPAID')",
                            {recNum, id, disbNum});
    }
    // Opens the form and has the other program act once the refund `recNum` is on the screen.
    frmDistributeRefunds &OpenWith(const std::string &recNum, std::function<void()> meanwhile)
    {
        frmDistributeRefunds &f = Instance<frmDistributeRefunds>();
        f.Show();
        f.txtRecnum.Change = [&f, recNum, meanwhile] {
            if (f.txtRecnum.Text() == recNum)
                meanwhile();
        };
        return f;
    }
    std::string DisbNumOf(const char *recNum) { return Value("Select * from TCRefund where RecNum = ?", "DisbNum", {recNum}); }
};

TEST_F(RefundCells, ARefundAnotherProgramDistributedOrRemovedWhileAskedIsNotDistributedAgain)
{
    Refund("201903010001", 1, 0);
    Refund("201903020001", 1, 0);
    Refund("201903030001", 1, 0);
    // Refund distribution 5 of the other program takes the first refund; the
    // second's receipt is voided, which takes its refund with it.
    frmDistributeRefunds &f = OpenWith("201903010001", [this] {
        other.Execute("Update TCRefund set DisbNum = 5 where RecNum = '201903010001'");
        other.Execute("Delete from TCRefund where RecNum = '201903020001'");
    });
    ASSERT_EQ(f.txtDisbNum.Text(), "1");
    const char *title = "Distribute Refunds";
    dialogs.ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage({"Another program has distributed this refund in Refund Distribution #5. It was not "
                        "distributed again.",
                        title, vbOKOnly | vbExclamation})
        .ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage({"This refund is no longer on file: another program has voided its receipt or applied it "
                        "to payees. It was not distributed.",
                        title, vbOKOnly | vbExclamation})
        // Number 1 now lies below the other program's 5: a batch made after it.
        .ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage("Another program has made Refund Distribution #5 since this form was opened. This refund was "
                       "not distributed; open Distribute Refunds again to distribute it under the next number.");
    driver.Click(f.cmDistributeRefunds);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(DisbNumOf("201903010001"), "5");
    EXPECT_EQ(CountOf("Select * from TCRefund where RecNum = '201903020001'"), 0);
    EXPECT_EQ(DisbNumOf("201903030001"), "0");
}

TEST_F(RefundCells, ANumberAnotherProgramUsedSinceTheOpeningIsRefusedAndTheFormCloses)
{
    Refund("201903010001", 1, 2);
    Refund("201903020001", 1, 0);
    Refund("201903030001", 1, 0);
    Refund("201903040001", 1, 0);
    // This form gives #3 to the first open refund; while the second is asked, the
    // other program makes its own #3 with the third.
    frmDistributeRefunds &f = OpenWith("201903030001", [this] {
        other.Execute("Update TCRefund set DisbNum = 3 where RecNum = '201903040001'");
    });
    ASSERT_EQ(f.txtDisbNum.Text(), "3");
    dialogs.ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage("Refund Distributed in Refund Distribution #3.")
        .ExpectMessage("Do you want to distribute this refund?", vbYes)
        .ExpectMessage({"Another program has made Refund Distribution #3 since this form was opened. This refund was "
                        "not distributed; open Distribute Refunds again to distribute it under the next number.",
                        "Distribute Refunds", vbOKOnly | vbExclamation});
    driver.Click(f.cmDistributeRefunds);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(DisbNumOf("201903020001"), "3");
    EXPECT_EQ(DisbNumOf("201903030001"), "0");
    EXPECT_EQ(DisbNumOf("201903040001"), "3");
}

// A distribution dated after the computer's date, in every edition's form.
struct DatedEdition {
    const char *name;
    Edition edition;
    std::function<frmDistributeReceipts &()> form;
};

class FutureDates : public ::testing::WithParamInterface<DatedEdition>, public DistributionTest {
protected:
    FutureDates() : DistributionTest(GetParam().edition) {}
};

TEST_P(FutureDates, ADateAfterTodayIsRefusedNamingItAndNothingIsWritten)
{
    Receipt("201903050001");
    frmDistributeReceipts &f = GetParam().form();
    f.Show();
    for (const vb::Date date : {vb::Date::today().addDays(1), vb::Date::fromYMD(9999, 12, 31)}) {
        const std::string typed = vb::Format(vb::Variant(date), "mm/dd/yyyy");
        dialogs.ExpectMessage({"Distribution Date " + typed + " is after today's date, " + Today() +
                                   ". Check the date and the computer's clock.",
                               "Enter Distribution Date", vbOKOnly | vbExclamation});
        f.txtDisbDate.SetText("");
        driver.Type(f.txtDisbDate, typed);
        driver.Click(f.cmdDistribute);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 0);
        EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
    }
    // Today itself is a day money can be paid over.
    dialogs.ExpectMessage(kDone);
    f.txtDisbDate.SetText("");
    driver.Type(f.txtDisbDate, Today());
    driver.Click(f.cmdDistribute);
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 1);
}

const DatedEdition kDatedEditions[] = {
    {"County", Edition::County, [] () -> frmDistributeReceipts & { return Instance<frmDistributeReceipts>(); }},
    {"CountyInterim1", Edition::CountyInterim1,
     [] () -> frmDistributeReceipts & { return Instance<frmDistributeReceipts>(); }},
    {"School", Edition::School, [] () -> frmDistributeReceipts & { return Instance<school::frmDistributeReceipts>(); }},
    {"SchoolInterim1", Edition::SchoolInterim1,
     [] () -> frmDistributeReceipts & { return Instance<school_interim::frmDistributeReceipts>(); }},
    {"SchoolInterim2", Edition::SchoolInterim2,
     [] () -> frmDistributeReceipts & { return Instance<school_interim::frmDistributeReceipts>(); }},
};

INSTANTIATE_TEST_SUITE_P(Editions, FutureDates, ::testing::ValuesIn(kDatedEditions),
                         [](const ::testing::TestParamInfo<DatedEdition> &i) { return std::string(i.param.name); });

} // namespace
