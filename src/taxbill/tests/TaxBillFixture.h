#pragma once
// A county database with known rates, an installation of a chosen District and
// Ward, and one bill of known values, gcnWritable open on it, recording printers
// with the tax bill role assigned, and helpers to print a bill through the form
// and read the page it gives.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "printing/Page.h"

#include <string>
#include <string_view>
#include <vector>

class frmPrintTaxBill;

namespace taxbill::testing {

// Bill "    1": SMITH JOHN, 12 OAK ST, "VALCREST   " PA 17001; control 012345,
// map 01-02-003; land 10000, improvements 25000, acreage 1.25, deed 1234/0567.
// Face (discount, penalty): county 161.00 (157.78, 177.10), library 10.50 (10.29,
// 11.55), community college 17.50 (17.15, 19.25), township 70.00 (68.60, 77.00),
// FIRE 26.25 (25.73, 28.88); LIGHT and the third local special tax 0.
// County-wide: SMR 4.6, S1MR 0.3 "LIBRARY", SD 2, SP 10, county special tax
// "COMM COLL" 0.5. Installation "01"-"0", a township (BTFlag "T"): TMR 2, TP 10,
// special taxes FIRE 0.75 and LIGHT 0.25.
inline constexpr const char *kBill = "    1";

class TaxBillTest : public forms::testing::FormTest {
protected:
    TaxBillTest();
    ~TaxBillTest() override;

    fixtures::TempDatabase database{Edition::County, 5};

    void Execute(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    long Count(const std::string &sql, const db::Params &params = {});
    // Moves the installation (tbl_District, its tbl_Twpboro, Millfile and Spectax
    // rows, and every bill) to this District and Ward.
    void SetInstallation(const std::string &district, const std::string &ward, const std::string &btFlag);
    void AddAdjustment(int adjNo, const std::string &name, long assLand, const std::string &county);
    void AddAddress(int addrID, const std::string &name, const std::string &addr1, const std::string &addr2 = "",
                    const std::string &city = "HARRISBURG", const std::string &zipCode = "17101");
    void AddReceipt(const std::string &recNum, const std::string &payor, const std::string &checkNum,
                    const std::string &county, const std::string &payFlag = "F");

    frmPrintTaxBill &OpenForm();
    // Types the number into the bill box and leaves it, as the collector does.
    void LookUp(frmPrintTaxBill &form, const std::string &typed);
    // Prints the bill through the form: the lookup's messages are expected first,
    // then "Printing Complete."; returns the one page of the one job sent.
    const printing::Page &PrintBill(const std::string &typed,
                                    const std::vector<forms::testing::ExpectedMessage> &lookupMessages = {});

    // Every text item with exactly this text, in drawing order.
    static std::vector<const printing::Item *> All(const printing::Page &page, std::string_view text);
    // The first one; fails the test when there is none.
    static const printing::Item &One(const printing::Page &page, std::string_view text);
    // The n-th of them, from 0; fails the test when there are fewer.
    static const printing::Item &Nth(const printing::Page &page, std::string_view text, std::size_t n);
    // Every box (kind Box) or line item.
    static std::vector<const printing::Item *> Shapes(const printing::Page &page, printing::ItemKind kind);

    // Measured on a recording printer of its own, in twips.
    static double LineHeight(const char *font, double size, bool bold);
    static double Width(std::string_view text, const char *font, double size, bool bold);
};

} // namespace taxbill::testing
