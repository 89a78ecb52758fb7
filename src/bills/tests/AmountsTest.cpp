// The amount rules of a county bill, the bill numbers as looked up, and the
// records of a mortgage-company payment file: the domain, without a form.
#include "bills/BillAmounts.h"
#include "ledger/BillNumbers.h"
#include "bills/MortgageFile.h"

#include "vb/Runtime.h"

#include "tools/SampleData.h"

#include <gtest/gtest.h>

namespace {

using namespace bills;
using vb::Currency;

Currency money(const char *text) { return *Currency::parse(text); }

TEST(BillAmounts, FaceRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case {
        double mill;
        int64_t total;
        double face;
    } cases[] = {
        {5, 1001, 5.01},      // 5.005: the double falls short of the half, the decimal form does not
        {4.6, 35350, 162.61}, // 162.61
        {0.75, 35350, 26.51}, // 26.5125
        {2, 0, 0},
        {3.3, 15, 0.05},      // 0.0495
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mill) + " x " + std::to_string(c.total));
        EXPECT_DOUBLE_EQ(FaceFromMillage(c.mill, c.total), c.face);
    }
}

TEST(BillAmounts, CountyPercentagesAreWholeAndLocalOnesKeepTheirFraction)
{
    EXPECT_EQ(WholePercent(1.5), 2);
    EXPECT_EQ(WholePercent(2.5), 2);
    EXPECT_EQ(WholePercent(3.5), 4);

    PeriodAmounts county = CountyRule(money("162.61"), 2, 10);
    EXPECT_EQ(county.discount, money("159.36"));
    EXPECT_EQ(county.penalty, money("178.87"));
    EXPECT_EQ(LocalRule(money("162.61"), 2.5, 10).discount, money("158.54"));
    // A county 2.5 acts as 2; a local 2.5 counts.
    EXPECT_EQ(CountyRule(money("162.61"), WholePercent(2.5), 10).discount, money("159.36"));

    // Ties at the cent go up under both rules.
    for (PeriodAmounts p : {CountyRule(money("100.25"), 2, 10), LocalRule(money("100.25"), 2, 10)}) {
        EXPECT_EQ(p.discount, money("98.25"));  // 98.245
        EXPECT_EQ(p.penalty, money("110.28")); // 110.275
    }
}

TEST(BillAmounts, AnUnratedBodyKeepsItsFaceAndItsPeriodAmountsFollowIt)
{
    CountyRates rates;
    rates.mill = {4.6, 0, 0, 2, 0.75, 0, 0};
    rates.rated = {true, false, false, true, true, false, false};
    rates.countyDiscount = 2;
    rates.countyPenalty = 10;
    rates.localDiscount = 2.5;
    rates.localPenalty = 10;
    std::array<Currency, kBodies> kept{};
    kept[C1Face] = money("10");
    kept[S2Face] = money("20");
    kept[County] = money("999"); // rated: replaced
    BillAmounts b = AmountsFromAssessment(rates, 35350, kept);
    EXPECT_EQ(b.face[County], money("162.61"));
    EXPECT_EQ(b.face[C1Face], money("10"));
    EXPECT_EQ(b.discount[C1Face], money("9.80"));
    EXPECT_EQ(b.penalty[C1Face], money("11"));
    EXPECT_EQ(b.discount[S2Face], money("19.50"));
    EXPECT_EQ(b.penalty[S2Face], money("22"));
    EXPECT_EQ(b.face[Twp], money("70.70"));
    EXPECT_EQ(b.discount[Twp], money("68.93"));
    EXPECT_EQ(b.face[S1Face], money("26.51"));
}

// The sample duplicate's generator works amounts out by the same rules.
TEST(BillAmounts, AgreesWithTheSampleGenerator)
{
    setup::CountyRates sr;
    sr.countyMill = 4.7;
    sr.c1Mill = 0.3;
    sr.c2Mill = 0.5;
    sr.twpMill = 3.1;
    sr.specMill[0] = 0.75;
    sr.specUsed[0] = true;
    sr.countyDiscount = 2;
    sr.countyPenalty = 10;
    sr.localDiscount = 2.5;
    sr.localPenalty = 10;
    CountyRates rates;
    rates.mill = {4.7, 0.3, 0.5, 3.1, 0.75, 0, 0};
    rates.rated = {true, true, true, true, true, false, false};
    rates.countyDiscount = 2;
    rates.countyPenalty = 10;
    rates.localDiscount = 2.5;
    rates.localPenalty = 10;
    setup::Random rnd(7);
    for (int i = 0; i < 2000; ++i) {
        int64_t total = 10 * rnd.between(100, 200000);
        setup::CountyBill expected = setup::countyAmounts(sr, total);
        BillAmounts got = AmountsFromAssessment(rates, total);
        for (int b = 0; b < kBodies; ++b) {
            ASSERT_EQ(got.face[b], expected.amounts[b][0]) << total << " body " << b;
            ASSERT_EQ(got.discount[b], expected.amounts[b][1]) << total << " body " << b;
            ASSERT_EQ(got.penalty[b], expected.amounts[b][2]) << total << " body " << b;
        }
    }
}

TEST(MortgageFile, RecordsAreReadByPosition)
{
    MortgageRecord r = ParseMortgageRecord("100001  123000012345CK0001JOHN  Q   PUBLIC");
    ASSERT_TRUE(r.readable);
    EXPECT_EQ(r.control, "100001");
    EXPECT_EQ(r.billNo, "  123");
    EXPECT_EQ(r.amount, money("123.45"));
    EXPECT_EQ(r.checkNum, "CK0001    ");
    EXPECT_EQ(r.payor, std::string("JOHN  Q   PUBLIC") + std::string(14, ' ')); // blanks between words kept

    struct Case {
        const char *line;
        bool readable;
        const char *billNo, *amount, *payor;
    } cases[] = {
        {"10000100123    12345CK0001", true, "  123", "123.45", ""},              // empty payor
        {"100001A0012  5      CK0001X", true, "A0012", "0.05", "X"},              // blanks around the cents
        {"100001  123000012345CK0001", true, "  123", "123.45", ""},
        {"100001123  000000100CK0001ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", true, "  123", "1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        // Longer than a record: a payor of 31 characters and more is no record that was sent.
        {"100001123  000000100CK0001ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", false, "", "", ""},
        {"100001123  000000100CK0001ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", false, "", "", ""},
        {"100001  12300001234XCK0001PAYOR", false, "", "", ""},               // a letter in the amount
        {"100001  123         CK0001PAYOR", false, "", "", ""},               // no amount at all
        {"100001  123000012345CK00", false, "", "", ""},                      // ends inside the record
        {"", false, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        MortgageRecord m = ParseMortgageRecord(c.line);
        EXPECT_EQ(ParseMortgageRecord(c.line, MortgageFields::AsRead).readable, c.readable);
        EXPECT_EQ(m.readable, c.readable);
        EXPECT_EQ(m.raw, c.line);
        if (!c.readable)
            continue;
        EXPECT_EQ(m.billNo, c.billNo);
        EXPECT_EQ(m.amount, money(c.amount));
        EXPECT_EQ(m.payor, vb::FixedLength(c.payor, 30));
    }
}

// A control character anywhere in a line (every one of them, and DEL) makes it
// no record: a NUL or a form feed in a payor is never posted or stored.
TEST(MortgageFile, ALineHoldingAControlCharacterIsNoRecord)
{
    const std::string good = "100001  123000012345CK0001JOHN PUBLIC";
    ASSERT_TRUE(ParseMortgageRecord(good).readable);
    for (int c = 0; c < 0x80; ++c) {
        if (c >= 0x20 && c != 0x7F)
            continue;
        for (std::size_t at : {std::size_t(0), std::size_t(8), std::size_t(14), std::size_t(22), good.size() - 4}) {
            std::string line = good;
            line[at] = char(c);
            for (MortgageFields fields : {MortgageFields::Padded, MortgageFields::AsRead}) {
                MortgageRecord m = ParseMortgageRecord(line, fields);
                EXPECT_FALSE(m.readable) << "character " << c << " at " << at;
                EXPECT_EQ(m.raw, line); // printed as read
            }
        }
    }
    // Letters beyond ASCII are no control characters.
    EXPECT_TRUE(ParseMortgageRecord("100001  123000012345CK0001M\xc3\xbcLLER").readable);
}

// A line far longer than a record is read without being held: its start is
// kept for the error line, and the record after it is read as ever.
TEST(MortgageFile, AHugeLineIsNoRecordAndIsNotHeldWhole)
{
    const std::string record = "100001    1000014675CHK001FIRST BANK";
    const std::string huge = record + std::string(56 - record.size(), ' ') + std::string(10 * 1024 * 1024, 'X');
    for (const char *end : {"\r\n", "\n", "\r"}) {
        std::vector<MortgageRecord> records = ReadMortgageRecords(huge + end + record);
        ASSERT_EQ(records.size(), 2u) << end;
        EXPECT_FALSE(records[0].readable);
        EXPECT_LE(records[0].raw.size(), 4096u);
        EXPECT_EQ(records[0].raw.substr(0, 60), huge.substr(0, 60));
        EXPECT_TRUE(records[1].readable);
    }
}

TEST(MortgageFile, LinesEndInCrLfOrLfAndTrailingEmptyLinesAreNoRecords)
{
    std::string file = "100001    1000000100CK0001A\r\n"
                       "100002    2000000200CK0002B\n"
                       "garbage\r\n"
                       "\r\n"
                       "100003    3000000300CK0003C\r\n"
                       "100004    4000000400CK0004D\r\n\r\n\n";
    std::vector<MortgageRecord> records = ReadMortgageRecords(file);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].billNo, "    1");
    EXPECT_EQ(records[1].payor.substr(0, 1), "B");
    EXPECT_FALSE(records[2].readable);
    EXPECT_EQ(records[2].raw, "garbage");
    EXPECT_FALSE(records[3].readable); // an empty line between records is one that cannot be read
    EXPECT_EQ(records[5].billNo, "    4");

    // A last line without its end is read like the others.
    std::vector<MortgageRecord> last = ReadMortgageRecords("100001    1000000100CK0001A\r\n100002    2000000200CK0002B");
    ASSERT_EQ(last.size(), 2u);
    EXPECT_TRUE(last[1].readable);
    EXPECT_TRUE(ReadMortgageRecords("").empty());
}

// The file is read a line at a time: empty lines count only when a record
// follows them, whatever mix of line ends they are made of.
TEST(MortgageFile, EmptyLinesBeforeARecordAreRecordsAndAfterTheLastNone)
{
    const std::string rec = "100001    1000000100CK0001A";
    const struct {
        std::string file;
        std::size_t records;
    } cases[] = {
        {"\r\n\n\r", 0},
        {"\r\r\n" + rec, 3},        // CR, then CR LF: two empty lines
        {"\n\r" + rec + "\r\n\r", 3}, // LF, then CR: two empty lines; the end after the record is none
        {rec + "\r\r" + rec, 3},
        {rec + "\r\n\r\n\n\r", 1},
    };
    for (const auto &c : cases) {
        std::vector<MortgageRecord> records = ReadMortgageRecords(c.file);
        ASSERT_EQ(records.size(), c.records) << c.file;
        if (!records.empty()) {
            EXPECT_TRUE(records.back().readable) << c.file;
        }
    }
}

} // namespace
