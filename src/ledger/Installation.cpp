#include "ledger/Installation.h"

#include "core/Database.h"

namespace ledger {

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
    rs.Open("Select * from tbl_District", cn);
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

} // namespace ledger
