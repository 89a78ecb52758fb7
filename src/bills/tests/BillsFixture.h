#pragma once
// A county database with known rates and one bill of known amounts, gcnWritable
// open on it, a recording report printer assigned, and small helpers to read
// rows back and to type as the collector does.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"
#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"

#include "db/Recordset.h"
#include "printing/Page.h"

#include <string>
#include <vector>

namespace bills::testing {

// County-wide: SMR 4.6 mills, no second levy, SD 2, SP 10, no county special
// tax. Installation: TMR 2 mills, TD 2.5, TP 10, one local special tax "FIRE" of
// 0.75 mills. Bill "    1": county 100.00 (98.00 / 110.00), township 50.00
// (48.75 / 55.00), land use "R"; every other amount 0.
inline constexpr const char *kBill = "    1";

class BillsTest : public forms::testing::FormTest {
protected:
    BillsTest();
    ~BillsTest() override;

    fixtures::TempDatabase database{Edition::County, 5};
    // The county program's hand-offs between its forms.
    testsupport::TestHandOffs handOffs{EditionHandOffs(Edition::County)};
    std::string district, ward;

    db::Recordset Query(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    void Execute(const std::string &sql, const db::Params &params = {});
    long Count(const std::string &sql, const db::Params &params = {});
    // Empties the box and types the text into it.
    void Retype(forms::TextBox &box, const std::string &text);
    static std::vector<std::string> Texts(const printing::Page &page);
};

} // namespace bills::testing
