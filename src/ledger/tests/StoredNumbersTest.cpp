// A whole number beyond the 32 bits the readers take is said by its column and
// row, and by the side it lies beyond.
#include "ledger/StoredNumbers.h"
#include "ledger/AmountsDue.h"
#include "ledger/InstallmentsPaid.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "db/Recordset.h"
#include "vb/Error.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <limits>

namespace ledger {
namespace {

using core::gcnWritable;

TEST(StoredWhole, AWholeNumberBeyondEitherEndIsSaidByItsSide)
{
    struct Case {
        vb::Variant stored;
        const char *said; // empty: read as the number
        int64_t read;
    } cases[] = {
        {vb::Variant(2147483647LL), "", 2147483647},
        {vb::Variant(-2147483648LL), "", -2147483648LL},
        {vb::Variant(2147483648LL), "a number larger than the programs can work with (at most 2147483647)", 0},
        {vb::Variant(1e300), "a number larger than the programs can work with (at most 2147483647)", 0},
        {vb::Variant(-2147483649LL), "a number smaller than the programs can work with (at least -2147483648)", 0},
        {vb::Variant(-1e300), "a number smaller than the programs can work with (at least -2147483648)", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.text());
        if (!*c.said) {
            EXPECT_EQ(StoredWhole(c.stored, "TCRefund.DisbNum", "the last refund distribution"), c.read);
            continue;
        }
        try {
            StoredWhole(c.stored, "TCRefund.DisbNum", "the last refund distribution");
            ADD_FAILURE() << "read";
        } catch (const vb::Error &e) {
            EXPECT_EQ(e.number(), vb::ErrorNumber::Overflow);
            const std::string text = e.what();
            EXPECT_NE(text.find("TCRefund.DisbNum of the last refund distribution holds " + c.stored.text()),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(c.said), std::string::npos) << text;
        }
    }
}

// A bill's amounts that cannot be added up into its totals are said by the
// largest amount's column and the bill, in a bill and in its version alike; the
// largest amounts that can be are read as stored.
class AmountsTooLarge : public ::testing::Test {
protected:
    void SetUp() override { fixtures::OpenProgramDatabase(db.connectionString()); }
    void TearDown() override { fixtures::CloseProgramDatabase(); }
    fixtures::TempDatabase db{Edition::County};
};

TEST_F(AmountsTooLarge, ABillsAmountsTooLargeToAddUpAreSaidByTheLargestColumnAndTheBill)
{
    const char *const kMax = "9223372036854775807";
    struct Case {
        const char *table, *county, *twp;
        const char *said; // empty: read
    } cases[] = {
        {"TCMaster", kMax, "0", ""},
        {"TCMaster", kMax, "1", "TCMaster.County of bill 800 holds 922337203685477.58"},
        {"TCMaster", "-9223372036854775807", "-1", "TCMaster.County of bill 800 holds -922337203685477.58"},
        {"TCMaster", "1", kMax, "TCMaster.Twp of bill 800 holds 922337203685477.58"},
        {"TCAdjust", kMax, "1", "TCAdjust.County of bill 800 holds 922337203685477.58"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.county + " " + c.twp);
        gcnWritable.ExecuteNative("DELETE FROM TCMaster");
        gcnWritable.ExecuteNative("DELETE FROM TCAdjust");
        const bool version = std::string(c.table) == "TCAdjust";
        gcnWritable.ExecuteNative(std::string("INSERT INTO ") + c.table + " (BillNo, Control, " +
                                  (version ? "AdjNo, " : "") + "County, DCounty, PCounty, Twp, DTwp, PTwp) VALUES ('  800', '000800', " +
                                  (version ? "1, " : "") + c.county + ", 0, 0, " + c.twp + ", 0, 0)");
        db::Recordset rs = fixtures::Query(std::string("Select * from ") + c.table);
        if (!*c.said) {
            // Read as its box shows it, to the cent.
            EXPECT_EQ(ReadBillAmounts(rs).face[0], vb::Currency::fromRaw(std::numeric_limits<int64_t>::max()).toCents());
            continue;
        }
        try {
            ReadBillAmounts(rs);
            ADD_FAILURE() << "read";
        } catch (const vb::Error &e) {
            EXPECT_EQ(e.number(), vb::ErrorNumber::Overflow);
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
}

// The installments a bill's receipts took, over several receipts past what an
// amount holds, are said by the receipt that takes the sum there; each alone
// at the most an amount holds is read as stored.
TEST(InstallmentsTook, ReceiptsTooLargeToAddUpAreSaidByTheReceipt)
{
    fixtures::TempDatabase db{Edition::School};
    fixtures::OpenProgramDatabase(db.connectionString());
    const std::string half = "4611686018427387904"; // 2^62 ten-thousandths
    gcnWritable.ExecuteNative("INSERT INTO TCReceipt (RecNum, BillNo, Payment1) VALUES ('201905010001', '  800', 9223372036854775807)");
    EXPECT_EQ(InstallmentsTook(core::gcnDatabase, vb::Variant("  800"))[0].raw(), std::numeric_limits<int64_t>::max());
    gcnWritable.ExecuteNative("DELETE FROM TCReceipt");
    for (const char *recNum : {"201905010001", "201905010002"})
        gcnWritable.ExecuteNative(std::string("INSERT INTO TCReceipt (RecNum, BillNo, Payment2) VALUES ('") + recNum +
                                  "', '  800', " + half + ")");
    try {
        InstallmentsTook(core::gcnDatabase, vb::Variant("  800"));
        ADD_FAILURE() << "read";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), vb::ErrorNumber::Overflow);
        EXPECT_NE(std::string(e.what()).find("TCReceipt.Payment2 of receipt # 201905010002"), std::string::npos)
            << e.what();
    }
    fixtures::CloseProgramDatabase();
}

} // namespace
} // namespace ledger
