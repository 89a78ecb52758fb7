#pragma once
// A county database with one bill of known amounts, the installation's period
// dates and tolerance fixed, the receipt counter at 17, gcnWritable open on it,
// and helpers that drive the payment forms as the collector does.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"
#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <string>

class frmReceivePayment;

namespace payments::testing {

// Bill "    1" as billed: county 100.00 (98.00 discount, 110.00 penalty), township
// 50.00 (49.00, 55.00), local special tax 1 10.00 (9.80, 11.00), nothing else.
// Totals: face 160.00, discount 156.80, penalty 176.00.
inline constexpr const char *kBill = "    1";
inline constexpr const char *kOwner = "SMITH JOHN";
// DiscDate 04/30/2019, PenDate 07/01/2019.
inline constexpr const char *kFaceDate = "05/15/2019";

class PaymentTest : public forms::testing::FormTest {
protected:
    PaymentTest();
    ~PaymentTest() override;

    fixtures::TempDatabase database{Edition::County, 5};
    // The county program's hand-offs between its forms.
    testsupport::TestHandOffs handOffs{EditionHandOffs(Edition::County)};

    db::Recordset Query(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    void Execute(const std::string &sql, const db::Params &params = {});
    long Count(const std::string &table);
    void SetTolerance(const char *amount);
    static std::string Today(); // yyyymmdd

    // The payment form opened as from the menu, the date received typed over
    // today's and checked by leaving the box.
    frmReceivePayment &OpenPayment(const std::string &dateReceived = kFaceDate);
    // Types the bill number and leaves the box with Tab (the lookup runs).
    void LookUp(frmReceivePayment &form, const std::string &billNo = "1");
    // Replaces a box's whole text by typing, as a collector who selects it first.
    void Retype(forms::TextBox &box, const std::string &text);
    // Payor, check number and amount typed, each box left with Tab; then Accept
    // pressed with its access key.
    void Pay(frmReceivePayment &form, const std::string &amount, const std::string &payor = "O",
             const std::string &checknum = "1234");
};

} // namespace payments::testing
