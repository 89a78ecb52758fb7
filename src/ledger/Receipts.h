#pragma once
// Recording a receipt: the bill's pay flags, a number from the receipt counter
// and the TCReceipt row go together in one unit of work under the write lock,
// so a bill is never marked paid without its receipt, nor a number spent on a
// receipt that was not saved.
#include "ledger/AmountsDue.h"
#include "ledger/Refunds.h"
#include "ledger/SchoolAmountsDue.h"
#include "ledger/TaxingBodies.h"

#include "db/Connection.h"
#include "vb/Currency.h"
#include "vb/Variant.h"

#include <array>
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

// Records the receipt on the program's connection as it is given: the receipt
// number, or a database failure, or no receipt number left for the day
// (NoReceiptNumberFree), raised with everything rolled back.
std::optional<std::string> RecordReceipt(Receipt receipt);

// What the collector was shown of the bill at its lookup: its flags and the
// version shown (AdjNo -1: as billed), and the installments it showed paid.
struct ShownBill {
    std::string payFlag, adjFlag;
    int adjNo = -1;
    std::array<std::string, kInstallments> payNFlags{};
};
// The bill's flags and version as they stand still those shown, and it still
// takes a payment (neither exonerated nor paid in full).
bool StillAsShown(const ShownBill &shown, const std::string &payFlag, const std::string &adjFlag, int adjNo);

// What a school bill asks on a date for the installments ticked. The payment
// form's early check (with the dates it read at the lookup) and the payment's
// re-check inside its unit of work (with the Millfile row as it stands) both
// quote it here.
struct SchoolTerms {
    vb::Date discDate, penDate;
    ledger::due::InstallmentDates dueDates{}; // none: no installment is ever late
};
struct SchoolQuoteRequest {
    std::string billNo;
    ShownBill shown; // with the installments shown paid
    ledger::due::Ticks ticked{};
    vb::Date received;
    bool installments = false; // the edition takes installments
    // None: the installation's Millfile row as it stands decides them.
    std::optional<SchoolTerms> terms;
};
enum class QuoteRefusal {
    None,
    BillChanged,         // not the bill shown, or a ticked installment paid since
    DatesUnusable,       // the row's dates decide no period (terms read from the row only)
    InstallmentsRefused, // installments ticked on a date that takes none
};
struct SchoolQuote {
    QuoteRefusal refusal = QuoteRefusal::None;
    char period = ledger::kFace;
    ledger::due::ReceiptMoney money; // when not refused
};
// Reads the bill as it stands. `millfile` is the installation's row: the paid
// installments of an old file's version are kept by it, and without terms given
// it gives the dates.
SchoolQuote QuoteSchoolDue(const SchoolQuoteRequest &request, const db::Recordset &millfile);

// How an edition prices a payment: a county bill body by body, a school bill by
// its levies (and, where the edition has them, by its installments).
enum class PaymentRule { County, School };
struct PaymentEdition {
    PaymentRule rule;
    bool installments;
};
inline constexpr PaymentEdition kCountyPayment{PaymentRule::County, false};

// A payment as the collector accepted it: the receipt's leading columns, payor,
// check number, overage and refund as the form shows them; the bill as shown;
// and what Accept decided on the date received.
struct PaymentRequest {
    Receipt receipt;
    ShownBill shown;
    vb::Date received;
    char period = ledger::kFace;
    vb::Currency amountDue;
    // The typed amount less the amount due, and the tolerance's answer to it.
    vb::Currency difference;
    ledger::ToleranceOutcome tolerance = ledger::ToleranceOutcome::Exact;
    ledger::due::Ticks ticked{};
};

// What the payment finds, inside its unit of work, of what Accept decided on.
enum class PaymentRefusal {
    None,
    BillChanged,      // paid, exonerated or adjusted since the lookup
    AmountsChanged,   // the period dates (or due dates) moved: other amounts are due
    ToleranceChanged, // the tolerance moved: the question asked is not the one it gives now
    DatesUnusable,    // the installation's dates no longer decide a period
};
struct PaymentResult {
    PaymentRefusal refusal = PaymentRefusal::None;
    std::string receiptNumber; // when recorded
    // With a refund: Apply Refunds' hold on the receipt, taken before the
    // receipt was committed, so that no other desk gives its rest out first.
    RefundHold refundHold;
    // The owner the receipt names, at the address of the bill as it stood when
    // the payment was recorded: the payee of the refund's rest.
    OwnerAddress owner;
};

// Records the payment in one unit of work: the bill as it stands must be the
// one shown, and the installation's Millfile row as it stands must still give
// the period, the amount due and the tolerance's answer decided on; then the
// receipt is written with the amounts and the owner's name as the bill stands,
// and the bill's flags set; a refund is recorded whole, as the rest for the
// owner (Refunds.h). A refusal writes nothing and spends no number. A
// database failure, or no receipt number left (NoReceiptNumberFree), is raised
// with everything rolled back.
PaymentResult RecordPayment(const PaymentRequest &request, const PaymentEdition &edition);

// A run of payments posted from a file as one unit of work, each payment a unit
// inside it: a payment that fails undoes only itself, those before it are kept,
// and the file costs one commit instead of one per payment. Rolled back unless
// committed.
class PostingRun {
public:
    PostingRun(); // raises when the unit of work cannot begin
    void Commit();

private:
    db::Transaction transaction_;
};

// The school receipt of `money`: the levy columns, the installment columns
// where the edition has them, the period flag and the installments ticked.
void SettleSchoolReceipt(Receipt &receipt, const ledger::due::ReceiptMoney &money, const ledger::due::Ticks &ticked,
                         bool installments);

} // namespace ledger
