#pragma once
// The warning about a bill paid in full, naming its latest receipt.
#include <string>

// "Bill Paid In Full at Face by " + payor + " - Receipt # " ... " Amount Paid $12.34",
// from the bill's latest TCReceipt row (in RecNum order).
std::string PaidBillText(const std::string &billNo, const std::string &payFlag);
