/*
 * Stocks the main school database and two interim ones for the report tests. The constructor opens
 * both interim files and sets the district, municipality, county and second levy; a test then adds
 * bills built by Owing, or lets Store or AddLateFirstInstallment prepare a whole case, and runs a
 * report over them. The destructor resets the forms and closes the connections before the
 * temporary databases go.
 */
#include "SchoolReportsFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "ledger/InterimFiles.h"

#include "printing/Recording.h"

#include <limits>

namespace school::testing {

// The text must be one that parse accepts, since the result is dereferenced at once.
vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

Bill Owing(std::string billNo, std::string name, const char *school, const char *schoolP)
{
    Bill b;
    b.billNo = std::move(billNo);
    b.name = std::move(name);
    b.amounts = {{"School", M(school)}, {"SPenalty", M(schoolP)}};
    return b;
}

namespace {
constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kHalfOfMost = int64_t(1) << 62; // two of them are past the most
} // namespace

// Raw amounts count ten-thousandths, so the largest, 9223372036854775807, reads
// 922337203685477.58. Two halves make 2^63, one past it, and the row named is the second bill,
// where the sum breaks.
const std::vector<AmountsPastWhatTheyHold> kAmountsPastWhatTheyHold = {
    {"a levy", {{"    1", "School", kMost, false}}, 0, "TCMaster.School of bill 1 holds 922337203685477.58"},
    {"installments owed over two bills",
     {{"    1", "Payment2", kHalfOfMost, true}, {"    2", "Payment2", kHalfOfMost, true}},
     0,
     "TCMaster.Payment2 of bill 2 holds 461168601842738.79"},
    {"a bill of the second interim database",
     {{"    9", "School1", kMost, false}},
     2,
     "TCMaster.School1 of bill 9 of the Interim #2 database holds 922337203685477.58"},
};

void SchoolReportsTest::Store(const AmountsPastWhatTheyHold &c)
{
    // All three databases are emptied, or an interim bill of an earlier case would stay for the
    // next.
    for (db::Connection cn : {Main(), cn1, cn2})
        cn.Execute("Delete from TCMaster");
    for (const AmountsPastWhatTheyHold::Stored &s : c.stored) {
        // The owner takes the fifth character of the number, so "    2" gives OWNER 2 and a
        // shorter number will not do.
        Bill b = Owing(s.billNo, "OWNER " + std::string(1, s.billNo[4]));
        b.amounts[s.column] = vb::Currency::fromRaw(s.raw);
        if (s.installments) {
            // The first installment paid, the two others owed.
            b.payFlag = "I";
            b.pay1 = "F";
        }
        if (c.interim == 0)
            AddBill(b);
        else
            AddBill(c.interim == 1 ? cn1 : cn2, b);
    }
}

SchoolReportsTest::SchoolReportsTest() : fixtures::ReturnsDatabaseTest(Edition::School)
{
    cn1 = interim1->open();
    cn2 = interim2->open();
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD TWP' where District = ? and Ward = ?", {district, ward});
    Execute("Update tbl_County set County = 'Valcrest'");
    Execute("Update Millfile set S1TaxName = 'DEBT SVC', S1MR = 1, TaxYear = '2019'");
}

SchoolReportsTest::~SchoolReportsTest()
{
    forms::App().Reset();
    ledger::CloseInterimFiles();
    cn1.Close();
    cn2.Close();
}

void SchoolReportsTest::RemoveInterim(int n)
{
    // The connection closes before its database is destroyed; any number but 1 means the second.
    if (n == 1) {
        cn1.Close();
        interim1.reset();
    } else {
        cn2.Close();
        interim2.reset();
    }
}

db::Connection SchoolReportsTest::Main() { return ::core::gcnWritable; }

void SchoolReportsTest::AddLateFirstInstallment(const char *blank)
{
    Execute("Delete from TCMaster");
    printing::ClearRecordedJobs();
    Bill b = Owing("    1", "LATE LEE", "330.00", "363.00");
    b.payFlag = "I";
    AddBill(b);
    // Written by SQL after the insert, so that Pay1Flag can hold a blank, an empty text or Null.
    Execute("Update TCMaster set Pay1Flag = ?, Pay2Flag = 'F', Pay3Flag = 'P', Payment1 = 110, Payment2 = 110, "
            "Payment3 = 110, PenPayment1 = 0, PenPayment2 = 121, PenPayment3 = 121",
            {blank ? vb::Variant(std::string(blank)) : vb::Variant(vb::Null)});
}

} // namespace school::testing
