/*
 * Puts each bills test on a known set of rates, bills and printers, and gives it short helpers for
 * SQL, typing and printed text. The constructor resets the global state, then opens the shared
 * gcnWritable and fills the tables through it. The SQL helpers use that same connection, so they
 * work only while it is open; the destructor resets the forms before closing it.
 */
#include "BillsFixture.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "printing/Recording.h"

using core::ResetGlobalState;
using core::gcnWritable;

namespace bills::testing {

BillsTest::BillsTest()
{
    ResetGlobalState();
    gcnWritable.Open(database.connectionString());
    db::Recordset inst = Query("Select District, Ward from tbl_District");
    district = inst["District"].text();
    ward = inst["Ward"].text();
    Execute("Update Millfile set SMR = 4.6, S1MR = 0, SD = 2, SP = 10, S1TaxName = '' where District = '00'");
    Execute("Update Millfile set TMR = 2, TD = 2.5, TP = 10 where District = ? and Ward = ?", {district, ward});
    Execute("Delete from Spectax");
    Execute("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) values (?, ?, 'LS0001', 'FIRE', 0.75)",
            {district, ward});
    // Builds "County = 0, DCounty = 0, ..."; the comma goes before each name but the first.
    std::string zero;
    for (const char *c : {"County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face",
                          "PC2Face", "Twp", "DTwp", "PTwp", "S1Face", "DS1Face", "PS1Face", "S2Face", "DS2Face",
                          "PS2Face", "S3Face", "DS3Face", "PS3Face"})
        zero += std::string(zero.empty() ? "" : ", ") + c + " = 0";
    // Without a where clause this clears every bill, so it must run before kBill gets its amounts.
    Execute("Update TCMaster set " + zero);
    // Amounts agree with the rates above: 100 less 2% is 98, plus 10% is 110; 50 less 2.5% is
    // 48.75, plus 10% is 55.
    Execute("Update TCMaster set County = 100, DCounty = 98, PCounty = 110, Twp = 50, DTwp = 48.75, PTwp = 55, "
            "LandUse = 'R', Control = '100001' where BillNo = ?",
            {kBill});
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
}

BillsTest::~BillsTest()
{
    forms::App().Reset();
    gcnWritable.Close();
}

db::Recordset BillsTest::Query(const std::string &sql, const db::Params &params)
{
    db::Recordset rs;
    rs.Open(sql, gcnWritable, params);
    return rs;
}

vb::Variant BillsTest::Value(const std::string &sql, const db::Params &params)
{
    db::Recordset rs = Query(sql, params);
    // No row gives Null; otherwise the first column of the first row.
    return rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0);
}

void BillsTest::Execute(const std::string &sql, const db::Params &params) { gcnWritable.Execute(sql, params); }

// The text follows "from", so it may carry a where clause with its params.
long BillsTest::Count(const std::string &sql, const db::Params &params)
{
    return long(Value("Select count(*) from " + sql, params).toLong());
}

void BillsTest::Retype(forms::TextBox &box, const std::string &text)
{
    box.SetText("");
    driver.Type(box, text);
}

std::vector<std::string> BillsTest::Texts(const printing::Page &page)
{
    std::vector<std::string> out;
    for (const printing::Item *item : page.Texts())
        out.push_back(item->text);
    return out;
}

} // namespace bills::testing
