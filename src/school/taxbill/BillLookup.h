#pragma once
// What the two school bill forms (the school bill and the district coupon bill)
// read alike before they print: the installation's municipality row, and the
// bill's current version and current address.
#include "db/Recordset.h"

namespace school::taxbill {

// Opens rs on the tbl_Twpboro row of the installation (tbl_District's District
// and Ward): its Millfile row, collector lines, dates and rates are the ones the
// bills print, whatever other municipalities the table holds.
void OpenInstallationTwpboro(db::Recordset &rs);

// The bill's current amounts: its TCMaster row, or with AdjFlag "A" its last
// TCAdjust row (opened into rsAdjust). An adjustment flag without rows is an
// incomplete transaction: the message is shown and the result is false.
bool SelectCurrentAmounts(const db::Recordset &rsMaster, db::Recordset &rsAdjust, db::Recordset &rsAmounts);

// The bill's current name and address: its TCMaster row, or with CAddrFlag "A"
// its last TCAddress row (opened into rsAddress); false, after the message, for a
// flag without rows.
bool SelectCurrentAddress(const db::Recordset &rsMaster, db::Recordset &rsAddress, db::Recordset &rsCurrentAddress);

} // namespace school::taxbill
