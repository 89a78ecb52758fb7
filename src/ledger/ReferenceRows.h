#pragma once
// The reference rows that several forms read alike, each read here once: the
// county's row, a municipality, the special taxes of the county and of an
// installation, the list of states, a bill by its control number. Each opens
// the recordset the form keeps on the shared connection.
#include "db/Reader.h"
#include "db/Recordset.h"
#include "vb/Variant.h"

#include <string>

namespace ledger {

// tbl_County: the county's one row.
void OpenCountyRow(db::Recordset &rs);

// The tbl_Twpboro row of the District and Ward.
void OpenMunicipality(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward);
void OpenMunicipality(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward,
                      const db::Reader &cn);

// The county-wide special taxes (District "00", Ward "0") in TaxKey order.
void OpenCountySpecialTaxes(db::Recordset &rs);
void OpenCountySpecialTaxes(db::Recordset &rs, const db::Reader &cn);

// The installation's special taxes in TaxKey order.
void OpenSpecialTaxes(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward);
void OpenSpecialTaxes(db::Recordset &rs, const vb::Variant &district, const vb::Variant &ward,
                      const db::Reader &cn);

// tbl_States, the State column: what a typed state is checked against.
void OpenStates(db::Recordset &rs);

// The TCMaster rows of a control number.
void OpenBillsOfControl(db::Recordset &rs, const vb::Variant &control);

} // namespace ledger
