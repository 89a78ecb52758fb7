#include "ledger/Installation.h"

#include "core/Database.h"

namespace ledger {

void OpenInstallationRow(db::Recordset &row, const db::Connection &cn) { row.Open("Select * from tbl_District", cn); }

void OpenInstallationRow(db::Recordset &row) { OpenInstallationRow(row, gcnDatabase); }

Installation InstallationOf(const db::Recordset &row)
{
    Installation inst;
    if (row.IsOpen() && !row.Eof() && !row.Bof()) {
        inst.found = true;
        inst.District = row["District"].text();
        inst.Ward = row["Ward"].text();
    }
    return inst;
}

Installation ReadInstallation(const db::Connection &cn)
{
    db::Recordset rs;
    OpenInstallationRow(rs, cn);
    Installation inst = InstallationOf(rs);
    rs.Close();
    return inst;
}

Installation ReadInstallation() { return ReadInstallation(gcnDatabase); }

void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward,
                              const db::Connection &cn)
{
    millfile.Open("Select * from Millfile where District = ? and Ward = ?", cn, {district, ward});
}

void OpenInstallationMillfile(db::Recordset &millfile, const std::string &district, const std::string &ward)
{
    OpenInstallationMillfile(millfile, district, ward, gcnDatabase);
}

void OpenCountyMillfile(db::Recordset &millfile, const db::Connection &cn)
{
    millfile.Open("Select * from Millfile where District = '00' and Ward = '0'", cn);
}

void OpenCountyMillfile(db::Recordset &millfile) { OpenCountyMillfile(millfile, gcnDatabase); }

void OpenFirstMillfile(db::Recordset &millfile, const db::Connection &cn) { millfile.Open("Select * from Millfile", cn); }

void OpenFirstMillfile(db::Recordset &millfile) { OpenFirstMillfile(millfile, gcnDatabase); }

} // namespace ledger
