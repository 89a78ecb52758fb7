#include "ledger/Adjustments.h"
#include "ledger/StoredNumbers.h"
#include "ledger/StoredFlags.h"

#include "ledger/BillNumbers.h"
#include "ledger/BillVersions.h"
#include "ledger/MdlPaymentInfo.h"
#include "ledger/Rows.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <algorithm>
#include <string_view>

using core::gcnDatabase;
using core::gcnWritable;
using ledger::IsPaidInFull;

namespace ledger {

namespace {

enum class Change { Adjust, Exonerate, Unexonerate };

// Opens the bill as it stands now and says whether the change may be made of it.
AdjustmentStatus ReadBillToChange(const std::string &billNo, Change change, const std::optional<BillSeen> &seen,
                                   db::Recordset &bill)
{
    if (!OpenBill(bill, gcnDatabase, billNo))
        return AdjustmentStatus::NotOnFile;
    const std::string payFlag = flag::BillLetter(bill, "PayFlag");
    if (IsPaidInFull(payFlag))
        return AdjustmentStatus::PaidSinceLookUp;
    if (change != Change::Unexonerate && payFlag == "X")
        return AdjustmentStatus::ExoneratedSinceLookUp;
    if (change == Change::Unexonerate && payFlag != "X")
        return AdjustmentStatus::NoLongerExonerated;
    if (seen && BillAsItStands(gcnDatabase, billNo) != seen)
        return AdjustmentStatus::ChangedSinceLookUp;
    return AdjustmentStatus::Recorded;
}

bool VersionOnFile(const std::string &billNo, int adjNo)
{
    db::Recordset version;
    version.Open("Select AdjNo from TCAdjust where BillNo = ? and AdjNo = ?", gcnDatabase, {billNo, adjNo});
    return !version.Eof();
}

std::string NotOnFile(const std::string &billNo) { return "Bill " + vb::Trim(billNo) + " is not on file."; }

// The column of the new version copied as stored from the version the lookup
// showed. A value the new row's own rules refuse (a date an earlier set-up's
// file let in, which the version's table no longer takes) is not copied: the
// version has none, as for a bill whose date is unknown. Only that copy is undone.
void CopyAsStored(const std::string &column, const BillVersion &v, const std::optional<int> &shownAdjNo)
{
    try {
        db::Transaction copy(gcnWritable);
        if (shownAdjNo)
            ExecuteSQL("Update TCAdjust set " + column + " = (Select s." + column + " from TCAdjust s where s.BillNo = ? "
                       "and nz(s.AdjNo) = ?) where BillNo = ? and AdjNo = ?",
                       {v.BillNo, *shownAdjNo, v.BillNo, v.AdjNo});
        else
            ExecuteSQL("Update TCAdjust set " + column + " = (Select m." + column + " from TCMaster m where m.BillNo = ?) "
                       "where BillNo = ? and AdjNo = ?",
                       {v.BillNo, v.BillNo, v.AdjNo});
        copy.Commit();
    } catch (const vb::Error &e) {
        // The file's own trouble (held, full, damaged) stops the version.
        if (e.failure() != vb::Failure::Other)
            throw;
    }
}

AdjustmentStatus RecordVersion(const BillVersion &v, Change change)
{
    db::Transaction transaction(gcnWritable);
    db::Recordset bill;
    const AdjustmentStatus status = ReadBillToChange(v.BillNo, change, v.Seen, bill);
    if (status != AdjustmentStatus::Recorded)
        return status;
    // The version's number is the next one as the bill stands: another program's
    // version under it is a change since the lookup, not a failure of the file.
    if (VersionOnFile(v.BillNo, v.AdjNo))
        return AdjustmentStatus::ChangedSinceLookUp;
    if (!RatesStandAsShown(v.Rates))
        return AdjustmentStatus::RatesChangedSinceRead;
    // An exoneration keeps the bill as it stood: it works nothing out.
    if (change == Change::Adjust && !UnreadableRate(v.Rates).empty())
        return AdjustmentStatus::RateUnreadable;
    Columns row{{"BillNo", v.BillNo}, {"AdjNo", v.AdjNo}};
    for (const ColumnFromBill &c : v.More)
        if (!c.asStored)
            row.push_back({c.name, vb::FixedLength(bill[c.name].text(), c.width)});
    // The version the lookup showed: the current one of an adjusted bill (as BillAsItStands reads it).
    std::optional<int> shownAdjNo;
    if (flag::BillLetter(bill, "AdjFlag") == "A") {
        db::Recordset current;
        if (OpenCurrentVersion(current, gcnDatabase, v.BillNo))
            shownAdjNo = int(StoredWhole(current["AdjNo"], "TCAdjust.AdjNo", "bill " + v.BillNo));
    }
    bill.Close();
    row.insert(row.end(), v.Row.begin(), v.Row.end());
    row.push_back({"AdjDate", vb::Date::today()});
    row.push_back({"AdjFlag", std::string(change == Change::Adjust ? "A" : "X")});

    ExecuteOnFile(change == Change::Adjust ? "Update TCMaster set AdjFlag = 'A' where BillNo = ?"
                                           : "Update TCMaster set AdjFlag = 'A', PayFlag = 'X' where BillNo = ?",
                  {v.BillNo}, NotOnFile(v.BillNo));
    InsertRow("TCAdjust", row);
    for (const ColumnFromBill &c : v.More) {
        if (!c.asStored)
            continue;
        // What the form read is written as read; only a value it could not read
        // (Null to the reader) is copied over as stored.
        const std::string column = c.name;
        const auto given = std::find_if(v.Row.begin(), v.Row.end(),
                                        [&](const Column &r) { return std::string_view(r.name) == column; });
        if (given != v.Row.end() && !given->value.isNull())
            continue;
        CopyAsStored(column, v, shownAdjNo);
    }
    transaction.Commit();
    return AdjustmentStatus::Recorded;
}

} // namespace

bool RatesStandAsShown(const RatesShown &shown)
{
    if (shown.County && ReadCountyLevyRates(shown.District, shown.Ward) != *shown.County)
        return false;
    if (!shown.School)
        return true;
    SchoolLevyRates now = ReadSchoolLevyRates(shown.District, shown.Ward);
    SchoolLevyRates asShown = *shown.School;
    // A typed School face works nothing out from the School millage.
    if (shown.SchoolFaceTyped) {
        now.smr = asShown.smr;
        std::erase(now.unreadable, kSchoolMillageName);
        std::erase(asShown.unreadable, kSchoolMillageName);
    }
    return now == asShown;
}

std::string UnreadableRate(const RatesShown &shown)
{
    if (shown.County && !shown.County->unreadable.empty())
        return shown.County->unreadable.front();
    if (shown.School)
        for (const std::string &name : shown.School->unreadable)
            if (!shown.SchoolFaceTyped || name != kSchoolMillageName)
                return name;
    return std::string();
}

AdjustmentStatus RecordAdjustment(const BillVersion &version) { return RecordVersion(version, Change::Adjust); }

AdjustmentStatus RecordExoneration(const BillVersion &version) { return RecordVersion(version, Change::Exonerate); }

AdjustmentStatus RecordUnexoneration(const std::string &billNo, const std::optional<BillSeen> &seen)
{
    db::Transaction transaction(gcnWritable);
    db::Recordset bill;
    const AdjustmentStatus status = ReadBillToChange(billNo, Change::Unexonerate, seen, bill);
    if (status != AdjustmentStatus::Recorded)
        return status;
    bill.Close();
    // The exoneration is the bill's latest version; earlier adjustments stay.
    db::Recordset latest;
    const bool any = OpenCurrentVersion(latest, gcnDatabase, billNo);
    const long adjNo = any ? long(latest["AdjNo"].whole()) : 0;
    latest.Close();
    ExecuteOnFile("Update TCMaster set AdjFlag = ?, PayFlag = ' ' where BillNo = ?",
                  {std::string(any && adjNo > 0 ? "A" : " "), billNo}, NotOnFile(billNo));
    if (any)
        // An exoneration whose AdjNo is Null is number 0 and goes with it.
        ExecuteSQL("Delete from TCAdjust where BillNo = ? and nz(AdjNo) = ?", {billNo, adjNo});
    transaction.Commit();
    return AdjustmentStatus::Recorded;
}

AdjustmentStatus RecordAddedBill(const AddedBill &added)
{
    db::Transaction transaction(gcnWritable);
    if (BillOnFile(added.BillNo))
        return AdjustmentStatus::AlreadyOnFile;
    if (!RatesStandAsShown(added.Rates))
        return AdjustmentStatus::RatesChangedSinceRead;
    if (!UnreadableRate(added.Rates).empty())
        return AdjustmentStatus::RateUnreadable;
    if (added.Counter)
        AdvanceAddedBillCounter(*added.Counter);
    Columns bill{{"BillNo", added.BillNo}};
    bill.insert(bill.end(), added.Bill.begin(), added.Bill.end());
    InsertRow("TCMaster", bill);
    Columns note{{"BillNo", added.BillNo}};
    note.insert(note.end(), added.Note.begin(), added.Note.end());
    note.push_back({"AdjDate", vb::Date::today()});
    InsertRow("TCAdds", note);
    transaction.Commit();
    return AdjustmentStatus::Recorded;
}

} // namespace ledger
