#pragma once
// The layout cases of the county editions' tax bills: an ordinary bill or the
// widest one, at the test's own installation (no postage permit) or at one
// that prints a permit imprint.
#include "WidestData.h"

#include <string>
#include <string_view>

namespace testsupport {

struct CountyBillCase {
    const char *name;
    bool widest;
    const char *district; // empty: the fixture's own installation
    const char *ward;
};

inline const CountyBillCase kCountyBillCases[] = {
    {"Ordinary", false, "", ""}, {"Widest", true, "", ""}, {"WidestWithPermit", true, "02", "0"}};

// Makes the bill `billNo` the widest: every text at its stored length, every
// amount at 9,999,999.99, every special-tax slot filled and named at its
// length, the bill's number (and the columns `numbers` names, such as an
// interim number) "A9999", the local penalty split from the county's.
template <class Execute>
void WidenCountyBill(db::Connection cn, Execute execute, const std::string &billNo, std::string_view numbers = "BillNo")
{
    execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) "
            "Select District, Ward, 'LS0003', 'W', 99.9999 from tbl_District",
            db::Params{});
    execute("Update Spectax set Mill = 99.9999", db::Params{});
    execute("Update Millfile set SMR = 99.9999, S1MR = 99.9999, TMR = 99.9999, TP = SP + 1", db::Params{});
    std::string assignments;
    for (std::size_t at = 0; at < numbers.size();) {
        const std::size_t end = std::min(numbers.find(',', at), numbers.size());
        assignments += std::string(numbers.substr(at, end - at)) + " = 'A9999', ";
        at = end + 1;
    }
    execute("Update TCMaster set " + assignments + "AssLand = 99999999, AssImpr = 99999999 where BillNo = ?",
            db::Params{billNo});
    WidenDatabase(cn);
}

} // namespace testsupport
