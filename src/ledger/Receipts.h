#pragma once
// Recording a receipt: the bill's pay flags, a number from the receipt counter
// and the TCReceipt row go together in one unit of work under the write lock,
// so a bill is never marked paid without its receipt, nor a number spent on a
// receipt that was not saved.
#include "ledger/TaxingBodies.h"

#include "vb/Currency.h"
#include "vb/Variant.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ledger {

// A column of the row and the value it takes; the names are the program's own.
struct Column {
    const char *name;
    vb::Variant value;
};
using Columns = std::vector<Column>;

struct Receipt {
    // The receipt's leading columns; the receipt number is taken when it is recorded.
    vb::Variant Control, BillNo, AdjNo, Name, Map, RDate;
    // The edition's amount columns (and installment columns), in the order written.
    Columns Amounts;
    vb::Currency Overage, Refund;
    vb::Variant Payor, Checknum;
    // The period code of the payment: the bill's PayFlag and the receipt's.
    std::string PayFlag;
    // The bill's flags set beside PayFlag (the installments paid).
    Columns BillFlags;
};

// The AdjNo of a receipt from the adjustment number as a form shows it.
int ShownAdjNo(const std::string &shown);

// What a payment form shows of the bill paid and the payer: the texts of its
// boxes, the adjustment number blank for the bill as billed.
struct ShownPayment {
    std::string control, billNo, adjNo, name, map, payor, checknum;
};
// The receipt's leading columns from what the form shows, received on `received`.
Receipt ReceiptOf(const ShownPayment &shown, const vb::Variant &received);

// The county editions' 21 amount columns of a receipt, in the order written:
// each body's face, discount and penalty, body after body.
Columns CountyReceiptColumns(const std::array<vb::Currency, kBodies> &face,
                             const std::array<vb::Currency, kBodies> &discount,
                             const std::array<vb::Currency, kBodies> &penalty);

// The school editions' 6 amount columns of a receipt, in the order written:
// each levy's face, discount and penalty, the school tax then the debt levy.
Columns SchoolReceiptColumns(const std::array<vb::Currency, kSchoolLevies> &face,
                             const std::array<vb::Currency, kSchoolLevies> &discount,
                             const std::array<vb::Currency, kSchoolLevies> &penalty);

// The school district edition's installment columns of a receipt, in the order
// written: Payment1..3, PenPayment1..3, Pay1Flag..3.
inline constexpr int kInstallments = 3;
Columns InstallmentColumns(const std::array<vb::Currency, kInstallments> &payment,
                           const std::array<vb::Currency, kInstallments> &penPayment,
                           const std::array<std::string, kInstallments> &flags);

// Records the receipt on the program's connection. `unchanged`, when given, runs
// first inside the unit of work: when it finds the bill, or what the form
// decided on (the period, the tolerance), no longer as the collector was shown
// it, nothing is written and nothing is returned; it may settle the receipt's
// columns from the rows as they stand (the owner's name). Else the receipt
// number. A database failure, or no receipt number left for the day
// (NoReceiptNumberFree), is raised with everything rolled back.
std::optional<std::string> RecordReceipt(Receipt receipt, const std::function<bool(Receipt &)> &unchanged = {});

} // namespace ledger
