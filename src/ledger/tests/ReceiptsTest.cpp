/*
 * Checks that a payment is recorded as one unit: the flags on the bill in TCMaster, the row in
 * TCReceipt and the counter in TCReceiptNum change together or not at all. RecordReceipt writes a
 * filled-in receipt directly, while RecordPayment first compares what the form showed with the
 * bill on file and may refuse. QuoteSchoolDue gives the school amount due that such a payment must
 * match. The suites run by edition, because county and school databases differ in their columns
 * and rules. The ledger calls take no connection, so the program database has to be open before
 * them.
 */
#include "ledger/Receipts.h"

#include "ledger/StoredFlags.h"
#include "ledger/TaxingBodies.h"

#include "core/WritableDatabase.h"

#include "core/Database.h"

#include "OpenDatabase.h"
#include "TempDatabase.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

using fixtures::Count;
using fixtures::Execute;
using fixtures::Value;
using vb::Currency;

// A receipt of bill "    1" as the forms fill in its leading columns.
Receipt ReceiptOfBillOne(const std::string &payFlag)
{
    Receipt r;
    r.Control = std::string("000001");
    // The leading blanks are part of the value: the queries in these tests find the bill by the
    // same five characters.
    r.BillNo = std::string("    1");
    r.AdjNo = 0;
    r.Name = std::string("SMITH JOHN");
    r.Map = std::string("01-02-003");
    r.RDate = std::string("03/01/2019");
    r.Payor = std::string("SMITH");
    r.Checknum = std::string("1001");
    // The flag is both what the receipt row stores and what the bill's PayFlag becomes. Amounts
    // and BillFlags stay empty for the test to fill.
    r.PayFlag = payFlag;
    return r;
}

// Base of the edition suites; the parameter chooses which edition's database is made. Tests
// written on this class itself run for county and school alike.
class Receipts : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override
    {
        // Comes first because Execute takes no connection and works on the program database opened
        // here.
        fixtures::OpenProgramDatabase(db.connectionString());
        // Marks all bills unpaid, so that a later count over the whole table shows whether a
        // payment touched any bill but its own.
        Execute("Update TCMaster set PayFlag = ' '");
        Execute("Delete from TCReceipt");
        // A known start: the next number ends in 0041 and leaves 42, while a refusal must leave
        // 41.
        Execute("Update TCReceiptNum set ReceiptNum = 41");
    }
    // Runs before the fixture's members are destroyed, so the program lets go of the database
    // before the temporary one goes away.
    void TearDown() override { fixtures::CloseProgramDatabase(); }

    // The number carries the day of recording and not the receipt's RDate, which is in 2019 here.
    std::string Today() const { return vb::Format(vb::Variant(vb::Date::today()), "yyyymmdd"); }
    db::Recordset Written() { return fixtures::Query("Select * from TCReceipt"); }

    fixtures::TempDatabase db{GetParam()};
};

// The subclasses add nothing; they let each group of tests be instantiated with its own editions.
class CountyReceipts : public Receipts {};
class SchoolReceipts : public Receipts {};

TEST_P(CountyReceipts, TheFlagTheNumberAndEveryBodysColumnsGoTogether)
{
    Receipt r = ReceiptOfBillOne("D");
    // The cents differ by body, so amounts written to the wrong body's columns would show: body 2
    // gets a face of 100.02 and a discount of -2.02.
    for (int b = 0; b < kBodies; ++b) {
        r.Amounts.push_back({kCountyBodies[b].face, Currency::fromCents(10000 + b)});
        r.Amounts.push_back({kCountyBodies[b].discount, Currency::fromCents(-200 - b)});
        r.Amounts.push_back({kCountyBodies[b].penalty, Currency()});
    }
    r.Overage = Currency::fromCents(150);

    const std::optional<std::string> number = RecordReceipt(r);
    // An assertion that stops the test, since the number is dereferenced further down.
    ASSERT_EQ(number, Today() + "0041");
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    1'").text(), "D");
    EXPECT_EQ(Value("Select count(*) from TCMaster where PayFlag = 'D'").toLong(), 1) << "only the bill paid";
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 42);

    db::Recordset row = Written();
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row["Recnum"].text(), *number);
    for (const auto &[column, value] : {std::pair{"Control", "000001"}, std::pair{"BillNo", "    1"},
                                        std::pair{"Name", "SMITH JOHN"}, std::pair{"Map", "01-02-003"},
                                        std::pair{"Payor", "SMITH"}, std::pair{"Checknum", "1001"}})
        EXPECT_EQ(row[column].text(), value) << column;
    EXPECT_EQ(row["AdjNo"].toLong(), 0);
    EXPECT_EQ(vb::Format(row["RDate"], "mm/dd/yyyy"), "03/01/2019");
    // Reads back by the same column table that filled the receipt, so each body's three amounts
    // are checked under their own names.
    for (int b = 0; b < kBodies; ++b) {
        SCOPED_TRACE(kCountyBodies[b].face);
        EXPECT_EQ(row[kCountyBodies[b].face].money(), Currency::fromCents(10000 + b));
        EXPECT_EQ(row[kCountyBodies[b].discount].money(), Currency::fromCents(-200 - b));
        EXPECT_EQ(row[kCountyBodies[b].penalty].money(), Currency());
    }
    EXPECT_EQ(row["Overage"].money(), Currency::fromCents(150));
    // Refund was never set on the receipt, and it reads back as zero.
    EXPECT_EQ(row["Refund"].money(), Currency());
    EXPECT_EQ(row["PayFlag"].text(), "D");
    EXPECT_EQ(row["DisbNum"].text(), "      ") << "not yet distributed";
}

TEST_P(CountyReceipts, ABillChangedSinceItWasShownGetsNothingAndSpendsNoNumber)
{
    // Shown paid at a discount, on file unpaid: not the bill the collector saw.
    PaymentRequest request;
    request.receipt = ReceiptOfBillOne("F");
    // The bill's PayFlag on file is a blank from SetUp, so this one difference is enough for
    // BillChanged.
    request.shown.payFlag = "D";
    request.period = 'F';
    const PaymentResult result = RecordPayment(request, kCountyPayment);
    EXPECT_EQ(result.refusal, PaymentRefusal::BillChanged);
    // A refusal is told by its reason together with an empty number; it does not throw, unlike the
    // failed write in the next test.
    EXPECT_EQ(result.receiptNumber, "");
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(Value("Select count(*) from TCMaster where PayFlag = 'F'").toLong(), 0);
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 41);
}

TEST_P(CountyReceipts, AFailureLeavesTheBillUnpaidAndTheCounterWhereItWas)
{
    Receipt r = ReceiptOfBillOne("F");
    // A column the table does not have makes writing the receipt fail. Whatever had been done by
    // then to the bill's flag or the counter must be undone, which the two checks after the throw
    // confirm.
    r.Amounts.push_back({"NoSuchColumn", Currency()});
    EXPECT_THROW(RecordReceipt(r), vb::Error);
    EXPECT_EQ(Value("Select count(*) from TCMaster where PayFlag = 'F'").toLong(), 0);
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 41);

}

INSTANTIATE_TEST_SUITE_P(Editions, CountyReceipts, ::testing::Values(Edition::County, Edition::CountyInterim1));

TEST_P(SchoolReceipts, WholeBillPaymentsCarryTheSchoolColumns)
{
    Receipt r = ReceiptOfBillOne("P");
    // School amounts go in by column name, in two groups of amount, discount and penalty: School
    // with its S columns and School1 with its S1 columns.
    r.Amounts = {{"School", Currency::fromCents(100000)}, {"SDiscount", Currency()},
                 {"SPenalty", Currency::fromCents(10000)}, {"School1", Currency::fromCents(5000)},
                 {"S1Discount", Currency()},               {"S1Penalty", Currency::fromCents(500)}};
    // A negative refund, to show that the sign is kept: -0.25 goes in and -0.25 is read back.
    r.Refund = Currency::fromCents(-25);
    // RecordReceipt returns an optional; without a number there may be no row to read, so the test
    // stops here.
    ASSERT_TRUE(RecordReceipt(r));
    db::Recordset row = Written();
    EXPECT_EQ(row["School"].money(), Currency::fromCents(100000));
    EXPECT_EQ(row["SPenalty"].money(), Currency::fromCents(10000));
    EXPECT_EQ(row["S1Penalty"].money(), Currency::fromCents(500));
    EXPECT_EQ(row["Refund"].money(), Currency::fromCents(-25));
    EXPECT_EQ(row["PayFlag"].text(), "P");
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    1'").text(), "P");
}

INSTANTIATE_TEST_SUITE_P(Editions, SchoolReceipts,
                         ::testing::Values(Edition::School, Edition::SchoolInterim1, Edition::SchoolInterim2));

// The ledger's own re-check of what Accept decided: an amount due other than
// what the bill as it stands asks in the period is refused in every edition,
// with nothing written and no number spent.
TEST_P(Receipts, AnAmountDueTheBillNoLongerAsksIsRefused)
{
    // The flags on file and the flags shown are made to agree, so the refusal can come only from
    // the amount and not from a changed bill.
    Execute("Update TCMaster set AdjFlag = ' ' where BillNo = '    1'");
    // The payment date used below, 1 March 2019, falls after the discount date and before the
    // penalty date, which makes 'F' the right period.
    Execute("Update Millfile set DiscDate = '2019-02-01', PenDate = '2019-06-01', Tolerance = 0");
    PaymentRequest request;
    request.receipt = ReceiptOfBillOne("D");
    request.shown.adjFlag = " ";
    request.shown.payFlag = " ";
    db::Recordset bill = fixtures::Query("Select * from TCMaster where BillNo = '    1'");
    // Not every edition has the installment flag columns, so each is looked up first; n = 0 stands
    // for Pay1Flag. Where a column is absent the shown flag keeps its default.
    for (int n = 0; n < kInstallments; ++n)
        if (const std::string column = "Pay" + std::to_string(n + 1) + "Flag"; bill.HasField(column))
            request.shown.payNFlags[n] = bill[column].text();
    bill.Close();
    request.received = vb::Date::fromYMD(2019, 3, 1);
    request.period = 'F';
    request.amountDue = Currency(); // the bill asks its face
    const bool county = GetParam() == Edition::County || GetParam() == Edition::CountyInterim1;
    // The second member says whether the edition takes installments: of the school editions here,
    // only Edition::School does.
    const PaymentEdition edition =
        county ? kCountyPayment : PaymentEdition{PaymentRule::School, GetParam() == Edition::School};

    // The refusal must be AmountsChanged and not just any: the bill, the dates and the period all
    // agree, and only the zero amount is wrong.
    EXPECT_EQ(RecordPayment(request, edition).refusal, PaymentRefusal::AmountsChanged);
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    1'").text(), " ");
    EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 41);
}

// A bill paid in full in any period or exonerated, its PayFlag stored as a
// small letter or with a blank beside it (a file of an earlier set-up), reads
// as paid at the lookup and at the payment's re-check alike, in every edition:
// no second receipt, no number spent, the flag left as it was.
TEST_P(Receipts, ABillPaidOrExoneratedInAnyShapeIsNotPaidAgain)
{
    // Set on the writable connection so that the next updates can store flags the table's own
    // checks might turn down, such as a small letter.
    core::gcnWritable.ExecuteNative("PRAGMA ignore_check_constraints = ON");
    const bool county = GetParam() == Edition::County || GetParam() == Edition::CountyInterim1;
    const PaymentEdition edition =
        county ? kCountyPayment : PaymentEdition{PaymentRule::School, GetParam() == Edition::School};
    Execute("Update Millfile set DiscDate = '2019-02-01', PenDate = '2019-06-01', Tolerance = 0");
    // Four letters in three shapes each: for "D" they are "d", " D" and "D ". Every pass
    // overwrites the flag of the same bill, so no pass depends on the one before.
    for (const char *letter : {"D", "F", "P", "X"})
        for (const std::string &stored : {std::string(1, char(letter[0] - 'A' + 'a')), std::string(" ") + letter,
                                          std::string(letter) + " "}) {
            SCOPED_TRACE("[" + stored + "]");
            Execute("Update TCMaster set PayFlag = ? where BillNo = '    1'", {stored});
            db::Recordset bill = fixtures::Query("Select * from TCMaster where BillNo = '    1'");
            PaymentRequest request;
            request.receipt = ReceiptOfBillOne("F");
            // What the form read at the lookup, by the one rule.
            request.shown.payFlag = flag::Letter(bill["PayFlag"]);
            // The other flags are copied from the file as well, so the form's view matches the
            // bill and the refusal does not rest on a flag left unfilled.
            request.shown.adjFlag = flag::Letter(bill["AdjFlag"]);
            for (int n = 0; n < kInstallments; ++n)
                if (const std::string column = "Pay" + std::to_string(n + 1) + "Flag"; bill.HasField(column))
                    request.shown.payNFlags[n] = flag::Letter(bill[column]);
            bill.Close();
            // Lookup side of the rule: all three shapes must come down to the bare capital letter.
            EXPECT_EQ(request.shown.payFlag, letter);
            request.received = vb::Date::fromYMD(2019, 3, 1);
            request.period = 'F';
            // Any reason for refusing will do here; what counts is that no receipt is made, as the
            // checks after it confirm.
            EXPECT_NE(RecordPayment(request, edition).refusal, PaymentRefusal::None);
            EXPECT_EQ(Count("TCReceipt"), 0);
            // Compared with the raw stored text and not the letter read from it, so a tidied-up
            // flag would fail too.
            EXPECT_EQ(Value("Select PayFlag from TCMaster where BillNo = '    1'").text(), stored);
            EXPECT_EQ(Value("Select ReceiptNum from TCReceiptNum").toLong(), 41);
        }
}

INSTANTIATE_TEST_SUITE_P(Editions, Receipts,
                         ::testing::Values(Edition::County, Edition::CountyInterim1, Edition::School,
                                           Edition::SchoolInterim1, Edition::SchoolInterim2));

// The payment form's early quote (on the dates it read at the lookup) and the
// payment's re-check (on the Millfile row as it stands) are one function: on the
// same dates they quote alike, the payment takes that quote, and each refuses a
// bill changed since; only the re-check judges the row's dates.
class SchoolQuotes : public Receipts {};

// Quotes the same bill twice, once on the row's dates and once on the form's, then breaks the
// row's dates to tell the two apart, pays with the form's quote, and quotes again on the paid
// bill.
TEST_P(SchoolQuotes, TheFormsQuoteIsWhatThePaymentReChecks)
{
    Execute("Update TCMaster set AdjFlag = ' ' where BillNo = '    1'");
    Execute("Update Millfile set DiscDate = '2019-02-01', PenDate = '2019-06-01', Tolerance = 0");
    // Decides for the whole test whether installments are in play, in both quotes and in the
    // payment.
    const bool installments = GetParam() == Edition::School;
    SchoolQuoteRequest q;
    q.billNo = "    1";
    q.shown.adjFlag = " ";
    q.shown.payFlag = " ";
    db::Recordset bill = fixtures::Query("Select * from TCMaster where BillNo = '    1'");
    for (int n = 0; n < kInstallments; ++n)
        if (const std::string column = "Pay" + std::to_string(n + 1) + "Flag"; bill.HasField(column))
            q.shown.payNFlags[n] = bill[column].text();
    bill.Close();
    q.received = vb::Date::fromYMD(2019, 3, 1);
    q.installments = installments;
    db::Recordset millfile = fixtures::Query("Select * from Millfile");
    // No terms are set in q, so this quote takes its dates from the Millfile row, as the payment's
    // re-check does.
    const SchoolQuote fromRow = QuoteSchoolDue(q, millfile);
    ASSERT_EQ(fromRow.refusal, QuoteRefusal::None);
    EXPECT_EQ(fromRow.period, 'F');
    EXPECT_GT(fromRow.money.AmountDue, Currency());

    // The same request with terms set, which makes the quote use those dates in place of the
    // row's. They equal the row's dates here, so both quotes must agree on period and amount.
    SchoolQuoteRequest asShown = q;
    asShown.terms = SchoolTerms{vb::Date::fromYMD(2019, 2, 1), vb::Date::fromYMD(2019, 6, 1),
                                installments ? ledger::due::DueDatesOf(millfile).dates
                                             : ledger::due::InstallmentDates{}};
    const SchoolQuote fromForm = QuoteSchoolDue(asShown, millfile);
    ASSERT_EQ(fromForm.refusal, QuoteRefusal::None);
    EXPECT_EQ(fromForm.period, fromRow.period);
    EXPECT_EQ(fromForm.money.AmountDue, fromRow.money.AmountDue);

    // The row's dates Null: the form's quote stands on its own dates, the re-check refuses.
    Execute("Update Millfile set DiscDate = Null");
    // Queried again because the recordset in hand was read before the update.
    millfile = fixtures::Query("Select * from Millfile");
    EXPECT_EQ(QuoteSchoolDue(q, millfile).refusal, QuoteRefusal::DatesUnusable);
    EXPECT_EQ(QuoteSchoolDue(asShown, millfile).refusal, QuoteRefusal::None);
    // The date is put back before paying, because RecordPayment judges the row's dates and would
    // otherwise refuse.
    Execute("Update Millfile set DiscDate = '2019-02-01'");
    millfile.Close();

    PaymentRequest request;
    request.receipt = ReceiptOfBillOne("F");
    request.shown = q.shown;
    request.received = q.received;
    // Period and amount come from the form's quote, so an accepted payment proves that the
    // re-check reached the same figures.
    request.period = fromForm.period;
    request.amountDue = fromForm.money.AmountDue;
    EXPECT_EQ(RecordPayment(request, {PaymentRule::School, installments}).refusal, PaymentRefusal::None);
    EXPECT_EQ(Count("TCReceipt"), 1);

    // Paid now: both quote a bill changed since it was shown.
    millfile = fixtures::Query("Select * from Millfile");
    // The payment set the bill's PayFlag to "F" while q still shows a blank; bringing its own
    // dates does not spare the form's quote this check.
    EXPECT_EQ(QuoteSchoolDue(q, millfile).refusal, QuoteRefusal::BillChanged);
    EXPECT_EQ(QuoteSchoolDue(asShown, millfile).refusal, QuoteRefusal::BillChanged);
}

INSTANTIATE_TEST_SUITE_P(Editions, SchoolQuotes,
                         ::testing::Values(Edition::School, Edition::SchoolInterim1, Edition::SchoolInterim2));

// Stands outside the edition suites because it needs the installment columns of Edition::School,
// so it opens and closes the program database itself.
TEST(InstallmentReceipts, TheInstallmentsPaidAreFlaggedOnTheBillAndTheReceipt)
{
    fixtures::TempDatabase db{Edition::School};
    fixtures::OpenProgramDatabase(db.connectionString());
    Execute("Update TCMaster set PayFlag = ' ', Pay1Flag = ' ', Pay2Flag = ' ', Pay3Flag = ' '");
    Receipt r = ReceiptOfBillOne("I");
    // Three lists by installment: amounts paid, penalties and flags. The first is 40.00 at "D",
    // the second 30.00 with a 3.00 penalty at "P", and the third is unpaid with a blank flag.
    r.Amounts = InstallmentColumns({Currency::fromCents(4000), Currency::fromCents(3000), Currency()},
                                   {Currency(), Currency::fromCents(300), Currency()}, {"D", "P", " "});
    // These flags go to the bill, apart from the receipt's own columns. Only the installments paid
    // now are named, so Pay3Flag on the bill stays as it was.
    r.BillFlags = {{"Pay1Flag", std::string("D")}, {"Pay2Flag", std::string("P")}};
    ASSERT_TRUE(RecordReceipt(r));

    db::Recordset bill = fixtures::Query("Select * from TCMaster where BillNo = '    1'");
    // The bill's own flag becomes "I", while the separate flags tell which installments are paid.
    EXPECT_EQ(bill["PayFlag"].text(), "I");
    EXPECT_EQ(bill["Pay1Flag"].text(), "D");
    EXPECT_EQ(bill["Pay2Flag"].text(), "P");
    EXPECT_EQ(bill["Pay3Flag"].text(), " ") << "the third installment is still open";
    bill.Close();
    db::Recordset row = fixtures::Query("Select * from TCReceipt");
    EXPECT_EQ(row["Payment1"].money(), Currency::fromCents(4000));
    EXPECT_EQ(row["Payment2"].money(), Currency::fromCents(3000));
    EXPECT_EQ(row["PenPayment2"].money(), Currency::fromCents(300));
    EXPECT_EQ(row["Pay1Flag"].text(), "D");
    EXPECT_EQ(row["Pay2Flag"].text(), "P");
    EXPECT_EQ(row["Pay3Flag"].text(), " ");
    row.Close();
    // There is no TearDown here, so the program database is closed by hand before db is destroyed
    // at the end of the test.
    fixtures::CloseProgramDatabase();
}

} // namespace
} // namespace ledger
