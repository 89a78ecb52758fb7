// A bill whose stored amounts hold fractions of a cent (another tool's write:
// the amount columns keep four decimals and their CHECK admits them) is paid as
// the payment form shows it, in every program, period and installment, and by
// the mortgage-company update: the amount proposed is taken at the first
// Accept, and the receipt holds whole cents that add up to the amount paid,
// each levy's face the bill's face to the cent its box shows.
//
// The class is every amount column of TCMaster in the program's schema: each
// is set to a value between cents, and each is either read by the payment
// (the levies' face, discount and penalty, the installments and their penalty
// amounts) or named below as read by no payment.
#include "MortgageEntry.h"
#include "PaymentEntry.h"

#include "bills/frmMortgageCompanies.h"
#include "payments/frmReceivePayment.h"
#include "school/bills/frmMortgageCompanies.h"
#include "school/payments/frmReceivePayment.h"
#include "school_interim/frmReceivePayment.h"

#include "core/WritableDatabase.h"
#include "ledger/TaxingBodies.h"
#include "tools/Schema.h"

#include "db/Recordset.h"
#include "vb/Currency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using core::gcnWritable;
using vb::Currency;

using namespace faults;
using namespace forms;

namespace {

// Amount columns of a bill that no payment reads, with the reason.
// The school's exclusion amounts: the bill and the adjustment print and keep
// them; the levies' amounts the payment reads already have them taken off.
const std::set<std::string> kReadByNoPayment = {"ExcFace", "DExcFace", "PExcFace", "HSReduction", "FSReduction"};

// Between cents: a half cent up, just under it down, a hundredth of a cent
// short of the next dollar, and a half cent alone.
const char *const kBetweenCents[] = {"511.235", "511.2349", "99999.9999", "0.005", "12.3451", "0.0049"};

Currency Money(const std::string &text) { return *Currency::parse(text); }

std::vector<std::string> AmountColumns(Edition e)
{
    std::vector<std::string> columns;
    for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable("TCMaster"), e))
        if (c.kind == setup::Kind::Currency)
            columns.push_back(c.name);
    return columns;
}

std::vector<std::string> ReadByPayment(Edition e)
{
    std::vector<std::string> read;
    const bool county = e == Edition::County || e == Edition::CountyInterim1;
    auto levies = [&](const auto &bodies) {
        for (const ledger::BodyColumns &b : bodies)
            for (const char *c : {b.face, b.discount, b.penalty})
                read.push_back(c);
    };
    if (county)
        levies(ledger::kCountyBodies);
    else
        levies(ledger::kSchoolLevyColumns);
    if (e == Edition::School)
        for (const char *c : {"Payment1", "Payment2", "Payment3", "PenPayment1", "PenPayment2", "PenPayment3"})
            read.push_back(c);
    return read;
}

// Every amount column of the bill between cents, each its own value of the
// table (`shift` turns which column takes which); the first installment keeps
// no penalty amount, as the programs write it.
void BetweenCents(Session &run, const std::string &bill, int shift)
{
    const Edition e = run.database.edition();
    const std::vector<std::string> columns = AmountColumns(e), read = ReadByPayment(e);
    for (const std::string &c : columns)
        EXPECT_TRUE(std::count(read.begin(), read.end(), c) || kReadByNoPayment.count(c))
            << c << " is an amount column neither read by the payment nor named as read by none";
    const int n = int(std::size(kBetweenCents));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string value = columns[i] == "PenPayment1" ? "0" : kBetweenCents[(int(i) + shift) % n];
        // An installment under half a cent shows as $.00: nothing to pay by it
        // (a first one makes the bill one paid only in full, as the whole-bill cases are).
        if (columns[i].find("Payment") != std::string::npos && columns[i] != "PenPayment1" &&
            Money(value).toCents().isZero())
            value = kBetweenCents[0];
        run.Execute("Update TCMaster set " + columns[i] + " = " + value + " where BillNo = ?", {bill});
    }
}

// The receipt of the bill: each amount column a whole number of cents, the
// levies' amounts adding up to `paid`, and for a payment of the whole bill each
// face the bill's to the cent.
void ExpectReceiptInCents(Edition e, const std::string &bill, Currency paid, bool whole)
{
    const bool county = e == Edition::County || e == Edition::CountyInterim1;
    db::Recordset receipt, stored;
    receipt.Open("Select * from TCReceipt where BillNo = ?", gcnWritable, {bill});
    ASSERT_FALSE(receipt.Eof()) << "no receipt";
    stored.Open("Select * from TCMaster where BillNo = ?", gcnWritable, {bill});
    Currency sum;
    auto levies = [&](const auto &amounts) {
        for (const char *c : amounts) {
            const Currency v = receipt[c].money();
            EXPECT_EQ(v.toString(), v.toCents().toString()) << c;
            sum += v;
        }
    };
    if (county)
        levies(ledger::kCountyReceiptAmounts);
    else
        levies(ledger::kSchoolReceiptAmounts);
    EXPECT_EQ(sum.toString(), paid.toString()) << "what the receipt's levies come to";
    if (!whole)
        return;
    const auto &faces = county ? std::vector<const char *>(ledger::kCountyReceiptAmounts.begin(),
                                                           ledger::kCountyReceiptAmounts.end())
                               : std::vector<const char *>(ledger::kSchoolReceiptAmounts.begin(),
                                                           ledger::kSchoolReceiptAmounts.end());
    for (std::size_t i = 0; i < faces.size(); i += 3)
        EXPECT_EQ(receipt[faces[i]].money().toString(), stored[faces[i]].money().toCents().toString()) << faces[i];
}

struct CentsCase {
    const char *name;
    Edition edition;
    const char *bill;   // as typed
    const char *date;   // received
    std::vector<int> ticked; // installments ticked (1-based); none: the whole bill
    const char *paidInstallments = ""; // Pay1Flag.. already stored, with PayFlag 'I'
};

template <class Form>
void PayAsProposed(const CentsCase &c, int shift)
{
    SCOPED_TRACE(std::string(c.name) + ", values from " + kBetweenCents[shift]);
    fixtures::TempDatabase database(c.edition, 3);
    StartAfresh(c.edition);
    Action a;
    a.edition = c.edition;
    a.answers = {{"Do you want", vbYes}};
    std::string shown;
    a.prepare = [&](Session &run) {
        OneBillDue(run);
        const std::string bill = std::string(5 - std::string(c.bill).size(), ' ') + c.bill;
        BetweenCents(run, bill, shift);
        if (*c.paidInstallments) {
            run.Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = ?, Pay2Flag = ?, Pay3Flag = ? where BillNo = ?",
                        {std::string(1, c.paidInstallments[0]), std::string(1, c.paidInstallments[1]),
                         std::string(1, c.paidInstallments[2]), bill});
        }
        Form &form = OpenForAccept<Form>(run);
        run.Retype(form.txtDate, c.date);
        run.driver.Tab();
        LookUpPaidBill<Form>(run, c.bill);
        if constexpr (requires { form.chkPay1; }) {
            // The ticks the case names and no other (the form may have ticked the next unpaid one).
            CheckBox *boxes[] = {&form.chkPay1, &form.chkPay2, &form.chkPay3};
            auto wanted = [&](int n) { return std::count(c.ticked.begin(), c.ticked.end(), n) > 0; };
            for (int n = 3; n >= 1; --n)
                if (boxes[n - 1]->Value() && !wanted(n))
                    run.driver.Click(*boxes[n - 1]);
            for (int n = 1; n <= 3; ++n)
                if (!boxes[n - 1]->Value() && wanted(n))
                    run.driver.Click(*boxes[n - 1]);
        }
        shown = form.txtAmount.Text();
        TypePayment<Form>(run, shown);
    };
    ActionRun one(a, database);
    one.Press();
    EXPECT_TRUE(one.dialogs.Saw("Payment Received")) << one.dialogs.Said();
    EXPECT_FALSE(one.dialogs.Saw("The amounts due have changed")) << one.dialogs.Said();
    const std::string bill = std::string(5 - std::string(c.bill).size(), ' ') + c.bill;
    ExpectReceiptInCents(c.edition, bill, Money(shown), c.ticked.empty());
    gcnWritable.Close();
}

const char *kDiscount = "04/15/2019", *kFace = "05/15/2019", *kPenalty = "07/15/2019";

TEST(AmountsBetweenCents, EveryProgramPeriodAndInstallmentPaysTheAmountShown)
{
    const CentsCase county[] = {
        {"county discount", Edition::County, "2", kDiscount, {}},
        {"county face", Edition::County, "2", kFace, {}},
        {"county penalty", Edition::County, "2", kPenalty, {}},
        {"county interim discount", Edition::CountyInterim1, "2", kDiscount, {}},
        {"county interim face", Edition::CountyInterim1, "2", kFace, {}},
        {"county interim penalty", Edition::CountyInterim1, "2", kPenalty, {}},
    };
    const CentsCase school[] = {
        {"school discount", Edition::School, "2", kDiscount, {}},
        {"school face", Edition::School, "2", kFace, {}},
        {"school penalty", Edition::School, "2", kPenalty, {}},
        {"school installment 1", Edition::School, "1", kFace, {1}},
        {"school installments 1 and 2", Edition::School, "1", kFace, {1, 2}},
        {"school installments 1 to 3", Edition::School, "1", kFace, {1, 2, 3}},
        // Past the second due date, the first paid: the second with its penalty.
        {"school installment 2 late", Edition::School, "1", "08/15/2019", {2}, "F  "},
        {"school installments 2 late and 3", Edition::School, "1", "08/15/2019", {2, 3}, "F  "},
    };
    const CentsCase interims[] = {
        {"school interim discount", Edition::SchoolInterim1, "2", kDiscount, {}},
        {"school interim face", Edition::SchoolInterim1, "2", kFace, {}},
        {"school interim penalty", Edition::SchoolInterim1, "2", kPenalty, {}},
        {"school interim 2 face", Edition::SchoolInterim2, "2", kFace, {}},
    };
    for (int shift = 0; shift < int(std::size(kBetweenCents)); ++shift) {
        for (const CentsCase &c : county)
            PayAsProposed<frmReceivePayment>(c, shift);
        for (const CentsCase &c : school)
            PayAsProposed<school::frmReceivePayment>(c, shift);
        for (const CentsCase &c : interims)
            PayAsProposed<school_interim::frmReceivePayment>(c, shift);
    }
}

// The mortgage companies' file pays the amounts due as the form shows them,
// 98.00 and 9.80 in the discount period, on bills whose stored amounts lie
// between cents: both are posted, each receipt adding up to what the file paid.
template <class Open>
void PostedBetweenCents(Edition e, Open open)
{
    SCOPED_TRACE(int(e));
    fixtures::TempDatabase database(e, 3);
    StartAfresh(e);
    Action a;
    a.edition = e;
    a.prepare = [&](Session &run) {
        open(run);
        const bool county = e == Edition::County || e == Edition::CountyInterim1;
        const char *set = county ? "County = %1, DCounty = %2, PCounty = %3" : "School = %1, SDiscount = %2, SPenalty = %3";
        auto amounts = [&](const char *face, const char *discount, const char *penalty) {
            std::string sql = set;
            sql.replace(sql.find("%1"), 2, face);
            sql.replace(sql.find("%2"), 2, discount);
            sql.replace(sql.find("%3"), 2, penalty);
            return "Update TCMaster set " + sql;
        };
        run.Execute(amounts("100.0049", "97.995", "110.0051") + " where BillNo = '    1'");
        run.Execute(amounts("10.0049", "9.7951", "11.0049") + " where BillNo = '    2'");
    };
    a.act = [](Session &run) { run.driver.Click(*run.button); };
    ActionRun one(a, database);
    one.Press();
    EXPECT_TRUE(one.dialogs.Saw("Update Complete")) << one.dialogs.Said();
    ExpectReceiptInCents(e, "    1", Money("98.00"), true);
    ExpectReceiptInCents(e, "    2", Money("9.80"), true);
    gcnWritable.Close();
}

TEST(AmountsBetweenCents, TheMortgageUpdatePostsTheAmountsShown)
{
    PostedBetweenCents(Edition::County, MortgageFileUpToAccept<frmMortgageCompanies>);
    PostedBetweenCents(Edition::School, SchoolMortgageFileUpToUpdate);
}

} // namespace
