#pragma once
// An interim school database (#1 or #2) with one bill of known amounts, the
// installation's period dates and tolerance fixed, the receipt counter at 41,
// gcnWritable open on it, and helpers that drive the forms as the collector does.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <string>

namespace school_interim::testing {

// Bill "    2": school 500.00 (490.00 discount, 550.00 penalty), debt 50.00 (49.00, 55.00).
inline constexpr const char *kBill = "    2";
inline constexpr const char *kOwner = "DOE JANE";
// DiscDate 04/30/2019, PenDate 07/01/2019; tolerance 5.00.
inline constexpr const char *kFaceDate = "05/15/2019";

class InterimTest : public forms::testing::FormTest {
protected:
    explicit InterimTest(Edition edition = Edition::SchoolInterim1);
    ~InterimTest() override;

    fixtures::TempDatabase database;

    db::Recordset Query(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    void Execute(const std::string &sql, const db::Params &params = {});
    long Count(const std::string &table);
    static std::string Today(); // yyyymmdd
    std::string PayFlag(const char *billNo = kBill);
    void Retype(forms::TextBox &box, const std::string &text);
};

inline vb::Currency Money(const char *text) { return *vb::Currency::parse(text); }

} // namespace school_interim::testing
