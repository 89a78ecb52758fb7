// Cancel pressed while a receipt distribution runs, in every edition's form: the
// batch is rolled back whole (no row copied, none stamped, no date row written
// or moved) and the form says so instead of "complete".
#include "DistributionFixture.h"
#include "core/WritableDatabase.h"
#include "distribution/frmDistributeReceipts.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school_interim/distribution/InterimDistribution.h"

#include "vb/Runtime.h"

#include <functional>

using core::gcnWritable;
using distribution::frmDistributeReceipts;

using namespace forms;
using namespace disttest;

namespace {

struct CancelEdition {
    const char *name;
    Edition edition;
    std::function<frmDistributeReceipts &()> form;
};

class DistributeCancel : public ::testing::WithParamInterface<CancelEdition>, public DistributionTest {
protected:
    DistributeCancel() : DistributionTest(GetParam().edition) {}
};

TEST_P(DistributeCancel, CancelMidRunRollsTheWholeBatchBack)
{
    // Batch 1 stands; batch 1 run again would extend it and move its date.
    gcnWritable.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/01/2019')");
    Receipt("201903010001", {}, "201901");
    for (const char *r : {"201903050001", "201903050002", "201903060001"})
        Receipt(r);
    Void("201903050003");
    // Pressed as the second receipt comes (one row taken), and as the void comes
    // (every receipt taken): either way nothing of the run stays.
    for (const int at : {2, 4}) {
        SCOPED_TRACE(at);
        frmDistributeReceipts &f = GetParam().form();
        f.Show();
        App().SetPaintInterval(std::chrono::milliseconds(0));
        int looks = 0;
        App().SetDoEventsHandler([&] {
            if (++looks == at)
                driver.Click(f.cmdCancel);
        });
        dialogs.ExpectMessage(
            {"The distribution was cancelled; nothing of it was saved.", "Distribute Receipts", vbOKOnly | vbExclamation});
        f.txtDisbDate.SetText("");
        driver.Type(f.txtDisbDate, "03/10/2019");
        f.txtDisbNum.SetText("");
        driver.Type(f.txtDisbNum, "01");
        driver.Click(f.cmdDistribute);
        App().SetDoEventsHandler({});
        EXPECT_EQ(looks, at);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
        EXPECT_EQ(CountOf("Select * from TCVoidDistribution"), 0);
        EXPECT_EQ(CountOf("Select * from TCReceipt where DisbNum = '201901'"), 1);
        EXPECT_EQ(CountOf("Select * from TCVoidReceipt where Trim(DisbNum) = ''"), 1);
        EXPECT_EQ(ledger::ReadLastBatch().date, "03/01/2019");
        EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 1);
    }
}

const CancelEdition kEditions[] = {
    {"County", Edition::County, []() -> frmDistributeReceipts & { return Instance<frmDistributeReceipts>(); }},
    {"CountyInterim1", Edition::CountyInterim1,
     []() -> frmDistributeReceipts & { return Instance<frmDistributeReceipts>(); }},
    {"School", Edition::School, []() -> frmDistributeReceipts & { return Instance<school::frmDistributeReceipts>(); }},
    {"SchoolInterim1", Edition::SchoolInterim1,
     []() -> frmDistributeReceipts & { return Instance<school_interim::frmDistributeReceipts>(); }},
    {"SchoolInterim2", Edition::SchoolInterim2,
     []() -> frmDistributeReceipts & { return Instance<school_interim::frmDistributeReceipts>(); }},
};

INSTANTIATE_TEST_SUITE_P(Editions, DistributeCancel, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<CancelEdition> &i) { return std::string(i.param.name); });

} // namespace
