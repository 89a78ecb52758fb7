#pragma once
// A school database with one installation ("03"-"1", OSKA TOWNSHIP of the VALCREST
// AREA school district), its Millfile row of known dates, rates and collector's
// lines, the county row, and bill "    1" of known amounts; gcnWritable open on it,
// recording printers with the tax bill role assigned, and helpers that print a
// bill through the form and read the sheets it gives.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "printing/Page.h"

#include <string>
#include <string_view>
#include <vector>

namespace school {
class frmPrintTaxBill;
}

namespace school::taxbill::testing {

// Bill "    1": SMITH JOHN, 12 OAK ST, "VALCREST   " PA 17001; control 001234,
// map 01-02-003; land 10000, improvements 25000, homestead exclusion 15000;
// school 1000.00 (980.00, 1100.00) after an exclusion of 200.00, no second levy;
// installments 400.00, 400.00, 200.00 (440.00, 440.00, 220.00 with penalty).
// Millfile: 2019, SMR 12.5, SD 2, SP 10, DiscDate 08/31/2019, FaceDate1
// 09/01/2019, FaceDate2 10/31/2019, PenDate 11/01/2019, MailDate 07/01/2019,
// LastDate 12/31/2019, TaxDate 01/01/2020, installments due 08/31, 10/31, 12/31.
inline constexpr const char *kBill = "    1";

class SchoolBillTest : public forms::testing::FormTest {
protected:
    SchoolBillTest();
    ~SchoolBillTest() override;

    fixtures::TempDatabase database{Edition::School, 3};

    void Execute(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    void SetBill(const std::string &assignments, const db::Params &params = {});
    void SetSchoolName(const std::string &name);
    void AddAdjustment(int adjNo, const std::string &desc1, const std::string &school);
    void AddAddress(int addrID, const std::string &name, const std::string &addr1, const std::string &addr2 = "");

    school::frmPrintTaxBill &OpenForm();
    // Types the number, chooses the option (0 bill, 1 address, 2 both) and presses
    // OK; expects "Printing Complete." and returns the one job's pages.
    std::vector<printing::Page> Print(const std::string &typed = "1", int option = 0);
    std::size_t Jobs() const;

    static std::vector<const printing::Item *> All(const printing::Page &page, std::string_view text);
    static const printing::Item &One(const printing::Page &page, std::string_view text);
    static std::vector<const printing::Item *> Shapes(const printing::Page &page, printing::ItemKind kind);
    // A text item that starts with this text.
    static const printing::Item &Starting(const printing::Page &page, std::string_view prefix);

    static double LineHeight(const char *font, double size, bool bold);
    static double Width(std::string_view text, const char *font, double size, bool bold);
};

} // namespace school::taxbill::testing
