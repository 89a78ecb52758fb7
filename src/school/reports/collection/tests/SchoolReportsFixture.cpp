#include "SchoolReportsFixture.h"

#include "Database.h"
#include "Globals.h"

#include "printing/Recording.h"

#include <algorithm>
#include <cmath>

namespace school::testing {

namespace {

const char *kReceiptColumns[] = {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty",
                                 "Overage", "Refund"};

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

SchoolReportsTest::SchoolReportsTest(Edition edition) : database(edition, 0)
{
    ResetGlobalState();
    gcnDatabase.Open(database.connectionString());
    db::Recordset inst;
    inst.Open("Select District, Ward from tbl_District", gcnDatabase);
    district = inst["District"].text();
    ward = inst["Ward"].text();
    inst.Close();
    Execute("Update tbl_Twpboro set Twpboro = 'CENTRAL SD' where District = ? and Ward = ?", {district, ward});
    Execute("Update Millfile set S1TaxName = 'DEBT' where District = ? and Ward = ?", {district, ward});
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
}

SchoolReportsTest::~SchoolReportsTest()
{
    forms::App().Reset();
    gcnDatabase.Close();
}

void SchoolReportsTest::Execute(const std::string &sql, const db::Params &params) { gcnDatabase.Execute(sql, params); }

void SchoolReportsTest::AddReceipt(const Receipt &r)
{
    std::string columns = "Recnum, BillNo, AdjNo, Control, Name, Map, Checknum, RDate";
    db::Params p{r.recNum, r.billNo, vb::Variant(r.adjNo), r.control, r.name, r.map, r.checkNum};
    p.emplace_back(D(std::stoi(r.recNum.substr(0, 4)), std::stoi(r.recNum.substr(4, 2)),
                     std::stoi(r.recNum.substr(6, 2))));
    for (const char *c : kReceiptColumns) {
        columns += std::string(", ") + c;
        p.emplace_back(AmountOf(r.amounts, c));
    }
    Execute("Insert into TCReceipt (" + columns + ") values (" + Marks(p.size()) + ")", p);
}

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

void SchoolReportsTest::AddAddition(const std::string &billNo, vb::Date when, const std::string &reason)
{
    Execute("Insert into TCAdds (BillNo, AdjDate, Reason) values (?, ?, ?)", {billNo, vb::Variant(when), reason});
}

void SchoolReportsTest::AddChange(const std::string &control, const std::string &billNo, int addrId, vb::Date when,
                                  const std::string &name, bool reportable)
{
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
            "ADate, Reason, Reportable) values (?, ?, ?, ?, '02-001-001', ?, '', 'MEDIA', 'PA', '19063', '1234', ?, "
            "'MOVED', ?)",
            {control, billNo, vb::Variant(addrId), name, std::to_string(addrId) + " NEW RD", vb::Variant(when),
             vb::Variant(reportable)});
}

const printing::Job &SchoolReportsTest::OnlyJob()
{
    const std::vector<printing::Job> &jobs = printing::RecordedJobs();
    EXPECT_EQ(jobs.size(), 1u);
    static const printing::Job none;
    return jobs.empty() ? none : jobs.back();
}

std::vector<std::string> SchoolReportsTest::LineAt(const printing::Page &page, double y)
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

std::vector<const printing::Item *> SchoolReportsTest::All(const printing::Page &page, const std::string &text)
{
    std::vector<const printing::Item *> out;
    for (const printing::Item *item : page.Texts())
        if (item->text == text)
            out.push_back(item);
    return out;
}

void SchoolReportsTest::ExpectAllOnPage(const printing::Job &job)
{
    for (const printing::Page &page : job.pages)
        for (const printing::Item &item : page.items)
            EXPECT_LE(std::max(item.y, item.y2), page.height + 0.01)
                << "page " << page.number << ": " << item.text << " at " << item.y;
}

} // namespace school::testing
