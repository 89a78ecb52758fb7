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

// A county receipt with a $50.00 refund as a payment records it: the whole
// refund as the owner's rest.
fixtures::Receipt AddAReceiptWithARefund()
{
    fixtures::Receipt receipt;
    receipt.recNum = "201905150001";
    receipt.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
    fixtures::AddReceipt(gcnWritable, Edition::County, receipt);
    db::Transaction transaction(gcnWritable);
    WriteRefundRest(receipt.recNum, receipt.control, receipt.billNo, 0, receipt.map,
                    {"SMITH JOHN", "1 MAIN ST", "", "YORK", "PA", "17401", ""}, vb::Currency::fromCents(5000));
    transaction.Commit();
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

vb::Currency RowsOf(const std::string &recNum)
{
    vb::Currency sum;
    db::Recordset rows = core::gcnDatabase.Execute("Select Refund from TCRefund where RecNum = ?", {recNum});
    for (; !rows.Eof(); rows.MoveNext())
        sum += rows["Refund"].money();
    return sum;
}

// A payee's row names the bill and version its receipt was saved with,
// whatever the caller hands in, and takes its amount from the rest however
// the rest's distribution number is stored (a Null is undistributed, as the
// rest is read).
TEST(Refunds, APayeeTakesTheBillOfItsReceiptAndTheRestAsItIsRead)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    fixtures::Receipt receipt;
    receipt.recNum = "201905150002";
    receipt.adjNo = 3;
    receipt.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
    fixtures::AddReceipt(gcnWritable, Edition::County, receipt);
    {
        db::Transaction transaction(gcnWritable);
        WriteRefundRest(receipt.recNum, receipt.control, receipt.billNo, receipt.adjNo, receipt.map,
                        {"SMITH JOHN", "1 MAIN ST", "", "YORK", "PA", "17401", ""}, vb::Currency::fromCents(5000));
        transaction.Commit();
    }
    gcnWritable.Execute("Update TCRefund set DisbNum = Null where RecNum = ?", {receipt.recNum});

    for (const long cents : {2000L, 3000L}) {
        Refund refund;
        refund.RecNum = receipt.recNum;
        refund.BillNo = "99999";
        refund.Name = "O'NEIL PAT";
        refund.Desc1 = "OVERPAID";
        refund.Amount = vb::Currency::fromCents(cents);
        ASSERT_EQ(RecordRefund(refund), RefundStatus::Recorded);
    }
    EXPECT_EQ(Count("TCRefund where RecNum = ? and RecNumID > 0 and BillNo = ? and AdjNo = 3 and Control = ? and "
                    "Map = ?",
                    {receipt.recNum, receipt.billNo, receipt.control, receipt.map}),
              2);
    EXPECT_EQ(Count("TCRefund where RecNum = ? and RecNumID = ?", {receipt.recNum, kRestPayee}), 0);
    EXPECT_EQ(RowsOf(receipt.recNum), vb::Currency::fromCents(5000));
    fixtures::CloseProgramDatabase();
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
    EXPECT_EQ(Count("TCRefund where RecNum = ? and Name = 'O''NEIL PAT' and RecNumID = 1 and DisbNum = 0",
                    {receipt.recNum}),
              1);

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
        EXPECT_EQ(RecordRefund(refund), c.status);
        EXPECT_EQ(Count("TCRefund"), 2); // the payee and the rest
    }
    other.Close();
    fixtures::CloseProgramDatabase();
}

// What a receipt's refund holds, read one way for the refund form, the
// verification and the refund distribution: the rest is its own row, never
// the Refund less the rows; a difference is only named, in every edition's table.
TEST(Refunds, TheRestIsItsOwnRowAndADifferenceIsOnlyNamed)
{
    using vb::Currency;
    struct Case {
        const char *recNum;
        std::optional<Currency> refund; // nullopt: stored Null
        std::optional<Currency> rest;   // the rest row; nullopt: none
        std::vector<std::optional<Currency>> payees;
        bool voided;
        Currency unrecorded, restLeft;
        int lastPayee;
        bool listed; // among the refunds not made up
    } cases[] = {
        {"201905150001", Currency::fromCents(5000), Currency::fromCents(5000), {}, false, Currency(),
         Currency::fromCents(5000), 0, false},
        {"201905150002", Currency::fromCents(5000), Currency::fromCents(3000), {Currency::fromCents(2000)}, false,
         Currency(), Currency::fromCents(3000), 1, false},
        // A file of an earlier build whose refund form was ended: named, no rest inferred.
        {"201905150003", Currency::fromCents(5000), std::nullopt, {Currency::fromCents(2000)}, false,
         Currency::fromCents(3000), Currency(), 1, true},
        {"201905150004", Currency::fromCents(5000), std::nullopt, {Currency::fromCents(7001)}, false,
         Currency::fromCents(-2001), Currency(), 1, true},
        {"201905150005", Currency::fromCents(5000), std::nullopt, {}, true, Currency::fromCents(5000), Currency(), 0,
         false}, // went with its void
        {"201905150006", std::nullopt, std::nullopt, {}, false, Currency(), Currency(), 0, false},
        {"201905150007", Currency::fromCents(1), std::nullopt, {std::nullopt}, false, Currency::fromCents(1),
         Currency(), 1, true},
        // Sums that a binary float would not keep to the cent.
        {"201905150008", *Currency::parse("0.3"), *Currency::parse("0.1"),
         {*Currency::parse("0.1"), *Currency::parse("0.1")}, false, Currency(), *Currency::parse("0.1"), 2, false},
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
            const auto add = [&](int id, const std::optional<Currency> &amount) {
                gcnWritable.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Refund, DisbNum) "
                                    "values (?, ?, 0, ?, ?, ?, 0)",
                                    {receipt.control, receipt.billNo, c.recNum, id,
                                     amount ? vb::Variant(*amount) : vb::Variant(vb::Null)});
            };
            if (c.rest)
                add(kRestPayee, c.rest);
            int id = 0;
            for (const std::optional<Currency> &row : c.payees)
                add(++id, row);
            if (c.voided)
                fixtures::AddVoid(gcnWritable, e, receipt, vb::Date::fromYMD(2019, 5, 16));
        }
        std::vector<std::string> listed;
        for (const RefundNotMadeUp &r : RefundsNotMadeUp())
            listed.push_back(r.refund.RecNum);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.recNum);
            const std::optional<SavedRefund> saved = RefundOfReceipt(c.recNum);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->Unrecorded(), c.unrecorded);
            EXPECT_EQ(saved->Rest, c.restLeft);
            EXPECT_EQ(saved->HasRest, c.rest.has_value());
            EXPECT_EQ(saved->LastPayee, c.lastPayee);
            EXPECT_EQ(saved->Voided, c.voided);
            EXPECT_EQ(saved->BillNo, "  123");
            EXPECT_EQ(std::find(listed.begin(), listed.end(), c.recNum) != listed.end(), c.listed);
        }
        EXPECT_FALSE(RefundOfReceipt("201905159999"));
        fixtures::CloseProgramDatabase();
    }
}

// Each payee takes its amount out of the rest in one unit of work: the rows
// make up the Refund after every step, and no more is given than the rest holds.
TEST(Refunds, EachPayeeMovesItsAmountOutOfTheRest)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    const fixtures::Receipt receipt = AddAReceiptWithARefund();
    Refund refund = PayeeOf(receipt, "DOE JANE");
    struct Step {
        long cents;
        RefundStatus status;
        long restAfter; // cents; 0: the rest row is gone
    } steps[] = {{5001, RefundStatus::MoreThanLeft, 5000}, {2000, RefundStatus::Recorded, 3000},
                 {3001, RefundStatus::MoreThanLeft, 3000}, {3000, RefundStatus::Recorded, 0},
                 {1, RefundStatus::MoreThanLeft, 0}};
    int payees = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.cents);
        refund.Amount = vb::Currency::fromCents(s.cents);
        EXPECT_EQ(RecordRefund(refund), s.status);
        payees += s.status == RefundStatus::Recorded;
        EXPECT_EQ(Count("TCRefund where RecNumID > 0"), payees);
        EXPECT_EQ(Count("TCRefund where RecNumID = -1"), s.restAfter ? 1 : 0);
        EXPECT_EQ(RefundOfReceipt(receipt.recNum)->Rest, vb::Currency::fromCents(s.restAfter));
        EXPECT_EQ(RowsOf(receipt.recNum), vb::Currency::fromCents(5000));
    }
    fixtures::CloseProgramDatabase();
}

// Two windows (or programs) that counted the same rows: each payee is numbered
// after the rows there when it records, never refused by the row's key.
TEST(Refunds, APayeeNumberTakenMeanwhileGivesTheNextOne)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    const fixtures::Receipt receipt = AddAReceiptWithARefund();
    for (const char *name : {"DOE JANE", "ROE RICHARD"}) {
        Refund refund = PayeeOf(receipt, name);
        refund.Amount = vb::Currency::fromCents(2500);
        EXPECT_EQ(RecordRefund(refund), RefundStatus::Recorded) << name;
    }
    EXPECT_EQ(Count("TCRefund where RecNum = ? and RecNumID = 1 and Name = 'DOE JANE'", {receipt.recNum}), 1);
    EXPECT_EQ(Count("TCRefund where RecNum = ? and RecNumID = 2 and Name = 'ROE RICHARD'", {receipt.recNum}), 1);
    EXPECT_FALSE(RefundOfReceipt(receipt.recNum)->HasRest);
    fixtures::CloseProgramDatabase();
}

// What a receipt's rows leave of its Refund is given out only by the
// collector's choice, once, and never where a row without a receipt number for
// the bill may already be it.
TEST(Refunds, ADifferenceBecomesTheOwnersRestOnceAndNeverBesideARowWithoutItsReceipt)
{
    const OwnerAddress owner{"SMITH JOHN", "1 MAIN ST", "", "YORK", "PA", "17401", ""};
    struct Case {
        const char *name;
        bool rowWithoutReceipt, voided;
        DifferenceStatus first;
    } cases[] = {
        {"a killed refund of an earlier build", false, false, DifferenceStatus::Recorded},
        {"a row of the bill without its receipt number", true, false, DifferenceStatus::RowsWithoutReceipt},
        {"voided", false, true, DifferenceStatus::Voided},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDatabase db{Edition::County};
        fixtures::OpenProgramDatabase(db.connectionString());
        fixtures::Receipt receipt;
        receipt.recNum = "201905150001";
        receipt.amounts = {{"Refund", vb::Currency::fromCents(5000)}};
        fixtures::AddReceipt(gcnWritable, Edition::County, receipt);
        gcnWritable.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Refund, DisbNum) "
                            "values (?, ?, 0, ?, 1, 20, 0)",
                            {receipt.control, receipt.billNo, c.rowWithoutReceipt ? vb::Variant(vb::Null)
                                                                                  : vb::Variant(receipt.recNum)});
        if (c.voided)
            fixtures::AddVoid(gcnWritable, Edition::County, receipt, vb::Date::fromYMD(2019, 5, 16));
        EXPECT_EQ(RecordDifferenceAsRest(receipt.recNum, owner), c.first);
        if (c.first == DifferenceStatus::Recorded) {
            EXPECT_EQ(RefundOfReceipt(receipt.recNum)->Rest, vb::Currency::fromCents(3000));
            EXPECT_EQ(RowsOf(receipt.recNum), vb::Currency::fromCents(5000));
            EXPECT_EQ(RecordDifferenceAsRest(receipt.recNum, owner), DifferenceStatus::NothingToGive);
            EXPECT_TRUE(RefundsNotMadeUp().empty());
        } else {
            EXPECT_EQ(Count("TCRefund"), 1);
        }
        fixtures::CloseProgramDatabase();
    }
}

// Apply Refunds' hold on a receipt is seen by another opening, of this program
// or another, and goes when it is let go.
TEST(Refunds, AHoldOnAReceiptIsSeenElsewhereUntilLetGo)
{
    fixtures::TempDatabase db{Edition::County};
    fixtures::OpenProgramDatabase(db.connectionString());
    EXPECT_EQ(RefundHold::Look("201905150001").state, db::HoldState::Free);
    RefundHold hold = RefundHold::Take("201905150001");
    ASSERT_TRUE(hold.Held());
    EXPECT_EQ(RefundHold::Look("201905150001").state, db::HoldState::Held);
    EXPECT_EQ(RefundHold::Look("201905150002").state, db::HoldState::Free);
    EXPECT_FALSE(RefundHold::Take("201905150001").Held());
    hold.Release();
    EXPECT_EQ(RefundHold::Look("201905150001").state, db::HoldState::Free);
    fixtures::CloseProgramDatabase();
}

} // namespace
} // namespace ledger
