/*
 * Builds the starting data for the returns tests and the bills that push amounts to the limit of
 * the currency type. The constructor opens the interim connection and writes the names and tax
 * years into the tables; a test then adds bills through Owing or Store before it runs a report.
 */
#include "ReturnsFixture.h"

#include "BillDatabase.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "ledger/InterimFiles.h"
#include "vb/Runtime.h"

#include <limits>

namespace returns::testing {

// The parse result is dereferenced unchecked, so the text must be a valid amount.
vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

Bill Owing(std::string billNo, std::string name, const char *county, const char *countyP)
{
    Bill b;
    b.billNo = std::move(billNo);
    b.name = std::move(name);
    // Both amounts are stored as given; only the defaults, 100.00 and 110.00, guarantee the 10%.
    b.amounts = {{"County", M(county)}, {"PCounty", M(countyP)}};
    return b;
}

ReturnsTest::ReturnsTest() : fixtures::ReturnsDatabaseTest(Edition::County)
{
    cnInterim = interim->open();
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD', BTFlag = 'T' where District = ? and Ward = ?",
            {district, ward});
    Execute("Update tbl_County set County = 'Valcrest'");
    Execute("Update Millfile set S1TaxName = 'LIBRARY', TaxYear = '2018' where District = '00' and Ward = '0'");
    Execute("Update Millfile set TaxYear = '2019' where District = ? and Ward = ?", {district, ward});
    SetSpecialTaxes({"COMM COLL"}, {"FIRE"});
}

ReturnsTest::~ReturnsTest()
{
    // Forms are reset first, then the ledger's interim files and the test's own connection are
    // closed, all before the members, and with them the temporary database, are destroyed.
    forms::App().Reset();
    ledger::CloseInterimFiles();
    cnInterim.Close();
}

void ReturnsTest::RemoveInterim()
{
    // The connection is closed before the database it is open on is destroyed.
    cnInterim.Close();
    interim.reset();
}

namespace {
constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kHalfOfMost = int64_t(1) << 62; // two of them are past the most
} // namespace

// Raw values are ten-thousandths: 2^62 is 461168601842738.7904, shown as .79. Two of them make
// 2^63, one past the most, so the second bill is the one named.
const std::vector<AmountsPastWhatTheyHold> kAmountsPastWhatTheyHold = {
    {"one bill", {{"    1", "County", kMost}}, false, false, "TCMaster.County of bill 1 holds 922337203685477.58"},
    {"a bill's version", {{"    1", "Twp", kMost}}, true, false, "TCAdjust.Twp of bill 1 holds 922337203685477.58"},
    {"one body over two bills",
     {{"    1", "County", kHalfOfMost}, {"    2", "County", kHalfOfMost}},
     false,
     false,
     "TCMaster.County of bill 2 holds 461168601842738.79"},
    {"two bodies over two bills",
     {{"    1", "County", kHalfOfMost}, {"    2", "Twp", kHalfOfMost}},
     false,
     false,
     "TCMaster.Twp of bill 2 holds 461168601842738.79"},
    {"a bill of the interim database",
     {{"    7", "C1Face", kMost}},
     false,
     true,
     "TCMaster.C1Face of bill 7 of the Interim #1 database holds 922337203685477.58"},
};

void ReturnsTest::Store(const AmountsPastWhatTheyHold &c)
{
    for (const AmountsPastWhatTheyHold::Stored &s : c.stored) {
        Bill b = Owing(s.billNo, "OWNER " + vb::Trim(s.billNo));
        // Replaces Owing's 100.00 when the column is County; otherwise the county amount stays
        // beside it.
        b.amounts[s.column] = vb::Currency::fromRaw(s.raw);
        db::Connection cn = c.interim ? cnInterim : gcnWritable();
        if (c.adjusted) {
            // The master row keeps ordinary amounts and the flag "A"; the extreme one goes only
            // into adjustment 1.
            Bill billed = Owing(s.billNo, b.name);
            billed.adjFlag = "A";
            AddBill(cn, billed);
            AddAdjustment(cn, b, 1);
        } else {
            AddBill(cn, b);
        }
    }
}

db::Connection ReturnsTest::gcnWritable() { return ::core::gcnWritable; }

void ReturnsTest::SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local)
{
    // Qualified because this member hides the fixtures function of the same name.
    fixtures::SetSpecialTaxes(county, local, district, ward);
}

} // namespace returns::testing
