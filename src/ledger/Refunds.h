#pragma once
// Recording a refund: one payee's part of a receipt's refund, one TCRefund row,
// waiting undistributed (DisbNum 0) for a refund distribution.
#include "vb/Currency.h"

#include <string>

namespace ledger {

struct Refund {
    // The bill and version the receipt paid, and the receipt.
    std::string Control, BillNo, Map;
    int AdjNo = 0;
    std::string RecNum;
    // The payee's number within the receipt: 1 for the first.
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
};

// Records the refund in its own unit of work, dated today, while its receipt
// stands (read again inside it); else nothing is written and the status says
// why. A database failure is raised with nothing written.
RefundStatus RecordRefund(const Refund &refund);

} // namespace ledger
