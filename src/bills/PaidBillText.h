#pragma once
// The message for a bill paid in full: how and by whom (the last receipt), and
// the amount that receipt applied to the bill.
#include <span>
#include <string>

// columns: the receipt's amount columns that make the amount applied; empty: the
// county bill's faces and period differences (not the overage or the refund).
std::string PaidBillText(const std::string &billNo, const std::string &payFlag,
                         std::span<const char *const> columns = {});
