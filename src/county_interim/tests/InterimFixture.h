#pragma once
// A county interim database (run 1) with known rates, an installation of a chosen
// District and Ward, and one bill of known values, gcnWritable open on it,
// recording printers with the tax bill role assigned, and the edition's handlers
// on the taxpayer queries.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"
#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"

#include "db/Recordset.h"
#include "printing/Page.h"

#include <string>
#include <string_view>
#include <vector>

namespace interim::testing {

// Bill "    1", interim bill "  107" of run 1: SMITH JOHN, 12 OAK ST, VALCREST
// PA 17001; control 012345, map 01-02-003; land 10000, improvements 25000,
// acreage 1.25, deed 1234/0567, land use "R". Face (discount, penalty): county
// 161.00 (157.78, 177.10), library 10.50 (10.29, 11.55), community college 17.50
// (17.15, 19.25), township 70.00 (68.60, 77.00), FIRE 26.25 (25.73, 28.88).
// County-wide: SMR 4.6, S1MR 0.3 "LIBRARY", SD 2, SP 10, county special tax
// "COMM COLL" 0.5. Installation "01"-"0" of run 1, a township: TMR 2, TD 2, TP
// 10, special taxes FIRE 0.75 and LIGHT 0.25.
inline constexpr const char *kBill = "    1";

class InterimTest : public forms::testing::FormTest {
protected:
    InterimTest();
    ~InterimTest() override;

    fixtures::TempDatabase database{Edition::CountyInterim1, 5};
    // The county interim program's hand-offs between its forms.
    testsupport::TestHandOffs handOffs{EditionHandOffs(Edition::CountyInterim1)};

    void Execute(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    db::Recordset Query(const std::string &sql, const db::Params &params = {});
    long Count(const std::string &sql, const db::Params &params = {});
    // Moves the installation (tbl_District, its tbl_Twpboro, Millfile and Spectax
    // rows, and every bill) to this District and Ward.
    void SetInstallation(const std::string &district, const std::string &ward, const std::string &btFlag);
    void AddAdjustment(int adjNo, int intNo, const std::string &iBillNo, const std::string &county,
                       const std::string &adjFlag = "A");
    void AddReceipt(const std::string &billNo, const std::string &recNum, const std::string &payor,
                    const std::string &checkNum, const std::string &payFlag, const std::string &county,
                    const std::string &countyDifference = "0", const std::string &overage = "0");
    // Empties the box and types the text into it.
    void Retype(forms::TextBox &box, const std::string &text);

    // Prints the bill through the edition's tax bill form: the lookup's messages
    // are expected first, then "Printing Complete."; returns the page printed.
    const printing::Page &PrintBill(const std::string &typed,
                                    const std::vector<forms::testing::ExpectedMessage> &lookupMessages = {});

    static const printing::Item &One(const printing::Page &page, std::string_view text);
    static std::vector<const printing::Item *> All(const printing::Page &page, std::string_view text);
    // The first text item that starts with `prefix`.
    static const printing::Item &Starting(const printing::Page &page, std::string_view prefix);
    static double LineHeight(double size, bool bold);
};

vb::Currency Money(const char *text);

} // namespace interim::testing
