/*
 * Checks how a receipt number is built from a day and the stored counter, and which stored
 * counters are turned down. The fixture gives each test its own County database and sets or reads
 * the counter in TCReceiptNum. The tests call TakeReceiptNumber inside a db::Transaction, then
 * compare the number given and the counter left behind. The last test needs no database: it hands
 * values straight to CounterFaultOf.
 */
#include "ledger/ReceiptNumbers.h"

#include "DatabaseFileCheck.h"
#include "Receipts.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ledger::TakeReceiptNumber;

namespace {

class ReceiptNumberTest : public ::testing::Test {
protected:
    // Declared before the connection, so it is built first and destroyed last: the connection is
    // gone before the database it was opened on.
    fixtures::TempDatabase database{Edition::County, -1};
    db::Connection c = database.open();
    vb::Date day = vb::Date::fromYMD(2026, 12, 14);

    // There is no where clause, so this relies on the counter row being there; with the row
    // deleted it would change nothing.
    void SetCounter(long value) { c.Execute("Update TCReceiptNum set ReceiptNum = ?", {vb::Variant(value)}); }
    long Counter() { return long(c.Execute("Select ReceiptNum from TCReceiptNum")["ReceiptNum"].toLong()); }
    void Receipt(const std::string &recNum)
    {
        fixtures::Receipt r;
        r.recNum = recNum;
        fixtures::AddReceipt(c, Edition::County, r);
    }
};

TEST_F(ReceiptNumberTest, TheCounterGivesTheSequenceAndMovesOn)
{
    struct Case {
        long counter;
        const char *recNum;
        long next;
    } cases[] = {
        {17, "202612140017", 18},
        {9999, "202612149999", 10000},
        // Past four digits the number keeps its last four: still 12 characters.
        {12345, "202612142345", 12346},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.counter);
        SetCounter(k.counter);
        db::Transaction tx(c);
        ledger::ReceiptNumber n = TakeReceiptNumber(c, day);
        tx.Commit();
        EXPECT_EQ(n.RecNum, k.recNum);
        // Counter is the whole stored value and not the four digits used: 12345 comes back as
        // 12345 although the number ends in 2345.
        EXPECT_EQ(n.Counter, k.counter);
        EXPECT_EQ(Counter(), k.next);
    }
}

TEST_F(ReceiptNumberTest, ATakenNumberGivesTheNextFreeOneOfTheDay)
{
    Receipt("202612140017");
    Receipt("202612140018");
    Receipt("202612130019"); // another day's number does not count
    SetCounter(17);
    db::Transaction tx(c);
    EXPECT_EQ(TakeReceiptNumber(c, day).RecNum, "202612140019");
    tx.Commit();
    // The counter moves past the numbers it skipped: 17 and 18 are taken, 19 is given, so 20 is
    // stored and not 18.
    EXPECT_EQ(Counter(), 20);

    // From 9999 the search wraps to 0000.
    Receipt("202612149998");
    Receipt("202612149999");
    // Only the last four digits wrap, never the counter: 29998 and 29999 give the taken 9998 and
    // 9999, 30000 gives the free 0000, and 30001 is stored.
    SetCounter(29998);
    db::Transaction again(c);
    EXPECT_EQ(TakeReceiptNumber(c, day).RecNum, "202612140000");
    again.Commit();
    EXPECT_EQ(Counter(), 30001);
}

TEST_F(ReceiptNumberTest, ADayWithoutAFreeNumberIsRefusedAndNothingMoves)
{
    {
        db::Transaction fill(c);
        // Takes every ending from 0000 to 9999, so a full turn of the search finds nothing. One
        // transaction spares a commit for each of the 10000 rows.
        for (int i = 0; i < 10000; ++i)
            Receipt("20261214" + vb::Format(vb::Variant(i), "0000"));
        fill.Commit();
    }
    SetCounter(42);
    try {
        // The expected exception leaves this block before Commit, so the transaction ends
        // uncommitted and the counter must still read 42.
        db::Transaction tx(c);
        TakeReceiptNumber(c, day);
        tx.Commit();
        FAIL() << "a number was given";
    } catch (const ledger::NoReceiptNumberFree &) {
    }
    EXPECT_EQ(Counter(), 42);
    // The next day is free again.
    db::Transaction tx(c);
    // The counter does not start over with the day: still at 42, it gives 0042 under the new date.
    EXPECT_EQ(TakeReceiptNumber(c, day.addDays(1)).RecNum, "202612150042");
}

TEST_F(ReceiptNumberTest, AMissingCounterRowIsAnError)
{
    c.Execute("Delete from TCReceiptNum");
    db::Transaction tx(c);
    EXPECT_THROW(TakeReceiptNumber(c, day), vb::Error);
}

// The counter as another tool leaves it in the file (written natively, with the
// constraints off): the next number is refused with what is wrong with the
// counter, never a type mismatch, and the counter is left as it was.
TEST_F(ReceiptNumberTest, ACounterNoNumberCanBeMadeFromIsRefusedByName)
{
    // Each literal is pasted into the statement as SQL text, so a blob, an empty text and a Null
    // can each be put in the column.
    const struct {
        const char *literal;
        const char *words;
    } cases[] = {
        {"12.5", "is not a whole number"}, {"'x'", "is not a whole number"},  {"'12abc'", "is not a whole number"},
        {"x'00'", "is not a whole number"}, {"''", "is blank"},                {"Null", "is blank"},
        {"-1", "is below zero"},           {"2147483648", "is past 2147483647, the most it can count to"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.literal);
        c.ExecuteNative(std::string("PRAGMA ignore_check_constraints = 1; Update TCReceiptNum set ReceiptNum = ") +
                        k.literal + "; PRAGMA ignore_check_constraints = 0;");
        // quote() keeps the kind of value visible: Null, an empty text and a blob each read
        // differently, so a change of kind would show as well.
        const std::string before = fixtures::FirstValue(database.path(), "select quote(ReceiptNum) from TCReceiptNum");
        db::Transaction tx(c);
        try {
            TakeReceiptNumber(c, day);
            ADD_FAILURE() << "a number was given";
        } catch (const ledger::NoReceiptNumberFree &e) {
            // rfind with position 0 tests that the message starts with this text; the comma makes
            // sure the words end there.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("The receipt counter (TCReceiptNum) ") + k.words + ",", 0),
                      0u)
                << e.what();
        }
        // The exception was caught with tx still open, so it is ended here, before the value is
        // read again and the next case writes.
        tx.Rollback();
        EXPECT_EQ(fixtures::FirstValue(database.path(), "select quote(ReceiptNum) from TCReceiptNum"), before);
    }
}

// What another tool may have stored, as the reader gives it: only a whole number
// from 0 to the counter's largest counts on.
TEST(CounterFault, OnlyAWholeNumberInItsRangeCountsOn)
{
    using ledger::CounterFault;
    // Covers each kind of value at its edges. Text must be plain digits with an optional minus, so
    // "1E3" is refused though it equals 1000, and digits too long for 64 bits must come out as
    // TooLarge. Currency counts in ten-thousandths: raw 170000 is 17, raw 170001 is 17.0001 and
    // not whole. The largest counter itself passes and one more does not.
    const struct {
        vb::Variant value;
        CounterFault fault;
    } cases[] = {
        {vb::Variant(), CounterFault::Blank},
        {vb::Variant(vb::Null), CounterFault::Blank},
        {vb::Variant(std::string("")), CounterFault::Blank},
        {vb::Variant(std::string("  ")), CounterFault::Blank},
        {vb::Variant(std::string("17")), CounterFault::None},
        {vb::Variant(std::string("-0")), CounterFault::None},
        {vb::Variant(std::string("1.5")), CounterFault::NotWhole},
        {vb::Variant(std::string("1E3")), CounterFault::NotWhole},
        {vb::Variant(std::string("-")), CounterFault::NotWhole},
        {vb::Variant(std::string("-3")), CounterFault::Negative},
        {vb::Variant(std::string("99999999999999999999999")), CounterFault::TooLarge},
        {vb::Variant(17.0), CounterFault::None},
        {vb::Variant(17.5), CounterFault::NotWhole},
        {vb::Variant(std::nan("")), CounterFault::NotWhole},
        {vb::Variant(1e300), CounterFault::TooLarge},
        {vb::Variant(vb::Currency::fromRaw(170000)), CounterFault::None},
        {vb::Variant(vb::Currency::fromRaw(170001)), CounterFault::NotWhole},
        {vb::Variant(true), CounterFault::NotWhole},
        {vb::Variant(static_cast<long long>(0)), CounterFault::None},
        {vb::Variant(static_cast<long long>(-1)), CounterFault::Negative},
        {vb::Variant(static_cast<long long>(ledger::kLargestReceiptCounter)), CounterFault::None},
        {vb::Variant(static_cast<long long>(ledger::kLargestReceiptCounter) + 1), CounterFault::TooLarge},
        {vb::Variant(std::numeric_limits<long long>::max()), CounterFault::TooLarge},
        {vb::Variant(std::numeric_limits<long long>::min()), CounterFault::Negative},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.value.isNull() ? std::string("Null") : k.value.text());
        EXPECT_EQ(ledger::CounterFaultOf(k.value, ledger::kLargestReceiptCounter), k.fault);
    }
}

} // namespace
