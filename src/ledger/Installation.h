#pragma once
// The installation: the collector's District and Ward from the single row of
// tbl_District, and its Millfile row (rates, percentages, period dates,
// tolerance, tax year, the collector's lines).
#include "db/Connection.h"
#include "db/Recordset.h"

#include <string>

namespace ledger {

struct Installation {
    bool found = false; // false when the table has no row
    std::string District;
    std::string Ward;
};

// Opens the installation's tbl_District row, for a form that keeps it open.
void OpenInstallationRow(db::Recordset &row, const db::Connection &cn);
void OpenInstallationRow(db::Recordset &row);

// The District and Ward of the tbl_District row `row` stands on, for a form that
// keeps the row open for its other columns; not found when it is at its end.
Installation InstallationOf(const db::Recordset &row);

Installation ReadInstallation(const db::Connection &cn);
Installation ReadInstallation();

// Opens the Millfile row of the District and Ward on `millfile`.
void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward,
                              const db::Connection &cn);
void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward);

// Opens the county-wide Millfile row (District "00", Ward "0"): the county
// millages and percentages.
void OpenCountyMillfile(db::Recordset &millfile, const db::Connection &cn);
void OpenCountyMillfile(db::Recordset &millfile);

// Opens the first Millfile row: the school editions hold only the installation's.
void OpenFirstMillfile(db::Recordset &millfile, const db::Connection &cn);
void OpenFirstMillfile(db::Recordset &millfile);

} // namespace ledger
