#pragma once
// Recording a change of address: the bill's own row keeps the address it was
// billed with; the new one is the bill's next numbered TCAddress row, and the
// bill's CAddrFlag 'A' says that it has one.
#include "ledger/Receipts.h"

#include <optional>
#include <string>

namespace ledger {

struct AddressChange {
    // The bill as its form loaded it.
    std::string Control, BillNo, Map;
    std::string Name, Addr1, Addr2, City, State, ZipCode, ZipCode2;
    // The edition's further columns of the row (the school bills' Addr3 and
    // Addr4), written after Addr2.
    Columns Extra;
    std::string Reason;
    bool Reportable = false;
    // The AddrID of the last change the form showed as the old address; 0: the
    // bill's own address, no change shown.
    int ShownAddrID = 0;
};

// Records the change in one unit of work, dated today: the bill flagged and the
// row written with the number one above the bill's highest AddrID as it stands
// then (1 for its first). Returns that number; nothing, with nothing written,
// when the bill's last change as it stands is not the one shown (another
// program recorded one since the lookup: the typed address was made from an
// old one). A bill no longer on file, or a database failure, is raised as a
// Database error saying what, with nothing written.
std::optional<int> RecordAddressChange(const AddressChange &change);

} // namespace ledger
