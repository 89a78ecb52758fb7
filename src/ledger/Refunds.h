#pragma once
// Recording a refund: one payee's part of a receipt's refund, one TCRefund row,
// waiting undistributed (DisbNum 0) for a refund distribution. And the one
// reading of what a saved receipt's refund has still to give out.
#include "core/Database.h"
#include "ledger/BillVersions.h"

#include "db/Reader.h"
#include "vb/Currency.h"

#include <optional>
#include <string>
#include <vector>

namespace ledger {

struct Refund {
    // The bill and version the receipt paid, and the receipt.
    std::string Control, BillNo, Map;
    int AdjNo = 0;
    std::string RecNum;
    // The payee's number within the receipt: 1 for the first. Recorded as
    // given, or after the receipt's rows when one has taken it meanwhile.
    int RecNumID = 1;
    std::string Name, Addr1, Addr2, City, State, ZipCode, ZipCode2;
    // The reason, as typed.
    std::string Desc1;
    vb::Currency Amount;
};

enum class RefundStatus {
    Recorded,
    ReceiptNotOnFile, // the receipt is gone
    ReceiptVoided,    // voided since it was saved: there is no payment to refund
    MoreThanLeft,     // the receipt's rows already give out more of its refund than this leaves room for
};

// Records the refund in its own unit of work, dated today, while its receipt
// stands and its refund has the amount left (both read again inside it); else
// nothing is written and the status says why. A database failure is raised
// with nothing written.
RefundStatus RecordRefund(const Refund &refund);

// A saved receipt's refund: the whole of it (the receipt's Refund) and what its
// TCRefund rows give out of it so far.
struct SavedRefund {
    std::string RecNum, Control, BillNo, Map;
    int AdjNo = 0;
    vb::Currency Refund; // the receipt's Refund column
    vb::Currency Given;  // the sum of its rows
    int LastPayee = 0;   // the highest RecNumID of its rows; 0 for none
    bool Voided = false;
    bool Distributed = false; // the receipt has its distribution number
    // What is owed to no payee yet (negative: the rows give out more than the refund).
    vb::Currency Left() const { return Refund - Given; }
};

// The refund of the receipt as it stands; nullopt when no receipt has the number.
std::optional<SavedRefund> RefundOfReceipt(const std::string &recNum, const db::Reader &cn = core::gcnDatabase);

// Every receipt that stands (not voided) whose refund rows do not add up to
// its Refund, in receipt-number order. A voided receipt's undistributed rows go
// with its void, so it is left out; so is a receipt without its number, which
// no row can name (the verification names it as a row without its key).
std::vector<SavedRefund> RefundsNotMadeUp(const db::Reader &cn = core::gcnDatabase);

// The name and mailing address the bill stands at: its last change of address,
// else its current version, else the bill as billed; nullopt when no bill has the
// number.
using OwnerAddress = BillAddress;
std::optional<OwnerAddress> OwnerAddressOf(const std::string &billNo, const db::Reader &cn = core::gcnDatabase);

} // namespace ledger
