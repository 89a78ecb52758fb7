/*
 * Builds and fills the database that the school report tests run against. Constructing the fixture
 * opens the edition's database, reads its district and ward, and gives the municipality and the
 * second levy fixed names. The Add methods then insert one row each, growing a column list and a
 * parameter list side by side so that each value meets its column. The remaining methods pass
 * printed pages on to the shared helpers. Rows go in through the program's own connection, so a
 * test adds them after construction and before it runs a report.
 */
#include "SchoolReportsFixture.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PrintedPages.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "printing/Recording.h"

#include <algorithm>
#include <cmath>

namespace school::testing {

namespace {

// Each name serves both as a column of the receipt tables and as the key under which a receipt's
// amounts are looked up.
const char *kReceiptColumns[] = {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty",
                                 "Overage", "Refund"};

using fixtures::Marks;

using fixtures::AmountOf;

} // namespace

vb::Date D(int year, int month, int day) { return vb::Date::fromYMD(year, month, day); }

// The parsed result is dereferenced unchecked, so the text must be a valid amount.
vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

SchoolReportsTest::SchoolReportsTest(Edition edition) : database(edition, 0)
{
    // Must come first: reading the installation and both updates below go through the opened
    // database.
    fixtures::OpenProgramDatabase(database.connectionString());
    const fixtures::Installation installation = fixtures::ReadInstallation();
    district = installation.district;
    ward = installation.ward;
    Execute("Update tbl_Twpboro set Twpboro = 'CENTRAL SD' where District = ? and Ward = ?", {district, ward});
    // The school reports leave out the second levy when its name is blank, so a name is needed for
    // its lines and page to appear.
    Execute("Update Millfile set S1TaxName = 'DEBT' where District = ? and Ward = ?", {district, ward});
    fixtures::RecordReportPrinters();
}

SchoolReportsTest::~SchoolReportsTest()
{
    // The forms are reset while the connection is still open, and both are global, so neither is
    // carried into the next test.
    forms::App().Reset();
    gcnDatabase.Close();
}

void SchoolReportsTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

void SchoolReportsTest::AddReceipt(const Receipt &r)
{
    std::string columns = "Recnum, BillNo, AdjNo, Control, Name, Map, Checknum, RDate";
    db::Params p{r.recNum, r.billNo, vb::Variant(r.adjNo), r.control, r.name, r.map, r.checkNum};
    // The receipt date is cut from the receipt number, which must therefore begin with year, month
    // and day as digits: 2024031501 gives 15 March 2024. A number without those digits makes stoi
    // or substr throw.
    p.emplace_back(D(std::stoi(r.recNum.substr(0, 4)), std::stoi(r.recNum.substr(4, 2)),
                     std::stoi(r.recNum.substr(6, 2))));
    for (const char *c : kReceiptColumns) {
        columns += std::string(", ") + c;
        p.emplace_back(AmountOf(r.amounts, c));
    }
    Execute("Insert into TCReceipt (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

// Stores the receipt's amounts negated, so 100.00 goes in as -100.00, and takes the void date from
// the caller instead of deriving it from the receipt number.
void SchoolReportsTest::AddVoid(const Receipt &r, vb::Date voided)
{
    std::string columns = "Recnum, BillNo, AdjNo, Control, Name, Map, Checknum, VDate";
    db::Params p{r.recNum, r.billNo, vb::Variant(r.adjNo), r.control, r.name, r.map, r.checkNum, vb::Variant(voided)};
    for (const char *c : kReceiptColumns) {
        columns += std::string(", ") + c;
        p.emplace_back(-AmountOf(r.amounts, c));
    }
    Execute("Insert into TCVoidReceipt (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void SchoolReportsTest::AddBill(const Bill &b)
{
    std::string columns = "District, Ward, BillNo, Control, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
                          "AssLand, AssImpr, School, School1, PayFlag";
    db::Params p{district, ward, b.billNo, b.control, b.name, b.map, "12 MAIN ST", "", "SPRINGFIELD", "PA", "19064", ""};
    p.emplace_back(long(b.land));
    p.emplace_back(long(b.impr));
    p.emplace_back(b.school);
    p.emplace_back(b.school1);
    p.emplace_back(b.payFlag);
    // Only the interim editions are given this column; column and value are added together so that
    // the two lists stay the same length.
    if (database.edition() == Edition::SchoolInterim1 || database.edition() == Edition::SchoolInterim2) {
        columns += ", IBillNo";
        p.emplace_back(b.iBillNo);
    }
    Execute("Insert into TCMaster (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void SchoolReportsTest::AddAdjustment(const Bill &v, int adjNo, vb::Date when, const std::string &reason,
                                      const std::string &adjFlag)
{
    std::string columns = "BillNo, Control, AdjNo, Name, Map, AssLand, AssImpr, School, School1, AdjDate, Reason, AdjFlag";
    db::Params p{v.billNo, v.control, vb::Variant(adjNo), v.name, v.map, vb::Variant(long(v.land)),
                 vb::Variant(long(v.impr)), v.school, v.school1, vb::Variant(when), reason, adjFlag};
    if (database.edition() == Edition::SchoolInterim1 || database.edition() == Edition::SchoolInterim2) {
        columns += ", IBillNo";
        p.emplace_back(v.iBillNo);
    }
    Execute("Insert into TCAdjust (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

// Only lists the number as added; the bill itself needs AddBill too, because the summary report
// joins the two tables on the bill number.
void SchoolReportsTest::AddAddition(const std::string &billNo, vb::Date when, const std::string &reason)
{
    Execute("Insert into TCAdds (BillNo, AdjDate, Reason) values (?, ?, ?)", {billNo, vb::Variant(when), reason});
}

void SchoolReportsTest::AddChange(const std::string &control, const std::string &billNo, int addrId, vb::Date when,
                                  const std::string &name, bool reportable)
{
    // The house number is addrId, so changes with different ids can be told apart on the printed
    // page.
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
            "ADate, Reason, Reportable) values (?, ?, ?, ?, '02-001-001', ?, '', 'MEDIA', 'PA', '19063', '1234', ?, "
            "'MOVED', ?)",
            {control, billNo, vb::Variant(addrId), name, std::to_string(addrId) + " NEW RD", vb::Variant(when),
             vb::Variant(reportable)});
}

const printing::Job &SchoolReportsTest::OnlyJob() { return fixtures::OnlyJob(); }

std::vector<std::string> SchoolReportsTest::LineAt(const printing::Page &page, double y)
{
    return fixtures::LineAt(page, y);
}

std::vector<const printing::Item *> SchoolReportsTest::All(const printing::Page &page, const std::string &text)
{
    return fixtures::TextItems(page, text);
}

void SchoolReportsTest::ExpectAllOnPage(const printing::Job &job) { fixtures::ExpectAllOnPage(job); }

} // namespace school::testing
