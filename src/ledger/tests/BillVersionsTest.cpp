#include "ledger/BillVersions.h"

#include "core/Database.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

class BillVersions : public ::testing::Test {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override { fixtures::CloseProgramDatabase(); }
    fixtures::TempDatabase db{Edition::County};
};

TEST_F(BillVersions, TheCurrentVersionIsTheHighestAdjustmentOfThatBillOnly)
{
    // Inserted out of order, and another bill's later version beside them.
    for (const auto &[bill, adjNo, name] : {std::tuple{"   77", 1, "SECOND"}, std::tuple{"   77", 0, "FIRST"},
                                            std::tuple{"   78", 5, "OTHER BILL"}})
        fixtures::Execute("Insert into TCAdjust (BillNo, AdjNo, Name) values (?, ?, ?)", {bill, adjNo, name});
    db::Recordset version;
    ASSERT_TRUE(OpenCurrentVersion(version, gcnDatabase, vb::Variant(std::string("   77"))));
    EXPECT_EQ(version["Name"].text(), "SECOND");
    EXPECT_EQ(version["AdjNo"].toLong(), 1);

    EXPECT_FALSE(OpenCurrentVersion(version, gcnDatabase, vb::Variant(std::string("   79"))));
}

} // namespace
} // namespace ledger
