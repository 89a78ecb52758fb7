#pragma once
// Receipt numbers: "yyyymmdd" of the day the receipt is recorded followed by four
// sequence digits, taken from the counter TCReceiptNum inside the transaction
// that inserts the receipt (RecordReceipt), so a number is never spent on a
// receipt that was not saved.
#include "db/Connection.h"
#include "vb/Date.h"
#include "vb/Variant.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ledger {

// Every one of the day's 10,000 numbers is taken.
inline constexpr const char *kNoReceiptNumberMessage =
    "All 10000 receipt numbers of today are in use. The receipt was not saved.";

// No receipt number can be given: the day's are all taken, or the counter holds
// nothing a next number can be made from. The message is the collector's.
struct NoReceiptNumberFree : std::runtime_error {
    NoReceiptNumberFree() : std::runtime_error(kNoReceiptNumberMessage) {}
    explicit NoReceiptNumberFree(const std::string &message) : std::runtime_error(message) {}
};

// What keeps a stored counter (TCReceiptNum, TCBillNum) from giving a next
// number: the programs count from a whole number from 0 to `largest`.
enum class CounterFault { None, Blank, NotWhole, Negative, TooLarge };
CounterFault CounterFaultOf(const vb::Variant &value, int64_t largest);
// "is blank", "is not a whole number", ...: what follows the counter's name.
std::string CounterFaultWords(CounterFault fault, int64_t largest);

// The receipt counter is 32-bit; its last four digits make a number's sequence.
inline constexpr int64_t kLargestReceiptCounter = 2147483647;

struct ReceiptNumber {
    std::string RecNum;   // 12 characters
    int32_t Counter = 0;  // the counter value the number was made from
};

// Reads the counter, makes the number from its last four digits and, when that
// receipt number already exists, takes the next free one of the day (wrapping
// from 9999 to 0000). Writes the counter back as one past the value used. Raises
// NoReceiptNumberFree when the day has none left or the counter cannot give one
// (CounterFaultOf), and the database's error when the counter row is missing;
// either way the caller's transaction is to be rolled back.
ReceiptNumber TakeReceiptNumber(db::Connection &connection, const vb::Date &today);

} // namespace ledger
