#include "ReturnsFixture.h"

#include "BillDatabase.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "ledger/InterimFiles.h"


namespace returns::testing {

vb::Currency M(const char *amount) { return *vb::Currency::parse(amount); }

Bill Owing(std::string billNo, std::string name, const char *county, const char *countyP)
{
    Bill b;
    b.billNo = std::move(billNo);
    b.name = std::move(name);
    b.amounts = {{"County", M(county)}, {"PCounty", M(countyP)}};
    return b;
}

ReturnsTest::ReturnsTest() : fixtures::ReturnsDatabaseTest(Edition::County)
{
    cnInterim = interim->open();
    Execute("Update tbl_District set IntNo = 0");
    Execute("Update tbl_Twpboro set Twpboro = 'SPRINGFIELD', BTFlag = 'T' where District = ? and Ward = ?",
            {district, ward});
    Execute("Update tbl_County set County = 'Valcrest'");
    Execute("Update Millfile set S1TaxName = 'LIBRARY', TaxYear = '2018' where District = '00' and Ward = '0'");
    Execute("Update Millfile set TaxYear = '2019' where District = ? and Ward = ?", {district, ward});
    SetSpecialTaxes({"COMM COLL"}, {"FIRE"});
}

ReturnsTest::~ReturnsTest()
{
    forms::App().Reset();
    ledger::CloseInterimFiles();
    cnInterim.Close();
}

void ReturnsTest::RemoveInterim()
{
    cnInterim.Close();
    interim.reset();
}

db::Connection ReturnsTest::gcnWritable() { return ::core::gcnWritable; }

void ReturnsTest::SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local)
{
    fixtures::SetSpecialTaxes(county, local, district, ward);
}

} // namespace returns::testing
