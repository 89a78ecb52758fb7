#include "ledger/BillFlags.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "ledger/Rows.h"
#include "ledger/StoredFlags.h"

#include "db/Recordset.h"
#include "vb/Runtime.h"

using core::gcnDatabase;
using core::gcnWritable;

namespace ledger {

namespace {

struct FlagTable {
    const char *column, *table;
};

constexpr FlagTable kFlags[] = {
    {"AdjFlag", "TCAdjust"}, // BillFlag::AdjFlag
    {"CAddrFlag", "TCAddress"},
    {"PayFlag", "TCReceipt"},
};

db::Params Key(const vb::Variant &billNo, const vb::Variant &control) { return {billNo, control.text()}; }

// The bill's flag as it stands; nothing when the bill is gone.
std::optional<std::string> FlagNow(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control)
{
    db::Recordset bill;
    bill.Open(std::string("Select ") + ColumnOf(flag) + " from TCMaster where Billno = ? and nz(Control) = ?",
              gcnDatabase, Key(billNo, control));
    if (bill.Eof())
        return std::nullopt;
    return bill.Fields(0).text();
}

// The bill's rows of `flag`'s table: those keyed as the bill is, and those
// whose key is out of the shape the programs write it in ('9', '    9 ' for
// bill '    9') but names the bill once its blanks are trimmed, as a typed
// number is looked up.
struct RowsFound {
    bool inShape = false, outOfShape = false;
};
RowsFound RowsOnFile(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control)
{
    db::Recordset rows;
    rows.Open(std::string("Select count(*), Sum(iif(BillNo = ?, 1, 0)) from ") + TableOf(flag) +
                  " where Trim(BillNo) = Trim(?) and nz(Control) = ?",
              gcnDatabase, {billNo, billNo, control.text()});
    const long all = rows.Fields(0).toLong();
    const long exact = rows.Fields(1).isNull() ? 0 : rows.Fields(1).toLong();
    return {exact > 0, all > exact};
}

void SetFlag(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control, const char *value)
{
    db::Params params{std::string(value)};
    for (vb::Variant &v : Key(billNo, control))
        params.push_back(std::move(v));
    ExecuteSQL(std::string("Update TCMaster set ") + ColumnOf(flag) + " = ? where Billno = ? and nz(Control) = ?",
                        params);
}

} // namespace

const char *ColumnOf(BillFlag flag) { return kFlags[int(flag)].column; }

const char *TableOf(BillFlag flag) { return kFlags[int(flag)].table; }

bool Flagged(BillFlag which, const std::string &value)
{
    // By the one flag rule: "a", " F" or Null say what "A", "F" and " " say; a
    // value that is no letter says nothing, and is never cleared on a guess
    // (it is named as a value the programs would not write).
    if (which == BillFlag::PayFlag)
        return flag::ReadingOf(value, flag::LettersOf("TCMaster", "PayFlag")) == flag::Reading::Letter &&
               !flag::IsExonerated(value);
    return which == BillFlag::AdjFlag ? flag::IsAdjusted(value) : flag::HasChangedAddress(value);
}

Repair ClearFlagWithoutRows(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control)
{
    db::Transaction transaction(gcnWritable);
    const std::optional<std::string> now = FlagNow(flag, billNo, control);
    if (!now)
        return Repair::BillGone;
    if (!Flagged(flag, *now))
        return Repair::NoLongerNeeded;
    const RowsFound rows = RowsOnFile(flag, billNo, control);
    if (rows.inShape)
        return Repair::NoLongerNeeded;
    // A row that may be the bill's: never made unpaid (or unadjusted) on a guess.
    if (rows.outOfShape)
        return Repair::KeyOutOfShape;
    SetFlag(flag, billNo, control, " ");
    transaction.Commit();
    return Repair::Made;
}

Repair FlagBillWithRows(BillFlag flag, const vb::Variant &billNo, const vb::Variant &control)
{
    db::Transaction transaction(gcnWritable);
    const std::optional<std::string> now = FlagNow(flag, billNo, control);
    if (!now)
        return Repair::BillGone;
    if (!flag::IsBlank(*now))
        return Repair::NoLongerNeeded;
    if (!RowsOnFile(flag, billNo, control).inShape)
        return Repair::RowsGone;
    SetFlag(flag, billNo, control, "A");
    transaction.Commit();
    return Repair::Made;
}

Repair FlagAdjustedBill(const vb::Variant &billNo, const vb::Variant &control)
{
    return FlagBillWithRows(BillFlag::AdjFlag, billNo, control);
}

std::vector<FlagRepairDue> FlagRepairsDue()
{
    std::vector<FlagRepairDue> due;
    auto add = [&](BillFlag which, bool toRows, const std::string &sql) {
        db::Recordset bills;
        bills.Open(sql, gcnDatabase);
        for (; !bills.Eof(); bills.MoveNext()) {
            const std::string value = bills.Fields(2).text();
            if (vb::Trim(bills.Fields(0).text()).empty() || (toRows ? !flag::IsBlank(value) : !Flagged(which, value)))
                continue;
            due.push_back({which, toRows, bills.Fields(0), bills.Fields(1)});
        }
        bills.Close();
    };
    for (BillFlag which : {BillFlag::AdjFlag, BillFlag::CAddrFlag, BillFlag::PayFlag}) {
        const std::string column = ColumnOf(which), table = TableOf(which);
        const std::string sameBill = "r.BillNo = m.BillNo and nz(r.Control) = nz(m.Control)";
        // A row keyed out of shape that may be the bill's keeps the flag as it is
        // (the row is named as a value out of its shape, ledger/OddValues.h).
        const std::string mayBeBill = "Trim(r.BillNo) = Trim(m.BillNo) and nz(r.Control) = nz(m.Control)";
        // Read narrowed by SQL, judged by Flagged.
        add(which, false, "Select m.BillNo, m.Control, m." + column + " from TCMaster m where Trim(nz(m." + column +
                             ")) <> '' and not exists (select 1 from " + table + " r where " + mayBeBill +
                             ") order by m.BillNo");
        // From the rows to their bills: a file holds far fewer rows than bills.
        if (which != BillFlag::PayFlag)
            add(which, true, "Select distinct m.BillNo, m.Control, m." + column + " from " + table + " r inner join " +
                                "TCMaster m on " + sameBill + " where Trim(nz(m." + column + ")) = '' order by m.BillNo");
    }
    return due;
}

Repair MakeFlagRepair(const FlagRepairDue &due)
{
    return due.toRows ? FlagBillWithRows(due.flag, due.BillNo, due.Control)
                      : ClearFlagWithoutRows(due.flag, due.BillNo, due.Control);
}

} // namespace ledger
