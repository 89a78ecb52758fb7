#pragma once
// Changing a bill after it was billed: a new version of it (an adjustment or an
// exoneration) in TCAdjust with the bill's flags set, the undoing of an
// exoneration, and a bill added to the duplicate with its TCAdds note and the
// added-bill counter. Each is one unit of work that first reads the bill again:
// a bill changed since the collector looked it up is refused with nothing
// written, and the status says why.
#include "ledger/BillVersions.h"
#include "ledger/Millages.h"
#include "ledger/Receipts.h"

#include "db/Recordset.h"

#include <functional>
#include <optional>
#include <string>

namespace ledger {

enum class AdjustmentStatus {
    Recorded,
    NotOnFile,             // the bill is gone
    PaidSinceLookUp,       // paid in full (D, F or P) meanwhile
    ExoneratedSinceLookUp, // an adjustment or exoneration of a bill exonerated meanwhile
    NoLongerExonerated,    // an unexoneration of a bill that is not exonerated
    AlreadyOnFile,         // an added bill whose number the duplicate holds
    ChangedSinceLookUp,    // anything else the form was shown changed meanwhile (a version,
                           // an installment paid, an amount)
    RatesChangedSinceRead, // a millage or percentage the amounts were worked out from
    RateUnreadable,        // one of them is stored as no number (UnreadableRate)
};

// The rates and percentages the form worked the amounts out from, as it read
// them. The recording reads the installation's rates again inside its unit of
// work and refuses when one the edition works from changed since. Neither:
// the recording computed nothing from a rate.
struct RatesShown {
    std::string District, Ward;
    std::optional<CountyLevyRates> County;
    std::optional<SchoolLevyRates> School;
    // The school interim editions type the School face: its millage works
    // nothing out, only the percentages and the Debt millage do.
    bool SchoolFaceTyped = false;
};
// Whether the file's rates are still those shown (read now).
bool RatesStandAsShown(const RatesShown &shown);
// The first rate the amounts would be worked out from that is stored as no
// number, in the office's words; empty when every one reads. No adjustment or
// added bill is worked out from it.
std::string UnreadableRate(const RatesShown &shown);

// A column a version copies from the bill's TCMaster row as it stands inside
// the unit of work, fixed to its width (the interim editions' interim bill number).
struct ColumnFromBill {
    const char *name;
    std::size_t width;
    // Where the version's own value for it (in Row) is Null: copied as stored
    // from the version the lookup showed (the current one, or the bill as
    // billed), so a date the program cannot read is kept as it is rather than
    // written back as none.
    bool asStored = false;
};

// A version of a bill: the TCAdjust row holding the whole bill after the change.
struct BillVersion {
    std::string BillNo;
    int AdjNo = 0;
    // Every other column of the row but AdjDate and AdjFlag, which the recording
    // fills in (today; "A" or "X"), in the order written: Control, Name, ..., Reason.
    Columns Row;
    std::vector<ColumnFromBill> More;
    // The bill as the form was shown it at the lookup; nothing: no lookup to hold to.
    std::optional<BillSeen> Seen;
    RatesShown Rates;
};

// A new version of an open bill, AdjFlag "A" on it and on its TCMaster row; the
// bill's PayFlag stays.
AdjustmentStatus RecordAdjustment(const BillVersion &version);
// The version that exonerates an open bill (AdjFlag "X"), and AdjFlag "A" with
// PayFlag "X" on its TCMaster row.
AdjustmentStatus RecordExoneration(const BillVersion &version);
// Deletes the exoneration, the bill's latest version, so the one before it is
// current again; PayFlag " ", and AdjFlag "A" while earlier versions remain,
// else " ".
AdjustmentStatus RecordUnexoneration(const std::string &billNo, const std::optional<BillSeen> &seen = std::nullopt);

// A bill added to the duplicate.
struct AddedBill {
    std::string BillNo;
    // The TCMaster row's other columns (District, Ward, Control, ..., the flags).
    Columns Bill;
    // The TCAdds row's columns but BillNo and AdjDate (today): Control, Reason, ...
    Columns Note;
    // The TCBillNum value the number was made from, which the counter moves past;
    // none for a number the collector typed.
    std::optional<long> Counter;
    RatesShown Rates;
};

// The TCMaster and TCAdds rows and the counter moved on; AlreadyOnFile when the
// number is taken.
AdjustmentStatus RecordAddedBill(const AddedBill &bill);

} // namespace ledger
