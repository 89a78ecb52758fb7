#include "ledger/Installation.h"

#include "core/Database.h"

namespace ledger {

Installation ReadInstallation(const db::Connection &cn)
{
    Installation inst;
    db::Recordset rs;
    rs.Open("Select * from tbl_District", cn);
    if (!rs.Eof()) {
        inst.found = true;
        inst.District = rs["District"].text();
        inst.Ward = rs["Ward"].text();
    }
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
