#include "ledger/Refunds.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "Receipts.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using core::gcnWritable;

namespace ledger {
namespace {

using fixtures::Count;

// A refund is one payee's part of a payment that stands: the receipt is read
// again inside the recording, so a receipt voided or gone since it was saved
// gets no refund row for a refund distribution to pay.
TEST(Refunds, ARefundIsRecordedOnlyWhileItsReceiptStands)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    fixtures::Receipt receipt;
    receipt.recNum = "201905150001";
    receipt.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
    fixtures::AddReceipt(gcnWritable, Edition::County, receipt);
    db::Connection other = db.open();

    Refund refund;
    refund.Control = receipt.control;
    refund.BillNo = receipt.billNo;
    refund.RecNum = receipt.recNum;
    refund.Name = "O'NEIL PAT";
    refund.Desc1 = "OVERPAID";
    refund.Amount = vb::Currency::fromCents(2000);
    EXPECT_EQ(RecordRefund(refund), RefundStatus::Recorded);
    EXPECT_EQ(Count("TCRefund where RecNum = ? and Name = 'O''NEIL PAT' and DisbNum = 0", {receipt.recNum}), 1);

    struct Case {
        const char *name;
        void (*change)(db::Connection &, const fixtures::Receipt &);
        RefundStatus status;
    } cases[] = {
        {"voided by another program",
         [](db::Connection &cn, const fixtures::Receipt &r) {
             fixtures::AddVoid(cn, Edition::County, r, vb::Date::fromYMD(2019, 5, 16));
         },
         RefundStatus::ReceiptVoided},
        {"gone",
         [](db::Connection &cn, const fixtures::Receipt &r) {
             cn.Execute("Delete from TCReceipt where RecNum = ?", {r.recNum});
         },
         RefundStatus::ReceiptNotOnFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change(other, receipt);
        Refund second = refund;
        second.RecNumID = 2;
        EXPECT_EQ(RecordRefund(second), c.status);
        EXPECT_EQ(Count("TCRefund"), 1);
    }
    other.Close();
    fixtures::CloseProgramDatabase();
}

} // namespace
} // namespace ledger
