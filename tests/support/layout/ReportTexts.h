#pragma once
// What each report prints of the data, by the columns its drawing code reads
// the texts from ("Table.Column"): every text a run prints from them must be
// found whole on the job or its cut reported (PrintsWholeOrReportsItsCut).
// A column the code reads but that prints nothing of its own text is named
// with the reason in the report's `unprinted`; ReportTextsTest holds each list
// against the schema and the report's sources.
#include "LayoutCheck.h"

#include "db/Connection.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The rows a run prints, by table: an SQL condition of the test's own on that
// table; a table not named gives every row. A key "Table.Column" gives the rows
// that column prints from, where they are not the table's (a moved bill prints
// its own map but its new name; the levy's name is the county's row's, the
// tax year the installation's).
using RowsPrinted = std::map<std::string, std::string>;

struct ReportColumns {
    const char *report;
    // The files of the code that reads and prints the report's rows, from the
    // source root.
    std::vector<std::string> sources;
    std::vector<std::string> printed;
    // A column name the sources name, with why its text is not looked for.
    std::vector<std::pair<std::string, std::string>> unprinted;
    // The rows of a table the report prints whatever the run (a condition on
    // the table): a test's own rows of that table take their place.
    RowsPrinted rows = {};
};

// Every report of the five programs that prints the data, by the menu item or
// button that prints it.
const std::vector<ReportColumns> &Reports();
const ReportColumns &ReportNamed(const std::string &report);


// The installation's rows a report prints from: its municipality, its own and
// the county's special taxes and the county's row of rates.
RowsPrinted InstallationRows(const std::string &district, const std::string &ward);
// The Spectax rows of the municipality (or "00", "0": the county) that fill a
// report's `slots` special taxes, in TaxKey order: a row beyond them names nothing.
std::string SpecialTaxRows(const std::string &district, const std::string &ward, int slots);
// The same for the installation `cn`'s tbl_District row names, in its edition
// (a school file's special taxes name nothing).
RowsPrinted InstallationRows(db::Connection cn);

// The texts the data in `cn` holds in `columns` on the rows `rows` picks.
std::vector<std::string> TextsOfColumns(db::Connection cn, const std::vector<std::string> &columns,
                                        const RowsPrinted &rows = {});

// A database a run printed from, with the rows it printed.
struct PrintedFrom {
    db::Connection cn;
    RowsPrinted rows;
};
// The bills a returns proof or the tax returns print: those left unpaid.
RowsPrinted UnpaidBills(RowsPrinted rows);

// An interim database the tax returns read: its bills only, the heads and the
// municipality being the main database's.
RowsPrinted BillRowsOnly(RowsPrinted rows = {});

// The texts of the report on the data it printed from.
std::vector<std::string> TextsOfReport(const std::string &report, const std::vector<PrintedFrom> &from);

// The texts the report printed in `job` from its data: each whole, or its cut reported.
::testing::AssertionResult PrintsItsTexts(const printing::Job &job, const std::string &report,
                                          const std::vector<PrintedFrom> &from);

} // namespace testsupport
