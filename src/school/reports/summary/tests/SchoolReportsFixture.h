#pragma once
// The returns' database (ReturnsDatabase.h) of the school edition and both
// school interim databases in one temporary ODBC configuration: the
// installation SPRINGFIELD TWP (IntNo 0) of tax year 2019, its second levy
// "DEBT SVC" at 1 mill.
#include "ReturnsDatabase.h"

#include <memory>

namespace school::testing {

vb::Currency M(const char *amount);

using Bill = fixtures::ReturnsBill;
using AddressChange = fixtures::ReturnsAddressChange;

// A bill owing `school` with a penalty-period amount 10% higher.
Bill Owing(std::string billNo, std::string name, const char *school = "100.00", const char *schoolP = "110.00");

class SchoolReportsTest : public fixtures::ReturnsDatabaseTest {
protected:
    SchoolReportsTest();
    ~SchoolReportsTest() override;

    std::unique_ptr<fixtures::TempDatabase> interim1 =
        std::make_unique<fixtures::TempDatabase>(Edition::SchoolInterim1, 0);
    std::unique_ptr<fixtures::TempDatabase> interim2 =
        std::make_unique<fixtures::TempDatabase>(Edition::SchoolInterim2, 0);
    db::Connection cn1, cn2; // the test's own connections to the interim files

    // An interim data source gone (its file with it).
    void RemoveInterim(int n);

    using fixtures::ReturnsDatabaseTest::AddBill;
    void AddBill(const Bill &b) { AddBill(Main(), b, true); }
    // The only bill: 330.00 in three installments, 2 and 3 paid, installment 1
    // unpaid with its flag stored as `blank` (Null for nullptr) and no penalty amount.
    void AddLateFirstInstallment(const char *blank);

    static db::Connection Main();
};

} // namespace school::testing
