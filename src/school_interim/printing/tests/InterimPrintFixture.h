#pragma once
// A school interim database (run 1) with one bill of known values, gcnWritable
// open on it, and recording printers with the tax bill and report roles assigned.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "printing/Page.h"

#include <string>
#include <string_view>
#include <vector>

namespace school_interim::testing {

// Bill "    1", interim bill "   45" of run 1: SMITH JOHN, 12 OAK ST, VALCREST PA
// 17001; control 012345, map 01-02-003; land 10000, improvements 25000 (30000
// before the interim change), acreage 1.25, interim date 03/15/2020. School face
// 500.00 (discount 490.00, penalty 550.00), no second school tax. Installation
// "02"-"0", TARROW SCHOOL DISTRICT, SMR 12.5, SD 2, SP 10. Every other bill is paid.
inline constexpr const char *kBill = "    1";

class InterimPrintTest : public forms::testing::FormTest {
protected:
    explicit InterimPrintTest(Edition edition = Edition::SchoolInterim1);
    ~InterimPrintTest() override;

    fixtures::TempDatabase database;

    void Execute(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});
    // A copy of the bill as TCAdjust row `adjNo` with these school amounts.
    void AddAdjustment(int adjNo, const char *school, const char *school1 = "0", const std::string &adjFlag = "A");
    void AddAddress(int addrId, const std::string &name);

    // Prints the bill through the tax bill form: the lookup's messages are
    // expected first, then "Printing Complete."; returns the page printed.
    const printing::Page &PrintBill(const std::string &typed,
                                    const std::vector<forms::testing::ExpectedMessage> &lookupMessages = {});
    // The pages of the newest job, after a run that must have printed one.
    const std::vector<printing::Page> &NewJob(std::size_t jobsBefore);

    static const printing::Item &One(const printing::Page &page, std::string_view text);
    static std::vector<const printing::Item *> All(const printing::Page &page, std::string_view text);
    static const printing::Item &Starting(const printing::Page &page, std::string_view prefix);
    static double LineHeight(double size, bool bold);
};

vb::Currency Money(const char *text);

} // namespace school_interim::testing
