/*
 * Puts a temporary interim database into a known state before each test and gives the tests short
 * ways to read and write it. The constructor resets the globals, opens gcnWritable and only then
 * writes the fixed rows, because Query and Execute both go through that connection. Value, Count
 * and PayFlag are built on Query. The destructor clears the forms before it closes the connection.
 */
#include "InterimFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "Retype.h"

#include "vb/Runtime.h"

using core::ResetGlobalState;
using core::gcnWritable;

namespace school_interim::testing {

InterimTest::InterimTest(Edition edition) : database(edition, 5)
{
    ResetGlobalState();
    gcnWritable.Open(database.connectionString());
    // The row of tbl_District names the installation, and its District and Ward pick the Millfile
    // row that gets the dates and tolerance.
    db::Recordset inst = Query("Select District, Ward from tbl_District");
    Execute("Update Millfile set DiscDate = '04/30/2019', PenDate = '07/01/2019', Tolerance = 5 "
            "where District = ? and Ward = ?",
            {inst["District"], inst["Ward"]});
    // No where clause: the flags are cleared on every bill, not just kBill.
    Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' '");
    Execute("Update TCMaster set Name = ?, School = 500, SDiscount = 490, SPenalty = 550, School1 = 50, "
            "S1Discount = 49, S1Penalty = 55 where BillNo = ?",
            {kOwner, kBill});
    Execute("Delete from TCAdjust");
    Execute("Update TCReceiptNum set ReceiptNum = 41");
}

InterimTest::~InterimTest()
{
    forms::App().Reset();
    gcnWritable.Close();
}

db::Recordset InterimTest::Query(const std::string &sql, const db::Params &params)
{
    db::Recordset rs;
    rs.Open(sql, gcnWritable, params);
    return rs;
}

vb::Variant InterimTest::Value(const std::string &sql, const db::Params &params)
{
    db::Recordset rs = Query(sql, params);
    // No row gives Null, the same as a row whose first column is Null.
    return rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0);
}

void InterimTest::Execute(const std::string &sql, const db::Params &params) { gcnWritable.Execute(sql, params); }

long InterimTest::Count(const std::string &table) { return long(Value("Select count(*) from " + table).toLong()); }

std::string InterimTest::Today() { return vb::Format(vb::Variant(vb::Date::today()), "yyyymmdd"); }

std::string InterimTest::PayFlag(const char *billNo)
{
    return Value("Select PayFlag from TCMaster where BillNo = ?", {billNo}).text();
}

void InterimTest::Retype(forms::TextBox &box, const std::string &text) { fixtures::Retype(driver, box, text); }

} // namespace school_interim::testing
