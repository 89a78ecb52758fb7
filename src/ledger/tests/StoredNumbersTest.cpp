// A whole number beyond the 32 bits the readers take is said by its column and
// row, and by the side it lies beyond.
#include "ledger/StoredNumbers.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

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

} // namespace
} // namespace ledger
