/*
 * Builds one district bill of known values in a temporary database, prints it through the form by
 * simulated input, and reads the recorded pages back. The constructor prepares data that the add
 * helpers then extend; Print drives the form and hands back a job, whose pages go to the static
 * lookup functions. SQL from Execute and Value runs on the shared gcnWritable, so it must stay
 * open until the forms are gone.
 */
#include "CouponBillFixture.h"

#include "school/coupon_bill/frmPrintTaxBillKV.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <cmath>
#include <gtest/gtest.h>

using core::ResetGlobalState;
using core::gcnWritable;

namespace coupon_bill::testing {

CouponBillTest::CouponBillTest()
{
    // Global state outlives a single test, so it is reset before anything else; gcnWritable must
    // then be open before the first Execute.
    ResetGlobalState();
    gcnWritable.Open(database.connectionString());
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    // The device name has to match one of the recording printers installed above.
    Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");

    Execute("Update tbl_District set District = '06', Ward = '1'");
    Execute("Delete from tbl_Twpboro");
    Execute("Insert into tbl_Twpboro (District, Ward, Twpboro, BTFlag, SchoolName) values "
            "('06', '1', ' pellworth township ', 'T', 'EAST KELVASTONIA SCHOOL DISTRICT')");
    Execute("Delete from Millfile");
    // The nine dates bind in column order from MailDate to Payment3Date: face runs 9/01 to 10/31,
    // the day after DiscDate to the day before PenDate.
    Execute("Insert into Millfile (District, Ward, TaxYear, SMR, SD, SP, Line1, Line2, Line3, Line4, Line5, Line6, "
            "Line7, TCPhone, MailDate, DiscDate, FaceDate1, FaceDate2, PenDate, LastDate, Payment1Date, "
            "Payment2Date, Payment3Date) values ('06', '1', '2019', 15.25, 2, 10, 'MARY COLLECTOR', "
            "'1 HILL ROAD', 'BRINDLEMOOR PA 15001', 'TUE 9-12', 'THU 1-4', 'SAT 9-11', 'OR BY APPOINTMENT', "
            "'(724) 555-0100', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {vb::Date::fromYMD(2019, 7, 1), vb::Date::fromYMD(2019, 8, 31), vb::Date::fromYMD(2019, 9, 1),
             vb::Date::fromYMD(2019, 10, 31), vb::Date::fromYMD(2019, 11, 1), vb::Date::fromYMD(2019, 12, 31),
             vb::Date::fromYMD(2019, 8, 31), vb::Date::fromYMD(2019, 9, 30), vb::Date::fromYMD(2019, 10, 31)});
    // The column holds 30 characters; the bill prints all but the last 20.
    Execute("Update tbl_County set County = 'VALCREST                      '");

    // The school start-up gives the address changes their third and fourth lines.
    Execute("Alter table TCAddress add column Addr3 varchar(75)");
    // AddAddress names Addr3 and Addr4 in its insert, which would fail without these two columns.
    Execute("Alter table TCAddress add column Addr4 varchar(75)");
    Execute("Delete from TCAdjust");
    Execute("Delete from TCAddress");
    // Takes over the row with the lowest BillNo, so TCMaster must already hold one. The amounts
    // agree with each other: 1234.56 less 2% is 1209.87, plus 10% is 1358.02, a third is 411.52,
    // and that plus 10% is 452.67.
    Execute("Update TCMaster set BillNo = ?, District = '06', Ward = '1', Control = '004321', Map = '06-01-042', "
            "Name = 'DOE JANE', Addr1 = '5 MAPLE AVE', Addr2 = '  ', Addr3 = '', Addr4 = '', "
            "City = 'BRINDLEMOOR   ', State = 'PA', ZipCode = '15001', ZipCode2 = '1234', Desc1 = 'LOT 9 MAPLE AVE', "
            "Assland = 20000, AssImpr = 60000, HomesteadFlag = ' ', FarmsteadFlag = ' ', HSExclusion = 0, "
            "FSExclusion = 0, HSReduction = 0, FSReduction = 0, School = 1234.56, SDiscount = 1209.87, "
            "SPenalty = 1358.02, Payment1 = 411.52, Payment2 = 411.52, Payment3 = 411.52, PenPayment2 = 452.67, "
            "PenPayment3 = 452.67, AdjFlag = ' ', CAddrFlag = ' ' "
            "where BillNo = (Select min(BillNo) from TCMaster)",
            {kBill});
}

CouponBillTest::~CouponBillTest()
{
    // The form stays loaded after a run with its recordsets as members, so forms are dropped while
    // the connection is still open.
    forms::App().Reset();
    gcnWritable.Close();
}

void CouponBillTest::Execute(const std::string &sql, const db::Params &params) { gcnWritable.Execute(sql, params); }

// Gives the first column of the first row; no row at all yields Null, just as a null column would.
vb::Variant CouponBillTest::Value(const std::string &sql, const db::Params &params)
{
    db::Recordset rs;
    rs.Open(sql, gcnWritable, params);
    return rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0);
}

void CouponBillTest::AddAdjustment(int adjNo, long assLand, const std::string &school)
{
    Execute("Update TCMaster set AdjFlag = 'A' where BillNo = ?", {kBill});
    // Copies the bill's row, so discount, penalty and installments keep the master's values even
    // when school differs. Values bind in the order of the question marks: adjNo 2 gives Control
    // "004322". The school text must parse as an amount, since the result is dereferenced.
    Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
            "Desc1, Assland, AssImpr, HomesteadFlag, FarmsteadFlag, HSExclusion, FSExclusion, HSReduction, "
            "FSReduction, School, SDiscount, SPenalty, Payment1, Payment2, Payment3, PenPayment2, PenPayment3, "
            "AdjFlag) Select ?, BillNo, ?, Name, Map, Addr1, Addr2, City, State, ZipCode, ZipCode2, "
            "'ADJUSTED LOT', ?, AssImpr, HomesteadFlag, FarmsteadFlag, HSExclusion, FSExclusion, HSReduction, "
            "FSReduction, ?, SDiscount, SPenalty, Payment1, Payment2, Payment3, PenPayment2, PenPayment3, 'A' "
            "from TCMaster where BillNo = ?",
            {"00432" + std::to_string(adjNo), adjNo, assLand, vb::Variant(*vb::Currency::parse(school)), kBill});
}

// City and zip are fixed to values unlike the master's, so a printed address shows which row it
// came from.
void CouponBillTest::AddAddress(int addrID, const std::string &name, const std::string &addr1,
                                const std::string &addr2)
{
    Execute("Update TCMaster set CAddrFlag = 'A' where BillNo = ?", {kBill});
    Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, Addr3, Addr4, City, State, "
            "ZipCode, ZipCode2, Reason, Reportable) values ('004321', ?, ?, ?, '06-01-042', ?, ?, '', '', "
            "'NEWTOWN', 'PA', '15222', '', 'MOVED', 0)",
            {kBill, addrID, name, addr1, addr2});
}

school::frmPrintTaxBillKV &CouponBillTest::OpenForm()
{
    // The form picks its Millfile row at load and keeps it, so a test changes Millfile before
    // opening the form.
    school::frmPrintTaxBillKV &form = forms::Instance<school::frmPrintTaxBillKV>();
    form.Show();
    return form;
}

const printing::Job &CouponBillTest::Print(const std::string &typed, int pages)
{
    school::frmPrintTaxBillKV &form = OpenForm();
    // Indexed directly by pages, which must be 0 to 2.
    forms::OptionButton *options[] = {&form.optEntireBill, &form.optPage1, &form.optPage2};
    driver.Click(*options[pages]);
    // Earlier jobs are dropped so the count below covers this run alone; a job reference from a
    // previous Print is no longer usable afterwards.
    printing::ClearRecordedJobs();
    // Registered before the click, because the message appears while cmdOK is being handled.
    dialogs.ExpectMessage({"Printing Complete.", "Print Real Estate Tax Bills"});
    driver.Type(form.txtBillNo, typed);
    driver.Click(form.cmdOK);
    dialogs.Verify();
    EXPECT_EQ(printing::RecordedJobs().size(), 1u);
    // EXPECT_EQ lets the function continue, and back() on an empty list is undefined, so the throw
    // ends the test here.
    if (printing::RecordedJobs().empty())
        throw std::runtime_error("no job was sent");
    return printing::RecordedJobs().back();
}

std::vector<const printing::Item *> CouponBillTest::All(const printing::Page &page, std::string_view text)
{
    // Matches the whole text exactly; the pointers lead into page.items and last only as long as
    // the page.
    std::vector<const printing::Item *> found;
    for (const printing::Item &item : page.items)
        if (item.kind == printing::ItemKind::Text && item.text == text)
            found.push_back(&item);
    return found;
}

const printing::Item &CouponBillTest::One(const printing::Page &page, std::string_view text)
{
    const printing::Item *item = page.FindText(text);
    if (!item) {
        ADD_FAILURE() << "no text \"" << text << "\" on the page";
        // Static, so the reference outlives the call; the test is already marked failed and
        // carries on with an empty item.
        static const printing::Item none;
        return none;
    }
    return *item;
}

std::vector<const printing::Item *> CouponBillTest::Shapes(const printing::Page &page, printing::ItemKind kind)
{
    std::vector<const printing::Item *> found;
    for (const printing::Item &item : page.items)
        if (item.kind == kind)
            found.push_back(&item);
    return found;
}

const printing::Item *CouponBillTest::TextRightOf(const printing::Page &page, const printing::Item &of)
{
    const printing::Item *best = nullptr;
    // With the label at x 100, y 500, a text at x 200, y 501 is a full unit off and skipped, while
    // one at x 300, y 500.4 is returned. On equal x the earlier item wins.
    for (const printing::Item &item : page.items)
        if (item.kind == printing::ItemKind::Text && &item != &of && std::abs(item.y - of.y) < 1 && item.x > of.x &&
            (!best || item.x < best->x))
            best = &item;
    return best;
}

} // namespace coupon_bill::testing
