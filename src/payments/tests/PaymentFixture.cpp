/*
 * Prepares the county database the payment tests start from and forwards their helper calls to the
 * shared fixtures functions. The constructor opens the database first, because the statements
 * after it run through that connection. It then brings dates, amounts, flags and the receipt
 * counter to known values, so that tests can expect exact sums and numbers.
 */
#include "PaymentFixture.h"

#include "payments/frmReceivePayment.h"

#include "OpenDatabase.h"
#include "PaymentEntry.h"

#include "vb/Runtime.h"

namespace payments::testing {

PaymentTest::PaymentTest()
{
    fixtures::OpenProgramDatabase(database.connectionString());
    db::Recordset inst = Query("Select District, Ward from tbl_District");
    // Kept as parameters so that only this installation's Millfile row gets the dates and the
    // tolerance.
    const db::Params installation = {inst["District"], inst["Ward"]};
    Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5 "
            "where District = ? and Ward = ?",
            installation);
    // Builds one list such as "County = 0, DCounty = 0"; only the first column goes without a
    // comma before it.
    std::string amounts;
    for (const char *column : {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face",
                               "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face", "DS2Face",
                               "PS2Face", "S3Face", "DS3Face", "PS3Face"})
        amounts += std::string(amounts.empty() ? "" : ", ") + column + " = 0";
    // Has no where clause: all bills drop to zero, and the next statement prices kBill alone.
    Execute("Update TCMaster set " + amounts);
    Execute("Update TCMaster set County = 100, DCounty = 98, PCounty = 110, Twp = 50, DTwp = 49, PTwp = 55, "
            "S1Face = 10, DS1Face = 9.8, PS1Face = 11, Name = ?, AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ' "
            "where BillNo = ?",
            {kOwner, kBill});
    // The first receipt a test saves therefore ends in 0017.
    Execute("Update TCReceiptNum set ReceiptNum = 17");
}

// The body runs before the members are destroyed, so the program's connection closes while the
// temporary database still exists.
PaymentTest::~PaymentTest() { fixtures::CloseProgramDatabase(); }

db::Recordset PaymentTest::Query(const std::string &sql, const db::Params &params)
{
    return fixtures::Query(sql, params);
}

vb::Variant PaymentTest::Value(const std::string &sql, const db::Params &params)
{
    return fixtures::Value(sql, params);
}

void PaymentTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

long PaymentTest::Count(const std::string &table) { return fixtures::Count(table); }

void PaymentTest::SetTolerance(const char *amount)
{
    // Leaves the row keyed '000' as it is.
    Execute("Update Millfile set Tolerance = ? where District+Ward <> '000'", {amount});
}

std::string PaymentTest::Today() { return vb::Format(vb::Variant(vb::Date::today()), "yyyymmdd"); }

frmReceivePayment &PaymentTest::OpenPayment(const std::string &dateReceived)
{
    return fixtures::OpenPayment<frmReceivePayment>(driver, dateReceived);
}

void PaymentTest::LookUp(frmReceivePayment &form, const std::string &billNo)
{
    fixtures::LookUp(driver, form, billNo);
}

void PaymentTest::Retype(forms::TextBox &box, const std::string &text) { fixtures::Retype(driver, box, text); }

void PaymentTest::Pay(frmReceivePayment &form, const std::string &amount, const std::string &payor,
                      const std::string &checknum)
{
    fixtures::Pay(driver, form, amount, payor, checknum);
}

} // namespace payments::testing
