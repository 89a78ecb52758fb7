#include "ledger/FileUpgrade.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

using core::gcnWritable;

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
    gcnWritable.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
    Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '03/01/2019')");
    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(Index(), 1);
    EXPECT_TRUE(SecondBatchOneRefused());

    // One made twice by two desks before: the file opens as it is, rows and all,
    // and takes the index once the repeat is gone.
    gcnWritable.ExecuteNative("DROP INDEX tbl_DisbDates_DisbNum");
    EXPECT_FALSE(SecondBatchOneRefused());
    EXPECT_NO_THROW(BringFileUpToDate(gcnWritable, GetParam()));
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Count("tbl_DisbDates where DisbNum = 1"), 2);
    Execute("Delete from tbl_DisbDates where DisbDate = '03/02/2019'");
    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(Index(), 1);
}

// The file as it was is kept beside it before its single-byte texts are
// rewritten, once: an opening with nothing left to rewrite copies nothing.
TEST_P(FileUpgrade, SingleByteTextsAreRewrittenOnceWithACopyOfTheFileAsItWasBesideIt)
{
    const auto copies = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto &f : std::filesystem::directory_iterator(db.folder()))
            if (f.path().filename().string().find(" before text conversion ") != std::string::npos)
                found.push_back(f.path());
        return found;
    };
    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_TRUE(copies().empty());

    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "Update TCMaster set Name = cast(X'4D55D14F5A' as text) where rowid = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(Count("TCMaster where Name = 'MUÑOZ'"), 1);
    const std::vector<std::filesystem::path> kept = copies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), std::filesystem::path(db.path()).extension());
    ASSERT_EQ(sqlite3_open_v2(kept[0].c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "Select hex(Name) from TCMaster where rowid = 1", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "4D55D14F5A");
    sqlite3_finalize(st);
    sqlite3_close(raw);

    BringFileUpToDate(gcnWritable, GetParam());
    EXPECT_EQ(copies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Editions, FileUpgrade,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2));

} // namespace
} // namespace ledger
