#include "ReportTestDatabase.h"

#include "Database.h"
#include "Globals.h"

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

namespace fs = std::filesystem;

namespace reports::testing {

namespace {

const char *kPaymentAmounts[] = {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face",
                                 "DC2Face", "PC2Face", "Twp",     "DTwp",    "PTwp",    "S1Face",  "DS1Face",
                                 "PS1Face", "S2Face",  "DS2Face", "PS2Face", "S3Face",  "DS3Face", "PS3Face"};
const char *kFaces[] = {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};

std::string Marks(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}

vb::Variant AmountOf(const Amounts &amounts, const std::string &column)
{
    auto it = amounts.find(column);
    return it == amounts.end() ? vb::Variant(vb::Currency()) : vb::Variant(it->second);
}

} // namespace

vb::Date D(int year, int month, int day) { return vb::Date::fromYMD(year, month, day); }

vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

ReportDatabaseTest::ReportDatabaseTest()
{
    ResetGlobalState();
    gcnDatabase.Open(database.connectionString());
    db::Recordset inst;
    inst.Open("Select District, Ward from tbl_District", gcnDatabase);
    district = inst["District"].text();
    ward = inst["Ward"].text();
    inst.Close();
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD', BTFlag = 'T' where District = ? and Ward = ?",
            {district, ward});
    Execute("Update Millfile set TaxYear = '2019'");
    Execute("Update Millfile set S1TaxName = 'LIBRARY', S1MR = 0.5 where District = '00' and Ward = '0'");
    SetSpecialTaxes({"COMM COLL"}, {"FIRE"});
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
}

ReportDatabaseTest::~ReportDatabaseTest()
{
    forms::App().Reset();
    gcnDatabase.Close();
}

void ReportDatabaseTest::Execute(const std::string &sql, const db::Params &params)
{
    gcnDatabase.Execute(sql, params);
}

void ReportDatabaseTest::AddPayment(const std::string &table, const Payment &row)
{
    std::string columns = "Recnum, BillNo, AdjNo, Control, Map, Name, PayFlag";
    db::Params p{row.recNum, row.billNo, row.adjNo, row.control, row.map, row.name, row.payFlag};
    if (table != "TCReceipt" && table != "TCVoidReceipt") {
        columns += ", DisbNum";
        p.emplace_back(row.disbNum);
    }
    for (const char *c : kPaymentAmounts) {
        columns += std::string(", ") + c;
        const bool isNull = std::find(row.nullColumns.begin(), row.nullColumns.end(), c) != row.nullColumns.end();
        p.push_back(isNull ? vb::Variant(vb::Null) : AmountOf(row.amounts, c));
    }
    Execute("Insert into " + table + " (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportDatabaseTest::AddDisbDate(int number, vb::Date date)
{
    Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {number, vb::Variant(date)});
}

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
    Execute("Delete from Spectax");
    int key = 1;
    for (const std::string &name : county)
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('00', '0', ?, ?, 1)",
                {"CS000" + std::to_string(key++), name});
    for (const std::string &name : local)
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values (?, ?, ?, ?, 1)",
                {district, ward, "LS000" + std::to_string(key++), name});
}

const printing::Job &ReportDatabaseTest::OnlyJob()
{
    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    EXPECT_EQ(jobs.size(), 1u);
    static const printing::Job none;
    return jobs.empty() ? none : jobs.back();
}

std::vector<std::string> ReportDatabaseTest::Texts(const printing::Page &page)
{
    std::vector<std::string> out;
    for (const printing::Item *item : page.Texts())
        out.push_back(item->text);
    return out;
}

std::vector<std::string> ReportDatabaseTest::LineAt(const printing::Page &page, double y)
{
    std::vector<const printing::Item *> items;
    for (const printing::Item *item : page.Texts())
        if (std::abs(item->y - y) < 1)
            items.push_back(item);
    std::stable_sort(items.begin(), items.end(), [](auto *a, auto *b) { return a->x < b->x; });
    std::vector<std::string> out;
    for (const printing::Item *item : items)
        out.push_back(item->text);
    return out;
}

void ReportDatabaseTest::ExpectAllOnPage(const printing::Job &job)
{
    for (const printing::Page &page : job.pages)
        for (const printing::Item &item : page.items)
            EXPECT_LE(std::max(item.y + item.height, item.y2), page.height + 0.01)
                << "page " << page.number << ": " << item.text << " at " << item.y;
}

std::string ReportDatabaseTest::Shell(const std::string &command)
{
    std::string out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

PdfReportTest::PdfReportTest()
{
    std::string tmpl = (fs::temp_directory_path() / "quarvel-pdf-XXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    printing::SetPrintoutsFolder(folder);
    printing::UseSystemPrinters();
    Execute("Update tbl_Printers set DeviceName = ? where PrinterType = 'Report'",
            {std::string(printing::PdfPrinterName)});
}

PdfReportTest::~PdfReportTest()
{
    std::error_code ec;
    fs::remove_all(folder, ec);
}

int PdfReportTest::PdfPages()
{
    const std::string document = printing::Printer().LastDocument();
    if (document.empty() || fs::path(document).parent_path() != fs::path(folder))
        return -1;
    const std::string info = Shell("pdfinfo '" + document + "'");
    std::smatch m;
    if (!std::regex_search(info, m, std::regex("Pages: +([0-9]+)\n")))
        return -1;
    return std::stoi(m[1]);
}

} // namespace reports::testing
