#include "ledger/BillHistory.h"

#include "core/Database.h"
#include "ledger/StoredFlags.h"

using core::gcnDatabase;

namespace ledger {

void OpenAddressChanges(db::Recordset &rs, const vb::Variant &billNo, const db::Reader &cn)
{
    rs.Open("Select * from TCAddress where BillNo = ? order by BillNo, AddrID", cn, {billNo});
}

void OpenAddressChanges(db::Recordset &rs, const vb::Variant &billNo) { OpenAddressChanges(rs, billNo, gcnDatabase); }

AddressOfRecord OpenCurrentAddress(db::Recordset &changes, const db::Recordset &master, const db::Reader &cn)
{
    changes = db::Recordset();
    OpenAddressChanges(changes, master["BillNo"], cn);
    if (changes.Eof())
        return flag::BillLetter(master, "CAddrFlag") == "A" ? AddressOfRecord::FlagWithoutRows : AddressOfRecord::Version;
    changes.MoveLast();
    return AddressOfRecord::Changed;
}

AddressOfRecord OpenCurrentAddress(db::Recordset &changes, const db::Recordset &master)
{
    return OpenCurrentAddress(changes, master, gcnDatabase);
}

BillHistory OpenBillHistory(const db::Recordset &master, const std::string &billNo, db::Recordset &adjust,
                            db::Recordset &address, bool adjustments)
{
    BillHistory history;
    history.adjusted = adjustments && flag::BillLetter(master, "AdjFlag") == "A";
    if (history.adjusted) {
        adjust = db::Recordset();
        adjust.Open("Select * from TCAdjust where BillNo = ? order by BillNo, AdjNo", gcnDatabase, {billNo});
    }
    // The changes of address that are there, whatever the flag says: the next
    // change is numbered after the last row, and a bill whose flag a hand edit
    // or a restore left blank must still show and take its changes.
    address = db::Recordset();
    OpenAddressChanges(address, billNo);
    history.moved = flag::BillLetter(master, "CAddrFlag") == "A" || !address.Eof();
    return history;
}

} // namespace ledger
