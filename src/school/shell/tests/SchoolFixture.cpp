/*
 * Gives each school test an open database without bills, and the helpers that write rows into it.
 * The constructor sets the edition, opens gcnWritable, empties the bill tables and opens the
 * installation; the destructor closes all this and sets the County edition. Every helper that
 * writes does so through gcnWritable, the connection the program's own code uses, so a test's rows
 * are seen by the forms it opens. SetDistrict and UseTaxBillPrinter change rows already there, so
 * their place among the calls matters.
 */
#include "SchoolFixture.h"

#include "Receipts.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "school/shell/SchoolShell.h"

#include "printing/Recording.h"

#include <cstdlib>

using core::ResetGlobalState;
using core::SetProgramEdition;
using core::gcnWritable;
using core::grsDistrict;

namespace stest {

namespace {
// AddVoid negates these in this order, which must match the column list of its Insert.
const char *const kAmounts[] = {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty"};
}

// HOME points into the temporary folder while the test lives. The member db is declared before
// home, so its folder is known by the time home is built.
SchoolTest::SchoolTest() : home("HOME", db.folder() + "/home")
{
    SetProgramEdition(Edition::School);
    ResetGlobalState();
    gcnWritable.Open(db.connectionString());
    // Other tables, such as tbl_District and Millfile, keep the rows the database came with. Exec
    // needs gcnWritable, so this cannot move above the Open.
    for (const char *table : {"TCMaster", "TCAdjust", "TCReceipt", "TCVoidReceipt"})
        Exec(std::string("Delete from ") + table);
    school::OpenInstallation();
    // A bill shown tells nothing unless a test gives it a payment text of its own.
    handOffs.paymentInfo = [](db::Recordset &) { return std::string(); };
}

SchoolTest::~SchoolTest()
{
    // Forms go first, while the connection they may still use is open; the installation row is
    // closed next, and the connection after it.
    forms::App().Reset();
    grsDistrict.Close();
    gcnWritable.Close();
    ResetGlobalState();
    SetProgramEdition(Edition::County);
}

void SchoolTest::Exec(const std::string &sql, const db::Params &params) { gcnWritable.Execute(sql, params); }

// Columns, marks and parameters are built in one pass over the map, so they stay in step. BillNo
// and Name give "(BillNo, Name) values (?, ?)". Values are bound, but table and column names go
// into the text as they are and must be valid SQL names.
void SchoolTest::Insert(const std::string &table, const std::map<std::string, vb::Variant> &values)
{
    std::string columns, marks;
    db::Params params;
    for (const auto &[column, value] : values) {
        columns += (columns.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(value);
    }
    Exec("Insert into " + table + " (" + columns + ") values (" + marks + ")", params);
}

void SchoolTest::SetDistrict(const vb::Variant &district)
{
    // The municipality and its Millfile row follow the installation, as in a
    // database set up for that district.
    db::Recordset rs;
    rs.Open("Select District from tbl_District", gcnWritable);
    // The old district has to be read before tbl_District changes, because the updates below find
    // their rows by it.
    const std::string old = rs.Eof() ? std::string() : rs["District"].text();
    rs.Close();
    for (const char *table : {"tbl_Twpboro", "Millfile"})
        Exec(std::string("Update ") + table + " set District = ? where District = ?", {district, old});
    Exec("Update tbl_District set District = ?", {district});
    // Opened again so that the program's installation row shows the new district, not the one read
    // earlier.
    school::OpenInstallation();
}

void SchoolTest::UseTaxBillPrinter()
{
    // The name "Tax Bills" must be the same here and in the update below, which gives that printer
    // the tax bill role.
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    Exec("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    // AddBill stores every bill under District "01" and Ward "1". This moves only the bills that
    // exist now, so call it after adding bills and after SetDistrict.
    Exec("Update TCMaster set District = (Select District from tbl_District), "
         "Ward = (Select Ward from tbl_District)");
}

std::vector<std::string> SchoolTest::Sheets(const printing::Job &job)
{
    std::vector<std::string> out;
    // The sheets come out in page order, and the first match wins: a page with both texts counts
    // as "bill".
    for (const printing::Page &page : job.pages)
        out.push_back(page.FindText("TAXPAYER OR MORTGAGE HOLDER COPY") ? "bill"
                      : page.FindText("Address Service Requested")      ? "address"
                                                                         : "?");
    return out;
}

void SchoolTest::AddBill(const Bill &b)
{
    // Flags that are not set are stored as one blank, not as Null or an empty text.
    Insert("TCMaster", {{"District", "01"},
                        {"Ward", "1"},
                        {"BillNo", b.billNo},
                        {"Name", b.name},
                        {"Control", b.control},
                        {"Map", b.map},
                        {"PayFlag", b.payFlag},
                        {"Pay1Flag", " "},
                        {"Pay2Flag", " "},
                        {"Pay3Flag", " "},
                        {"AdjFlag", b.adjFlag},
                        {"CAddrFlag", " "},
                        {"HFFlag", b.hfFlag},
                        {"HomesteadFlag", " "},
                        {"FarmsteadFlag", " "},
                        {"School", b.school},
                        {"SDiscount", b.sDiscount},
                        {"SPenalty", b.sPenalty},
                        {"School1", b.school1},
                        {"S1Discount", b.s1Discount},
                        {"S1Penalty", b.s1Penalty}});
}

void SchoolTest::AddAdjustment(const std::string &billNo, int adjNo, const std::string &name, vb::Currency school,
                               vb::Currency school1, const std::string &hfFlag, const std::string &homestead)
{
    // Control and map are fixed and differ from the defaults of Bill, so a test can tell which row
    // a value came from. The period amounts follow from the faces: school 1000 gives discount 990
    // and penalty 1010, school1 100 gives 99 and 101. The AdjFlag in TCMaster is not touched; a
    // test sets it through Bill.
    Insert("TCAdjust", {{"BillNo", billNo},
                        {"AdjNo", adjNo},
                        {"Control", "000009"},
                        {"Name", name},
                        {"Map", "ADJ-MAP"},
                        {"HFFlag", hfFlag},
                        {"HomesteadFlag", homestead},
                        {"FarmsteadFlag", " "},
                        {"School", school},
                        {"SDiscount", school - vb::Currency(10)},
                        {"SPenalty", school + vb::Currency(10)},
                        {"School1", school1},
                        {"S1Discount", school1 - vb::Currency(1)},
                        {"S1Penalty", school1 + vb::Currency(1)}});
}

void SchoolTest::AddReceipt(const Receipt &r)
{
    fixtures::Receipt receipt;
    receipt.recNum = r.recnum;
    receipt.billNo = r.billNo;
    receipt.name = r.name;
    receipt.control = r.control;
    receipt.map = r.map;
    receipt.rDate = r.rdate;
    receipt.payFlag = r.payFlag;
    receipt.payor = "PAYOR";
    receipt.checkNum = "1001";
    // The three flags are joined in installment order, so each should be one character: "F", " ",
    // " " becomes "F" and two blanks.
    receipt.installmentFlags = r.pay1 + r.pay2 + r.pay3;
    receipt.disbNum = "  ";
    receipt.amounts = {{"School", r.school},     {"SDiscount", r.sDiscount},   {"SPenalty", r.sPenalty},
                       {"School1", r.school1},   {"S1Discount", r.s1Discount}, {"S1Penalty", r.s1Penalty},
                       {"Overage", r.overage},   {"Refund", r.refund}};
    fixtures::AddReceipt(gcnWritable, Edition::School, receipt);
}

void SchoolTest::AddVoid(const std::string &recnum, const vb::Date &voidDate)
{
    // Becomes ", -School, -SDiscount, ..." and so follows straight after RecNum in the Select.
    std::string negated;
    for (const char *c : kAmounts)
        negated += std::string(", -") + c;
    // The date is bound first because its mark stands in the Select list, ahead of the one in the
    // where clause. The amounts are read from the stored receipt, so it must have been added
    // before; for an unknown number both statements change nothing.
    Exec("Insert into TCVoidReceipt (RecNum, School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Overage, "
         "Refund, VDate) Select RecNum" +
             negated + ", -Overage, -Refund, ? from TCReceipt where RecNum = ?",
         {voidDate, recnum});
    Exec("Update TCReceipt set VDate = ? where RecNum = ?", {voidDate, recnum});
}

} // namespace stest
