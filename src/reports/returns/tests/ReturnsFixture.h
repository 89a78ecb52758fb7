#pragma once
// A county database and a county interim #1 database registered in the same
// temporary ODBC configuration, gcnDatabase open on the county one, recording
// printers with "Office Laser" assigned to reports, and bills, adjustments and
// address changes put in with SQL.
#include "forms/FormDriver.h"
#include "TempDatabase.h"

#include "db/Connection.h"
#include "printing/Page.h"
#include "vb/Currency.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace returns::testing {

vb::Currency M(const char *amount);

struct Bill {
    std::string billNo;          // five characters, right-justified
    std::string name = "DOE JANE";
    std::string control = "100001";
    std::string map = "02-001-001";
    std::string addr1 = "12 MAIN ST", addr2 = "";
    std::string city = "SPRINGFIELD", state = "PA", zip = "19064", zip2 = "";
    long land = 1000, impr = 2000;
    // Column -> amount ("County", "PCounty", ...); the others are 0.
    std::map<std::string, vb::Currency> amounts;
    std::string payFlag = " ", adjFlag = " ", addrFlag = " ";
};

// The bill's face in one body and its penalty-period amount 10% higher.
Bill Owing(std::string billNo, std::string name, const char *county = "100.00", const char *countyP = "110.00");

struct AddressChange {
    std::string billNo;
    int addrID = 1;
    std::string name = "NEW OWNER";
    std::string addr1 = "5 OAK LN", addr2 = "";
    std::string city = "MEDIA", state = "PA", zip = "19063", zip2 = "1234";
};

class ReturnsTest : public forms::testing::FormTest {
protected:
    ReturnsTest();
    ~ReturnsTest() override;

    fixtures::TempDatabase main{Edition::County, 0};
    std::unique_ptr<fixtures::TempDatabase> interim =
        std::make_unique<fixtures::TempDatabase>(Edition::CountyInterim1, 0);
    db::Connection cnInterim; // the test's own connection to the interim #1 file
    std::string district, ward;

    // The interim #1 data source gone (its file with it).
    void RemoveInterim();

    void Execute(const std::string &sql, const db::Params &params = {});
    void AddBill(const Bill &b) { AddBill(gcnDatabase(), b); }
    void AddBill(db::Connection cn, const Bill &b);
    // A TCAdjust row: the bill's whole version after the adjustment.
    void AddAdjustment(db::Connection cn, const Bill &version, int adjNo);
    void AddAddress(db::Connection cn, const AddressChange &a);
    void SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local);

    static db::Connection gcnDatabase();

    // The one job the run sent; fails the test when there is not exactly one.
    const printing::Job &OnlyJob();
    static std::vector<std::string> Texts(const printing::Page &page);
    static std::vector<std::string> Texts(const printing::Job &job);
    // The texts printed on the line at y (within a twip), left to right.
    static std::vector<std::string> LineAt(const printing::Page &page, double y);
    // Every text item of the page whose text is `text`.
    static std::vector<const printing::Item *> All(const printing::Page &page, const std::string &text);
    static const printing::Item *Find(const printing::Page &page, const std::string &text);
    // No item of any page reaches below the printable area.
    static void ExpectAllOnPage(const printing::Job &job);
};

} // namespace returns::testing
