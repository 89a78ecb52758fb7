#include "ledger/StoredFlags.h"
#include "ledger/AmountsDue.h"
#include "ledger/Distributions.h"
#include "ledger/StoredNumbers.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include "tools/Schema.h"

#include <gtest/gtest.h>

#include <functional>

using core::gcnWritable;

namespace ledger::flag {
namespace {

using fixtures::Execute;
using fixtures::Value;

TEST(StoredFlag, EachShapeReadsAsOneLetter)
{
    struct Case {
        vb::Variant stored;
        const char *letter;
    } cases[] = {
        {vb::Null, " "},  {vb::Variant(), " "}, {"", " "},     {" ", " "},   {"   ", " "},
        {"F", "F"},       {"f", "F"},           {" F", "F"},   {"F ", "F"},  {"  f  ", "F"},
        {"x", "X"},       {"a", "A"},           {" A", "A"},   {"A ", "A"},  {"i", "I"},
        // No letter: read as such everywhere, neither blank nor any letter.
        {"FX", "FX"},     {"q", "Q"},           {"\n", "\n"},  {"\tF", "\tF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("[" + c.stored.text() + "]");
        EXPECT_EQ(Letter(c.stored), c.letter);
        EXPECT_EQ(IsBlank(c.stored), std::string(c.letter) == " ");
        EXPECT_EQ(IsPaidInFull(c.stored), std::string("DFP").find(c.letter) != std::string::npos &&
                                              std::string(c.letter).size() == 1 && std::string(c.letter) != " ");
        EXPECT_EQ(IsExonerated(c.stored), std::string(c.letter) == "X");
        EXPECT_EQ(IsAdjusted(c.stored), std::string(c.letter) == "A");
        EXPECT_EQ(HasChangedAddress(c.stored), std::string(c.letter) == "A");
    }
}

class StoredFlags : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override { fixtures::CloseProgramDatabase(); }
    fixtures::TempDatabase db{GetParam()};
};

// Every flag column with letters of the schema: a new file takes its letters
// as written, the blank flag as Null, "" or " ", and a value that is no letter
// (read so by its bytes and by the rule alike), and refuses every other shape
// of a letter; any tool writing the file is held to it.
TEST_P(StoredFlags, ANewFileTakesEachFlagOnlyInTheShapeItReadsAs)
{
    const std::vector<FlagColumn> columns = FlagColumns(GetParam());
    ASSERT_FALSE(columns.empty());
    // Every flag of the schema but BTFlag, read by its bytes ("b" a township).
    for (const setup::TableDef &t : setup::tables())
        for (const setup::ColumnDef &c : setup::columnsFor(t, GetParam())) {
            if (c.kind != setup::Kind::Flag || c.name == "BTFlag")
                continue;
            EXPECT_TRUE(std::any_of(columns.begin(), columns.end(),
                                    [&](const FlagColumn &f) { return f.table == t.name && f.column == c.name; }))
                << t.name << "." << c.name;
        }
    for (const FlagColumn &f : columns) {
        SCOPED_TRACE(f.table + "." + f.column);
        const std::string insert = "Insert into " + f.table + " (" + f.column + ") values (?)";
        std::vector<vb::Variant> admitted = {vb::Null, "", " ", "ZZ", "\xC3\x89 ", "1"};
        for (char letter : f.letters) admitted.push_back(std::string(1, letter));
        for (const vb::Variant &v : admitted) EXPECT_NO_THROW(gcnWritable.Execute(insert, {v})) << v.text();
        const char letter = f.letters[0];
        const std::string small(1, char(letter - 'A' + 'a'));
        for (const std::string &shape : {small, " " + std::string(1, letter), std::string(1, letter) + " ",
                                         std::string("  ")})
            EXPECT_THROW(gcnWritable.Execute(insert, {shape}), vb::Error) << "[" << shape << "]";
    }
}

// A file of an earlier set-up (no CHECK on its flags) holding every shape: the
// look counts by column what is no letter, and rewrites nothing (the readers
// read every shape by the rule, and stop at what is no letter).
TEST_P(StoredFlags, AFileHoldingOtherShapesIsCountedAndLeftAsStored)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    const std::vector<FlagColumn> columns = FlagColumns(GetParam());
    for (const FlagColumn &f : columns)
        gcnWritable.ExecuteNative("DELETE FROM " + f.table);
    const std::vector<std::string> noLetters = {"ZZ", "X\n", "\tA"};
    for (const FlagColumn &f : columns) {
        const std::string letter(1, f.letters.back());
        const std::string insert = "Insert into " + f.table + " (" + f.column + ") values (?)";
        for (const std::string &shape : {std::string(1, char(letter[0] - 'A' + 'a')), " " + letter, letter + " ",
                                         std::string("   "), letter})
            Execute(insert, {shape});
        for (const std::string &shape : noLetters)
            Execute(insert, {shape});
    }
    const FlagsFound found = FlagsNoLetter(gcnWritable, GetParam());
    EXPECT_FALSE(found.failed) << found.why;
    ASSERT_EQ(found.unreadable.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const FlagColumn &f = columns[i];
        SCOPED_TRACE(f.table + "." + f.column);
        EXPECT_EQ(found.unreadable[i].column, f.table + "." + f.column);
        EXPECT_EQ(found.unreadable[i].rows, long(noLetters.size()));
        const std::string letter(1, f.letters.back());
        EXPECT_EQ(Value("Select count(*) from " + f.table + " where " + f.column + " = ?", {" " + letter}).whole(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, StoredFlags,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2));

class AdjustedShapes : public ::testing::Test {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override { fixtures::CloseProgramDatabase(); }
    fixtures::TempDatabase db{Edition::County};
};

// An adjusted bill whose AdjFlag another program stored as "a", "A " or " A"
// is priced at its current version, as "A" is.
TEST_F(AdjustedShapes, ABillAdjustedInAnyShapeIsPricedAtItsVersion)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    Execute("Insert into TCMaster (BillNo, Control, County, DCounty, PCounty) values ('  700', '000700', 100, 98, 110)");
    Execute("Insert into TCAdjust (BillNo, Control, AdjNo, County, DCounty, PCounty, AdjFlag) "
            "values ('  700', '000700', 1, 110, 108, 121, 'A')");
    for (const char *stored : {"A", "a", "A ", " A", " a "}) {
        SCOPED_TRACE(std::string("[") + stored + "]");
        Execute("Update TCMaster set AdjFlag = ? where BillNo = '  700'", {stored});
        const BillState s = ReadBillState(core::gcnDatabase, "  700");
        EXPECT_EQ(s.adjFlag, "A");
        EXPECT_EQ(s.adjNo, 1);
        EXPECT_EQ(s.amounts.face[0], vb::Currency(110));
    }
}

// A version number the column admits beyond the programs' whole numbers is said
// naming the column and the bill, not as the runtime's bare "Overflow".
TEST_F(AdjustedShapes, AVersionBeyondTheWholeNumbersIsSaidByColumnAndBill)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    Execute("Insert into TCMaster (BillNo, Control, AdjFlag) values ('  701', '000701', 'A')");
    for (const char *stored : {"1099511627776", "1e300"}) {
        SCOPED_TRACE(stored);
        Execute("Delete from TCAdjust");
        gcnWritable.ExecuteNative(std::string("Insert into TCAdjust (BillNo, Control, AdjNo) values ('  701', "
                                              "'000701', ") +
                                  stored + ")");
        try {
            ReadBillState(core::gcnDatabase, "  701");
            ADD_FAILURE() << "read";
        } catch (const vb::Error &e) {
            EXPECT_EQ(e.number(), vb::ErrorNumber::Overflow);
            EXPECT_NE(std::string(e.what()).find("TCAdjust.AdjNo of bill   701"), std::string::npos) << e.what();
        }
    }
}

// The refund distribution's next number and a batch's number, beyond the
// programs' whole numbers, are said by their column and row.
TEST_F(AdjustedShapes, ABatchNumberBeyondTheWholeNumbersIsSaidByColumnAndRow)
{
    gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    struct Case {
        const char *sql;
        std::function<void()> read;
        const char *named;
    } cases[] = {
        {"Insert into TCRefund (RecNum, RecNumID, DisbNum) values ('201905010001', 1, 1099511627776)",
         [] { NextRefundDistributionNumber(); }, "TCRefund.DisbNum of the last refund distribution"},
        {"Insert into tbl_DisbDates (DisbNum, DisbDate) values (1e300, '2019-05-01')", [] { ReadLastBatch(); },
         "tbl_DisbDates.DisbNum of the last distribution"},
        {"Insert into TCRefund (RecNum, RecNumID, DisbNum) values ('201905010002', 1099511627776, 0)",
         [] { DistributeRefund("201905010002", vb::Variant(1099511627776LL), 1, 0); },
         "TCRefund.RecNumID of the refund of receipt # 201905010002"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        gcnWritable.ExecuteNative("DELETE FROM TCRefund");
        gcnWritable.ExecuteNative("DELETE FROM tbl_DisbDates");
        gcnWritable.ExecuteNative(c.sql);
        try {
            c.read();
            ADD_FAILURE() << "read";
        } catch (const vb::Error &e) {
            EXPECT_EQ(e.number(), vb::ErrorNumber::Overflow);
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace ledger::flag
