/*
 * Gives the interim print tests a database with known rows and printers that record their pages.
 * The constructor opens the database, installs the printers, and then replaces the installation's
 * rows and resets the bills, leaving kBill with known contents. A test can then add adjustments or
 * addresses, print through the real bill form and search the recorded page for its texts. The
 * destructor closes the program database.
 */
#include "InterimPrintFixture.h"

#include "OpenDatabase.h"
#include "PrintedPages.h"

#include "school_interim/printing/frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace school_interim::testing {

// The text has to be a valid amount, because the parse result is dereferenced untested.
vb::Currency Money(const char *text) { return *vb::Currency::parse(text); }

InterimPrintTest::InterimPrintTest(Edition edition) : database(edition, 3)
{
    fixtures::OpenProgramDatabase(database.connectionString());
    // The two updates below assign the bill and report printer types to devices by name, so those
    // names have to match the ones installed here.
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}, {"Measure"}});
    Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");

    // The installation is District 02, Ward 0. The municipality and Millfile rows below carry the
    // same codes, since ReadPrintValues finds them by these.
    Execute("Delete from tbl_District");
    Execute("Insert into tbl_District (District, Ward, IntNo) values ('02', '0', 1)");
    Execute("Delete from tbl_Twpboro");
    // NoticeTitle drops the trailing blanks of this school name, so the printed title ends in
    // "DISTRICT".
    Execute("Insert into tbl_Twpboro (District, Ward, Twpboro, SchoolName) "
            "values ('02', '0', 'TARROW BOROUGH', 'TARROW SCHOOL DISTRICT   ')");
    Execute("Delete from Millfile");
    // The seven dates are bound in column order, MailDate to TaxDate. The periods join without a
    // gap: discount to May 31, face from June 1 to July 31, penalty from August 1.
    Execute("Insert into Millfile (District, Ward, TaxYear, SMR, SD, SP, S1MR, S1TaxName, Line1, Line2, Line3, "
            "Line4, Line5, Line6, Line7, MailDate, DiscDate, FaceDate1, FaceDate2, PenDate, LastDate, TaxDate) "
            "values ('02', '0', '2020', 12.5, 2, 10, 0, 'LIBRARY', 'JANE Q COLLECTOR', '100 MAIN STREET', "
            "'TARROW PA 17001', 'MON-FRI 9 AM - 4 PM', 'SAT 9 AM - NOON', '', 'CLOSED HOLIDAYS', ?, ?, ?, ?, ?, ?, ?)",
            {vb::Date::fromYMD(2020, 4, 1), vb::Date::fromYMD(2020, 5, 31), vb::Date::fromYMD(2020, 6, 1),
             vb::Date::fromYMD(2020, 7, 31), vb::Date::fromYMD(2020, 8, 1), vb::Date::fromYMD(2020, 12, 31),
             vb::Date::fromYMD(2021, 1, 15)});
    Execute("Delete from tbl_County");
    Execute("Insert into tbl_County (County, Address2, City, State, ZipCode) "
            "values ('VALCREST', ' COURTHOUSE ', ' VALCREST ', 'PA', '17001')");

    // Rows left in these tables could give a bill a later version, an address or a receipt the
    // test did not ask for.
    for (const char *table : {"TCAdjust", "TCAddress", "TCReceipt", "TCVoidReceipt", "TCDistribution",
                              "TCVoidDistribution"})
        Execute(std::string("Delete from ") + table);
    // All bills first get the same flags and amounts, so that kBill, changed next, is the only one
    // with a blank PayFlag.
    Execute("Update TCMaster set PayFlag = 'F', AdjFlag = ' ', CAddrFlag = ' ', IntNo = 1, District = '02', "
            "Ward = '0', School = 100, School1 = 0, SDiscount = 98, SPenalty = 110, S1Discount = 0, S1Penalty = 0");
    // The amounts agree with the Millfile rates: 500 less 2% is 490, and 500 plus 10% is 550. The
    // assessments print as a total of 10000 + 25000 = 35000 and an interim assessment of 25000 -
    // 30000 = -5000.
    Execute("Update TCMaster set PayFlag = ' ', Name = 'SMITH JOHN', Addr1 = '12 OAK ST', Addr2 = '', "
            "City = 'VALCREST   ', State = 'PA', ZipCode = '17001', ZipCode2 = '', Control = '012345', "
            "Map = '01-02-003', Desc1 = 'LOT 7 OAK ST', Desc2 = 'HOUSE', Desc3 = '', LandUse = 'R', "
            "LDesc = 'RESIDENTIAL', Acreage = '1.25', AssLand = 10000, AssImpr = 25000, OldImpr = 30000, "
            "DeedBook = '1234', DeedPage = '0567', School = 500, SDiscount = 490, SPenalty = 550, "
            "IBillNo = '   45', IntDate = ? where BillNo = ?",
            {vb::Date::fromYMD(2020, 3, 15), kBill});
}

InterimPrintTest::~InterimPrintTest() { fixtures::CloseProgramDatabase(); }

void InterimPrintTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

vb::Variant InterimPrintTest::Value(const std::string &sql, const db::Params &params)
{
    return fixtures::Value(sql, params);
}

// The discount is the school amount less 10 and the penalty that amount plus 50, so "400" gives
// 390 and 450. These are fixed steps, not the Millfile rates; the two agree only at 500.
void InterimPrintTest::AddAdjustment(int adjNo, const char *school, const char *school1, const std::string &adjFlag)
{
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    // Columns not replaced here are copied from the bill as it stands now, so a test that changes
    // the bill's other fields has to do so before adding the adjustment.
    Execute("Insert into TCAdjust (Control, BillNo, AdjNo, IntNo, IBillNo, Name, Map, Addr1, Addr2, City, State, "
            "ZipCode, ZipCode2, Desc1, Desc2, Desc3, Acreage, LandUse, LDesc, Assland, AssImpr, OldImpr, IntDate, "
            "DeedBook, DeedPage, School, SDiscount, SPenalty, School1, S1Discount, S1Penalty, Reason, AdjFlag) "
            "Select Control, BillNo, ?, IntNo, IBillNo, 'ADJUSTED OWNER', Map, '9 NEW RD', Addr2, City, State, "
            "ZipCode, ZipCode2, 'ADJUSTED LOT', Desc2, Desc3, Acreage, LandUse, LDesc, Assland, AssImpr, OldImpr, "
            "IntDate, DeedBook, DeedPage, ?, ?, ?, ?, 0, 0, 'APPEAL', ? from TCMaster where BillNo = ?",
            {adjNo, vb::Variant(Money(school)), vb::Variant(Money(school) - Money("10")),
             vb::Variant(Money(school) + Money("50")), vb::Variant(Money(school1)), adjFlag, kBill});
}

void InterimPrintTest::AddAddress(int addrId, const std::string &name)
{
    // The flag on the bill goes with the TCAddress row added next, whose Control and Map repeat
    // the constructor's values for kBill.
    Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {kBill});
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
            "ZipCode2) values ('012345', ?, ?, ?, '01-02-003', '77 ELM ST', '', 'QUENLOW', 'PA', '17002', '1234')",
            {kBill, addrId, name});
}

const std::vector<printing::Page> &InterimPrintTest::NewJob(std::size_t jobsBefore)
{
    return fixtures::NewJobPages(jobsBefore);
}

const printing::Page &InterimPrintTest::PrintBill(const std::string &typed,
                                                  const std::vector<forms::testing::ExpectedMessage> &lookupMessages)
{
    // The last argument is the same text the form's constructor gives BillLookupForm, so a change
    // to one needs a change to the other.
    return fixtures::PrintBillPage(driver, dialogs, forms::Instance<frmPrintTaxBill>(),
                                   typed, lookupMessages, "Print School Real Estate Tax Bills");
}

std::vector<const printing::Item *> InterimPrintTest::All(const printing::Page &page, std::string_view text)
{
    return fixtures::TextItems(page, text);
}

const printing::Item &InterimPrintTest::One(const printing::Page &page, std::string_view text)
{
    return fixtures::OneText(page, text);
}

const printing::Item &InterimPrintTest::Starting(const printing::Page &page, std::string_view prefix)
{
    return fixtures::TextStarting(page, prefix);
}

// Measures in Arial, the bill's own typeface, so that expected line positions can be worked out
// from it.
double InterimPrintTest::LineHeight(double size, bool bold)
{
    return fixtures::MeasuredLineHeight("ARIAL", size, bold);
}

} // namespace school_interim::testing
