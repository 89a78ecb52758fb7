/*
 * Gives each tax bill test a county database with one bill of known values, and the steps to
 * change that bill, print it and read the page. The constructor brings installation, rates,
 * collector row and bill to a known state. The Add helpers then write a child row together with
 * the matching flag on TCMaster, so a test calls them before it looks up or prints the bill.
 * PrintBill drives the form with the test's driver and dialogs, and the page readers pick items
 * out of the page it returns. Many methods hand straight on to the shared fixtures functions.
 */
#include "TaxBillFixture.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PrintedPages.h"
#include "Receipts.h"

#include "taxbill/frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "db/Recordset.h"

using core::gcnWritable;

namespace taxbill::testing {

// The database member is built before this body runs, so its connection string is ready for the
// first call.
TaxBillTest::TaxBillTest()
{
    fixtures::OpenProgramDatabase(database.connectionString());
    fixtures::RecordBillPrinters();

    SetInstallation("01", "0", "T");
    // Has to follow SetInstallation: the update finds its row by District 01 and Ward 0, which
    // that call has just given to the installation's row.
    Execute("Update tbl_Twpboro set Twpboro = 'OSKA TOWNSHIP' where District = '01' and Ward = '0'");
    fixtures::SetCountyRates();
    fixtures::SetCollectorRow("", {vb::Date::fromYMD(2019, 3, 1), vb::Date::fromYMD(2019, 4, 30),
                                   vb::Date::fromYMD(2019, 5, 1), vb::Date::fromYMD(2019, 6, 30),
                                   vb::Date::fromYMD(2019, 7, 1), vb::Date::fromYMD(2019, 12, 31),
                                   vb::Date::fromYMD(2020, 1, 15)});

    // Removes the rows that hang on the bill and blanks the three matching flags, so a test starts
    // with no adjustment, changed address or receipt. The text given to SetCountyBill begins with
    // a comma because it continues a list of column assignments.
    Execute("Delete from TCAdjust where BillNo = ?", {kBill});
    Execute("Delete from TCAddress where BillNo = ?", {kBill});
    Execute("Delete from TCReceipt where BillNo = ?", {kBill});
    fixtures::SetCountyBill(kBill, ", AdjFlag = ' ', CAddrFlag = ' ', PayFlag = ' '");
}

// A destructor's body runs before the members are destroyed, so the program database is closed
// while the TempDatabase object still exists.
TaxBillTest::~TaxBillTest() { fixtures::CloseProgramDatabase(); }

void TaxBillTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

vb::Variant TaxBillTest::Value(const std::string &sql, const db::Params &params)
{
    return fixtures::Value(sql, params);
}

long TaxBillTest::Count(const std::string &sql, const db::Params &params) { return fixtures::Count(sql, params); }

void TaxBillTest::SetInstallation(const std::string &district, const std::string &ward, const std::string &btFlag)
{
    fixtures::MoveInstallation(district, ward, btFlag);
}

void TaxBillTest::AddAdjustment(int adjNo, const std::string &name, long assLand, const std::string &county)
{
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    // Copies the bill's TCMaster row, replacing the number, name, first address line, land, county
    // face and flag. The other amounts stay as they were: a county face of 150.00 still comes with
    // discount 157.78 and penalty 177.10. The parameters must keep the order of the question
    // marks: AdjNo, Name, Assland, County, BillNo.
    Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
            "Desc1, Desc2, Desc3, Acreage, LandUse, LDesc, Assland, AssImpr, DeedBook, DeedPage, "
            "County, DCounty, PCounty, C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, DTwp, PTwp, "
            "S1Face, DS1Face, PS1Face, S2Face, DS2Face, PS2Face, S3Face, DS3Face, PS3Face, AdjFlag) "
            "Select Control, BillNo, ?, ?, Map, 'ADJ STREET " + std::to_string(adjNo) +
                "', Addr2, City, State, ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, LDesc, ?, AssImpr, "
                "DeedBook, DeedPage, ?, DCounty, PCounty, C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, "
                "DTwp, PTwp, S1Face, DS1Face, PS1Face, S2Face, DS2Face, PS2Face, S3Face, DS3Face, PS3Face, 'A' "
                "from TCMaster where BillNo = ?",
            {adjNo, name, assLand, vb::Variant(*vb::Currency::parse(county)), kBill});
}

void TaxBillTest::AddAddress(int addrID, const std::string &name, const std::string &addr1, const std::string &addr2,
                             const std::string &city, const std::string &zipCode)
{
    Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {kBill});
    // Control and map are written out here and must stay equal to those of the bill.
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
            "ZipCode2, Reason, Reportable) values ('012345', ?, ?, ?, '01-02-003', ?, ?, ?, 'PA', ?, '', 'MOVED', 0)",
            {kBill, addrID, name, addr1, addr2, city, zipCode});
}

void TaxBillTest::AddReceipt(const std::string &recNum, const std::string &payor, const std::string &checkNum,
                             const std::string &county, const std::string &payFlag)
{
    // The bill and its receipt get the same flag, so the two tables agree. The receipt carries a
    // county amount alone and goes through gcnWritable, which must be open.
    Execute("Update TCMaster set PayFlag = ? where BillNo = ?", {payFlag, kBill});
    fixtures::Receipt r;
    r.recNum = recNum;
    r.billNo = kBill;
    r.control = "012345";
    r.map = "01-02-003";
    r.payor = payor;
    r.checkNum = checkNum;
    r.payFlag = payFlag;
    r.disbNum = "      ";
    r.amounts = {{"County", *vb::Currency::parse(county)}};
    fixtures::AddReceipt(gcnWritable, Edition::County, r);
}

frmPrintTaxBill &TaxBillTest::OpenForm()
{
    frmPrintTaxBill &form = forms::Instance<frmPrintTaxBill>();
    form.Show();
    return form;
}

void TaxBillTest::LookUp(frmPrintTaxBill &form, const std::string &typed)
{
    // The box is emptied first so that it holds just the typed number when Tab leaves it, even on
    // a second lookup in the same form.
    form.txtBillNo.SetText("");
    driver.Type(form.txtBillNo, typed);
    driver.Tab();
}

const printing::Page &TaxBillTest::PrintBill(const std::string &typed,
                                             const std::vector<forms::testing::ExpectedMessage> &lookupMessages)
{
    return fixtures::PrintBillPage(driver, dialogs, forms::Instance<frmPrintTaxBill>(),
                                   typed, lookupMessages, "Print Tax Bill");
}

std::vector<const printing::Item *> TaxBillTest::All(const printing::Page &page, std::string_view text)
{
    return fixtures::TextItems(page, text);
}

const printing::Item &TaxBillTest::One(const printing::Page &page, std::string_view text)
{
    return fixtures::OneText(page, text);
}

const printing::Item &TaxBillTest::Nth(const printing::Page &page, std::string_view text, std::size_t n)
{
    return fixtures::NthText(page, text, n);
}

std::vector<const printing::Item *> TaxBillTest::Shapes(const printing::Page &page, printing::ItemKind kind)
{
    return fixtures::ShapeItems(page, kind);
}

double TaxBillTest::LineHeight(const char *font, double size, bool bold)
{
    return fixtures::MeasuredLineHeight(font, size, bold);
}

double TaxBillTest::Width(std::string_view text, const char *font, double size, bool bold)
{
    return fixtures::MeasuredWidth(text, font, size, bold);
}

} // namespace taxbill::testing
