/*
 * Works out which database texts a printed report has to show and checks a print job for them.
 * TextsOfReport looks the report up in kReports, merges its row conditions with those of the run
 * and lets TextsOfColumns read the distinct values from each connection; PrintsItsTexts hands them
 * to the layout check. The row helpers build SQL conditions keyed by table or by Table.Column, and
 * the key naming a column wins over the one naming its table.
 */
#include "ReportTexts.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <stdexcept>

namespace testsupport {

// Replaces a condition already set on TCMaster and keeps the caller's other entries. A PayFlag
// that is null, empty or all blanks counts as unpaid.
RowsPrinted UnpaidBills(RowsPrinted rows)
{
    rows["TCMaster"] = "PayFlag is Null or Trim(PayFlag) = ''";
    return rows;
}

namespace {

// What every report's page header prints of the data.
const char *const kMunicipality = "tbl_Twpboro.Twpboro";
// The taxing bodies' names the amount columns are headed with.
const std::vector<std::string> kTaxHeads{"Millfile.S1TaxName", "Spectax.Desc1"};
// The frame every report shares, with the municipality and the special taxes' names.
const char *const kFrame = "src/reports/common/ReportFrame.cpp";

// Why a column the sources name prints nothing of its own text.
const std::pair<std::string, std::string> kKeys{"District",
                                                "a key that picks the installation's rows; printed only as "
                                                "its code beside the ward"};
const std::pair<std::string, std::string> kWard{"Ward", "a key, as District"};
const std::pair<std::string, std::string> kTaxYear{"TaxYear", "a key of the distribution number; printed as digits"};
const std::pair<std::string, std::string> kDisbNum{"DisbNum", "a key that picks the distribution's rows"};
const std::pair<std::string, std::string> kSpecialTaxNames{
    "Desc1", "the special taxes' names the frame reads for the reports whose columns they head"};
const std::pair<std::string, std::string> kCounty{"County",
                                                  "a money column and a caption here, not tbl_County's name"};

// Pairs each table with each column, tables outermost: TCReceipt and TCVoidReceipt with Map and
// Name give TCReceipt.Map, TCReceipt.Name, TCVoidReceipt.Map, TCVoidReceipt.Name. A pair the
// database lacks is skipped later in TextsOfColumns.
std::vector<std::string> Columns(std::initializer_list<const char *> tables, std::initializer_list<const char *> columns)
{
    std::vector<std::string> out;
    for (const char *t : tables)
        for (const char *c : columns)
            out.push_back(std::string(t) + "." + c);
    return out;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> lists)
{
    std::vector<std::string> out;
    for (const auto &l : lists)
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

// Built once, by a lambda run during static initialization. It reads the lists and pairs above,
// which works only because they are defined earlier in the same source file; one moved below it
// would be used before it is constructed.
const std::vector<ReportColumns> kReports = [] {
    const std::vector<std::string> heads = Joined({kTaxHeads, {kMunicipality}});
    std::vector<ReportColumns> r;
    r.push_back({"receipt report",
                 {"src/reports/collection/frmPrintReceiptReport.cpp",
                  "src/school/reports/collection/SchoolReceiptReport.cpp", kFrame},
                 Joined({Columns({"TCReceipt", "TCVoidReceipt"}, {"Control", "BillNo", "Map", "Name", "RecNum", "CheckNum"}),
                         heads}),
                 {kKeys, kWard, kCounty}});
    r.push_back({"address change report",
                 {"src/reports/collection/frmPrintAddressReport.cpp", "src/reports/collection/OrderedReportForm.cpp",
                  "src/school/reports/collection/SchoolAddressReport.cpp", kFrame},
                 Joined({Columns({"TCAddress"}, {"Name", "Map", "Addr1", "Addr2", "City", "State", "ZipCode",
                                                 "ZipCode2", "Reason"}),
                         Columns({"TCMaster"}, {"Control", "Name", "Addr1", "Addr2", "City", "State", "ZipCode",
                                                "ZipCode2"}),
                         {kMunicipality}}),
                 {kKeys, kWard, kCounty, kSpecialTaxNames, {"BillNo", "shown in the progress box only"}},
                 {{"TCMaster", "BillNo in (Select BillNo from TCAddress)"}}});
    r.push_back({"adjustment report",
                 {"src/reports/collection/frmPrintAdjustmentReport.cpp",
                  "src/reports/collection/OrderedReportForm.cpp",
                  "src/school/reports/collection/SchoolAdjustmentReport.cpp", kFrame},
                 Joined({Columns({"TCAdjust"}, {"Control", "BillNo", "Name", "Map", "Reason"}),
                         Columns({"TCAdds"}, {"Reason"}), Columns({"TCMaster"}, {"Control", "BillNo", "Name", "Map"}),
                         heads}),
                 {kKeys, kWard, kCounty},
                 {{"TCMaster", "BillNo in (Select BillNo from TCAdjust union Select BillNo from TCAdds)"}}});
    // The school interim editions number their bills in IBillNo and print that.
    ReportColumns interim = r.back();
    // Copied from r.back(), so this has to stay directly behind the adjustment report's push_back.
    interim.report = "adjustment report of interim bills";
    // The last six letters are swapped, so TCAdjust.BillNo becomes TCAdjust.IBillNo. The row
    // condition is copied unchanged and still joins on BillNo.
    for (std::string &column : interim.printed)
        if (column.ends_with(".BillNo"))
            column.replace(column.size() - 6, 6, "IBillNo");
    interim.unprinted.push_back({"BillNo", "the main bill number, which the interim bill's IBillNo stands for"});
    r.push_back(interim);
    // For example, receipt 120 in TCDistribution under DisbNum 7 is left out when
    // TCVoidDistribution also has 120 under 7, but kept when its void belongs to DisbNum 8.
    r.push_back({"distribution report",
                 {"src/reports/distribution/DistributionReportForm.cpp",
                  "src/reports/distribution/frmPrintDistributionCounty.cpp",
                  "src/reports/distribution/frmPrintDistributionTwp.cpp",
                  "src/school/distribution/frmPrintDistributionSchool.cpp", kFrame},
                 Joined({Columns({"TCDistribution", "TCVoidDistribution"}, {"Control", "BillNo", "Map", "Name", "RecNum"}),
                         heads}),
                 {kKeys, kWard, kTaxYear, kDisbNum, kCounty},
                 // A receipt and its void in the same distribution cancel out: neither prints.
                 {{"TCDistribution", "RecNum not in (Select v.RecNum from TCVoidDistribution v where v.DisbNum = "
                                     "TCDistribution.DisbNum)"},
                  {"TCVoidDistribution", "RecNum not in (Select d.RecNum from TCDistribution d where d.DisbNum = "
                                         "TCVoidDistribution.DisbNum)"}}});
    r.push_back({"distributed refunds report",
                 {"src/reports/distribution/frmPrintDistributionRefunds.cpp",
                  "src/school/distribution/frmPrintDistributionRefunds.cpp", kFrame},
                 Joined({Columns({"TCRefund"}, {"Control", "BillNo", "Name", "Addr1", "Addr2", "City", "State",
                                                "ZipCode", "ZipCode2", "Desc1", "RecNum"}),
                         {kMunicipality}}),
                 {kKeys, kWard, kDisbNum, kCounty, {"Map", "shown in the progress box only"},
                  {"Reason", "a caption: the refund's reason is its Desc1"}}});
    r.push_back({"summary report",
                 {"src/reports/summary/SummaryReportForm.cpp", "src/reports/summary/frmPrintSummaryReport.cpp",
                  "src/school/reports/summary/SchoolSummaryReport.cpp",
                  "src/school_interim/printing/frmPrintSummaryReport.cpp", kFrame},
                 heads,
                 {kKeys, kWard, kCounty, {"BillNo", "the bills are counted; no number is printed"}}});
    r.push_back({"returns proof",
                 {"src/reports/returns/frmPrintReturnsProof.cpp", "src/school/reports/summary/SchoolReturnsProof.cpp",
                  "src/school_interim/printing/frmPrintReturnsProof.cpp", kFrame},
                 Joined({Columns({"TCMaster"}, {"Control", "BillNo", "Map", "Name"}), heads}),
                 {kKeys, kWard, kCounty},
                 UnpaidBills({})});
    // A bill with address changes 4 and 9 contributes only the row with AddrID 9; the earlier name
    // and address are not expected. UnpaidBills adds the TCMaster limit to that condition.
    r.push_back({"tax returns",
                 {"src/reports/returns/frmPrintLeftForCollectionReport.cpp", "src/reports/returns/ReturnBills.cpp",
                  "src/school/reports/summary/SchoolTaxReturns.cpp"},
                 Joined({Columns({"TCMaster"}, {"Control", "BillNo", "Map", "Desc1", "Desc2", "Desc3",
                                                "DeedBook", "DeedPage", "LandUse", "Acreage"}),
                         // The name the entries are sorted by (MName): the last new one, or the bill's own.
                         Columns({"TCMaster", "TCAddress"}, {"Name", "Addr1", "Addr2", "City", "State", "ZipCode", "ZipCode2"}),
                         // The title's tax year, of the installation's row (InstallationRows).
                         {"tbl_County.County", "Millfile.S1TaxName", "Millfile.TaxYear", "Spectax.Desc1",
                          kMunicipality}}),
                 {kKeys, kWard},
                 UnpaidBills({{"TCAddress", "AddrID = (Select Max(a.AddrID) from TCAddress a where a.BillNo = "
                                            "TCAddress.BillNo)"}})});
    r.push_back({"data verification report",
                 {"src/distribution/frmVerifyData.cpp"},
                 Joined({Columns({"TCMaster"}, {"BillNo"}), Columns({"TCReceipt"}, {"RecNum"})}),
                 {kDisbNum, kCounty, {"Control", "joins a bill's rows; a repair names the bill by its number"},
                  {"State", "a key, printed as read only when the programs cannot look it up by it"},
                  {"IBillNo", "a key, printed as read only when the programs cannot look it up by it"}}});
    // These become the unprinted columns of the entry below, which leaves the municipality as the
    // only text expected from the database.
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const char *column : {"Name", "Map", "Addr1", "Addr2", "City", "State", "ZipCode", "ZipCode2", "Desc1",
                               "Desc2", "Desc3", "DeedBook", "DeedPage", "Acreage", "LandUse", "Control", "BillNo"})
        boxes.push_back({column, "the bill read into the form's boxes, not printed; the report prints the "
                                 "payment file's records as read"});
    for (const char *column : {"Payor", "County", "S1TaxName"})
        boxes.push_back({column, "a column of the receipt the update writes, not printed"});
    r.push_back({"mortgage company error report",
                 {"src/bills/MortgageForm.cpp", "src/bills/frmMortgageCompanies.cpp",
                  "src/school/bills/frmMortgageCompanies.cpp"},
                 {kMunicipality},
                 boxes});
    return r;
}();

// A key without a dot comes back whole, as find gives npos and substr then runs to the end, so
// both kinds of key can be compared by table.
std::string TableOf(const std::string &key) { return key.substr(0, key.find('.')); }

// The report's own rows, with the run's in their place: a run that names a
// table, or a column of it, names all the rows it prints of that table.
RowsPrinted Merged(const std::string &report, RowsPrinted rows)
{
    // The copy keeps the test to the run's own keys. Tested against rows as it grows, a report's
    // second entry for a table would be shut out by its first. When the run has Millfile.TaxYear,
    // a report condition on Millfile is not added either.
    const RowsPrinted run = rows;
    for (const auto &[key, where] : ReportNamed(report).rows)
        if (std::none_of(run.begin(), run.end(), [&](const auto &r) { return TableOf(r.first) == TableOf(key); }))
            rows.emplace(key, where);
    return rows;
}

} // namespace

const std::vector<ReportColumns> &Reports() { return kReports; }

const ReportColumns &ReportNamed(const std::string &report)
{
    // An unknown name throws instead of giving an empty list, which would leave a check with
    // nothing to look for. The reference points into kReports and stays valid while the program
    // runs.
    for (const ReportColumns &r : kReports)
        if (report == r.report)
            return r;
    throw std::logic_error("no report named " + report);
}

RowsPrinted InstallationRows(const std::string &district, const std::string &ward)
{
    // The county's one special tax and the three local ones; the levies'
    // names of the county's row of rates, the tax year of the installation's.
    const std::string installation = "District = '" + district + "' and Ward = '" + ward + "'";
    // Millfile has two entries: its names come from the row of District 00 and Ward 0, while the
    // column key Millfile.TaxYear overrides that for the year alone. The two Spectax conditions
    // can be joined with "or" because SpecialTaxRows puts each in parentheses.
    return {{"tbl_Twpboro", installation},
            {"Spectax", SpecialTaxRows(district, ward, 3) + " or " + SpecialTaxRows("00", "0", 1)},
            {"Millfile", "District = '00' and Ward = '0'"},
            {"Millfile.TaxYear", installation}};
}

// Picks the first rows by TaxKey: with keys 2, 5, 6 and 9 and slots 3, the rows of 2, 5 and 6.
// District and ward are repeated outside the subselect, which would otherwise let in another
// district's row with the same TaxKey.
std::string SpecialTaxRows(const std::string &district, const std::string &ward, int slots)
{
    const std::string rows = "District = '" + district + "' and Ward = '" + ward + "'";
    return "(" + rows + " and TaxKey in (Select Top " + std::to_string(slots) + " TaxKey from Spectax where " + rows +
           " order by TaxKey))";
}

RowsPrinted InstallationRows(db::Connection cn)
{
    db::Recordset rs;
    // Only the first row is used. An empty tbl_District leaves out the district conditions, so
    // TextsOfColumns reads the tables they would have limited as a whole.
    rs.Open("Select District, Ward from tbl_District", cn);
    RowsPrinted rows = rs.Eof() ? RowsPrinted{} : InstallationRows(rs["District"].text(), rs["Ward"].text());
    // The school editions levy no special tax: a school file's Spectax rows head nothing.
    try {
        // The condition 1 = 0 fetches no data; the query only finds out whether the column exists.
        // When it does, Spectax gets a condition no row meets; when Open throws, the Spectax entry
        // stays as it was.
        db::Recordset school;
        school.Open("Select SchoolName from tbl_Twpboro where 1 = 0", cn);
        rows["Spectax"] = "0 = 1";
    } catch (const std::exception &) {
    }
    return rows;
}

std::vector<std::string> TextsOfColumns(db::Connection cn, const std::vector<std::string> &columns,
                                        const RowsPrinted &rows)
{
    std::vector<std::string> texts;
    for (const std::string &column : columns) {
        const std::string table = column.substr(0, column.find('.'));
        // The full column key is looked up before the table, so Millfile.TaxYear finds its own
        // condition and Millfile.S1TaxName falls back to the one for Millfile. With neither, the
        // column is read over the whole table.
        auto where = rows.find(column);
        if (where == rows.end())
            where = rows.find(table);
        // A column the file lacks (of another edition) holds nothing; a
        // condition the file refuses is the test's fault, never an empty list.
        try {
            db::Recordset probe;
            probe.Open("Select " + column.substr(column.find('.') + 1) + " from " + table + " where 1 = 0", cn);
        } catch (const std::exception &) {
            continue;
        }
        if (where != rows.end()) {
            // This query stands outside the try, so a refused condition throws to the caller;
            // inside it the column would be skipped in silence. The count itself is not used.
            db::Recordset probe;
            probe.Open("Select Count(*) from " + table + " where " + where->second, cn);
        }
        for (std::string &t : TextsOf(cn, {column}, where == rows.end() ? std::string() : where->second))
            if (std::find(texts.begin(), texts.end(), t) == texts.end())
                texts.push_back(std::move(t));
    }
    return texts;
}


RowsPrinted BillRowsOnly(RowsPrinted rows)
{
    for (const char *table : {"tbl_Twpboro", "Spectax", "Millfile", "tbl_County"}) {
        // Column keys such as Millfile.TaxYear have to go as well: TextsOfColumns prefers them, so
        // one left behind would still let texts through in spite of the table's 0 = 1.
        std::erase_if(rows, [&](const auto &r) { return TableOf(r.first) == table; });
        rows[table] = "0 = 1";
    }
    return rows;
}

// Texts from several sources are pooled and each is kept once, in the order first met. Conditions
// are merged anew for each source, as each brings its own.
std::vector<std::string> TextsOfReport(const std::string &report, const std::vector<PrintedFrom> &from)
{
    std::vector<std::string> texts;
    for (const PrintedFrom &f : from)
        for (std::string &t : TextsOfColumns(f.cn, ReportNamed(report).printed, Merged(report, f.rows)))
            if (std::find(texts.begin(), texts.end(), t) == texts.end())
                texts.push_back(std::move(t));
    return texts;
}

::testing::AssertionResult PrintsItsTexts(const printing::Job &job, const std::string &report,
                                          const std::vector<PrintedFrom> &from)
{
    auto result = PrintsWholeOrReportsItsCut(job, TextsOfReport(report, from));
    // The report's name is added to a failure only; a success passes back unchanged.
    if (!result)
        result << " (the " << report << ")";
    return result;
}

} // namespace testsupport
