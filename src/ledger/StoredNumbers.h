#pragma once
// A whole number read from the file where the programs take one of 32 bits (a
// batch, a version, a payee's number): a column admits more than that, and such
// a value is said in the office's words, naming the column and the row, rather
// than stopping the run with the runtime's bare "Overflow".
#include "vb/Variant.h"

#include <cstdint>
#include <string>

namespace ledger {

// The value as a whole number (Null or empty 0, as the readers take them);
// raises an Overflow error whose text names `column` ("TCRefund.DisbNum") and
// `row` ("the refund of receipt # 202601050001, payee 1") when it is beyond
// 32 bits or no finite number.
int64_t StoredWhole(const vb::Variant &value, const std::string &column, const std::string &row);

// The value as a form shows it: Null and empty 0, one beyond 32 bits as its
// whole number, and one no whole number can stand for (1e300) as stored, so
// the collector sees what the row holds and an entry's check refuses it.
std::string ShownWhole(const vb::Variant &value);

// The value as shown (ShownWhole), as a number a page prints and adds up (an
// assessment, which no amount is worked out from); one no whole number of 64
// bits stands for is said as StoredWhole says it.
int64_t ShownWholeNumber(const vb::Variant &value, const std::string &column, const std::string &row);

// a + b for such numbers; a sum past 64 bits is said by the column and row of b.
int64_t AddShownWhole(int64_t a, int64_t b, const vb::Variant &stored, const std::string &column,
                      const std::string &row);

} // namespace ledger
