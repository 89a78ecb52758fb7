#pragma once
// A school database with two bills of known amounts, the installation's period
// and installment due dates and tolerance fixed, the receipt counter at 17,
// gcnWritable open on it, and helpers that drive the school payment form as the
// collector does.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <string>

namespace school {
class frmReceivePayment;
}

namespace school::testing {

// Bill "    1", payable in installments: school 1000.00 (980.00 discount, 1100.00
// penalty), debt 100.00 (98.00, 110.00); installments 400.00, 400.00, 300.00 at
// face and 0 (the first has no penalty amount), 440.00, 330.00 with penalty;
// homestead/farmstead.
inline constexpr const char *kInstallmentBill = "    1";
// Bill "    2", in full only: school 500.00 (490.00, 550.00), debt 50.00 (49.00, 55.00).
inline constexpr const char *kFullBill = "    2";
inline constexpr const char *kOwner = "SMITH JOHN";
// DiscDate 04/30/2019, PenDate 07/01/2019; installments due 05/31/2019,
// 07/31/2019, 09/30/2019; tolerance 5.00.
inline constexpr const char *kFaceDate = "05/15/2019";

class SchoolPaymentTest : public forms::testing::FormTest {
protected:
    SchoolPaymentTest();
    ~SchoolPaymentTest() override;

    fixtures::TempDatabase database{Edition::School, 5};

    db::Recordset Query(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    void Execute(const std::string &sql, const db::Params &params = {});
    long Count(const std::string &table);
    static std::string Today(); // yyyymmdd
    db::Recordset LastReceipt();
    // The bill's PayFlag, Pay1Flag, Pay2Flag and Pay3Flag joined: "I", "F", "P", " ".
    std::string Flags(const char *billNo);

    // The payment form opened as from the menu, the date received typed over
    // today's and checked by leaving the box.
    frmReceivePayment &OpenPayment(const std::string &dateReceived = kFaceDate);
    void LookUp(frmReceivePayment &form, const std::string &billNo);
    void Retype(forms::TextBox &box, const std::string &text);
    // Payor, check number and amount typed, each box left with Tab; then Accept
    // pressed with its access key.
    void Pay(frmReceivePayment &form, const std::string &amount, const std::string &payor = "O",
             const std::string &checknum = "1234");
};

inline vb::Currency Money(const char *text) { return *vb::Currency::parse(text); }

} // namespace school::testing
