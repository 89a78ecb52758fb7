/*
 * Checks how a bill and its current version are opened from the database, and that source outside
 * the ledger folder does not spell out the read by bill number itself. The database tests insert
 * their own rows into a temporary file and look them up through a recordset that is reused from
 * one lookup to the next. The last test opens no database: it searches the program's source text
 * with a pattern.
 */
#include "ledger/BillVersions.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "SourceWalk.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using core::gcnWritable;

namespace ledger {
namespace {

// Each test gets its own fixture object and so its own database. TearDown runs before db is
// destroyed, so the program's connection is closed while the temporary database still exists.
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
    ASSERT_TRUE(OpenCurrentVersion(version, gcnWritable, vb::Variant(std::string("   77"))));
    EXPECT_EQ(version["Name"].text(), "SECOND");
    EXPECT_EQ(version["AdjNo"].toLong(), 1);

    // Bill 79 has no versions, so the lookup reports false even though the recordset was already
    // open on bill 77.
    EXPECT_FALSE(OpenCurrentVersion(version, gcnWritable, vb::Variant(std::string("   79"))));
}

TEST_F(BillVersions, ABillIsOpenedByItsNumberInPlaceAndByItsControlOnlyWhenItStillCarriesIt)
{
    // Both bills carry control 012345, so a lookup that went by control alone could not tell them
    // apart.
    fixtures::Execute("Insert into TCMaster (Control, BillNo, Name) values ('012345', '   77', 'FIRST')");
    fixtures::Execute("Insert into TCMaster (Control, BillNo, Name) values ('012345', '   78', 'SECOND')");
    db::Recordset bill;
    ASSERT_TRUE(OpenBill(bill, gcnWritable, vb::Variant(std::string("   77"))));
    // The forms keep a second name for the bill they show: it follows the next lookup.
    db::Recordset shown = bill;
    ASSERT_TRUE(OpenBill(bill, gcnWritable, vb::Variant(std::string("   78"))));
    EXPECT_EQ(shown["Name"].text(), "SECOND");
    EXPECT_FALSE(OpenBill(bill, gcnWritable, vb::Variant(std::string("   79"))));
    EXPECT_TRUE(bill.Eof());

    struct Case {
        const char *billNo, *control;
        // A bill is found only when number and control match the same row: 77 with 012346 fails on
        // the control, 79 with 012345 on the number.
        bool found;
    } cases[] = {{"   77", "012345", true}, {"   77", "012346", false}, {"   79", "012345", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.billNo) + " " + c.control);
        EXPECT_EQ(OpenBill(bill, gcnWritable, vb::Variant(std::string(c.billNo)), vb::Variant(std::string(c.control))),
                  c.found);
    }
}

// The bill read by its number has one home, here: a form or report that wrote
// it again would miss the next mend of it. Split literals are joined first.
TEST(BillReads, NoSourceOutsideTheLedgerReadsABillByItsNumberItself)
{
    // Case is ignored, the underscore in the column name is optional, and \s also matches line
    // breaks, so a query laid out over several lines is still found.
    const std::regex read(R"(from\s+TCMaster\s+where\s+Bill_?No\s*=)", std::regex::icase);
    std::vector<std::string> spelled;
    bool ledgerSpellsIt = false;
    const int scanned = sourcewalk::WalkSources([&](const std::filesystem::path &relative, const std::string &source) {
        if (!std::regex_search(source, read))
            return;
        // The first part of the relative path is the top folder, which decides whether a match is
        // expected or is listed as a stray.
        if (*relative.begin() == "ledger")
            ledgerSpellsIt = true;
        else
            spelled.push_back(relative.string());
    });
    // A walk that found few or no files would leave the list of strays empty and pass without
    // having checked anything.
    EXPECT_GT(scanned, 100);
    EXPECT_TRUE(ledgerSpellsIt) << "the pattern no longer finds the ledger's own read";
    EXPECT_EQ(spelled, std::vector<std::string>{});
}

} // namespace
} // namespace ledger
