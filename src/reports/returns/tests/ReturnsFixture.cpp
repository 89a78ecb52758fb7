#include "ReturnsFixture.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PrintedPages.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "printing/Recording.h"

#include <algorithm>
#include <cmath>

namespace returns::testing {

namespace {

const char *kAmountColumns[] = {"County", "PCounty", "C1Face", "PC1Face", "C2Face", "PC2Face", "Twp",
                                "PTwp",   "S1Face",  "PS1Face", "S2Face", "PS2Face", "S3Face", "PS3Face"};

using fixtures::Marks;

void Insert(db::Connection cn, const std::string &table, std::string columns, db::Params values, const Bill &b)
{
    for (const char *c : kAmountColumns) {
        columns += std::string(", ") + c;
        auto it = b.amounts.find(c);
        values.emplace_back(it == b.amounts.end() ? vb::Currency() : it->second);
    }
    cn.Execute("Insert into " + table + " (" + columns + ") values (" + Marks(values.size()) + ")", values);
}

} // namespace

vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

Bill Owing(std::string billNo, std::string name, const char *county, const char *countyP)
{
    Bill b;
    b.billNo = std::move(billNo);
    b.name = std::move(name);
    b.amounts = {{"County", M(county)}, {"PCounty", M(countyP)}};
    return b;
}

ReturnsTest::ReturnsTest()
{
    fixtures::OpenProgramDatabase(main.connectionString());
    cnInterim = interim->open();
    const fixtures::Installation installation = fixtures::ReadInstallation();
    district = installation.district;
    ward = installation.ward;
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD', BTFlag = 'T' where District = ? and Ward = ?",
            {district, ward});
    Execute("Update tbl_County set County = 'Valcrest'");
    Execute("Update Millfile set S1TaxName = 'LIBRARY', TaxYear = '2018' where District = '00' and Ward = '0'");
    Execute("Update Millfile set TaxYear = '2019' where District = ? and Ward = ?", {district, ward});
    SetSpecialTaxes({"COMM COLL"}, {"FIRE"});
    fixtures::RecordReportPrinters();
}

ReturnsTest::~ReturnsTest()
{
    forms::App().Reset();
    gcnInterim1.Close();
    cnInterim.Close();
    ::gcnDatabase.Close();
}

void ReturnsTest::RemoveInterim()
{
    cnInterim.Close();
    interim.reset();
}

db::Connection ReturnsTest::gcnDatabase() { return ::gcnDatabase; }

void ReturnsTest::Execute(const std::string &sql, const db::Params &params) { ::gcnDatabase.Execute(sql, params); }

void ReturnsTest::AddBill(db::Connection cn, const Bill &b)
{
    Insert(cn, "TCMaster",
           "District, Ward, BillNo, Control, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, "
           "Desc3, DeedBook, DeedPage, LandUse, Acreage, AssLand, AssImpr, PayFlag, AdjFlag, CAddrFlag",
           {district, ward, b.billNo, b.control, b.name, b.map, b.addr1, b.addr2, b.city, b.state, b.zip, b.zip2,
            "LOT 7", "HOUSE", "GARAGE", "0123", "0456", "R1", "1.25", b.land, b.impr, b.payFlag, b.adjFlag,
            b.addrFlag},
           b);
}

void ReturnsTest::AddAdjustment(db::Connection cn, const Bill &v, int adjNo)
{
    Insert(cn, "TCAdjust", "BillNo, Control, AdjNo, Name, Map, AssLand, AssImpr, AdjFlag, Reason",
           {v.billNo, v.control, adjNo, v.name, v.map, v.land, v.impr, "A", "APPEAL"}, v);
}

void ReturnsTest::AddAddress(db::Connection cn, const AddressChange &a)
{
    cn.Execute("Insert into TCAddress (BillNo, AddrID, Name, Addr1, Addr2, City, State, ZipCode, ZipCode2) values "
               "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {a.billNo, a.addrID, a.name, a.addr1, a.addr2, a.city, a.state, a.zip, a.zip2});
}

void ReturnsTest::SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local)
{
    fixtures::SetSpecialTaxes(county, local, district, ward);
}

const printing::Job &ReturnsTest::OnlyJob() { return fixtures::OnlyJob(); }

std::vector<std::string> ReturnsTest::Texts(const printing::Page &page) { return fixtures::PageTexts(page); }

std::vector<std::string> ReturnsTest::Texts(const printing::Job &job) { return fixtures::JobTexts(job); }

std::vector<std::string> ReturnsTest::LineAt(const printing::Page &page, double y) { return fixtures::LineAt(page, y); }

std::vector<const printing::Item *> ReturnsTest::All(const printing::Page &page, const std::string &text)
{
    return fixtures::TextItems(page, text);
}

const printing::Item *ReturnsTest::Find(const printing::Page &page, const std::string &text)
{
    return page.FindText(text);
}

void ReturnsTest::ExpectAllOnPage(const printing::Job &job) { fixtures::ExpectWholeTextsOnPage(job); }

} // namespace returns::testing
