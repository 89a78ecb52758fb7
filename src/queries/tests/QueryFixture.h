#pragma once
// A county database with no bills of its own, filled by each test with the few
// bills, receipts and voids that show what it checks.
#include "forms/FormDriver.h"
#include "TempDatabase.h"
#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"

#include "vb/Currency.h"
#include "vb/Date.h"

#include <map>
#include <string>

namespace qtest {

struct Bill {
    std::string billNo;
    std::string name;
    std::string control = "000001";
    std::string map = "01-01-001";
    std::string payFlag = " ";
    std::string adjFlag = " ";
    // County: face, discount-period and penalty-period amounts due.
    vb::Currency county = vb::Currency(100), dCounty = vb::Currency(98), pCounty = vb::Currency(110);
    vb::Currency twp = vb::Currency(50), dTwp = vb::Currency(49), pTwp = vb::Currency(55);
};

struct Receipt {
    std::string recnum;
    std::string billNo = "    1";
    std::string name = "SMITH JOHN";
    vb::Date rdate = vb::Date::fromYMD(2019, 8, 1);
    std::string payFlag = "F";
    std::string payor = "JOHN SMITH";
    std::string checknum = "1001";
    // County face and its period difference; township face and its difference.
    vb::Currency county = vb::Currency(100), countyDiff{};
    vb::Currency twp = vb::Currency(50), twpDiff{};
    vb::Currency overage{}, refund{};
    std::string control = "000001";
    std::string map = "01-01-001";
};

class QueryTest : public forms::testing::FormTest {
protected:
    QueryTest();
    ~QueryTest() override;

    void AddBill(const Bill &bill);
    void AddReceipt(const Receipt &receipt);
    // The receipt's void: its TCReceipt row stamped, a TCVoidReceipt row with every
    // amount negated and the void date.
    void AddVoid(const std::string &recnum, const vb::Date &voidDate);
    // Inserts one row from column values (types as bound parameters take them).
    void Insert(const std::string &table, const std::map<std::string, vb::Variant> &values);
    void Exec(const std::string &sql, const db::Params &params = {});
    // The library's plan of an SQLite statement on the test's database, its lines joined.
    std::string PlanOf(const std::string &sqliteText) const;

    fixtures::TempDatabase db{Edition::County, 0};
    // The county program's hand-offs between its forms.
    testsupport::TestHandOffs handOffs{EditionHandOffs(Edition::County)};
};

} // namespace qtest
