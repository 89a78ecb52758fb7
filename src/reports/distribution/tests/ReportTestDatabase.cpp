/*
 * Prepares the database that the distribution and summary report tests print from, and gives them
 * the means to fill it and to read what was printed. The constructor opens the database, pins down
 * the settings the reports show and sets up recorded printers; the destructor undoes this in
 * reverse, forms before connection. Rows are inserted through Execute on the shared gcnWritable,
 * with table and column names joined into the SQL and the values bound. Reading printed pages is
 * mostly passed on to the fixtures helpers, while the page-foot and PDF checks are worked out
 * here.
 */
#include "ReportTestDatabase.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PdfPrintouts.h"
#include "PrintedPages.h"
#include "Receipts.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "printing/Printer.h"
#include "printing/Recording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <unistd.h>

using core::gcnWritable;

namespace fs = std::filesystem;

namespace reports::testing {

namespace {

// The names go into the insert exactly as written, so they must be column names of the payment
// tables. The 21 entries are the seven of kFaces, each followed by its D and its P counterpart.
const char *kPaymentAmounts[] = {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face",
                                 "DC2Face", "PC2Face", "Twp",     "DTwp",    "PTwp",    "S1Face",  "DS1Face",
                                 "PS1Face", "S2Face",  "DS2Face", "PS2Face", "S3Face",  "DS3Face", "PS3Face"};
const char *kFaces[] = {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};

using fixtures::Marks;

// A column the test did not mention becomes a zero amount, not Null. Null has to be asked for
// through Payment::nullColumns.
vb::Variant AmountOf(const Amounts &amounts, const std::string &column)
{
    auto it = amounts.find(column);
    return it == amounts.end() ? vb::Variant(vb::Currency()) : vb::Variant(it->second);
}

} // namespace

vb::Date D(int year, int month, int day) { return vb::Date::fromYMD(year, month, day); }

// The text must be a well-formed amount such as "-0.8", because the parse result is dereferenced
// without a check.
vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

ReportDatabaseTest::ReportDatabaseTest()
{
    // Must come first: reading the installation and every Execute below work on the database
    // opened here.
    fixtures::OpenProgramDatabase(database.connectionString());
    const fixtures::Installation installation = fixtures::ReadInstallation();
    // District and ward are kept before the updates, which use them to find the installation's own
    // row; tests reuse them later for their own rows.
    district = installation.district;
    ward = installation.ward;
    // Interim number 0 gives titles without an interim part; tests that want one set it to 1.
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD', BTFlag = 'T' where District = ? and Ward = ?",
            {district, ward});
    // Without a where clause, so the Millfile rows agree on the year until a test makes them
    // differ.
    Execute("Update Millfile set TaxYear = '2019'");
    Execute("Update Millfile set S1TaxName = 'LIBRARY', S1MR = 0.5 where District = '00' and Ward = '0'");
    SetSpecialTaxes({"COMM COLL"}, {"FIRE"});
    fixtures::RecordReportPrinters();
}

ReportDatabaseTest::~ReportDatabaseTest()
{
    // Forms are reset while the connection is still open, so none is left that could turn to a
    // closed one.
    forms::App().Reset();
    gcnWritable.Close();
}

void ReportDatabaseTest::Execute(const std::string &sql, const db::Params &params)
{
    gcnWritable.Execute(sql, params);
}

void ReportDatabaseTest::AddPayment(const std::string &table, const Payment &row)
{
    // A receipt of amounts the builder can write; a Null amount and the other
    // tables take the row below.
    if (table == "TCReceipt" && row.nullColumns.empty()) {
        // DisbNum is not carried over, just as the insert below leaves it out for this table.
        fixtures::Receipt r;
        r.recNum = row.recNum;
        r.billNo = row.billNo;
        r.adjNo = row.adjNo;
        r.control = row.control;
        r.map = row.map;
        r.name = row.name;
        r.payFlag = row.payFlag;
        r.amounts = row.amounts;
        fixtures::AddReceipt(gcnWritable, database.edition(), r);
        return;
    }
    std::string columns = "Recnum, BillNo, AdjNo, Control, Map, Name, PayFlag";
    db::Params p{row.recNum, row.billNo, row.adjNo, row.control, row.map, row.name, row.payFlag};
    // TCReceipt and TCVoidReceipt get no DisbNum column in the insert. The name and the value are
    // added together so that columns and values stay paired.
    if (table != "TCReceipt" && table != "TCVoidReceipt") {
        columns += ", DisbNum";
        p.emplace_back(row.disbNum);
    }
    for (const char *c : kPaymentAmounts) {
        columns += std::string(", ") + c;
        // Null wins over an amount given for the same column. A name in amounts or nullColumns
        // that is not in kPaymentAmounts is simply never looked up.
        const bool isNull = std::find(row.nullColumns.begin(), row.nullColumns.end(), c) != row.nullColumns.end();
        p.push_back(isNull ? vb::Variant(vb::Null) : AmountOf(row.amounts, c));
    }
    // The placeholders are counted from the values: 7 fixed and 21 amounts make 28 for a void
    // receipt, and 29 where DisbNum is added.
    Execute("Insert into " + table + " (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportDatabaseTest::AddDisbDate(int number, vb::Date date)
{
    Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {number, vb::Variant(date)});
}

// Seventeen columns, marks and values in the same order; a new field has to be added in all three
// places. The reason goes into Desc1.
void ReportDatabaseTest::AddRefund(const Refund &r)
{
    Execute("Insert into TCRefund (RecNum, RecNumID, DisbNum, BillNo, AdjNo, Control, Map, Name, Addr1, Addr2, City, "
            "State, ZipCode, ZipCode2, Desc1, Refund, RDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {r.recNum, r.recNumID, vb::Variant(r.disbNum), r.billNo, r.adjNo, r.control, r.map, r.name, r.addr1,
             r.addr2, r.city, r.state, r.zip, r.zip2, r.reason, vb::Variant(r.refund), vb::Variant(r.date)});
}

void ReportDatabaseTest::AddBill(const std::string &billNo, const Amounts &faces)
{
    std::string columns = "District, Ward, BillNo, Control, Name, PayFlag";
    // The control number is "C" followed by the bill number, so bills with different numbers get
    // different controls without the test naming them.
    db::Params p{district, ward, billNo, "C" + vb::Variant(billNo).text(), "TAXPAYER", " "};
    for (const char *c : kFaces) {
        columns += std::string(", ") + c;
        p.push_back(AmountOf(faces, c));
    }
    Execute("Insert into TCMaster (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportDatabaseTest::AddAdjustment(const std::string &billNo, int adjNo, const std::string &adjFlag,
                                       const Amounts &faces)
{
    // District and Ward are not written here, unlike in AddBill; the row is tied to its bill
    // through BillNo and told apart by AdjNo.
    std::string columns = "BillNo, AdjNo, AdjFlag, Name";
    db::Params p{billNo, adjNo, adjFlag, "TAXPAYER"};
    for (const char *c : kFaces) {
        columns += std::string(", ") + c;
        p.push_back(AmountOf(faces, c));
    }
    Execute("Insert into TCAdjust (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportDatabaseTest::SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local)
{
    fixtures::SetSpecialTaxes(county, local, district, ward);
}

const printing::Job &ReportDatabaseTest::OnlyJob() { return fixtures::OnlyJob(); }

std::vector<std::string> ReportDatabaseTest::Texts(const printing::Page &page) { return fixtures::PageTexts(page); }

std::vector<std::string> ReportDatabaseTest::LineAt(const printing::Page &page, double y)
{
    return fixtures::LineAt(page, y);
}

void ReportDatabaseTest::ExpectAllOnPage(const printing::Job &job)
{
    // An item's lowest point is the greater of y + height and y2, which covers items that have a
    // height as well as those given by an end point. The 0.01 allows for rounding.
    for (const printing::Page &page : job.pages)
        for (const printing::Item &item : page.items)
            EXPECT_LE(std::max(item.y + item.height, item.y2), page.height + 0.01)
                << "page " << page.number << ": " << item.text << " at " << item.y;
}

std::string ReportDatabaseTest::Shell(const std::string &command) { return fixtures::Shell(command); }

// The count comes from pdfinfo's "Pages:" line, so "Pages:   3" gives 3. A document outside this
// test's own folder also gives -1, which keeps a printout left by something else from being
// counted.
int PdfReportTest::PdfPages()
{
    const std::string document = printing::Printer().LastDocument();
    if (document.empty() || fs::path(document).parent_path() != fs::path(folder))
        return -1;
    const std::string info = fixtures::PdfInfo(document);
    std::smatch m;
    if (!std::regex_search(info, m, std::regex("Pages: +([0-9]+)\n")))
        return -1;
    return std::stoi(m[1]);
}

} // namespace reports::testing
