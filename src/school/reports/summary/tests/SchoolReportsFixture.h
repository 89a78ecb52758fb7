#pragma once
// The returns' database (ReturnsDatabase.h) of the school edition and both
// school interim databases in one temporary ODBC configuration: the
// installation SPRINGFIELD TWP (IntNo 0) of tax year 2019, its second levy
// "DEBT SVC" at 1 mill.
#include "ReturnsDatabase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace school::testing {

vb::Currency M(const char *amount);

using Bill = fixtures::ReturnsBill;
using AddressChange = fixtures::ReturnsAddressChange;

// A bill owing `school` with a penalty-period amount 10% higher.
Bill Owing(std::string billNo, std::string name, const char *school = "100.00", const char *schoolP = "110.00");

// Amounts another tool stored past what the school returns can add up: a levy
// of one bill, or the installments owed over two bills, in the main database
// or (`interim`, 0 for none) an interim one. `said` is the column and row the
// run stops naming.
struct AmountsPastWhatTheyHold {
    const char *name;
    struct Stored {
        const char *billNo, *column;
        int64_t raw; // ten-thousandths
        bool installments;
    };
    std::vector<Stored> stored;
    int interim;
    const char *said;
};
extern const std::vector<AmountsPastWhatTheyHold> kAmountsPastWhatTheyHold;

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
    // The case's bills, owing, with its amounts stored; every bill before deleted.
    void Store(const AmountsPastWhatTheyHold &c);

    static db::Connection Main();
};

} // namespace school::testing
