/*
 * Gives the report tests a database in a known state, with helpers that fill it and read back what
 * was printed. The constructor opens the program database, settles the installation, municipality
 * and special-tax rows, and sets up the recorded printers; the destructor resets the application
 * and closes the connection. In between, the Add methods insert rows through bound parameters,
 * growing the column list and the value list side by side so that both keep the same order. The
 * page readers pass straight on to the fixtures namespace.
 */
#include "ReportsFixture.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PrintedPages.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "printing/Recording.h"

#include <algorithm>
#include <cmath>

namespace reports::testing {

namespace {

// Each name serves both as a column of TCReceipt and TCVoidReceipt and as the key looked up in a
// receipt's amounts, so its spelling must suit both.
const char *kReceiptColumns[] = {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face",
                                 "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face",
                                 "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face", "Overage", "Refund"};
// The amount columns that AddBill and AddAdjustment fill from a bill's faces, in TCMaster and
// TCAdjust alike.
const char *kFaces[] = {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};

// Keeps the texts in the order given; callers append or insert the values that aren't text
// afterwards.
db::Params Row(std::initializer_list<std::string> texts)
{
    db::Params p;
    for (const std::string &t : texts)
        p.emplace_back(t);
    return p;
}

using fixtures::Marks;

using fixtures::AmountOf;

} // namespace

vb::Date D(int year, int month, int day) { return vb::Date::fromYMD(year, month, day); }

// The amount must parse, because the result is dereferenced at once.
vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

ReportsTest::ReportsTest()
{
    fixtures::OpenProgramDatabase(database.connectionString());
    const fixtures::Installation installation = fixtures::ReadInstallation();
    // Kept before the updates, since the municipality row and SetSpecialTaxes are both addressed
    // by this district and ward.
    district = installation.district;
    ward = installation.ward;
    // An IntNo of 0 marks a main database, so report titles carry no interim suffix.
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD', BTFlag = 'T' where District = ? and Ward = ?",
            {district, ward});
    Execute("Update Millfile set S1TaxName = 'LIBRARY' where District = '00' and Ward = '0'");
    SetSpecialTaxes({"COMM COLL"}, {"FIRE"});
    fixtures::RecordReportPrinters();
}

ReportsTest::~ReportsTest()
{
    // The application is reset while the connection is still open; only then is the database
    // closed.
    forms::App().Reset();
    gcnDatabase.Close();
}

void ReportsTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

vb::Variant ReportsTest::Value(const std::string &sql, const db::Params &params)
{
    return fixtures::Value(sql, params);
}

void ReportsTest::AddReceipt(const Receipt &r)
{
    std::string columns = "Recnum, BillNo, AdjNo, Control, Name, Map, Checknum, RDate";
    db::Params p = Row({r.recNum, r.billNo, r.control, r.name, r.map, r.checkNum});
    // adjNo is not a text, so it can't go through Row; index 2 puts it right after BillNo, where
    // the column list has AdjNo.
    p.insert(p.begin() + 2, vb::Variant(r.adjNo));
    // RDate comes from the front of recNum, which must therefore start with yyyymmdd: 20240315
    // gives 2024, 3 and 15, or March 15, 2024.
    p.emplace_back(D(std::stoi(r.recNum.substr(0, 4)), std::stoi(r.recNum.substr(4, 2)),
                     std::stoi(r.recNum.substr(6, 2))));
    for (const char *c : kReceiptColumns) {
        columns += std::string(", ") + c;
        p.emplace_back(AmountOf(r.amounts, c));
    }
    // The 8 fixed columns and 23 amounts make 31 values here; taking the count from p keeps the
    // placeholders in step with what is bound.
    Execute("Insert into TCReceipt (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportsTest::AddVoid(const Receipt &r, vb::Date voided)
{
    std::string columns = "Recnum, BillNo, AdjNo, Control, Name, Map, Checknum, VDate";
    db::Params p = Row({r.recNum, r.billNo, r.control, r.name, r.map, r.checkNum});
    p.insert(p.begin() + 2, vb::Variant(r.adjNo));
    p.emplace_back(voided);
    for (const char *c : kReceiptColumns) {
        columns += std::string(", ") + c;
        // The sign is turned, so a receipt of 100.00 added by both AddReceipt and AddVoid sums to
        // zero across the two tables.
        p.emplace_back(-AmountOf(r.amounts, c));
    }
    Execute("Insert into TCVoidReceipt (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportsTest::AddBill(const Bill &b)
{
    std::string columns = "District, Ward, BillNo, Control, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
                          "AssLand, AssImpr, PayFlag";
    // Twelve texts, matching District through ZipCode2 in order; the address is fixed, whatever
    // the bill.
    db::Params p = Row({district, ward, b.billNo, b.control, b.name, b.map, "12 MAIN ST", "", "SPRINGFIELD", "PA",
                        "19064", ""});
    p.emplace_back(long(b.land));
    p.emplace_back(long(b.impr));
    p.emplace_back(b.payFlag);
    for (const char *c : kFaces) {
        columns += std::string(", ") + c;
        p.emplace_back(AmountOf(b.faces, c));
    }
    Execute("Insert into TCMaster (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

// Stores the bill's values as they stand, without working out a difference; payFlag is not
// written.
void ReportsTest::AddAdjustment(const Bill &v, int adjNo, vb::Date when, const std::string &reason,
                                const std::string &adjFlag)
{
    std::string columns = "BillNo, Control, AdjNo, Name, Map, AssLand, AssImpr, AdjDate, Reason, AdjFlag";
    db::Params p = Row({v.billNo, v.control});
    p.emplace_back(adjNo);
    for (const std::string *t : {&v.name, &v.map})
        p.emplace_back(*t);
    p.emplace_back(long(v.land));
    p.emplace_back(long(v.impr));
    p.emplace_back(when);
    p.emplace_back(reason);
    // The text NULL stands for a database Null, which a string parameter couldn't express; an
    // empty adjFlag is passed on as an empty string.
    if (adjFlag == "NULL")
        p.emplace_back(vb::Null);
    else
        p.emplace_back(adjFlag);
    for (const char *c : kFaces) {
        columns += std::string(", ") + c;
        p.emplace_back(AmountOf(v.faces, c));
    }
    Execute("Insert into TCAdjust (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportsTest::AddAddition(const std::string &billNo, vb::Date when, const std::string &reason)
{
    Execute("Insert into TCAdds (BillNo, AdjDate, Reason) values (?, ?, ?)", {billNo, vb::Variant(when), reason});
}

void ReportsTest::SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local)
{
    fixtures::SetSpecialTaxes(county, local, district, ward);
}

const printing::Job &ReportsTest::OnlyJob() { return fixtures::OnlyJob(); }

std::vector<std::string> ReportsTest::Texts(const printing::Page &page) { return fixtures::PageTexts(page); }

std::vector<std::string> ReportsTest::Texts(const printing::Job &job) { return fixtures::JobTexts(job); }

std::vector<std::string> ReportsTest::LineAt(const printing::Page &page, double y) { return fixtures::LineAt(page, y); }

std::vector<const printing::Item *> ReportsTest::All(const printing::Page &page, const std::string &text)
{
    return fixtures::TextItems(page, text);
}

void ReportsTest::ExpectAllOnPage(const printing::Job &job) { fixtures::ExpectAllOnPage(job); }

} // namespace reports::testing
