#pragma once
// A county database with a known installation (SPRINGFIELD, a township), gcnDatabase
// open on it, recording printers with "Office Laser" assigned to reports, and
// helpers to put receipts, voids, adjustments and address changes in with SQL.
#include "forms/FormDriver.h"
#include "TempDatabase.h"

#include "db/Recordset.h"
#include "printing/Page.h"
#include "vb/Currency.h"
#include "vb/Date.h"

#include <map>
#include <string>
#include <vector>

namespace reports::testing {

vb::Date D(int year, int month, int day);
vb::Currency M(const char *amount);

struct Receipt {
    std::string recNum;              // "yyyymmddnnnn"
    std::string billNo = "  123";
    int adjNo = 0;
    std::string control = "100001";
    std::string name = "SMITH JOHN";
    std::string map = "01-002-003";
    std::string checkNum = "1001";
    std::map<std::string, vb::Currency> amounts; // column -> amount; the others are 0
};

struct Bill {
    Bill(std::string billNo, std::string control, std::string name = "DOE JANE", std::string map = "02-001-001")
        : billNo(std::move(billNo)), control(std::move(control)), name(std::move(name)), map(std::move(map))
    {
    }
    std::string billNo;
    std::string control;
    std::string name;
    std::string map;
    long land = 0, impr = 0;
    std::map<std::string, vb::Currency> faces; // County, C1Face, ... ; the others 0
    std::string payFlag = " ";
};

class ReportsTest : public forms::testing::FormTest {
protected:
    ReportsTest();
    ~ReportsTest() override;

    fixtures::TempDatabase database{Edition::County, 0};
    std::string district, ward;

    void Execute(const std::string &sql, const db::Params &params = {});
    vb::Variant Value(const std::string &sql, const db::Params &params = {});

    void AddReceipt(const Receipt &r);
    // The receipt's void row: every amount negated, voided on `voided`.
    void AddVoid(const Receipt &r, vb::Date voided);
    void AddBill(const Bill &b);
    // A TCAdjust row of the bill: its whole version after the change.
    void AddAdjustment(const Bill &version, int adjNo, vb::Date when, const std::string &reason,
                       const std::string &adjFlag);
    void AddAddition(const std::string &billNo, vb::Date when, const std::string &reason);
    void SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local);

    // The one job the run sent; fails the test when there is not exactly one.
    const printing::Job &OnlyJob();
    static std::vector<std::string> Texts(const printing::Page &page);
    static std::vector<std::string> Texts(const printing::Job &job);
    // The texts printed on the line at y (within a twip), left to right.
    static std::vector<std::string> LineAt(const printing::Page &page, double y);
    // Every text item of the page whose text is `text`.
    static std::vector<const printing::Item *> All(const printing::Page &page, const std::string &text);
    // No item of any page reaches below the printable area.
    static void ExpectAllOnPage(const printing::Job &job);
};

} // namespace reports::testing
