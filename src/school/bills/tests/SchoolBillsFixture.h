#pragma once
// A school database with known rates and one bill of known amounts, gcnWritable
// and grsDistrict open on it, a recording report printer assigned, the links to
// the other school forms recorded, and helpers to read rows back.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"
#include "TestHandOffs.h"

#include "db/Recordset.h"
#include "printing/Page.h"

#include <string>
#include <vector>

namespace school::testing {

// Installation: SMR 20 mills, no Debt levy, SD 2, SP 10. Bill "    1": control
// 100001, land 2,000 and improvements 3,000, land use "R", School 100.00
// (98.00 / 110.00), no exclusion, no installments, unpaid.
inline constexpr const char *kBill = "    1";

class SchoolBillsTest : public forms::testing::FormTest {
protected:
    SchoolBillsTest();
    ~SchoolBillsTest() override;

    fixtures::TempDatabase database{Edition::School, 5};
    std::string district, ward;

    // What the hand-offs to the other forms were asked to do.
    struct Printed {
        std::string billNo;
        bool addressPage;
    };
    std::vector<Printed> printed;
    std::vector<std::string> couponBills;
    int requeries = 0;
    testsupport::TestHandOffs handOffs;

    // Moves the installation to another District and Ward (its Millfile row too).
    void SetInstallation(const std::string &newDistrict, const std::string &newWard);

    db::Recordset Query(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    void Execute(const std::string &sql, const db::Params &params = {});
    long Count(const std::string &sql, const db::Params &params = {});
    void Retype(forms::TextBox &box, const std::string &text);
    static std::vector<std::string> Texts(const printing::Page &page);
    static vb::Currency Money(const char *text);
};

} // namespace school::testing
