#pragma once
// A school database with the installation and no bills, filled by each test with
// the few bills, adjustments, receipts and voids that show what it checks; the
// program's edition is the school edition while it lives.
#include "forms/FormDriver.h"
#include "TempDatabase.h"
#include "TestEnvironment.h"
#include "TestHandOffs.h"

#include "apps/EditionHandOffs.h"

#include "printing/Page.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stest {

using ::EnvScope;

struct Bill {
    std::string billNo;
    std::string name = "SMITH JOHN";
    std::string control = "000001";
    std::string map = "01-01-001";
    std::string payFlag = " ";
    std::string adjFlag = " ";
    std::string hfFlag = " ";
    vb::Currency school = vb::Currency(1000), sDiscount = vb::Currency(980), sPenalty = vb::Currency(1100);
    vb::Currency school1 = vb::Currency(100), s1Discount = vb::Currency(98), s1Penalty = vb::Currency(110);
};

struct Receipt {
    std::string recnum;
    std::string billNo = "    1";
    std::string name = "SMITH JOHN";
    vb::Date rdate = vb::Date::fromYMD(2019, 8, 1);
    std::string payFlag = "F";
    vb::Currency school = vb::Currency(1000), sDiscount{}, sPenalty{};
    vb::Currency school1{}, s1Discount{}, s1Penalty{};
    vb::Currency overage{}, refund{};
    std::string pay1 = " ", pay2 = " ", pay3 = " ";
    std::string control = "000001";
    std::string map = "01-01-001";
};

class SchoolTest : public forms::testing::FormTest {
protected:
    SchoolTest();
    ~SchoolTest() override;

    void AddBill(const Bill &bill);
    // A TCAdjust row of the bill with these amounts, name and flags.
    void AddAdjustment(const std::string &billNo, int adjNo, const std::string &name, vb::Currency school,
                       vb::Currency school1, const std::string &hfFlag = " ", const std::string &homestead = " ");
    void AddReceipt(const Receipt &receipt);
    // The receipt's void: its TCReceipt row stamped, and a TCVoidReceipt row with
    // every amount negated.
    void AddVoid(const std::string &recnum, const vb::Date &voidDate);
    void Insert(const std::string &table, const std::map<std::string, vb::Variant> &values);
    void Exec(const std::string &sql, const db::Params &params = {});
    void SetDistrict(const vb::Variant &district);

    // Recording printers with the tax bill role assigned, and the bills moved to
    // the installation's municipality, whose Millfile row the bill form prints from.
    void UseTaxBillPrinter();
    // What each sheet of a printed job is: "bill" (the bill page with its coupons)
    // or "address" (the mailer); "?" for anything else.
    static std::vector<std::string> Sheets(const printing::Job &job);

    fixtures::TempDatabase db{Edition::School, 0};
    EnvScope home;
    // The school program's hand-offs; a test puts its own targets in place of some.
    testsupport::TestHandOffs handOffs{EditionHandOffs(Edition::School)};
};

} // namespace stest
