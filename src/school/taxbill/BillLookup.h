#pragma once
// What the two school bill forms (the school bill and the district coupon bill)
// read alike before they print: the installation's municipality row, the bill's
// current version and current address, and the dates the bill prints.
#include "ledger/Installation.h"

#include "db/Recordset.h"

#include <span>
#include <string>

namespace school::taxbill {

// Opens rs on the tbl_Twpboro row of the installation (tbl_District's District
// and Ward): its Millfile row, collector lines, dates and rates are the ones the
// bills print, whatever other municipalities the table holds.
void OpenInstallationTwpboro(db::Recordset &rs);

// The bill's current amounts: its TCMaster row, or with AdjFlag "A" its last
// TCAdjust row (opened into rsAdjust). An adjustment flag without rows is an
// incomplete transaction: the message is shown and the result is false.
bool SelectCurrentAmounts(const db::Recordset &rsMaster, db::Recordset &rsAdjust, db::Recordset &rsAmounts);

// The bill's current name and address (ledger::OpenCurrentAddress): its last
// TCAddress row (opened into rsAddress), else its TCMaster row; false, after the
// message, for a CAddrFlag "A" without rows.
bool SelectCurrentAddress(const db::Recordset &rsMaster, db::Recordset &rsAddress, db::Recordset &rsCurrentAddress);

// What the installation's Millfile row lacks of the dates a bill prints (`printed`,
// and for the bill in rsAmounts when it is payable in installments their due
// dates), with where to set them; empty when none is missing and the discount
// date comes before the penalty date.
std::string BillDatesRefusal(const db::Recordset &rsMillfile, std::span<const ledger::MillfileDate> printed,
                             const db::Recordset &rsAmounts);

} // namespace school::taxbill
