/*
 * Prepares the database the school payment tests run on and forwards their helpers to the shared
 * fixtures. The constructor opens the program's connections, then overwrites dates, flags, amounts
 * and the receipt counter, so expected values do not depend on what the database was created with.
 * Most helpers are thin wrappers that add the fixture's driver or the school's form type.
 */
#include "SchoolFixture.h"

#include "school/payments/frmReceivePayment.h"

#include "OpenDatabase.h"
#include "PaymentEntry.h"

#include "vb/Runtime.h"

namespace school::testing {

// The program database must be open before the first statement, because Query and Execute run
// through it. The member database is already constructed when this body starts.
SchoolPaymentTest::SchoolPaymentTest()
{
    fixtures::OpenProgramDatabase(database.connectionString());
    // The district and ward pick the Millfile row that gets the dates and the tolerance.
    db::Recordset inst = Query("Select District, Ward from tbl_District");
    Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Payment1Date = '05/31/2019', "
            "Payment2Date = '07/31/2019', Payment3Date = '09/30/2019', Tolerance = 5 where District = ? and Ward = ?",
            {inst["District"], inst["Ward"]});
    // Without a where clause this resets the flags on each bill in the table, so a test begins
    // with bills that are neither paid nor adjusted.
    Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ', Pay1Flag = ' ', Pay2Flag = ' ', "
            "Pay3Flag = ' '");
    // The three installments add up to School plus School1, 1100, so paying in parts at face costs
    // the same as the whole bill at face.
    Execute("Update TCMaster set Name = ?, School = 1000, SDiscount = 980, SPenalty = 1100, School1 = 100, "
            "S1Discount = 98, S1Penalty = 110, Payment1 = 400, Payment2 = 400, Payment3 = 300, PenPayment1 = 0, "
            "PenPayment2 = 440, PenPayment3 = 330, HFFlag = 'A', HSExclusion = 15000, FSExclusion = 0, ExcFace = 12.5 "
            "where BillNo = ?",
            {kOwner, kInstallmentBill});
    // Zero installment amounts are what make this bill payable in full only.
    Execute("Update TCMaster set Name = 'DOE JANE', School = 500, SDiscount = 490, SPenalty = 550, School1 = 50, "
            "S1Discount = 49, S1Penalty = 55, Payment1 = 0, Payment2 = 0, Payment3 = 0, PenPayment1 = 0, "
            "PenPayment2 = 0, PenPayment3 = 0, HFFlag = ' ' where BillNo = ?",
            {kFullBill});
    // The next receipt number is today's date followed by 0017.
    Execute("Update TCReceiptNum set ReceiptNum = 17");
}

// Runs before the members are destroyed, so the program's connections are closed while the
// temporary database still exists.
SchoolPaymentTest::~SchoolPaymentTest() { fixtures::CloseProgramDatabase(); }

db::Recordset SchoolPaymentTest::Query(const std::string &sql, const db::Params &params)
{
    return fixtures::Query(sql, params);
}

vb::Variant SchoolPaymentTest::Value(const std::string &sql, const db::Params &params)
{
    return fixtures::Value(sql, params);
}

void SchoolPaymentTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

long SchoolPaymentTest::Count(const std::string &table) { return fixtures::Count(table); }

std::string SchoolPaymentTest::Today() { return vb::Format(vb::Variant(vb::Date::today()), "yyyymmdd"); }

// Receipt numbers are a date and a counter of fixed width, so the highest number is the latest
// receipt. A row added with an older date in its number is not returned, however recently it was
// inserted.
db::Recordset SchoolPaymentTest::LastReceipt() { return Query("Select Top 1 * from TCReceipt order by Recnum desc"); }

// Each flag is one character and keeps its blank, so positions are fixed: "IFP " means PayFlag I,
// the first installment F, the second P and the third unpaid.
std::string SchoolPaymentTest::Flags(const char *billNo)
{
    db::Recordset rs = Query("Select PayFlag, Pay1Flag, Pay2Flag, Pay3Flag from TCMaster where BillNo = ?", {billNo});
    return rs["PayFlag"].text() + rs["Pay1Flag"].text() + rs["Pay2Flag"].text() + rs["Pay3Flag"].text();
}

frmReceivePayment &SchoolPaymentTest::OpenPayment(const std::string &dateReceived)
{
    return fixtures::OpenPayment<frmReceivePayment>(driver, dateReceived);
}

void SchoolPaymentTest::LookUp(frmReceivePayment &form, const std::string &billNo)
{
    fixtures::LookUp(driver, form, billNo);
}

void SchoolPaymentTest::Retype(forms::TextBox &box, const std::string &text) { fixtures::Retype(driver, box, text); }

void SchoolPaymentTest::Pay(frmReceivePayment &form, const std::string &amount, const std::string &payor,
                            const std::string &checknum)
{
    fixtures::Pay(driver, form, amount, payor, checknum);
}

} // namespace school::testing
