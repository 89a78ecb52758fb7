/*
 * Opens the caller's recordset on one fixed query for each kind of reference row. Where a function
 * has two forms, the one without a reader passes the shared connection to the other, so each query
 * is written once. District, Ward and Control go in as bound ? values, not joined into the SQL.
 */
#include "ledger/ReferenceRows.h"

#include "core/Database.h"

using core::gcnDatabase;

namespace ledger {

void OpenCountyRow(db::Recordset &rs) { rs.Open("Select * from tbl_County", gcnDatabase); }

void OpenMunicipality(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward,
                      const db::Reader &cn)
{
    rs.Open("Select * from tbl_Twpboro where District = ? and Ward = ?", cn, {district, ward});
}

void OpenMunicipality(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward)
{
    OpenMunicipality(rs, district, ward, gcnDatabase);
}

void OpenCountySpecialTaxes(db::Recordset &rs, const db::Reader &cn)
{
    rs.Open("Select * from Spectax where District = '00' and Ward = '0' order by TaxKey", cn);
}

void OpenCountySpecialTaxes(db::Recordset &rs) { OpenCountySpecialTaxes(rs, gcnDatabase); }

void OpenSpecialTaxes(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward,
                      const db::Reader &cn)
{
    rs.Open("Select * from Spectax where District = ? and Ward = ? order by TaxKey", cn, {district, ward});
}

void OpenSpecialTaxes(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward)
{
    OpenSpecialTaxes(rs, district, ward, gcnDatabase);
}

void OpenStates(db::Recordset &rs) { rs.Open("Select State from tbl_States", gcnDatabase); }

// The query asks for no order, so when several bills match, a caller must not rely on which comes
// first.
void OpenBillsOfControl(db::Recordset &rs, const vb::Variant &control)
{
    rs.Open("Select * from TCMaster where Control = ?", gcnDatabase, {control});
}

} // namespace ledger
