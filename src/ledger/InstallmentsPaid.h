#pragma once
// What a school bill's installments took: the installment amounts of its
// receipts still standing (not voided), for each of the three installments.
#include "db/Reader.h"
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <array>

namespace ledger {

// Payment1..Payment3 summed over the bill's receipts that carry no void; 0 for
// an installment no standing receipt paid.
std::array<vb::Currency, 3> InstallmentsTook(const db::Reader &cn, const vb::Variant &billNo);

} // namespace ledger
