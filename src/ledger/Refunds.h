#pragma once
// A receipt's refund as its TCRefund rows: recorded whole with the payment, the
// part no payee has taken yet as the rest, a row of its own for the owner
// (payee number kRestPayee); each payee the collector applies takes its amount
// out of the rest in one unit of work and is numbered 1, 2, ... within the
// receipt. So a receipt's Refund is the sum of its rows at every commit, and a
// rest is never inferred from a difference. And the reading of a receipt whose
// rows do not make up its Refund (a file of another build, another tool).
#include "core/Database.h"
#include "ledger/BillVersions.h"

#include "db/KeyHold.h"
#include "db/Reader.h"
#include "vb/Currency.h"

#include <optional>
#include <string>
#include <vector>

namespace ledger {

// The payee number of the rest: a number no payee is given (they count from
// 1) and that no stored value the programs read as a number can be mistaken
// for (a Null, an old file's 0). Once a refund distribution pays the rest, it
// is numbered after the receipt's payees and is a payee's row like the others:
// a row with this number is always a rest still to be distributed.
inline constexpr int kRestPayee = -1;
// The reason the rest carries.
inline constexpr const char *kRestReason = "OVERPAYMENT";

// A payee's name and mailing address.
using OwnerAddress = BillAddress;

// Whether a refund row's payee number marks the rest; `row` names the row
// should the number be beyond the programs' whole numbers.
bool IsRestPayee(const vb::Variant &recNumID, const std::string &row);

struct Refund {
    // The bill and version the receipt paid (RecordRefund takes them from the
    // saved receipt), and the receipt.
    std::string Control, BillNo, Map;
    int AdjNo = 0;
    std::string RecNum;
    std::string Name, Addr1, Addr2, City, State, ZipCode, ZipCode2;
    // The reason, as typed.
    std::string Desc1;
    vb::Currency Amount;
};

// The rest row of a receipt just written with `refund` of its Refund, for the
// owner as the bill stands; inside the payment's unit of work.
void WriteRefundRest(const std::string &recNum, const vb::Variant &control, const vb::Variant &billNo,
                     const vb::Variant &adjNo, const vb::Variant &map, const OwnerAddress &owner,
                     const vb::Currency &refund);

enum class RefundStatus {
    Recorded,
    ReceiptNotOnFile, // the receipt is gone
    ReceiptVoided,    // voided since it was saved: there is no payment to refund
    MoreThanLeft,     // the rest no longer holds the amount (distributed, applied elsewhere)
};

// Records one payee in its own unit of work, dated today and numbered after
// the receipt's payees, moving the amount out of the receipt's rest (its rest
// row goes once nothing is left in it), while the receipt stands and the rest
// holds the amount (both read again inside it); else nothing is written and the
// status says why. A database failure is raised with nothing written.
RefundStatus RecordRefund(const Refund &refund);

// A saved receipt's refund: the whole of it (the receipt's Refund) and its rows.
struct SavedRefund {
    std::string RecNum, Control, BillNo, Map;
    int AdjNo = 0;
    vb::Currency Refund; // the receipt's Refund column
    vb::Currency Given;  // the sum of its rows, the rest's included
    vb::Currency Rest;   // what the rest row holds, not yet distributed; 0 without one
    bool HasRest = false;
    int LastPayee = 0; // the highest payee number of its rows; 0 for none
    bool Voided = false;
    bool Distributed = false; // the receipt has its distribution number
    // Of its Refund, what no row holds (negative: its rows hold more).
    vb::Currency Unrecorded() const { return Refund - Given; }
};

// The refund of the receipt as it stands; nullopt when no receipt has the number.
std::optional<SavedRefund> RefundOfReceipt(const std::string &recNum, const db::Reader &cn = core::gcnDatabase);

// A receipt that stands whose rows do not make up its Refund. This program
// records a refund whole; such a receipt comes from elsewhere.
struct RefundNotMadeUp {
    SavedRefund refund;
    // Refund rows of the same bill without a receipt number, and what they
    // hold: they may be this refund's, so its difference is never given out.
    int rowsWithoutReceipt = 0;
    vb::Currency heldWithoutReceipt;
};
// In receipt-number order. A voided receipt's rows go with its void, so it is
// left out; so is a receipt without its number, which no row can name.
std::vector<RefundNotMadeUp> RefundsNotMadeUp(const db::Reader &cn = core::gcnDatabase);
// What Verify Data and the restore say of one: "The refund of Receipt # ... is
// $X, but its refund rows give out $Y."
std::string NotMadeUpSentence(const SavedRefund &r);

enum class DifferenceStatus { Recorded, NotOnFile, Voided, NothingToGive, RowsWithoutReceipt };
// The collector chose to give out what a receipt's rows leave of its Refund:
// it becomes (or joins) the receipt's rest for the owner at `owner`, in one unit
// of work that reads it all again; else nothing is written.
DifferenceStatus RecordDifferenceAsRest(const std::string &recNum, const OwnerAddress &owner);

// The name and mailing address the bill stands at: its last change of address,
// else its current version, else the bill as billed; nullopt when no bill has the
// number.
std::optional<OwnerAddress> OwnerAddressOf(const std::string &billNo, const db::Reader &cn = core::gcnDatabase);

// Apply Refunds open on a receipt at this desk: while it is held, no other
// desk distributes the receipt's rest nor opens Apply Refunds on it. The kernel
// lets go of it when the program ends, however it ends.
class RefundHold {
public:
    // Empty (Held() false) when another desk holds it, or when the holds cannot
    // be kept (Why() then says why).
    static RefundHold Take(const std::string &recNum);
    // Whether a desk, this one included, holds the receipt's refund now; a hold
    // that cannot be told may be held, and says why.
    static db::HoldLook Look(const std::string &recNum);
    RefundHold() = default;
    bool Held() const { return hold_.Held(); }
    const std::string &Why() const { return hold_.Why(); }
    void Release() { hold_.Release(); }

private:
    db::KeyHold hold_;
};

} // namespace ledger
