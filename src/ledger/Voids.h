#pragma once
// Voiding a receipt: the receipt row stays, stamped with the day of the void; a
// TCVoidReceipt row holds its amounts multiplied by -1 for the next
// distribution; the bill's flags go back to what they were before it; its
// refunds not yet distributed go with it.
#include "ledger/Receipts.h"

#include "db/Recordset.h"
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace ledger {

// How the bill's flags go back when one of its receipts is voided.
enum class VoidFlagRule {
    Unpaid,      // paid in full or not at all: PayFlag blank again
    Installments // the installments the receipt paid unpaid again (FlagsAfterVoiding)
};

// An edition's void, as data: the receipt's amount columns (negated on the
// void row, with Overage and Refund, and the installment columns where the
// receipt carries them) and the rule of the bill's flags. The void row copies
// Payor, Checknum, PayFlag (and the installment flags) as they stand.
struct VoidEdition {
    std::span<const char *const> amounts;
    VoidFlagRule flags;
};
extern const VoidEdition kCountyVoid;
extern const VoidEdition kSchoolVoid;

// The school bill's flags after a void of one receipt: PayFlag and the three
// installment flags, and which installment flags the update writes.
struct FlagsAfterVoid {
    std::string PayFlag;
    std::array<std::string, 3> PayNFlag{};
    std::array<bool, 3> Written{};
};
// billPayFlag and billPayNFlag as the bill holds them; receiptPayNFlag as the
// receipt holds them. A bill paid in full is unpaid again; an installment bill
// loses the installments the receipt paid, and is unpaid once none is left; an
// exonerated bill stays exonerated.
FlagsAfterVoid FlagsAfterVoiding(const std::string &billPayFlag, const std::array<std::string, 3> &billPayNFlag,
                                 const std::array<std::string, 3> &receiptPayNFlag);

// What the collector asked for: the receipt, the void date and the reason typed.
struct VoidRequest {
    std::string recNum, voidDate, reason;
};

enum class VoidStatus { Voidable, NotOnFile, AlreadyVoided, Voided };

// A receipt's refund rows as a read finds them: none, none distributed yet,
// or at least one distributed. A void removes those not yet distributed; what
// was paid out stays.
enum class ReceiptRefunds { None, Undistributed, Distributed };
struct RefundsFound {
    ReceiptRefunds state = ReceiptRefunds::None;
    vb::Currency distributed;           // what its distributed rows paid out
    std::vector<long> distributions;    // the refund distributions that paid it, in order
    vb::Currency undistributed;         // what the rows not yet distributed hold
};
RefundsFound RefundsOfReceipt(const vb::Variant &recNum);
// "$10.00 of its refunds was distributed in refund distribution #1 and is not
// removed": what a void keeps of the receipt's refunds; empty when none.
std::string DistributedRefundsKept(const RefundsFound &found);

struct VoidResult {
    VoidStatus status = VoidStatus::NotOnFile;
    // AlreadyVoided: the void date of the void row that carries the number.
    vb::Variant voidedOn;
    // Voided: the receipt's refunds as the void found them; those not yet
    // distributed were removed with it, the distributed ones kept.
    RefundsFound refunds;
};

// Opens `receipt` on the TCReceipt row of the number and says whether it can be
// voided: NotOnFile without a row, AlreadyVoided when a void row carries it.
VoidResult ReadReceiptToVoid(const std::string &recNum, db::Recordset &receipt);

// Voids the receipt in one unit of work: read again, refused as above when it is
// no longer voidable; else the bill's flags set back by the edition's rule from
// the bill and the receipt as they stand, the receipt stamped with today, the
// void row written with the request's date and reason, and the receipt's
// refunds not yet distributed deleted. A database failure is
// raised with everything rolled back.
VoidResult VoidReceipt(const VoidRequest &request, const VoidEdition &edition);

} // namespace ledger
