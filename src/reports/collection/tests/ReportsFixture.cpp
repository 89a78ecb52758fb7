#include "ReportsFixture.h"

#include "Database.h"
#include "Globals.h"

#include "printing/Recording.h"

#include <algorithm>
#include <cmath>

namespace reports::testing {

namespace {

const char *kReceiptColumns[] = {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face",
                                 "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face",
                                 "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face", "Overage", "Refund"};
const char *kFaces[] = {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};

db::Params Row(std::initializer_list<std::string> texts)
{
    db::Params p;
    for (const std::string &t : texts)
        p.emplace_back(t);
    return p;
}

std::string Marks(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}

vb::Currency AmountOf(const std::map<std::string, vb::Currency> &amounts, const char *column)
{
    auto it = amounts.find(column);
    return it == amounts.end() ? vb::Currency() : it->second;
}

} // namespace

vb::Date D(int year, int month, int day) { return vb::Date::fromYMD(year, month, day); }

vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

ReportsTest::ReportsTest()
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
    Execute("Update Millfile set S1TaxName = 'LIBRARY' where District = '00' and Ward = '0'");
    SetSpecialTaxes({"COMM COLL"}, {"FIRE"});
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
}

ReportsTest::~ReportsTest()
{
    forms::App().Reset();
    gcnDatabase.Close();
}

void ReportsTest::Execute(const std::string &sql, const db::Params &params) { gcnDatabase.Execute(sql, params); }

vb::Variant ReportsTest::Value(const std::string &sql, const db::Params &params)
{
    db::Recordset rs;
    rs.Open(sql, gcnDatabase, params);
    return rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0);
}

void ReportsTest::AddReceipt(const Receipt &r)
{
    std::string columns = "Recnum, BillNo, AdjNo, Control, Name, Map, Checknum, RDate";
    db::Params p = Row({r.recNum, r.billNo, r.control, r.name, r.map, r.checkNum});
    p.insert(p.begin() + 2, vb::Variant(r.adjNo));
    p.emplace_back(D(std::stoi(r.recNum.substr(0, 4)), std::stoi(r.recNum.substr(4, 2)),
                     std::stoi(r.recNum.substr(6, 2))));
    for (const char *c : kReceiptColumns) {
        columns += std::string(", ") + c;
        p.emplace_back(AmountOf(r.amounts, c));
    }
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
        p.emplace_back(-AmountOf(r.amounts, c));
    }
    Execute("Insert into TCVoidReceipt (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

void ReportsTest::AddBill(const Bill &b)
{
    std::string columns = "District, Ward, BillNo, Control, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
                          "AssLand, AssImpr, PayFlag";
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
    Execute("Delete from Spectax");
    int key = 1;
    for (const std::string &name : county)
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('00', '0', ?, ?, 1)",
                {"CS000" + std::to_string(key++), name});
    for (const std::string &name : local)
        Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values (?, ?, ?, ?, 1)",
                {district, ward, "LS000" + std::to_string(key++), name});
}

const printing::Job &ReportsTest::OnlyJob()
{
    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    EXPECT_EQ(jobs.size(), 1u);
    static const printing::Job none;
    return jobs.empty() ? none : jobs.back();
}

std::vector<std::string> ReportsTest::Texts(const printing::Page &page)
{
    std::vector<std::string> out;
    for (const printing::Item *item : page.Texts())
        out.push_back(item->text);
    return out;
}

std::vector<std::string> ReportsTest::Texts(const printing::Job &job)
{
    std::vector<std::string> out;
    for (const printing::Page &page : job.pages)
        for (const std::string &t : Texts(page))
            out.push_back(t);
    return out;
}

std::vector<std::string> ReportsTest::LineAt(const printing::Page &page, double y)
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

std::vector<const printing::Item *> ReportsTest::All(const printing::Page &page, const std::string &text)
{
    std::vector<const printing::Item *> out;
    for (const printing::Item *item : page.Texts())
        if (item->text == text)
            out.push_back(item);
    return out;
}

void ReportsTest::ExpectAllOnPage(const printing::Job &job)
{
    for (const printing::Page &page : job.pages)
        for (const printing::Item &item : page.items)
            EXPECT_LE(std::max(item.y, item.y2), page.height + 0.01)
                << "page " << page.number << ": " << item.text << " at " << item.y;
}

} // namespace reports::testing
