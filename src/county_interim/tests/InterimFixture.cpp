#include "InterimFixture.h"

#include "county_interim/InterimQueries.h"
#include "county_interim/frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/Globals.h"

#include "printing/Printer.h"
#include "printing/Recording.h"

#include <stdexcept>

namespace interim::testing {

vb::Currency Money(const char *text) { return *vb::Currency::parse(text); }

InterimTest::InterimTest()
{
    ResetGlobalState();
    gcnDatabase.Open(database.connectionString());
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}, {"Measure"}});
    Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    county_interim::UseInterimQueries();

    SetInstallation("01", "0", "T");
    Execute("Update tbl_District set IntNo = 1");
    Execute("Update tbl_Twpboro set Twpboro = 'OSKA TOWNSHIP' where District = '01' and Ward = '0'");
    Execute("Update Millfile set TaxYear = '2019', SMR = 4.6, S1MR = 0.3, S1TaxName = 'LIBRARY', SD = 2, SP = 10 "
            "where District = '00' and Ward = '0'");
    Execute("Update Millfile set TaxYear = '2019', TMR = 2, TD = 2, TP = 10, Line1 = 'JANE Q COLLECTOR', "
            "Line2 = '100 MAIN STREET', Line3 = 'VALCREST PA 17001', Line4 = 'MON-FRI 9 AM - 4 PM', "
            "Line5 = 'SAT 9 AM - NOON', Line6 = '', Line7 = 'CLOSED HOLIDAYS', TCPhone = '(717) 555-0142', "
            "MailDate = ?, DiscDate = ?, FaceDate1 = ?, FaceDate2 = ?, PenDate = ?, LastDate = ?, TaxDate = ? "
            "where District = '01' and Ward = '0'",
            {vb::Date::fromYMD(2019, 9, 1), vb::Date::fromYMD(2019, 10, 31), vb::Date::fromYMD(2019, 11, 1),
             vb::Date::fromYMD(2019, 12, 31), vb::Date::fromYMD(2020, 1, 1), vb::Date::fromYMD(2020, 6, 30),
             vb::Date::fromYMD(2021, 1, 15)});
    Execute("Delete from Spectax");
    Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('00', '0', 'CS0001', 'COMM COLL', 0.5)");
    Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('01', '0', 'LS0002', 'LIGHT', 0.25)");
    Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values ('01', '0', 'LS0001', 'FIRE', 0.75)");
    Execute("Update tbl_County set County = 'VALCREST', Address2 = ' COURTHOUSE ', City = ' VALCREST ', "
            "State = 'PA', ZipCode = '17001'");

    Execute("Delete from TCAdjust");
    Execute("Delete from TCAddress");
    Execute("Delete from TCReceipt");
    Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' ', CAddrFlag = ' '");
    Execute("Update TCMaster set Name = 'SMITH JOHN', Addr1 = '12 OAK ST', Addr2 = '', City = 'VALCREST   ', "
            "State = 'PA', ZipCode = '17001', ZipCode2 = '', Control = '012345', Map = '01-02-003', "
            "Desc1 = 'LOT 7 OAK ST', Desc2 = 'HOUSE', Desc3 = '', LandUse = 'R', LDesc = 'RESIDENTIAL', "
            "Acreage = '1.25', AssLand = 10000, AssImpr = 25000, DeedBook = '1234', DeedPage = '0567', "
            "County = 161, DCounty = 157.78, PCounty = 177.10, C1Face = 10.5, DC1Face = 10.29, PC1Face = 11.55, "
            "C2Face = 17.5, DC2Face = 17.15, PC2Face = 19.25, Twp = 70, DTwp = 68.6, PTwp = 77, "
            "S1Face = 26.25, DS1Face = 25.73, PS1Face = 28.88, S2Face = 0, DS2Face = 0, PS2Face = 0, "
            "S3Face = 0, DS3Face = 0, PS3Face = 0, IBillNo = '  107', IntNo = 1 "
            "where BillNo = ?",
            {kBill});
}

InterimTest::~InterimTest()
{
    forms::App().Reset();
    gcnDatabase.Close();
}

void InterimTest::Execute(const std::string &sql, const db::Params &params) { gcnDatabase.Execute(sql, params); }

db::Recordset InterimTest::Query(const std::string &sql, const db::Params &params)
{
    db::Recordset rs;
    rs.Open(sql, gcnDatabase, params);
    return rs;
}

vb::Variant InterimTest::Value(const std::string &sql, const db::Params &params)
{
    db::Recordset rs = Query(sql, params);
    return rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0);
}

long InterimTest::Count(const std::string &sql, const db::Params &params)
{
    return long(Value("Select count(*) from " + sql, params).toLong());
}

void InterimTest::SetInstallation(const std::string &district, const std::string &ward, const std::string &btFlag)
{
    db::Recordset rs = Query("Select District, Ward from tbl_District");
    const std::string oldDistrict = rs["District"].text(), oldWard = rs["Ward"].text();
    rs.Close();
    const db::Params moved{district, ward, oldDistrict, oldWard};
    Execute("Update tbl_District set District = ?, Ward = ?", {district, ward});
    Execute("Update tbl_Twpboro set District = ?, Ward = ?, BTFlag = ? where District = ? and Ward = ?",
            {district, ward, btFlag, oldDistrict, oldWard});
    Execute("Update Millfile set District = ?, Ward = ? where District = ? and Ward = ?", moved);
    Execute("Update Spectax set District = ?, Ward = ? where District = ? and Ward = ?", moved);
    Execute("Update TCMaster set District = ?, Ward = ?", {district, ward});
}

void InterimTest::AddAdjustment(int adjNo, int intNo, const std::string &iBillNo, const std::string &county,
                                const std::string &adjFlag)
{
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

void InterimTest::AddReceipt(const std::string &billNo, const std::string &recNum, const std::string &payor,
                             const std::string &checkNum, const std::string &payFlag, const std::string &county,
                             const std::string &countyDifference, const std::string &overage)
{
    Execute("Update TCMaster set PayFlag = ? where BillNo = ?", {payFlag, billNo});
    const char *difference = payFlag == "P" ? "PCounty" : "DCounty";
    Execute(std::string("Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, County, ") + difference +
                ", Twp, Overage, Refund, Payor, Checknum, PayFlag, DisbNum) values ('012345', ?, 0, ?, "
                "'SMITH JOHN', '01-02-003', ?, ?, 50, ?, 0, ?, ?, ?, '      ')",
            {billNo, recNum, vb::Variant(Money(county.c_str())), vb::Variant(Money(countyDifference.c_str())),
             vb::Variant(Money(overage.c_str())), payor, checkNum, payFlag});
}

void InterimTest::Retype(forms::TextBox &box, const std::string &text)
{
    box.SetText("");
    driver.Type(box, text);
}

const printing::Page &InterimTest::PrintBill(const std::string &typed,
                                             const std::vector<forms::testing::ExpectedMessage> &lookupMessages)
{
    auto &form = forms::Instance<county_interim::frmPrintTaxBill>();
    form.Show();
    for (const auto &m : lookupMessages)
        dialogs.ExpectMessage(m);
    dialogs.ExpectMessage({"Printing Complete.", "Print Tax Bill", forms::vbOKOnly});
    const std::size_t before = printing::RecordedJobs().size();
    form.txtBillNo.SetText("");
    driver.Type(form.txtBillNo, typed);
    driver.Click(form.cmdOK);
    dialogs.Verify();
    const auto &jobs = printing::RecordedJobs();
    static const printing::Page empty;
    if (jobs.size() != before + 1 || jobs.back().pages.size() != 1) {
        ADD_FAILURE() << "expected one job of one page, got " << jobs.size() - before << " jobs";
        return jobs.size() > before && !jobs.back().pages.empty() ? jobs.back().pages.front() : empty;
    }
    return jobs.back().pages.front();
}

std::vector<const printing::Item *> InterimTest::All(const printing::Page &page, std::string_view text)
{
    std::vector<const printing::Item *> out;
    for (const printing::Item *item : page.Texts())
        if (item->text == text)
            out.push_back(item);
    return out;
}

const printing::Item &InterimTest::One(const printing::Page &page, std::string_view text)
{
    static const printing::Item missing;
    const printing::Item *item = page.FindText(text);
    if (!item) {
        ADD_FAILURE() << "no text \"" << text << "\" on the page:\n" << page.Dump();
        return missing;
    }
    return *item;
}

const printing::Item &InterimTest::Starting(const printing::Page &page, std::string_view prefix)
{
    static const printing::Item missing;
    for (const printing::Item *item : page.Texts())
        if (item->text.starts_with(prefix))
            return *item;
    ADD_FAILURE() << "no text starting \"" << prefix << "\" on the page:\n" << page.Dump();
    return missing;
}

double InterimTest::LineHeight(double size, bool bold)
{
    for (printing::PrinterObject *p : printing::Printers())
        if (p->DeviceName() == "Measure") {
            p->FontName("ARIAL");
            p->FontSize(size);
            p->FontBold(bold);
            return p->TextHeight("X");
        }
    throw std::logic_error("the measuring printer is not installed");
}

} // namespace interim::testing
