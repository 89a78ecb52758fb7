#pragma once
// The school database and both school interim databases in one temporary ODBC
// configuration, gcnDatabase open on the school one, recording printers with
// "Office Laser" assigned to reports, and bills, adjustments, address changes
// and receipts put in with SQL.
#include "forms/FormDriver.h"
#include "TempDatabase.h"

#include "db/Connection.h"
#include "printing/Page.h"
#include "vb/Currency.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace school::testing {

vb::Currency M(const char *amount);

struct Bill {
    std::string billNo; // five characters, right-justified
    std::string name = "DOE JANE";
    std::string control = "100001";
    std::string map = "02-001-001";
    std::string addr1 = "12 MAIN ST", addr2 = "";
    std::string city = "SPRINGFIELD", state = "PA", zip = "19064", zip2 = "";
    long land = 1000, impr = 2000;
    // Column -> amount ("School", "SPenalty", "Payment1", ...); the others are 0.
    std::map<std::string, vb::Currency> amounts;
    std::string payFlag = " ", adjFlag = " ", addrFlag = " ";
    std::string pay1 = " ", pay2 = " ", pay3 = " "; // the school database only
};

// A bill owing `school` with a penalty-period amount 10% higher.
Bill Owing(std::string billNo, std::string name, const char *school = "100.00", const char *schoolP = "110.00");

struct AddressChange {
    std::string billNo;
    int addrID = 1;
    std::string name = "NEW OWNER";
    std::string addr1 = "5 OAK LN", addr2 = "";
    std::string city = "MEDIA", state = "PA", zip = "19063", zip2 = "1234";
};

class SchoolReportsTest : public forms::testing::FormTest {
protected:
    SchoolReportsTest();
    ~SchoolReportsTest() override;

    fixtures::TempDatabase main{Edition::School, 0};
    std::unique_ptr<fixtures::TempDatabase> interim1 =
        std::make_unique<fixtures::TempDatabase>(Edition::SchoolInterim1, 0);
    std::unique_ptr<fixtures::TempDatabase> interim2 =
        std::make_unique<fixtures::TempDatabase>(Edition::SchoolInterim2, 0);
    db::Connection cn1, cn2; // the test's own connections to the interim files
    std::string district, ward;

    // An interim data source gone (its file with it).
    void RemoveInterim(int n);

    void Execute(const std::string &sql, const db::Params &params = {});
    void AddBill(const Bill &b) { AddBill(Main(), b, true); }
    void AddBill(db::Connection cn, const Bill &b, bool installments = false);
    // A TCAdjust row: the bill's whole version after the adjustment.
    void AddAdjustment(db::Connection cn, const Bill &version, int adjNo, const std::string &flag = "A",
                       bool installments = false);
    void AddAddress(db::Connection cn, const AddressChange &a);
    // The only bill: 330.00 in three installments, 2 and 3 paid, installment 1
    // unpaid with its flag stored as `blank` (Null for nullptr) and no penalty amount.
    void AddLateFirstInstallment(const char *blank);

    static db::Connection Main();

    // The one job the run sent; fails the test when there is not exactly one.
    const printing::Job &OnlyJob();
    static std::vector<std::string> Texts(const printing::Page &page);
    static std::vector<std::string> Texts(const printing::Job &job);
    // The texts printed on the line at y (within a twip), left to right.
    static std::vector<std::string> LineAt(const printing::Page &page, double y);
    // No item of any page reaches below the printable area.
    static void ExpectAllOnPage(const printing::Job &job);
};

} // namespace school::testing
