#include "ledger/TaxingBodies.h"

#include "tools/Schema.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ledger {
namespace {

bool IsSchool(Edition e) { return e == Edition::School || e == Edition::SchoolInterim1 || e == Edition::SchoolInterim2; }

// The one list of a receipt's levy amounts against every money column the
// schema gives the rows that carry a receipt, edition by edition: a body left
// out of the list, or a column the list names that a table lacks, shows here.
TEST(TaxingBodies, TheReceiptAmountListIsEveryLevyMoneyColumnOfEveryReceiptTable)
{
    // Money of a receipt that belongs to no levy.
    const std::set<std::string> notLevies = {"Overage",  "Refund",      "Payment1",    "Payment2",
                                             "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"};
    for (Edition e : kEveryEdition) {
        std::vector<std::string> listed;
        if (IsSchool(e))
            listed.assign(kSchoolReceiptAmounts.begin(), kSchoolReceiptAmounts.end());
        else
            listed.assign(kCountyReceiptAmounts.begin(), kCountyReceiptAmounts.end());
        for (const char *table : {"TCReceipt", "TCVoidReceipt", "TCDistribution"}) {
            SCOPED_TRACE(std::string(EditionCode(e)) + " " + table);
            const setup::TableDef *def = setup::findTable(table);
            ASSERT_NE(def, nullptr);
            std::vector<std::string> money;
            for (const setup::ColumnDef &c : setup::columnsFor(*def, e))
                if (c.kind == setup::Kind::Currency && !notLevies.count(c.name))
                    money.push_back(c.name);
            EXPECT_EQ(money, listed) << "in the order the rows hold them";
        }
    }
}

} // namespace
} // namespace ledger
