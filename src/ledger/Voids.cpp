#include "ledger/Voids.h"

#include "ledger/BillVersions.h"
#include "ledger/MdlPaymentInfo.h"
#include "ledger/Rows.h"
#include "ledger/SchoolAmountsDue.h"
#include "ledger/StoredFlags.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

using core::gcnDatabase;
using core::gcnWritable;

namespace ledger {

const VoidEdition kCountyVoid{kCountyReceiptAmounts, VoidFlagRule::Unpaid};
const VoidEdition kSchoolVoid{kSchoolReceiptAmounts, VoidFlagRule::Installments};

namespace {

// What the void row carries of the receipt: the columns negated, and those copied.
struct VoidColumns {
    std::vector<const char *> negated, kept;
};

VoidColumns ColumnsOf(const VoidEdition &edition, const db::Recordset &receipt)
{
    VoidColumns c{{edition.amounts.begin(), edition.amounts.end()}, {"Payor", "Checknum", "PayFlag"}};
    // The interim editions' receipts carry no installments.
    if (edition.flags == VoidFlagRule::Installments && receipt.HasField(ledger::due::kInstallmentFlagColumns[0])) {
        c.negated.insert(c.negated.end(),
                         {"Payment1", "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"});
        c.kept.insert(c.kept.end(), std::begin(ledger::due::kInstallmentFlagColumns), std::end(ledger::due::kInstallmentFlagColumns));
    }
    c.negated.insert(c.negated.end(), {"Overage", "Refund"});
    return c;
}

// The bill's flag columns once the receipt is voided, by the edition's rule.
Columns FlagsAfter(const VoidEdition &edition, const db::Recordset &bill, const db::Recordset &receipt)
{
    // Every flag the void decides by is read by the one rule: one that is no
    // letter stops the void (NoLetter), and nothing is written on a guess.
    const std::string payFlag = flag::BillLetter(bill, "PayFlag");
    if (edition.flags == VoidFlagRule::Unpaid)
        return {{"PayFlag", std::string(" ")}};
    const bool installments = receipt.HasField(ledger::due::kInstallmentFlagColumns[0]);
    const std::string receiptRow = "receipt # " + receipt["RecNum"].text();
    std::array<std::string, 3> billFlags, receiptFlags;
    for (int n = 0; n < 3 && installments; ++n) {
        const char *column = ledger::due::kInstallmentFlagColumns[n];
        billFlags[n] = flag::BillLetter(bill, column);
        receiptFlags[n] = flag::Read(receipt[column], "TCReceipt", column, receiptRow);
    }
    const FlagsAfterVoid after = FlagsAfterVoiding(payFlag, billFlags, receiptFlags);
    Columns set = {{"PayFlag", after.PayFlag}};
    for (int n = 0; n < 3; ++n)
        if (after.Written[n])
            set.push_back({ledger::due::kInstallmentFlagColumns[n], after.PayNFlag[n]});
    return set;
}

// The void row, and the refunds that go with the receipt as they stand now.
RefundsFound RecordVoid(const db::Recordset &receipt, const VoidColumns &v, const std::string &voidDate,
                          const std::string &reason)
{
    const vb::Variant receiptNumber = receipt["RecNum"];
    ExecuteOnFile("Update TCReceipt set VDate = ? where RecNum = ?", {vb::Date::today(), receiptNumber},
                  "Receipt " + receiptNumber.text() + " is not on file.");

    Columns row{{"Control", receipt["Control"]}, {"BillNo", receipt["BillNo"]}, {"AdjNo", receipt["AdjNo"]},
                {"Recnum", receipt["RecNum"]},   {"Name", receipt["Name"]},     {"Map", receipt["Map"]},
                {"RDate", receipt["RDate"]}};
    for (const char *column : v.negated)
        row.push_back({column, vb::Variant(-receipt[column].money())});
    // A flag as the programs write it, the shape the void table's CHECK holds it to.
    for (const char *column : v.kept)
        row.push_back({column, flag::LettersOf("TCReceipt", column).empty()
                                   ? receipt[column]
                                   : vb::Variant(flag::Read(receipt[column], "TCReceipt", column,
                                                            "receipt # " + receiptNumber.text()))});
    row.insert(row.end(), {{"RDisbNum", receipt["DisbNum"]},
                           {"VDate", vb::Variant(voidDate)},
                           {"Reason", vb::Variant(reason)},
                           {"DisbNum", vb::Variant(std::string(6, ' '))}});
    InsertRow("TCVoidReceipt", row);

    // Decided on the refunds as they are now: those not yet paid out go, so a
    // bounced payment's refund is never paid; what was paid out stays.
    const RefundsFound refunds = RefundsOfReceipt(receiptNumber);
    if (refunds.state != ReceiptRefunds::None)
        ExecuteSQL("Delete from TCRefund where RecNum = ? and (DisbNum = 0 or DisbNum is null)", {receiptNumber});
    return refunds;
}

} // namespace

FlagsAfterVoid FlagsAfterVoiding(const std::string &billPayFlag, const std::array<std::string, 3> &billPayNFlag,
                                 const std::array<std::string, 3> &receiptPayNFlag)
{
    FlagsAfterVoid f;
    f.PayFlag = billPayFlag;
    f.PayNFlag = billPayNFlag;
    // The bill's and the receipt's flags are read by the one flag rule: a file
    // restored or attached before the start may hold "f", " I" or Null.
    if (flag::IsPaidInFull(billPayFlag)) {
        f.PayFlag = " ";
        return f;
    }
    // The installments this receipt paid are unpaid again.
    for (int n = 0; n < 3; ++n) {
        if (flag::IsBlank(receiptPayNFlag[n]))
            continue;
        f.PayNFlag[n] = " ";
        f.Written[n] = true;
    }
    // An exonerated bill stays exonerated; only an installment bill whose last
    // paid installment goes becomes unpaid.
    if (flag::IsPaidByInstallments(billPayFlag) && flag::IsBlank(f.PayNFlag[0]) && flag::IsBlank(f.PayNFlag[1]) &&
        flag::IsBlank(f.PayNFlag[2]))
        f.PayFlag = " ";
    return f;
}

RefundsFound RefundsOfReceipt(const vb::Variant &recNum)
{
    // A refund not yet distributed carries DisbNum 0; refund distributions number from 1.
    RefundsFound found;
    bool any = false, anyDistributed = false;
    db::Recordset rows =
        gcnDatabase.Execute("Select Refund, DisbNum from TCRefund where RecNum = ? order by DisbNum", {recNum});
    for (; !rows.Eof(); rows.MoveNext()) {
        any = true;
        const long number = long(rows["DisbNum"].whole());
        if (number == 0) {
            found.undistributed += rows["Refund"].money();
            continue;
        }
        anyDistributed = true;
        found.distributed += rows["Refund"].money();
        if (found.distributions.empty() || found.distributions.back() != number)
            found.distributions.push_back(number);
    }
    found.state = !any ? ReceiptRefunds::None : anyDistributed ? ReceiptRefunds::Distributed : ReceiptRefunds::Undistributed;
    return found;
}

std::string DistributedRefundsKept(const RefundsFound &found)
{
    if (found.state != ReceiptRefunds::Distributed)
        return {};
    std::string in;
    for (std::size_t i = 0; i < found.distributions.size(); ++i)
        in += (i == 0 ? "#" : i + 1 == found.distributions.size() ? " and #" : ", #") +
              std::to_string(found.distributions[i]);
    return vb::Format(found.distributed, "$###,###,##0.00") + " of its refunds was distributed in refund distribution" +
           (found.distributions.size() == 1 ? " " : "s ") + in + " and is not removed";
}

VoidResult ReadReceiptToVoid(const std::string &recNum, db::Recordset &receipt)
{
    VoidResult result;
    receipt.Open("Select * from TCReceipt where RecNum = ?", gcnDatabase, {recNum});
    if (receipt.Eof())
        return result;
    db::Recordset voided = gcnDatabase.Execute("Select * from TCVoidReceipt where RecNum = ?", {recNum});
    if (!voided.Eof()) {
        result.status = VoidStatus::AlreadyVoided;
        result.voidedOn = voided["VDate"];
        return result;
    }
    result.status = VoidStatus::Voidable;
    return result;
}

VoidResult VoidReceipt(const VoidRequest &request, const VoidEdition &edition)
{
    db::Transaction transaction(gcnWritable);
    db::Recordset receipt;
    VoidResult result = ReadReceiptToVoid(request.recNum, receipt);
    if (result.status != VoidStatus::Voidable)
        return result;

    const vb::Variant billNo = receipt["BillNo"];
    db::Recordset bill;
    // The bill's flags are set back with the void: without the bill there is no void.
    if (!OpenBill(bill, gcnDatabase, billNo))
        throw vb::Error(vb::ErrorNumber::Database, "Bill " + billNo.text() + " is not on file.");
    const Columns after = FlagsAfter(edition, bill, receipt);
    bill.Close();
    if (!after.empty()) {
        std::string sql = "Update TCMaster set ";
        db::Params p;
        for (const Column &c : after) {
            sql += std::string(p.empty() ? "" : ", ") + c.name + " = ?";
            p.push_back(c.value);
        }
        sql += " where Billno = ?";
        p.push_back(billNo);
        ExecuteOnFile(sql, p, "Bill " + billNo.text() + " is not on file.");
    }

    result.refunds = RecordVoid(receipt, ColumnsOf(edition, receipt), request.voidDate, request.reason);
    transaction.Commit();
    result.status = VoidStatus::Voided;
    return result;
}

} // namespace ledger
