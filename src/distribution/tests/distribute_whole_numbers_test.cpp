// A receipt's and a void's version number as the column admits it, at and past
// the edges of the programs' 32-bit whole numbers, through every edition's
// distribution run, its file and the reversal: the batch row holds the number
// as stored, the file refuses it naming the receipt (its two digits cannot
// hold it), and no step stops with the runtime's bare word.
#include "DistributionFixture.h"
#include "core/WritableDatabase.h"
#include "distribution/frmCreateDistributionFile.h"
#include "distribution/frmDistributeReceipts.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "school_interim/distribution/InterimDistribution.h"
#include "ledger/Distributions.h"

#include "vb/Runtime.h"

#include <functional>

using core::gcnWritable;
using distribution::frmCreateDistributionFile;
using distribution::frmDistributeReceipts;

using namespace forms;
using namespace disttest;
namespace fs = std::filesystem;

namespace {

struct WholeEdition {
    const char *name;
    Edition edition;
    // Districts "06" and "11" write the comma-separated file beside the fixed one.
    const char *district;
    std::function<frmDistributeReceipts &()> form;
};

class DistributeWholeNumbers : public ::testing::WithParamInterface<WholeEdition>, public DistributionTest {
protected:
    DistributeWholeNumbers() : DistributionTest(GetParam().edition, GetParam().district) {}

    // Rows of `table` whose batch row holds the very number its source row does.
    long CopiedWhole(const char *source, const char *target)
    {
        return CountOf(std::string("Select s.Recnum from ") + source + " s, " + target +
                       " d where s.Recnum = d.Recnum and s.AdjNo = d.AdjNo and d.DisbNum = '201901'");
    }
    // The distribution files of any edition under the test's folder (the home folder is in it).
    std::vector<std::string> FilesWritten()
    {
        std::vector<std::string> found;
        for (const fs::directory_entry &e : fs::recursive_directory_iterator(Folder()))
            if (e.is_regular_file() && e.path().extension() == ".txt")
                found.push_back(e.path().string());
        return found;
    }
};

TEST_P(DistributeWholeNumbers, AVersionNumberReachesTheBatchAsStoredAndTheFileNamesItsReceipt)
{
    // The edges of the 32 bits and past them; 7 is a version the file writes.
    const char *const kStored[] = {"2147483647", "2147483648", "1099511627776", "-2147483649"};
    for (const char *stored : kStored) {
        SCOPED_TRACE(stored);
        for (const char *t : {"TCReceipt", "TCVoidReceipt", "TCDistribution", "TCVoidDistribution", "tbl_DisbDates"})
            gcnWritable.Execute(std::string("Delete from ") + t);
        Receipt("201903050001");
        Receipt("201903050002");
        Void("201903050003");
        gcnWritable.ExecuteNative(std::string("UPDATE TCReceipt SET AdjNo = ") + stored +
                                  " WHERE Recnum = '201903050002'");
        gcnWritable.ExecuteNative(std::string("UPDATE TCReceipt SET AdjNo = 7 WHERE Recnum = '201903050001'"));
        gcnWritable.ExecuteNative(std::string("UPDATE TCVoidReceipt SET AdjNo = ") + stored);

        frmDistributeReceipts &f = GetParam().form();
        f.Show();
        dialogs.ExpectMessage({"Distibution Complete.", "Distribute Receipts", vbOKOnly});
        Run(f, "03/05/2019", "01");
        dialogs.Verify();
        EXPECT_EQ(CopiedWhole("TCReceipt", "TCDistribution"), 2);
        EXPECT_EQ(CopiedWhole("TCVoidReceipt", "TCVoidDistribution"), 1);
        EXPECT_EQ(CountOf("Select * from TCReceipt where DisbNum = '201901'"), 2);
        EXPECT_EQ(CountOf("Select * from TCVoidReceipt where DisbNum = '201901'"), 1);

        // The void goes first in the file: it is the receipt named.
        const std::string shown = Value("Select AdjNo from TCVoidDistribution", "AdjNo");
        dialogs.ExpectMessage({"The distribution file was not created.\r\nReceipt # 201903050003 has adjustment "
                               "number " + shown + ", more than the two digits the file holds.",
                               "Create Distribution File", vbOKOnly | vbCritical});
        frmCreateDistributionFile &file = Instance<frmCreateDistributionFile>();
        file.Show();
        file.txtDisbNum.SetText("");
        driver.Type(file.txtDisbNum, "01");
        driver.Click(file.cmdCreate);
        dialogs.Verify();
        EXPECT_EQ(FilesWritten(), std::vector<std::string>{});
        App().Reset();

        // Undone whole: the receipts wait again with their numbers as stored.
        EXPECT_EQ(ledger::ReverseLastDistribution(ledger::ReadLastBatch()).status, ledger::BatchStatus::Done);
        EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
        EXPECT_EQ(CountOf("Select * from TCVoidDistribution"), 0);
        EXPECT_EQ(CountOf(std::string("Select * from TCReceipt where Trim(DisbNum) = '' and AdjNo = ") + stored), 1);
        EXPECT_EQ(CountOf(std::string("Select * from TCVoidReceipt where Trim(DisbNum) = '' and AdjNo = ") + stored),
                  1);
    }
}

const WholeEdition kEditions[] = {
    {"County", Edition::County, "13", []() -> frmDistributeReceipts & { return Instance<frmDistributeReceipts>(); }},
    {"CountyInterim1", Edition::CountyInterim1, "13",
     []() -> frmDistributeReceipts & { return Instance<frmDistributeReceipts>(); }},
    {"School", Edition::School, "13",
     []() -> frmDistributeReceipts & { return Instance<school::frmDistributeReceipts>(); }},
    {"SchoolDistrict06", Edition::School, "06",
     []() -> frmDistributeReceipts & { return Instance<school::frmDistributeReceipts>(); }},
    {"SchoolInterim1", Edition::SchoolInterim1, "13",
     []() -> frmDistributeReceipts & { return Instance<school_interim::frmDistributeReceipts>(); }},
    {"SchoolInterim2", Edition::SchoolInterim2, "13",
     []() -> frmDistributeReceipts & { return Instance<school_interim::frmDistributeReceipts>(); }},
};

INSTANTIATE_TEST_SUITE_P(Editions, DistributeWholeNumbers, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<WholeEdition> &i) { return std::string(i.param.name); });

} // namespace
