#include "SchoolReportsFixture.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PrintedPages.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "db/Recordset.h"
#include "printing/Recording.h"

#include <algorithm>
#include <cmath>

namespace school::testing {

namespace {

const char *kAmounts[] = {"School", "SPenalty", "SDiscount", "School1", "S1Penalty", "S1Discount"};
const char *kInstallments[] = {"Payment1", "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"};

using fixtures::Marks;

void Insert(db::Connection cn, const std::string &table, std::string columns, db::Params values, const Bill &b,
            bool installments)
{
    auto add = [&](const char *c) {
        columns += std::string(", ") + c;
        auto it = b.amounts.find(c);
        values.emplace_back(it == b.amounts.end() ? vb::Currency() : it->second);
    };
    for (const char *c : kAmounts)
        add(c);
    if (installments)
        for (const char *c : kInstallments)
            add(c);
    cn.Execute("Insert into " + table + " (" + columns + ") values (" + Marks(values.size()) + ")", values);
}

} // namespace

vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

Bill Owing(std::string billNo, std::string name, const char *school, const char *schoolP)
{
    Bill b;
    b.billNo = std::move(billNo);
    b.name = std::move(name);
    b.amounts = {{"School", M(school)}, {"SPenalty", M(schoolP)}};
    return b;
}

SchoolReportsTest::SchoolReportsTest()
{
    fixtures::OpenProgramDatabase(main.connectionString());
    cn1 = interim1->open();
    cn2 = interim2->open();
    const fixtures::Installation installation = fixtures::ReadInstallation();
    district = installation.district;
    ward = installation.ward;
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD TWP' where District = ? and Ward = ?", {district, ward});
    Execute("Update tbl_County set County = 'Valcrest'");
    Execute("Update Millfile set S1TaxName = 'DEBT SVC', S1MR = 1, TaxYear = '2019'");
    fixtures::RecordReportPrinters();
}

SchoolReportsTest::~SchoolReportsTest()
{
    forms::App().Reset();
    gcnInterim1.Close();
    gcnInterim2.Close();
    cn1.Close();
    cn2.Close();
    ::gcnDatabase.Close();
}

void SchoolReportsTest::RemoveInterim(int n)
{
    if (n == 1) {
        cn1.Close();
        interim1.reset();
    } else {
        cn2.Close();
        interim2.reset();
    }
}

db::Connection SchoolReportsTest::Main() { return ::gcnDatabase; }

void SchoolReportsTest::Execute(const std::string &sql, const db::Params &params)
{
    ::gcnDatabase.Execute(sql, params);
}

void SchoolReportsTest::AddBill(db::Connection cn, const Bill &b, bool installments)
{
    std::string columns = "District, Ward, BillNo, Control, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
                          "Desc1, Desc2, Desc3, DeedBook, DeedPage, LandUse, Acreage, AssLand, AssImpr, PayFlag, "
                          "AdjFlag, CAddrFlag";
    db::Params values{district, ward,    b.billNo, b.control, b.name, b.map,     b.addr1,   b.addr2,
                      b.city,   b.state, b.zip,    b.zip2,    "LOT 7", "HOUSE",  "GARAGE",  "0123",
                      "0456",   "R1",    "1.25",   b.land,    b.impr, b.payFlag, b.adjFlag, b.addrFlag};
    if (installments) {
        columns += ", Pay1Flag, Pay2Flag, Pay3Flag, ExcFace";
        for (const std::string *f : {&b.pay1, &b.pay2, &b.pay3})
            values.emplace_back(*f);
        auto it = b.amounts.find("ExcFace");
        values.emplace_back(it == b.amounts.end() ? vb::Currency() : it->second);
    }
    Insert(cn, "TCMaster", columns, values, b, installments);
}

void SchoolReportsTest::AddAdjustment(db::Connection cn, const Bill &v, int adjNo, const std::string &flag,
                                      bool installments)
{
    Insert(cn, "TCAdjust", "BillNo, Control, AdjNo, Name, Map, AssLand, AssImpr, AdjFlag, Reason",
           {v.billNo, v.control, adjNo, v.name, v.map, v.land, v.impr, flag, "APPEAL"}, v, installments);
}

void SchoolReportsTest::AddAddress(db::Connection cn, const AddressChange &a)
{
    cn.Execute("Insert into TCAddress (BillNo, AddrID, Name, Addr1, Addr2, City, State, ZipCode, ZipCode2) values "
               "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {a.billNo, a.addrID, a.name, a.addr1, a.addr2, a.city, a.state, a.zip, a.zip2});
}

const printing::Job &SchoolReportsTest::OnlyJob() { return fixtures::OnlyJob(); }

std::vector<std::string> SchoolReportsTest::Texts(const printing::Page &page) { return fixtures::PageTexts(page); }

std::vector<std::string> SchoolReportsTest::Texts(const printing::Job &job) { return fixtures::JobTexts(job); }

std::vector<std::string> SchoolReportsTest::LineAt(const printing::Page &page, double y)
{
    return fixtures::LineAt(page, y);
}

void SchoolReportsTest::ExpectAllOnPage(const printing::Job &job) { fixtures::ExpectWholeTextsOnPage(job); }

void SchoolReportsTest::AddLateFirstInstallment(const char *blank)
{
    Execute("Delete from TCMaster");
    printing::ClearRecordedJobs();
    Bill b = Owing("    1", "LATE LEE", "330.00", "363.00");
    b.payFlag = "I";
    AddBill(b);
    Execute("Update TCMaster set Pay1Flag = ?, Pay2Flag = 'F', Pay3Flag = 'P', Payment1 = 110, Payment2 = 110, "
            "Payment3 = 110, PenPayment1 = 0, PenPayment2 = 121, PenPayment3 = 121",
            {blank ? vb::Variant(std::string(blank)) : vb::Variant(vb::Null)});
}

} // namespace school::testing
