#include "ledger/Refunds.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "OpenDatabase.h"
#include "Receipts.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using core::gcnWritable;

namespace ledger {
namespace {

using fixtures::Count;

// A county receipt with a $50.00 refund, in the program's open database.
fixtures::Receipt AddAReceiptWithARefund()
{
    fixtures::Receipt receipt;
    receipt.recNum = "201905150001";
    receipt.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
    fixtures::AddReceipt(gcnWritable, Edition::County, receipt);
    return receipt;
}

// A refund row of the receipt's to `name`, its amount still to be set.
Refund PayeeOf(const fixtures::Receipt &receipt, const std::string &name)
{
    Refund refund;
    refund.Control = receipt.control;
    refund.BillNo = receipt.billNo;
    refund.RecNum = receipt.recNum;
    refund.Name = name;
    refund.Desc1 = "OVERPAID";
    return refund;
}

// A refund is one payee's part of a payment that stands: the receipt is read
// again inside the recording, so a receipt voided or gone since it was saved
// gets no refund row for a refund distribution to pay.
TEST(Refunds, ARefundIsRecordedOnlyWhileItsReceiptStands)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    const fixtures::Receipt receipt = AddAReceiptWithARefund();
    db::Connection other = db.open();

    Refund refund = PayeeOf(receipt, "O'NEIL PAT");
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

// What a saved receipt's refund has still to give out, read one way for the
// refund form, the start and the data verification: the receipt's Refund less
// its rows, exactly, in every edition's table.
TEST(Refunds, TheRestIsTheReceiptsRefundLessItsRows)
{
    using vb::Currency;
    struct Case {
        const char *recNum;
        std::optional<Currency> refund; // nullopt: stored Null
        std::vector<std::optional<Currency>> rows;
        bool voided;
        Currency left;
        int lastPayee;
        bool listed; // among the refunds not made up
    } cases[] = {
        {"201905150001", Currency::fromCents(5000), {}, false, Currency::fromCents(5000), 0, true},
        {"201905150002", Currency::fromCents(5000), {Currency::fromCents(2000)}, false, Currency::fromCents(3000), 1,
         true},
        {"201905150003", Currency::fromCents(5000), {Currency::fromCents(2000), Currency::fromCents(3000)}, false,
         Currency(), 2, false},
        {"201905150004", Currency::fromCents(5000), {Currency::fromCents(7001)}, false, Currency::fromCents(-2001), 1,
         true},
        {"201905150005", Currency::fromCents(5000), {}, true, Currency::fromCents(5000), 0, false}, // went with its void
        {"201905150006", std::nullopt, {}, false, Currency(), 0, false},
        {"201905150007", Currency::fromCents(1), {std::nullopt}, false, Currency::fromCents(1), 1, true},
        // Sums that a binary float would not keep to the cent.
        {"201905150008", *Currency::parse("0.3"),
         {*Currency::parse("0.1"), *Currency::parse("0.1"), *Currency::parse("0.1")}, false, Currency(), 3, false},
    };
    for (Edition e : {Edition::County, Edition::CountyInterim1, Edition::School, Edition::SchoolInterim1,
                      Edition::SchoolInterim2}) {
        SCOPED_TRACE(int(e));
        fixtures::TempDatabase db{e};
        fixtures::OpenProgramDatabase(db.connectionString());
        for (const Case &c : cases) {
            fixtures::Receipt receipt;
            receipt.recNum = c.recNum;
            if (c.refund)
                receipt.amounts = {{"Refund", *c.refund}};
            fixtures::AddReceipt(gcnWritable, e, receipt);
            if (!c.refund)
                gcnWritable.Execute("Update TCReceipt set Refund = Null where RecNum = ?", {c.recNum});
            int id = 0;
            for (const std::optional<Currency> &row : c.rows)
                gcnWritable.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Refund, DisbNum) "
                                    "values (?, ?, 0, ?, ?, ?, 0)",
                                    {receipt.control, receipt.billNo, c.recNum, ++id,
                                     row ? vb::Variant(*row) : vb::Variant(vb::Null)});
            if (c.voided)
                fixtures::AddVoid(gcnWritable, e, receipt, vb::Date::fromYMD(2019, 5, 16));
        }
        std::vector<std::string> listed;
        for (const SavedRefund &r : RefundsNotMadeUp())
            listed.push_back(r.RecNum);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.recNum);
            const std::optional<SavedRefund> saved = RefundOfReceipt(c.recNum);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->Left(), c.left);
            EXPECT_EQ(saved->LastPayee, c.lastPayee);
            EXPECT_EQ(saved->Voided, c.voided);
            EXPECT_EQ(saved->BillNo, "  123");
            EXPECT_EQ(std::find(listed.begin(), listed.end(), c.recNum) != listed.end(), c.listed);
        }
        EXPECT_FALSE(RefundOfReceipt("201905159999"));
        fixtures::CloseProgramDatabase();
    }
}

// A rest is given out once: a second form, or another program, that records
// against a rest already taken is refused with nothing written; the rest itself
// (to the cent) still goes.
TEST(Refunds, NoMoreIsRecordedThanTheReceiptStillOwes)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    const fixtures::Receipt receipt = AddAReceiptWithARefund();
    Refund refund = PayeeOf(receipt, "DOE JANE");
    struct Step {
        long cents;
        RefundStatus status;
    } steps[] = {{5001, RefundStatus::MoreThanLeft}, {2000, RefundStatus::Recorded}, {3001, RefundStatus::MoreThanLeft},
                 {3000, RefundStatus::Recorded},     {1, RefundStatus::MoreThanLeft}};
    int rows = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.cents);
        refund.Amount = vb::Currency::fromCents(s.cents);
        refund.RecNumID = rows + 1;
        EXPECT_EQ(RecordRefund(refund), s.status);
        rows += s.status == RefundStatus::Recorded;
        EXPECT_EQ(Count("TCRefund"), rows);
    }
    EXPECT_TRUE(RefundOfReceipt(receipt.recNum)->Left().isZero());
    fixtures::CloseProgramDatabase();
}

// Two windows (or programs) that counted the same rows both give a payee the
// same number: the second is numbered after the rows there when it records,
// not refused by the row's key with its money left owed to nobody.
TEST(Refunds, APayeeNumberTakenMeanwhileGivesTheNextOne)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    const fixtures::Receipt receipt = AddAReceiptWithARefund();
    for (const char *name : {"DOE JANE", "ROE RICHARD"}) {
        Refund refund = PayeeOf(receipt, name);
        refund.Amount = vb::Currency::fromCents(2500);
        refund.RecNumID = 1; // as each counted the rows before either recorded
        EXPECT_EQ(RecordRefund(refund), RefundStatus::Recorded) << name;
    }
    EXPECT_EQ(Count("TCRefund where RecNum = ? and RecNumID = 1 and Name = 'DOE JANE'", {receipt.recNum}), 1);
    EXPECT_EQ(Count("TCRefund where RecNum = ? and RecNumID = 2 and Name = 'ROE RICHARD'", {receipt.recNum}), 1);
    EXPECT_TRUE(RefundOfReceipt(receipt.recNum)->Left().isZero());
    fixtures::CloseProgramDatabase();
}

} // namespace
} // namespace ledger
