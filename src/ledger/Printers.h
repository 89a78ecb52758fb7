#pragma once
// The printer of each role, as tbl_Printers stores it for the printer
// assignment form (the roles' choice when a job prints is core/PrinterRoles.h).
#include "vb/Variant.h"

#include <map>
#include <string>
#include <vector>

namespace ledger {

// The device name stored for each role, a later row of a role over an earlier
// one; a role without a row or with a Null name is left out.
std::map<std::string, std::string> ReadPrinterRoles();

struct RoleChoice {
    std::string role;
    // What the form showed, and what the collector chose.
    std::string shown, chosen;
};

// Stores one row per role, in the order given: the device the collector chose
// where it differs from what the form showed; for the others the device as it
// stands now, so that another program's choice meanwhile stays (what the form
// showed when that role has no row any more). One unit of work; a database
// failure is raised with the rows as they were.
void SavePrinterRoles(const std::vector<RoleChoice> &roles);

} // namespace ledger
