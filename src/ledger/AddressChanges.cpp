/*
 * Flags a bill as having a changed address and adds its next TCAddress row, both in one
 * transaction. The flag update comes first, then the highest AddrID is compared with the one the
 * form showed; a match leads to the insert and commit.
 */
#include "ledger/AddressChanges.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "vb/Runtime.h"

using core::ParameterMarks;
using core::gcnDatabase;
using core::gcnWritable;

namespace ledger {

std::optional<int> RecordAddressChange(const AddressChange &c)
{
    db::Transaction transaction(gcnWritable);
    ExecuteOnFile("Update TCMaster set CAddrFlag='A' where BillNo=?", {c.BillNo},
                  "Bill " + c.BillNo + " is not on file.");
    // Read under the write lock: the change shown must still be the bill's last.
    db::Recordset last;
    last.Open("Select Max(AddrID) as LastID from TCAddress where BillNo = ?", gcnDatabase, {c.BillNo});
    const vb::Variant lastID = last["LastID"];
    last.Close();
    // Max over no rows still gives one row, holding Null; as 0 it matches a form that showed no
    // change.
    const int lastShown = lastID.isNull() ? 0 : int(lastID.toLong());
    // With 2 shown and 3 stored, this leaves before Commit, so the flag set above is not kept.
    if (lastShown != c.ShownAddrID)
        return std::nullopt;
    const int addrID = lastShown + 1;

    std::string columns = "Control, BillNo, AddrID, Name, Map, Addr1, Addr2";
    db::Params values{c.Control, c.BillNo, addrID, c.Name, c.Map, c.Addr1, c.Addr2};
    // Names and values must grow in step, since the marks bind by position.
    for (const Column &extra : c.Extra) {
        columns += std::string(", ") + extra.name;
        values.push_back(extra.value);
    }
    columns += ", City, State, ZipCode, ZipCode2, ADate, Reason, Reportable";
    for (vb::Variant v : {vb::Variant(c.City), vb::Variant(c.State), vb::Variant(c.ZipCode),
                          vb::Variant(c.ZipCode2), vb::Variant(vb::Date::today()), vb::Variant(c.Reason),
                          vb::Variant(c.Reportable)})
        values.push_back(v);
    ExecuteSQL("Insert into TCAddress (" + columns + ") values (" + ParameterMarks(values.size()) + ")",
                        values);
    transaction.Commit();
    return addrID;
}

} // namespace ledger
