#pragma once
// A school database whose installation is District "06", Ward "1", with one bill
// of known values, gcnWritable open on it, and recording printers with the tax
// bill role assigned; helpers to print through the form and read the pages.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "printing/Page.h"

#include <string>
#include <string_view>
#include <vector>

namespace school {
class frmPrintTaxBillKV;
}

namespace coupon_bill::testing {

// Bill "   42": DOE JANE, 5 MAPLE AVE, "BRINDLEMOOR   " PA 15001-1234, Addr2 to
// Addr4 blank; control 004321, map 06-01-042, LOT 9 MAPLE AVE. Land 20000,
// building 60000, no exclusion; School 1234.56 (discount 1209.87, penalty
// 1358.02), installments 411.52 each, second/third after due 452.67.
// Millfile 2019: SMR 15.25, SD 2, SP 10; mailed 7/01/2019, discount to 8/31,
// face to 10/31, penalty to 12/31, installments 8/31, 9/30, 10/31.
inline constexpr const char *kBill = "   42";

class CouponBillTest : public forms::testing::FormTest {
public:
    void Execute(const std::string &sql, const db::Params &params = {});

protected:
    CouponBillTest();
    ~CouponBillTest() override;

    fixtures::TempDatabase database{Edition::School, 3};

    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    void AddAdjustment(int adjNo, long assLand, const std::string &school);
    void AddAddress(int addrID, const std::string &name, const std::string &addr1, const std::string &addr2);

    school::frmPrintTaxBillKV &OpenForm();
    // Prints the typed bill with the option chosen; expects "Printing Complete."
    // and returns the one job sent.
    const printing::Job &Print(const std::string &typed, int pages = 0); // 0 entire, 1 page 1, 2 page 2

    static std::vector<const printing::Item *> All(const printing::Page &page, std::string_view text);
    static const printing::Item &One(const printing::Page &page, std::string_view text);
    static std::vector<const printing::Item *> Shapes(const printing::Page &page, printing::ItemKind kind);
    // The text printed at the given Y (to within a twip) nearest right of x, or null.
    static const printing::Item *TextRightOf(const printing::Page &page, const printing::Item &of);
};

} // namespace coupon_bill::testing
