#include "ledger/FileUpgrade.h"

#include "core/Database.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

using fixtures::Count;
using fixtures::Execute;

class FileUpgrade : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    long Index() { return Count("sqlite_master where type = 'index' and name = 'tbl_DisbDates_DisbNum'"); }
    bool SecondBatchOneRefused()
    {
        try {
            Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/02/2019')");
            return false;
        } catch (const std::exception &) {
            return true;
        }
    }

    fixtures::TempDatabase db{GetParam()};
};

TEST_P(FileUpgrade, AFileWithoutTheUniqueBatchNumberGetsItAndAFileThatRepeatsOneStillOpens)
{
    // A new file has it.
    EXPECT_EQ(Index(), 1);
    // An older file does not: it gets it, and a batch is then recorded once only.
    gcnDatabase.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
    Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/01/2019')");
    BringFileUpToDate(gcnDatabase, GetParam());
    EXPECT_EQ(Index(), 1);
    EXPECT_TRUE(SecondBatchOneRefused());

    // One made twice by two desks before: the file opens as it is, rows and all,
    // and takes the index once the repeat is gone.
    gcnDatabase.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
    EXPECT_FALSE(SecondBatchOneRefused());
    EXPECT_NO_THROW(BringFileUpToDate(gcnDatabase, GetParam()));
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Count("tbl_DisbDates where DisbNum = 1"), 2);
    Execute("Delete from tbl_DisbDates where DisbDate = '03/02/2019'");
    BringFileUpToDate(gcnDatabase, GetParam());
    EXPECT_EQ(Index(), 1);
}

INSTANTIATE_TEST_SUITE_P(Editions, FileUpgrade,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2));

} // namespace
} // namespace ledger
