#pragma once
// The returns' database (ReturnsDatabase.h) of the county edition and a county
// interim #1 database registered in the same temporary ODBC configuration: the
// installation SPRINGFIELD, a township (IntNo 0), of tax year 2019, its county
// levy "LIBRARY" of 2018, the county special tax "COMM COLL" and the local "FIRE".
#include "ReturnsDatabase.h"
#include "core/WritableDatabase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace returns::testing {

vb::Currency M(const char *amount);

using Bill = fixtures::ReturnsBill;
using AddressChange = fixtures::ReturnsAddressChange;

// The bill's face in one body and its penalty-period amount 10% higher.
Bill Owing(std::string billNo, std::string name, const char *county = "100.00", const char *countyP = "110.00");

// Amounts another tool stored past what the returns can add up: on one bill,
// over two bills in one body, or over two bodies (which meet in the totals), on
// a bill as billed or in its current version, in the main or the interim #1
// database. `said` is the column and row the run stops naming.
struct AmountsPastWhatTheyHold {
    const char *name;
    struct Stored {
        const char *billNo, *column;
        int64_t raw; // ten-thousandths
    };
    std::vector<Stored> stored;
    bool adjusted = false; // the amounts stand in the bills' one adjustment
    bool interim = false;
    const char *said;
};
extern const std::vector<AmountsPastWhatTheyHold> kAmountsPastWhatTheyHold;

class ReturnsTest : public fixtures::ReturnsDatabaseTest {
protected:
    ReturnsTest();
    ~ReturnsTest() override;

    std::unique_ptr<fixtures::TempDatabase> interim =
        std::make_unique<fixtures::TempDatabase>(Edition::CountyInterim1, 0);
    db::Connection cnInterim; // the test's own connection to the interim #1 file

    // The interim #1 data source gone (its file with it).
    void RemoveInterim();

    using fixtures::ReturnsDatabaseTest::AddBill;
    void AddBill(const Bill &b) { AddBill(gcnWritable(), b); }
    void SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local);
    // The case's bills, owing, with its amounts stored.
    void Store(const AmountsPastWhatTheyHold &c);

    static db::Connection gcnWritable();
};

} // namespace returns::testing
