#pragma once
// Receipt numbers: "yyyymmdd" of the day the receipt is recorded followed by four
// sequence digits, taken from the counter TCReceiptNum inside the transaction
// that inserts the receipt (RecordReceipt), so a number is never spent on a
// receipt that was not saved.
#include "db/Connection.h"
#include "vb/Date.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ledger {

// Every one of the day's 10,000 numbers is taken.
inline constexpr const char *kNoReceiptNumberMessage =
    "All 10000 receipt numbers of today are in use. The receipt was not saved.";

struct NoReceiptNumberFree : std::runtime_error {
    NoReceiptNumberFree() : std::runtime_error(kNoReceiptNumberMessage) {}
};

struct ReceiptNumber {
    std::string RecNum;   // 12 characters
    int32_t Counter = 0;  // the counter value the number was made from
};

// Reads the counter, makes the number from its last four digits and, when that
// receipt number already exists, takes the next free one of the day (wrapping
// from 9999 to 0000). Writes the counter back as one past the value used. Raises
// NoReceiptNumberFree when the day has none left, and the database's error when
// the counter row is missing; either way the caller's transaction is to be rolled
// back.
ReceiptNumber TakeReceiptNumber(db::Connection &connection, const vb::Date &today);

} // namespace ledger
