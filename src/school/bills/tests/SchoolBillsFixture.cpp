/*
 * Builds the database state that the school bill form tests start from, and reads back what the
 * forms did to it. The constructor opens the shared connection, sets rates and amounts to known
 * values, and points the hand-offs at the fixture's own lists and counter. Tests then drive a form
 * and check rows through the query helpers, which use that same connection. Teardown runs the
 * other way: forms first, then the recordset, then the connection.
 */
#include "SchoolBillsFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "printing/Recording.h"

using core::ResetGlobalState;
using core::gcnWritable;
using core::grsDistrict;

namespace school::testing {

SchoolBillsTest::SchoolBillsTest()
{
    ResetGlobalState();
    gcnWritable.Open(database.connectionString());
    // Kept because SetInstallation finds the rows to move by the current District and Ward.
    db::Recordset inst = Query("Select District, Ward from tbl_District");
    district = inst["District"].text();
    ward = inst["Ward"].text();
    grsDistrict.Open("Select * from tbl_District", gcnWritable);
    // The address columns the school start-up adds to an older database.
    Execute("Alter Table TCAddress ADD Column Addr3 varchar(75) null");
    Execute("Alter Table TCAddress ADD Column Addr4 varchar(75) null");
    Execute("Update Millfile set SMR = 20, S1MR = 0, SD = 2, SP = 10, S1TaxName = ''");
    // Clears the amounts of all bills, so that only those a test or the next update sets are left.
    Execute("Update TCMaster set School = 0, SDiscount = 0, SPenalty = 0, School1 = 0, S1Discount = 0, "
            "S1Penalty = 0, Payment1 = 0, Payment2 = 0, Payment3 = 0, PenPayment1 = 0, PenPayment2 = 0, "
            "PenPayment3 = 0, HFFlag = ' ', HomesteadFlag = ' ', FarmsteadFlag = ' ', HSExclusion = 0, "
            "FSExclusion = 0, ExcFace = 0, DExcFace = 0, PExcFace = 0, HSReduction = 0, FSReduction = 0");
    // Matches the rates above: 2000 + 3000 at 20 mills is 100.00, less 2 percent 98.00, plus 10
    // percent 110.00.
    Execute("Update TCMaster set School = 100, SDiscount = 98, SPenalty = 110, LandUse = 'R', Control = '100001', "
            "Assland = 2000, AssImpr = 3000 where BillNo = ?",
            {kBill});
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");

    handOffs.printNewBill = [this](const std::string &billNo, bool addressPage) {
        printed.push_back({billNo, addressPage});
    };
    handOffs.showCouponBill = [this](const std::string &billNo) { couponBills.push_back(billNo); };
    handOffs.requeryTaxpayerQuery = [this] { ++requeries; };
    // The school payments' text is not linked here: a bill shown tells nothing.
    handOffs.paymentInfo = [](db::Recordset &) { return std::string(); };
}

SchoolBillsTest::~SchoolBillsTest()
{
    // Forms are dropped while the data they may still use is open.
    forms::App().Reset();
    grsDistrict.Close();
    gcnWritable.Close();
}

// The updates match on the old pair, so the members change only after them. The recordset is then
// reopened to pick up the new values.
void SchoolBillsTest::SetInstallation(const std::string &newDistrict, const std::string &newWard)
{
    Execute("Update Millfile set District = ?, Ward = ? where District = ? and Ward = ?",
            {newDistrict, newWard, district, ward});
    Execute("Update tbl_Twpboro set District = ?, Ward = ? where District = ? and Ward = ?",
            {newDistrict, newWard, district, ward});
    Execute("Update tbl_District set District = ?, Ward = ?", {newDistrict, newWard});
    district = newDistrict;
    ward = newWard;
    grsDistrict.Open("Select * from tbl_District", gcnWritable);
}

db::Recordset SchoolBillsTest::Query(const std::string &sql, const db::Params &params)
{
    db::Recordset rs;
    rs.Open(sql, gcnWritable, params);
    return rs;
}

// The first column of the first row. Null means either no row or a null column.
vb::Variant SchoolBillsTest::Value(const std::string &sql, const db::Params &params)
{
    db::Recordset rs = Query(sql, params);
    return rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0);
}

void SchoolBillsTest::Execute(const std::string &sql, const db::Params &params) { gcnWritable.Execute(sql, params); }

// The text goes straight after "from", so it can be a table name alone or carry a where clause
// with its parameters.
long SchoolBillsTest::Count(const std::string &sql, const db::Params &params)
{
    return long(Value("Select count(*) from " + sql, params).toLong());
}

void SchoolBillsTest::Retype(forms::TextBox &box, const std::string &text)
{
    box.SetText("");
    driver.Type(box, text);
}

// Keeps the page's order and its repeats, so callers can count a text or look at the last one.
std::vector<std::string> SchoolBillsTest::Texts(const printing::Page &page)
{
    std::vector<std::string> out;
    for (const printing::Item *item : page.Texts())
        out.push_back(item->text);
    return out;
}

vb::Currency SchoolBillsTest::Money(const char *text) { return *vb::Currency::parse(text); }

} // namespace school::testing
