#pragma once
// A county database without bills for the distribution and summary report tests:
// the installation is SPRINGFIELD, a township, tax year 2019, with the levy
// LIBRARY, the county special tax COMM COLL and the local tax FIRE; gcnWritable
// is open on it and recording printers stand in, "Office Laser" assigned to
// reports. Rows go in with SQL, every value bound.
#include "forms/FormDriver.h"
#include "core/WritableDatabase.h"
#include "PdfPrintouts.h"
#include "TempDatabase.h"

#include "db/Connection.h"
#include "printing/Page.h"
#include "vb/Currency.h"
#include "vb/Date.h"
#include "vb/Variant.h"

#include <map>
#include <string>
#include <vector>

namespace reports::testing {

vb::Date D(int year, int month, int day);
vb::Currency M(const char *amount);
using Amounts = std::map<std::string, vb::Currency>;

// A row of TCReceipt, TCVoidReceipt, TCDistribution or TCVoidDistribution.
struct Payment {
    std::string recNum = "201904010001";
    std::string billNo = "  123";
    int adjNo = 0;
    std::string control = "100001";
    std::string map = "01-002-003";
    std::string name = "SMITH JOHN";
    std::string payFlag = "F";
    std::string disbNum;   // "yyyynn"; blank when not distributed
    Amounts amounts;       // column -> amount; the others 0
    std::vector<std::string> nullColumns; // written as Null
};

struct Refund {
    std::string recNum = "201904010001";
    int recNumID = 1;
    long disbNum = 1;
    std::string billNo = "  123";
    int adjNo = 0;
    std::string control = "100001";
    std::string map = "01-002-003";
    std::string name = "SMITH JOHN";
    std::string addr1 = "12 MAIN ST", addr2 = "APT 2";
    std::string city = "MEDIA", state = "PA", zip = "19063", zip2 = "1234";
    std::string reason = "OVERPAID";
    vb::Currency refund = vb::Currency(5);
    vb::Date date = vb::Date::fromYMD(2019, 4, 2);
};

class ReportDatabaseTest : public forms::testing::FormTest {
protected:
    ReportDatabaseTest();
    ~ReportDatabaseTest() override;

    fixtures::TempDatabase database{Edition::County, 0};
    std::string district, ward;

    void Execute(const std::string &sql, const db::Params &params = {});
    void AddPayment(const std::string &table, const Payment &row);
    void AddDisbDate(int number, vb::Date date);
    void AddRefund(const Refund &r);
    // A TCMaster row (faces as billed) or a TCAdjust row (the bill after a change).
    void AddBill(const std::string &billNo, const Amounts &faces);
    void AddAdjustment(const std::string &billNo, int adjNo, const std::string &adjFlag, const Amounts &faces);
    void SetSpecialTaxes(const std::vector<std::string> &county, const std::vector<std::string> &local);

    // The one job the run sent; fails the test when there is not exactly one.
    const printing::Job &OnlyJob();
    static std::vector<std::string> Texts(const printing::Page &page);
    // The texts printed on the line at y (within a twip), left to right.
    static std::vector<std::string> LineAt(const printing::Page &page, double y);
    // No item of any page reaches below the printable area.
    static void ExpectAllOnPage(const printing::Job &job);
    // Runs a shell command and returns what it wrote.
    static std::string Shell(const std::string &command);
};

// The same database with the PDF printer assigned to reports, writing into a
// temporary folder.
class PdfReportTest : public ReportDatabaseTest {
protected:
    // The last PDF the printer wrote, checked to open with pdfinfo; its page count
    // (-1 when it is not there or does not open).
    int PdfPages();
    fixtures::PdfPrintouts printouts{"quarvel-pdf-", "Report"};
    const std::string folder = printouts.folder();
};

} // namespace reports::testing
