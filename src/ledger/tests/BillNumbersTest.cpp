/*
 * Checks how typed bill numbers become the five-character keys used for lookup, and how the next
 * number for an added bill is chosen. The formatting checks need no database. The counter checks
 * run on a temporary one, where the stored counter and the bills on file together decide the next
 * free number, and advancing the counter is a separate step after that.
 */
#include "ledger/BillNumbers.h"

#include "core/Database.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <utility>

namespace ledger {
namespace {

TEST(BillNumbers, DigitsAreRightJustifiedAndOtherTextIsNeverReadAsANumber)
{
    struct Case {
        // Digits lose their leading zeros and are padded to five places, so "00123" gives "  123";
        // text such as "1E3" is only padded, and "123456" is kept whole rather than cut.
        const char *typed, *lookedUp;
    } cases[] = {
        {"42", "   42"},   {"00123", "  123"}, {"  123", "  123"}, {"123  ", "  123"}, {" 12 ", "   12"},
        {"", "     "},     {"A0012", "A0012"}, {"X12", "  X12"},   {"12.7", " 12.7"},  {"1E3", "  1E3"},
        {"O'N", "  O'N"},  {"123456", "123456"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BillNumberForLookup(c.typed), c.lookedUp) << '"' << c.typed << '"';
    EXPECT_EQ(AddedBillNumber(12), "A0012");
    EXPECT_EQ(AddedBillNumber(9999), "A9999");
    // An added bill's typed digits are made four places, or kept when longer.
    for (const auto &[digits, lookedUp] : {std::pair{"7", "A0007"}, {"0012", "A0012"}, {"12345", "A12345"}})
        EXPECT_EQ(AddedBillNumberForLookup(digits), lookedUp) << digits;
}

class AddedBills : public ::testing::Test {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override { fixtures::CloseProgramDatabase(); }
    fixtures::TempDatabase db{Edition::County};
};

TEST_F(AddedBills, TheCounterPassesOverNumbersOnFileAndMovesPastTheOneUsed)
{
    // Bills starting with A are cleared first, so that only the two inserted below can make the
    // counter skip.
    fixtures::Execute("Delete from TCMaster where BillNo like 'A%'");
    fixtures::Execute("Delete from TCBillNum");
    fixtures::Execute("Insert into TCBillNum (BillNum) values (7)");
    fixtures::Execute("Insert into TCMaster (BillNo, Control) values ('A0007', '000001')");
    fixtures::Execute("Insert into TCMaster (BillNo, Control) values ('A0008', '000002')");
    // The counter says 7, but A0007 and A0008 are taken, so the search stops at 9.
    ASSERT_EQ(NextFreeAddedBill(), 9);
    EXPECT_TRUE(BillOnFile("A0008"));
    EXPECT_FALSE(BillOnFile("A0009"));

    AdvanceAddedBillCounter(9);
    EXPECT_EQ(fixtures::Value("Select BillNum from TCBillNum").toLong(), 10);
    // A missing counter row starts at 1 and is written when the bill is added.
    fixtures::Execute("Delete from TCBillNum");
    fixtures::Execute("Delete from TCMaster where BillNo like 'A%'");
    EXPECT_EQ(NextFreeAddedBill(), 1);
    AdvanceAddedBillCounter(1);
    EXPECT_EQ(fixtures::Count("TCBillNum"), 1);
    EXPECT_EQ(fixtures::Value("Select BillNum from TCBillNum").toLong(), 2);
}

TEST_F(AddedBills, NoNumberIsOfferedOnceTheyEndAtA9999)
{
    // This changes an existing counter row; without one, numbering would start at 1 and never
    // reach the limit.
    fixtures::Execute("Update TCBillNum set BillNum=9999");
    fixtures::Execute("Insert into TCMaster (BillNo, Control) values ('A9999', '000001')");
    EXPECT_EQ(NextFreeAddedBill(), std::nullopt);
}

} // namespace
} // namespace ledger
