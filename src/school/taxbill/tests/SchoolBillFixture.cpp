/*
 * Builds the small, fixed world in which the school bill tests run: an opened program database,
 * recording printers, one municipality with its rates and dates, and one fully described bill. The
 * constructor sets all of this up before a test body starts, and tests then change single facts
 * through helpers that write SQL. Print drives the form as a user would and hands back the
 * recorded pages, which the remaining helpers search and measure. District 03, ward 1 and the bill
 * key kBill tie the rows together, so a change to one of them has to be carried through the
 * others.
 */
#include "SchoolBillFixture.h"

#include "OpenDatabase.h"
#include "PrintedPages.h"

#include "school/taxbill/frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

namespace school::taxbill::testing {

namespace {

vb::Variant D(int y, int m, int d) { return vb::Variant(vb::Date::fromYMD(y, m, d)); }

} // namespace

SchoolBillTest::SchoolBillTest()
{
    fixtures::OpenProgramDatabase(database.connectionString());
    // Has to agree with the tbl_Printers update below it: the TaxBill row names the second of
    // these devices, so a job on another one shows a wrong choice of printer.
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}, {"Measure"}});
    Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");

    Execute("Update tbl_District set District = '03', Ward = '1'");
    Execute("Delete from tbl_Twpboro");
    Execute("Insert into tbl_Twpboro (District, Ward, Twpboro, BTFlag, SchoolName) "
            "values ('03', '1', 'OSKA TOWNSHIP', 'T', 'VALCREST AREA   ')");
    Execute("Delete from Millfile");
    // The ten markers run from MailDate to Payment3Date in column order, and Tolerance is the
    // literal 5 after them. The periods follow on without a gap: discount to August 31, face from
    // September 1 to October 31, penalty from November 1.
    Execute("Insert into Millfile (District, Ward, TaxYear, SMR, SD, SP, S1MR, S1TaxName, Line1, Line2, Line3, "
            "Line4, Line5, Line6, Line7, PLine1, PLine2, TCPhone, MailDate, DiscDate, FaceDate1, FaceDate2, PenDate, "
            "LastDate, TaxDate, Payment1Date, Payment2Date, Payment3Date, Tolerance) values ('03', '1', '2019', "
            "12.5, 2, 10, 0, 'DEBT', 'JANE Q COLLECTOR', '100 MAIN STREET', 'VALCREST PA 17001', "
            "'MON-FRI 9 AM - 4 PM', 'SAT 9 AM - NOON', '', 'CLOSED HOLIDAYS', '', 'BY APPOINTMENT', "
            "'(717) 555-0142', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5)",
            {D(2019, 7, 1), D(2019, 8, 31), D(2019, 9, 1), D(2019, 10, 31), D(2019, 11, 1), D(2019, 12, 31),
             D(2020, 1, 1), D(2019, 8, 31), D(2019, 10, 31), D(2019, 12, 31)});
    Execute("Delete from tbl_County");
    Execute("Insert into tbl_County (County, Address1, Address2, City, State, ZipCode) "
            "values ('VALCREST', ' 1 COURT SQ ', 'ROOM 5', ' VALCREST ', 'PA', '17001')");

    Execute("Delete from TCAdjust");
    Execute("Delete from TCAddress");
    // Without a condition this moves all bills in the table to 03/1, in line with the municipality
    // set above.
    Execute("Update TCMaster set District = '03', Ward = '1'");
    // The amounts agree with each other and with the Millfile row: 2 percent off 1000 is 980 and
    // 10 percent on top is 1100. The installments 400, 400 and 200 add up to the face, and 440,
    // 440 and 220 to the penalty amount. Change them together.
    SetBill("Name = 'smith john', Addr1 = '12 OAK ST', Addr2 = '', City = 'VALCREST   ', State = 'PA', "
            "ZipCode = '17001', ZipCode2 = '9999', Control = '001234', Map = '01-02-003', Desc1 = 'LOT 7 OAK ST', "
            "Desc2 = 'HOUSE', Desc3 = '', LDesc = 'RESIDENTIAL', Acreage = '1.25', AssLand = 10000, "
            "AssImpr = 25000, DeedBook = '1234', DeedPage = '0567', School = 1000, SDiscount = 980, "
            "SPenalty = 1100, School1 = 0, S1Discount = 0, S1Penalty = 0, ExcFace = 200, HSExclusion = 15000, "
            "FSExclusion = 0, HSReduction = 200, FSReduction = 0, Payment1 = 400, Payment2 = 400, Payment3 = 200, "
            "PenPayment1 = 440, PenPayment2 = 440, PenPayment3 = 220, AdjFlag = ' ', CAddrFlag = ' ', "
            "PayFlag = ' '");
}

// The body of a destructor runs before the members are destroyed, so the program's connection is
// closed while the database object still exists.
SchoolBillTest::~SchoolBillTest() { fixtures::CloseProgramDatabase(); }

void SchoolBillTest::Execute(const std::string &sql, const db::Params &params) { fixtures::Execute(sql, params); }

vb::Variant SchoolBillTest::Value(const std::string &sql, const db::Params &params)
{
    return fixtures::Value(sql, params);
}

// The key is appended after the caller's values because its marker comes last in the statement.
// Markers in the assignments must therefore match params in number and order.
void SchoolBillTest::SetBill(const std::string &assignments, const db::Params &params)
{
    db::Params all = params;
    all.push_back(kBill);
    Execute("Update TCMaster set " + assignments + " where BillNo = ?", all);
}

// Changes all rows of tbl_Twpboro; the constructor leaves just one there.
void SchoolBillTest::SetSchoolName(const std::string &name)
{
    Execute("Update tbl_Twpboro set SchoolName = ?", {name});
}

// Sets the flag and adds the version together, as a flag without a row counts as an incomplete
// adjustment. The row is copied from the bill as it stands at the call, so changes made with
// SetBill should come first. Only the school face is replaced: with "900" the discount and penalty
// stay at the bill's 980 and 1100. The text must parse as an amount, since the result is
// dereferenced unchecked.
void SchoolBillTest::AddAdjustment(int adjNo, const std::string &desc1, const std::string &school)
{
    SetBill("AdjFlag = 'A'");
    Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, Map, Addr1, Addr2, City, State, ZipCode, Desc1, "
            "AssLand, AssImpr, School, SDiscount, SPenalty, School1, ExcFace, HSExclusion, FSExclusion, Payment1, "
            "AdjFlag) Select Control, BillNo, ?, Name, 'ADJ-MAP', Addr1, Addr2, City, State, ZipCode, ?, 20000, "
            "AssImpr, ?, SDiscount, SPenalty, School1, 0, 0, 0, 0, 'A' from TCMaster where BillNo = ?",
            {adjNo, desc1, vb::Variant(*vb::Currency::parse(school)), kBill});
}

// Flag and row belong together here too. The control number is a literal that repeats the one
// given to the bill in the constructor.
void SchoolBillTest::AddAddress(int addrID, const std::string &name, const std::string &addr1,
                                const std::string &addr2)
{
    SetBill("CAddrFlag = 'A'");
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
            "ZipCode2, Reason, Reportable) values ('001234', ?, ?, ?, '01-02-003', ?, ?, 'HARRISBURG', 'PA', "
            "'17101', '', 'MOVED', 0)",
            {kBill, addrID, name, addr1, addr2});
}

// Messages that the load will bring up have to be expected before this call.
school::frmPrintTaxBill &SchoolBillTest::OpenForm()
{
    auto &form = forms::Instance<school::frmPrintTaxBill>();
    form.Show();
    return form;
}

std::size_t SchoolBillTest::Jobs() const { return printing::RecordedJobs().size(); }

// Runs one print from typed number to recorded pages. The option must be 0, 1 or 2, as it indexes
// the array of buttons, and the completion message is expected before the click that raises it.
// The pages are returned as a copy, so they stay valid when later jobs are recorded.
std::vector<printing::Page> SchoolBillTest::Print(const std::string &typed, int option)
{
    school::frmPrintTaxBill &form = OpenForm();
    forms::OptionButton *options[] = {&form.optBill, &form.optAddress, &form.optBillAddress};
    options[option]->SetValue(true);
    dialogs.ExpectMessage({"Printing Complete.", "Print Real Estate Tax Bills", forms::vbOKOnly});
    const std::size_t before = Jobs();
    form.txtBillNo.SetText("");
    driver.Type(form.txtBillNo, typed);
    driver.Click(form.cmdOK);
    dialogs.Verify();
    const auto &jobs = printing::RecordedJobs();
    // Exactly one new job is required; otherwise a failure is recorded and an empty list returned,
    // so callers check the page count before they index.
    if (jobs.size() != before + 1) {
        ADD_FAILURE() << "expected one job, got " << jobs.size() - before;
        return {};
    }
    return jobs.back().pages;
}

// From here to the end the members only pass their arguments on to the shared fixtures functions,
// where a change in how texts are matched or measured belongs.
std::vector<const printing::Item *> SchoolBillTest::All(const printing::Page &page, std::string_view text)
{
    return fixtures::TextItems(page, text);
}

const printing::Item &SchoolBillTest::One(const printing::Page &page, std::string_view text)
{
    return fixtures::OneText(page, text);
}

const printing::Item &SchoolBillTest::Starting(const printing::Page &page, std::string_view prefix)
{
    return fixtures::TextStarting(page, prefix);
}

std::vector<const printing::Item *> SchoolBillTest::Shapes(const printing::Page &page, printing::ItemKind kind)
{
    return fixtures::ShapeItems(page, kind);
}

double SchoolBillTest::LineHeight(const char *font, double size, bool bold)
{
    return fixtures::MeasuredLineHeight(font, size, bold);
}

double SchoolBillTest::Width(std::string_view text, const char *font, double size, bool bold)
{
    return fixtures::MeasuredWidth(text, font, size, bold);
}

} // namespace school::taxbill::testing
