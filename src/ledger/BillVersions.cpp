/*
 * Reads a bill from its TCMaster row, its TCAdjust versions and its changes of address, all
 * through the reader the caller passes, so a check inside a unit of work can use that unit's
 * connection. BillAsItStands turns the rows into text snapshots that compare by value.
 * AddressAsItStands picks one row to take the whole name and address from, and NameAsItStands
 * builds on it.
 */
#include "ledger/BillVersions.h"

#include "ledger/BillHistory.h"
#include "ledger/StoredFlags.h"

namespace ledger {

bool OpenBill(db::Recordset &bill, const db::Reader &cn, const vb::Variant &billNo)
{
    bill.Open("Select * from TCMaster where BillNo = ?", cn, {billNo});
    return !bill.Eof();
}

bool OpenBill(db::Recordset &bill, const db::Reader &cn, const vb::Variant &billNo, const vb::Variant &control)
{
    // The stored control goes through nz and the caller's through text(), so that a Null control
    // on file can match an empty one.
    bill.Open("Select * from TCMaster where BillNo = ? and nz(Control) = ?", cn, {billNo, control.text()});
    return !bill.Eof();
}

bool OpenCurrentVersion(db::Recordset &versions, const db::Reader &cn, const vb::Variant &billNo)
{
    // A fresh recordset is assigned first, so one that shared the old `versions` is not moved
    // along with it.
    versions = db::Recordset();
    versions.Open("Select * from TCAdjust where BillNo = ? order by AdjNo", cn, {billNo});
    if (versions.Eof())
        return false;
    versions.MoveLast();
    return true;
}

namespace {

std::vector<std::string> ValuesOf(const db::Recordset &row, const char *leftOut)
{
    std::vector<std::string> values;
    for (int i = 0; i < row.FieldCount(); ++i) {
        const std::string name = row.FieldName(i);
        // Compared by content and exact case. The column name is kept with each value, so equal
        // values in different columns do not pass for each other.
        if (name != leftOut)
            values.push_back(name + "=" + row.Fields(i).text());
    }
    return values;
}

} // namespace

BillSeen SeenOf(const db::Recordset &master, const db::Recordset *version)
{
    BillSeen seen{ValuesOf(master, "CAddrFlag"), {}};
    // A version equal to the master is recorded as no version, just as nullptr is, so both ways of
    // showing the bill as billed give equal snapshots.
    if (version && !(*version == master))
        seen.version = ValuesOf(*version, "CAddrFlag");
    return seen;
}

std::optional<BillSeen> BillAsItStands(const db::Reader &cn, const vb::Variant &billNo)
{
    db::Recordset master;
    if (!OpenBill(master, cn, billNo))
        return std::nullopt;
    db::Recordset version;
    // The rows are opened only under flag "A"; a flag with no rows behind it falls back to the
    // bill as billed.
    const bool adjusted = flag::BillLetter(master, "AdjFlag") == "A" && OpenCurrentVersion(version, cn, billNo);
    return SeenOf(master, adjusted ? &version : nullptr);
}

namespace {

BillAddress AddressIn(const db::Recordset &row)
{
    return {row["Name"].text(),  row["Addr1"].text(),   row["Addr2"].text(),   row["City"].text(),
            row["State"].text(), row["ZipCode"].text(), row["ZipCode2"].text()};
}

} // namespace

std::optional<BillAddress> AddressAsItStands(const db::Reader &cn, const vb::Variant &billNo)
{
    db::Recordset master;
    if (!OpenBill(master, cn, billNo))
        return std::nullopt;
    db::Recordset change;
    // Tested before the adjustments: a change of address wins even over a bill adjusted later.
    if (OpenCurrentAddress(change, master, cn) == AddressOfRecord::Changed)
        return AddressIn(change);
    db::Recordset version;
    if (flag::BillLetter(master, "AdjFlag") == "A" && OpenCurrentVersion(version, cn, billNo))
        return AddressIn(version);
    return AddressIn(master);
}

std::string NameAsItStands(const db::Reader &cn, const vb::Variant &billNo)
{
    const std::optional<BillAddress> address = AddressAsItStands(cn, billNo);
    return address ? address->Name : std::string();
}

} // namespace ledger
