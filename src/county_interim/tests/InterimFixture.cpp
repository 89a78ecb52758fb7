/*
 * Gives each interim test the same starting point and the helpers to change it. The constructor
 * opens the program's database, then sets the installation, rates and dates, and last clears old
 * activity and writes the one known bill. Tests then add adjustments or receipts through SQL,
 * drive the forms, and read the results back. Most helpers hand over to the shared fixtures,
 * adding what is particular to this edition: its bill, its receipt layout and its print form.
 */
#include "InterimFixture.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PrintedPages.h"
#include "Receipts.h"

#include "county_interim/InterimQueries.h"
#include "county_interim/frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

using core::gcnWritable;

namespace interim::testing {

// The text must parse as an amount, since the result is dereferenced without a test.
vb::Currency Money(const char *text) { return *vb::Currency::parse(text); }

// The temporary database is a member, so it exists before this body asks for its connection
// string. Opening comes first because the statements below run on that connection.
InterimTest::InterimTest()
{
    fixtures::OpenProgramDatabase(database.connectionString());
    fixtures::RecordBillPrinters();
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    county_interim::UseInterimQueries();

    SetInstallation("01", "0", "T");
    // This is the run the adjustment form stamps on the rows it records.
    Execute("Update tbl_District set IntNo = 1");
    Execute("Update tbl_Twpboro set Twpboro = 'OSKA TOWNSHIP' where District = '01' and Ward = '0'");
    fixtures::SetCountyRates();
    fixtures::SetCollectorRow("TD = 2, ", {vb::Date::fromYMD(2019, 9, 1), vb::Date::fromYMD(2019, 10, 31),
                                           vb::Date::fromYMD(2019, 11, 1), vb::Date::fromYMD(2019, 12, 31),
                                           vb::Date::fromYMD(2020, 1, 1), vb::Date::fromYMD(2020, 6, 30),
                                           vb::Date::fromYMD(2021, 1, 15)});

    // Leftover rows would appear as earlier adjustments or receipts of the bills under test. The
    // flags are blanked with them, so that no bill claims a row that is gone.
    Execute("Delete from TCAdjust");
    Execute("Delete from TCAddress");
    Execute("Delete from TCReceipt");
    Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' ', CAddrFlag = ' '");
    // The text starts with a comma because it continues a list of column settings. The interim
    // number is stored at its full five characters, "  107".
    fixtures::SetCountyBill(kBill, ", IBillNo = '  107', IntNo = 1");
}

// Members are destroyed after this body, so the connection is closed before the temporary database
// goes.
InterimTest::~InterimTest() { fixtures::CloseProgramDatabase(); }

void InterimTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

db::Recordset InterimTest::Query(const std::string &sql, const db::Params &params)
{
    db::Recordset rs;
    rs.Open(sql, gcnWritable, params);
    return rs;
}

vb::Variant InterimTest::Value(const std::string &sql, const db::Params &params)
{
    return fixtures::Value(sql, params);
}

long InterimTest::Count(const std::string &sql, const db::Params &params) { return fixtures::Count(sql, params); }

void InterimTest::SetInstallation(const std::string &district, const std::string &ward, const std::string &btFlag)
{
    fixtures::MoveInstallation(district, ward, btFlag);
}

// The row is a copy of the bill in TCMaster, with its own description, land 12000, county face and
// reason. The county discount and penalty stay the bill's, 157.78 and 177.10, whatever face is
// passed. The parameters follow the order of the question marks, the bill number last.
void InterimTest::AddAdjustment(int adjNo, int intNo, const std::string &iBillNo, const std::string &county,
                                const std::string &adjFlag)
{
    // The bill is marked adjusted whatever flag the row itself gets.
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    Execute("Insert into TCAdjust (Control, BillNo, AdjNo, IntNo, IBillNo, Name, Map, Addr1, Addr2, City, State, "
            "ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, LDesc, Assland, AssImpr, DeedBook, DeedPage, "
            "County, DCounty, PCounty, C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, DTwp, PTwp, "
            "S1Face, DS1Face, PS1Face, S2Face, DS2Face, PS2Face, S3Face, DS3Face, PS3Face, Reason, AdjFlag) "
            "Select Control, BillNo, ?, ?, ?, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
            "'ADJUSTED LOT', Desc2, Desc3, Acreage, LandUse, LDesc, 12000, AssImpr, DeedBook, DeedPage, ?, DCounty, "
            "PCounty, C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, DTwp, PTwp, S1Face, DS1Face, "
            "PS1Face, S2Face, DS2Face, PS2Face, S3Face, DS3Face, PS3Face, 'APPEAL', ? from TCMaster where BillNo = ?",
            {adjNo, intNo, iBillNo, vb::Variant(Money(county.c_str())), adjFlag, kBill});
}

// Sets the bill's pay flag together with the receipt, so the two agree. The township amount is
// fixed at 50.
void InterimTest::AddReceipt(const std::string &billNo, const std::string &recNum, const std::string &payor,
                             const std::string &checkNum, const std::string &payFlag, const std::string &county,
                             const std::string &countyDifference, const std::string &overage)
{
    Execute("Update TCMaster set PayFlag = ? where BillNo = ?", {payFlag, billNo});
    fixtures::Receipt r;
    r.recNum = recNum;
    r.billNo = billNo;
    r.control = "012345";
    r.map = "01-02-003";
    r.payor = payor;
    r.checkNum = checkNum;
    r.payFlag = payFlag;
    r.disbNum = "      ";
    // The difference goes to one column only: with flag "P" it is the county penalty, with any
    // other flag the county discount.
    r.amounts = {{"County", Money(county.c_str())},
                 {payFlag == "P" ? "PCounty" : "DCounty", Money(countyDifference.c_str())},
                 {"Twp", vb::Currency(50)},
                 {"Overage", Money(overage.c_str())}};
    fixtures::AddReceipt(gcnWritable, Edition::CountyInterim1, r);
}

void InterimTest::Retype(forms::TextBox &box, const std::string &text)
{
    box.SetText("");
    driver.Type(box, text);
}

// Uses the edition's form and not the county one, so the page is drawn by the interim sections.
const printing::Page &InterimTest::PrintBill(const std::string &typed,
                                             const std::vector<forms::testing::ExpectedMessage> &lookupMessages)
{
    return fixtures::PrintBillPage(driver, dialogs, forms::Instance<county_interim::frmPrintTaxBill>(),
                                   typed, lookupMessages, "Print Tax Bill");
}

std::vector<const printing::Item *> InterimTest::All(const printing::Page &page, std::string_view text)
{
    return fixtures::TextItems(page, text);
}

const printing::Item &InterimTest::One(const printing::Page &page, std::string_view text)
{
    return fixtures::OneText(page, text);
}

const printing::Item &InterimTest::Starting(const printing::Page &page, std::string_view prefix)
{
    return fixtures::TextStarting(page, prefix);
}

double InterimTest::LineHeight(double size, bool bold) { return fixtures::MeasuredLineHeight("ARIAL", size, bold); }

} // namespace interim::testing
