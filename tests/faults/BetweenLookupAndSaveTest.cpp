// Another program on the same database between a form's lookup and its save:
// each write against each change that program can make meanwhile, made by a
// real second process on a connection of its own. Every cell is either refused
// with nothing written (the database as the other program left it, and the
// collector told why), or
// recorded as the bill stands, where nothing the collector decided on changed;
// the cell says which and why. Then every rate of the file changed under every
// edition's adjustment, exoneration and added bill, and two desks paying the
// same bills at once.
//
// Left out of this table, with the reason:
// - the unexoneration in any edition but the county's one cell: it puts back a
//   version as stored and works nothing out; its refusals are the county's;
// - the distribution of the school interim editions, and the reversal and the
//   refund distribution in the editions without a cell: one rule of the ledger
//   (Distributions.h) holds every edition's batches, and the county and school
//   cells stand for it; the further batch cells are in
//   distribution/tests/batches_since_read_test (another connection);
// - the distribution file and its transfer, the data file by mail: they change
//   no record; the transfer holds the file to its batch as it stands
//   (ledger/BatchStamps.h), in distribution/tests/transfer_test;
// - the interim editions' mortgage-company update: the county and school cells
//   stand for it, one MortgageForm reading each bill inside its unit of work;
// - the data verification beyond its one cell: distribution/tests/verify_test;
// - a restore: it replaces the file whole under the exclusive hold, checked in
//   distribution/tests/second_program_test and the restore tests;
// - the printer assignment: it decides on nothing it read (the three roles are
//   written as chosen), so another program's choice meanwhile is simply replaced;
// - the millage save and the change of address in the editions without a cell:
//   one MillageForm and one address form under every edition's, and the
//   millages' own cells in bills/tests/MillagesSinceReadTest.
#include "BillEntry.h"
#include "MortgageEntry.h"
#include "ProgramOpen.h"
#include "PaymentEntry.h"

#include "ChildProcess.h"
#include "EnvScope.h"
#include "Receipts.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "bills/frmMaintainMillages.h"
#include "bills/frmMortgageCompanies.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "distribution/frmDistributeReceipts.h"
#include "distribution/frmDistributeReceiptsReversal.h"
#include "distribution/frmDistributeRefunds.h"
#include "distribution/frmVerifyData.h"
#include "printing/Recording.h"
#include "school/distribution/frmDistributeReceipts.h"
#include "payments/frmReceivePayment.h"
#include "payments/frmRefund.h"
#include "payments/frmVoidReceipt.h"
#include "school/bills/frmAddressChange.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school/bills/frmMaintainMillages.h"
#include "school/payments/frmReceivePayment.h"
#include "school/payments/frmVoidReceipt.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"
#include "school_interim/bills/frmAddressChange.h"
#include "school_interim/utilities/frmMaintainMillages.h"
#include "school_interim/frmReceivePayment.h"
#include "school_interim/frmVoidReceipt.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "DatabaseFileCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <ostream>

#include <sys/wait.h>
#include <unistd.h>

using core::gcnWritable;
using distribution::frmDistributeReceipts;
using distribution::frmDistributeReceiptsReversal;
using distribution::frmDistributeRefunds;
using distribution::frmVerifyData;

using namespace faults;
using namespace forms;

namespace {

// The other program's statements, on its own connection to the file.
using Change = std::function<void(db::Connection &other)>;

Change Sql(std::string sql)
{
    return [sql](db::Connection &other) { other.ExecuteNative(sql); };
}

// The change made by another process: the program's connection stays as it is,
// and the other's locks are its own. Fails the test with what the other process
// met when it could not make its change.
void MadeBySecondProcess(const fixtures::TempDatabase &database, const Change &change)
{
    const std::string said = fixtures::OutputOfChild([&] {
        try {
            db::Connection other = database.open();
            change(other);
            other.Close();
            return std::string("changed");
        } catch (const std::exception &e) {
            return std::string("not changed: ") + e.what();
        }
    });
    EXPECT_EQ(said, "changed") << "the second process";
}

struct Cell {
    const char *write;
    const char *change;
    Edition edition;
    std::function<void(Session &)> prepare; // fixture and form, up to the press that writes
    Change other;
    // Empty: the change is made before the press; else while the question or
    // message starting so waits for the collector.
    std::string whenAsked;
    std::function<void(Session &)> press; // default: Session::Press
    bool recorded;                        // else refused with nothing written
    std::string said;                     // the start of what the collector reads
    std::function<void(Session &)> asItStands; // a recorded cell: what it recorded
    const char *why;
};


void PrintTo(const Cell &c, std::ostream *os) { *os << c.write << " / " << c.change << " / " << EditionName(c.edition); }

// The dialogs of the run, with the other program's change made while one waits.
class DialogsBetween : public RecordingDialogs {
public:
    std::string when;
    std::function<void()> meanwhile;
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        if (meanwhile && !when.empty() && prompt.rfind(when, 0) == 0) {
            auto change = std::move(meanwhile);
            meanwhile = nullptr;
            change();
        }
        return RecordingDialogs::MsgBox(prompt, style, title);
    }
};

const char *kBillTwo = "    2";

// ---------------------------------------------------------------- the writes' forms

void CountyPayment(Session &run, const char *amount)
{
    OneBillDue(run);
    EnterPayment<frmReceivePayment>(run, "2", amount);
}

void PayBillTwo(Session &run) { CountyPayment(run, "100.00"); }

// School bill 1 in installments, looked up; installment 1 ticked when asked.
void SchoolPayment(Session &run, bool firstInstallment)
{
    OneBillDue(run);
    OpenPayment<school::frmReceivePayment>(run);
    LookUpPaidBill<school::frmReceivePayment>(run, "1");
    auto &form = Instance<school::frmReceivePayment>();
    if (firstInstallment)
        run.driver.Click(form.chkPay1);
    TypePayment<school::frmReceivePayment>(run, firstInstallment ? "40.00" : "100.00");
}

// Receipt 201905150001 of bill 1 at face, with one undistributed refund row.
void VoidOfBillOne(Session &run)
{
    OneBillDue(run);
    ReceiptOf(run, "County", "Twp");
    run.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Name, Desc1, Refund, DisbNum, RDate) "
                "values ('000001', '    1', 0, '201905150001', 1, 'SMITH', 'OVERPAID', 2.5, 0, '05/16/2019')");
    auto &form = OpenForAccept<frmVoidReceipt>(run);
    run.driver.Type(form.txtRecnum, "201905150001");
    run.driver.Type(form.txtReason, "WRONG BILL");
    run.driver.Tab();
    run.driver.Tab();
}

// School receipt 201905150001 paying installment 1 of bill 1, on the void form.
void VoidOfInstallmentOne(Session &run)
{
    OneBillDue(run);
    run.Execute("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F' where BillNo = '    1'");
    fixtures::Receipt r;
    r.recNum = "201905150001";
    r.billNo = "    1";
    r.payor = "O";
    r.payFlag = "I";
    r.installmentFlags = "F  ";
    r.disbNum = "      ";
    r.amounts = {{"School", vb::Currency(40)}, {"Payment1", vb::Currency(40)}};
    fixtures::AddReceipt(gcnWritable, Edition::School, r);
    auto &form = OpenForAccept<school::frmVoidReceipt>(run);
    run.driver.Type(form.txtRecnum, "201905150001");
    run.driver.Type(form.txtReason, "WRONG BILL");
    run.driver.Tab();
    run.driver.Tab();
}

void AdjustBillOne(Session &run)
{
    BillsAtKnownRates(run);
    EnterAdjustment<frmAdjustTaxBill>(run, Adjust);
}

void AddBill(Session &run)
{
    BillsAtKnownRates(run);
    EnterAdjustment<frmAdjustTaxBill>(run, Add);
}

// The same steps on another edition's forms.
template <class Payment>
void PayBillTwoOn(Session &run, const char *amount = "100.00")
{
    OneBillDue(run);
    EnterPayment<Payment>(run, "2", amount);
}

template <class Void>
void VoidOfBillOneOn(Session &run)
{
    OneBillDue(run);
    const bool county = run.database.edition() == Edition::CountyInterim1;
    ReceiptOf(run, county ? "County" : "School", county ? "Twp" : "School1");
    auto &form = OpenForAccept<Void>(run);
    run.driver.Type(form.txtRecnum, "201905150001");
    run.driver.Type(form.txtReason, "WRONG BILL");
    run.driver.Tab();
    run.driver.Tab();
}

template <class Adjust>
void AdjustBillOneOn(Session &run)
{
    BillsAtKnownRates(run);
    EnterAdjustment<Adjust>(run, faults::Adjust);
}

// Batch #01 of 05/01/2019 the only one on file.
void BatchOneOnFile(Session &run)
{
    run.Execute("Delete from tbl_DisbDates");
    run.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (1, '2019-05-01')");
}

// Receipt 201905150001 undistributed, batch #01 of 05/01/2019 on file; the
// distribution form open with the next batch typed, Distribute the press.
template <class Distribute>
void DistributionOfBillOne(Session &run)
{
    OneBillDue(run);
    const bool county = run.database.edition() == Edition::County || run.database.edition() == Edition::CountyInterim1;
    ReceiptOf(run, county ? "County" : "School", county ? "Twp" : "School1");
    printing::InstallRecordingPrinters({{"Office Laser"}});
    run.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    BatchOneOnFile(run);
    auto &form = OpenForPress<Distribute>(run, &Distribute::cmdDistribute);
    form.txtDisbDate.SetText("");
    run.driver.Type(form.txtDisbDate, "05/20/2019");
    form.txtDisbNum.SetText("");
    run.driver.Type(form.txtDisbNum, "02");
}

// Batch #01 of 05/01/2019 holding receipt 201905150001; the reversal form open
// on it, Reverse the press.
void ReversalOfBatchOne(Session &run)
{
    OneBillDue(run);
    const bool county = run.database.edition() == Edition::County;
    ReceiptOf(run, county ? "County" : "School", county ? "Twp" : "School1");
    run.Execute("Update TCReceipt set DisbNum = '201901'");
    BatchOneOnFile(run);
    OpenForPress<frmDistributeReceiptsReversal>(run, &frmDistributeReceiptsReversal::cmdDistribute);
}

// One undistributed refund of receipt 201905150001; the refund distribution
// form open, its button the press, each refund asked about.
void RefundDistribution(Session &run)
{
    OneBillDue(run);
    const bool county = run.database.edition() == Edition::County || run.database.edition() == Edition::CountyInterim1;
    ReceiptOf(run, county ? "County" : "School", county ? "Twp" : "School1");
    run.Execute("Delete from TCRefund");
    run.Execute("Insert into TCRefund (Control, BillNo, AdjNo, RecNum, RecNumID, Map, Name, Addr1, City, State, "
                "ZipCode, Refund, DisbNum, Desc1) values ('000001', '    1', 0, '201905150001', 1, '01-001', 'PAYEE', "
                "'1 MAIN ST', 'VALCREST', 'PA', '17401', 12.5, 0, 'OVERPAID')");
    OpenForPress<frmDistributeRefunds>(run, &frmDistributeRefunds::cmDistributeRefunds);
}

// The verification's findings: an adjustment of a bill not on file (shown, for
// Support: its message is where the other program steps in), and bill 2
// exonerated without its flag.
void VerificationOfBillTwo(Session &run)
{
    printing::InstallRecordingPrinters({{"Office Laser"}});
    run.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' '");
    for (const char *table : {"TCAdjust", "TCReceipt", "TCVoidReceipt", "TCAddress", "TCDistribution"})
        run.Execute(std::string("Delete from ") + table);
    run.Execute("Insert into TCAdjust (BillNo, Control, AdjNo, AdjFlag) values ('    0', '000000', 0, 'A')");
    run.Execute("Insert into TCAdjust (BillNo, Control, AdjNo, AdjFlag) Select BillNo, Control, 0, 'X' from TCMaster "
                "where BillNo = '    2'");
    run.Execute("Update TCMaster set PayFlag = 'X' where BillNo = '    2'");
    OpenForPress<frmVerifyData>(run, &frmVerifyData::cmdVerify);
}

// Another desk distributed the same receipts as #02 meanwhile.
const Change kOtherBatch = [](db::Connection &other) {
    other.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (2, '2019-05-18')");
    other.Execute("Update TCReceipt set DisbNum = '201902' where Trim(DisbNum) = ''");
};

void ChooseOnBillTwo(Session &run, AdjustKind kind)
{
    BillsAtKnownRates(run, kind);
    ChooseAdjustAction<frmAdjustTaxBill>(run, kind);
}

void LookUpBillTwoToConfirm(Session &run) { LookUpBillTwo<frmAdjustTaxBill>(run); }

void ChangeAddressOfBillOne(Session &run) { EnterAddressChange<frmAddressChange>(run); }

void ClickAccept(Session &run) { run.driver.Click(*run.button); }

// ---------------------------------------------------------------- what it leaves

long Receipts(const char *where)
{
    return gcnWritable.Execute(std::string("Select count(*) from TCReceipt where ") + where).Fields(0).toLong();
}

std::string ValueOf(const std::string &sql)
{
    return gcnWritable.Execute(sql).Fields(0).text();
}

const Change kPaid = Sql("Update TCMaster set PayFlag = 'F' where BillNo = '    2'");
const Change kExonerated = Sql("Update TCMaster set PayFlag = 'X', AdjFlag = 'A' where BillNo = '    2'");
const Change kAdjusted = [](db::Connection &other) {
    other.ExecuteNative("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, County, Twp, AdjFlag, Reason) "
                        "Select Control, BillNo, 0, Name, LandUse, 80, 40, 'A', 'APPEAL' from TCMaster "
                        "where BillNo = '    2'");
    other.ExecuteNative("Update TCMaster set AdjFlag = 'A' where BillNo = '    2'");
};
const Change kDeleted = Sql("Delete from TCMaster where BillNo = '    2'");
Change ReceiptVoided(Edition edition)
{
    return [edition](db::Connection &other) {
        fixtures::Receipt r;
        r.recNum = "201905150001";
        r.billNo = "    1";
        fixtures::AddVoid(other, edition, r, vb::Date::fromYMD(2019, 5, 16));
    };
}
// The newest receipt voided: the one the refund form is applying.
Change NewestVoided(Edition edition)
{
    return [edition](db::Connection &other) {
        fixtures::Receipt r;
        r.recNum = other.Execute("Select Max(RecNum) from TCReceipt").Fields(0).text();
        r.billNo = "    2";
        fixtures::AddVoid(other, edition, r, vb::Date::fromYMD(2019, 5, 15));
    };
}
Change OnBillOne(const std::string &sql)
{
    return Sql(sql);
}
// The bill sold: its first change of address, to the new owner.
Change Sold(const std::string &billNo)
{
    return [billNo](db::Connection &other) {
        other.ExecuteNative("Insert into TCAddress (Control, BillNo, AddrID, Name, Addr1, City, State, ZipCode, ADate, "
                            "Reason, Reportable) Select Control, BillNo, 1, 'NEW OWNER', '9 ELM ST', 'VALCREST', "
                            "'PA', '17001', '2019-05-14', 'SALE', 1 from TCMaster where BillNo = '" +
                            billNo + "'");
        other.ExecuteNative("Update TCMaster set CAddrFlag = 'A' where BillNo = '" + billNo + "'");
    };
}

const char *kBillChanged = "This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.";

const Cell kCells[] = {
    // A payment decides on the bill's flags and version, the period of the date
    // received (discount and penalty dates, the installments' due dates), the
    // tolerance's answer and the owner's name.
    {"payment", "bill paid", Edition::County, PayBillTwo, kPaid, "", {}, false, kBillChanged, {},
     "a second receipt would pay the bill twice"},
    {"payment", "bill exonerated", Edition::County, PayBillTwo, kExonerated, "", {}, false, kBillChanged, {},
     "nothing is owed on an exonerated bill"},
    {"payment", "bill adjusted", Edition::County, PayBillTwo, kAdjusted, "", {}, false, kBillChanged, {},
     "the amounts shown are the old version's"},
    {"payment", "bill deleted", Edition::County, PayBillTwo, kDeleted, "", {}, false, kBillChanged, {},
     "no bill to mark paid"},
    {"payment", "penalty date moved before the date received", Edition::County, PayBillTwo,
     Sql("Update Millfile set PenDate = '2019-05-01'"), "", {}, false,
     "The amounts due have changed for the date received.", {},
     "at face it would never ask the penalty now due"},
    {"payment", "tolerance lowered while the overage is asked", Edition::County,
     [](Session &run) { CountyPayment(run, "101.00"); }, [](db::Connection &other) {
         other.Execute("Update Millfile set Tolerance = ?", {vb::Currency::fromCents(50)});
     },
     "Do you want to apply an overage", {}, false, "The payment tolerance has changed", {},
     "1.00 over is now a refund owed, not an overage kept"},
    {"payment", "discount date moved past the date received", Edition::County, PayBillTwo,
     Sql("Update Millfile set DiscDate = '2019-05-31'"), "", {}, false,
     "The amounts due have changed for the date received.", {}, "at face it would take more than the discount due"},
    {"payment", "new owner recorded", Edition::County, PayBillTwo, Sold(kBillTwo), "", {}, true, "Payment Received",
     [](Session &) { EXPECT_EQ(ValueOf("Select Name from TCReceipt where BillNo = '    2'"), "NEW OWNER"); },
     "the amounts stand; the receipt names the owner as the bill stands"},
    {"payment", "new owner recorded, overpaid", Edition::County, [](Session &run) { CountyPayment(run, "170.00"); },
     Sold(kBillTwo), "", {}, true, "Payment Received",
     [](Session &) {
         EXPECT_EQ(ValueOf("Select Name from TCReceipt where BillNo = '    2'"), "NEW OWNER");
         EXPECT_EQ(ValueOf("Select Name from TCRefund where BillNo = '    2'"), "NEW OWNER");
         EXPECT_EQ(ValueOf("Select Addr1 from TCRefund where BillNo = '    2'"), "9 ELM ST");
     },
     "the refund's owner is the receipt's: the bill as it stands"},
    {"payment", "installment 1 paid (whole bill shown)", Edition::School,
     [](Session &run) { SchoolPayment(run, false); },
     OnBillOne("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F' where BillNo = '    1'"), "", {}, false,
     kBillChanged, {}, "the whole bill would collect installment 1 twice"},
    {"payment", "installment 1 due date moved before the date received", Edition::School,
     [](Session &run) { SchoolPayment(run, true); }, Sql("Update Millfile set Payment1Date = '2019-05-01'"), "",
     {}, false, "Installment payments are not allowed|The amounts due have changed", {},
     "the installment is late now: not payable on its own at its face"},

    // The mortgage-company run reads each bill inside its one unit of work.
    {"mortgage posting", "bill paid after the form opened", Edition::School, SchoolMortgageFileUpToUpdate,
     OnBillOne("Update TCMaster set PayFlag = 'F' where BillNo = '    1'"), "", ClickAccept, true, "Update Complete",
     [](Session &) {
         EXPECT_EQ(Receipts("BillNo = '    1'"), 0);
         EXPECT_EQ(Receipts("BillNo = '    2'"), 1);
     },
     "read under the run's lock: the paid bill is an error line, the other bill posts"},
    {"mortgage posting", "bill paid after the form opened", Edition::County, MortgageFileUpToAccept<frmMortgageCompanies>,
     OnBillOne("Update TCMaster set PayFlag = 'F' where BillNo = '    1'"), "", ClickAccept, true, "Update Complete",
     [](Session &) {
         EXPECT_EQ(Receipts("BillNo = '    1'"), 0);
         EXPECT_EQ(Receipts("BillNo = '    2'"), 1);
     },
     "read under the run's lock: the paid bill is an error line, the other bill posts"},

    // A refund is part of a receipt that must still stand.
    {"refund", "receipt voided", Edition::County, [](Session &run) { CountyPayment(run, "170.00"); },
     [](db::Connection &other) {
         fixtures::Receipt r;
         r.recNum = other.Execute("Select Max(RecNum) from TCReceipt").Fields(0).text();
         r.billNo = kBillTwo;
         fixtures::AddVoid(other, Edition::County, r, vb::Date::fromYMD(2019, 5, 15));
     },
     "refund form", {}, false, "Receipt ", {}, "a refund distribution would refund a payment that no longer stands"},

    // A void decides on the receipt; the bill's flags are set back as they stand.
    {"void", "receipt voided", Edition::County, VoidOfBillOne,
     [](db::Connection &other) {
         fixtures::Receipt r;
         r.recNum = "201905150001";
         r.billNo = "    1";
         fixtures::AddVoid(other, Edition::County, r, vb::Date::fromYMD(2019, 5, 16));
     },
     "", {}, false, "Receipt Has Already Been Voided", {}, "a second void row would take it off twice"},
    {"void", "receipt distributed", Edition::County, VoidOfBillOne,
     Sql("Update TCReceipt set DisbNum = '201905' where RecNum = '201905150001'"), "", {}, true, "Receipt Voided",
     [](Session &) {
         EXPECT_EQ(ValueOf("Select RDisbNum from TCVoidReceipt where RecNum = '201905150001'"), "201905");
     },
     "the void row carries the distribution as it stands; the next one takes it off"},
    {"void", "refund distributed", Edition::County, VoidOfBillOne,
     Sql("Update TCRefund set DisbNum = 3 where RecNum = '201905150001'"), "", {}, true,
     "Receipt Voided\r\nA refund of this receipt was distributed",
     [](Session &) { EXPECT_EQ(ValueOf("Select count(*) from TCRefund"), "1"); },
     "a refund already paid out stays, and the collector is told"},
    {"void", "another installment paid", Edition::School, VoidOfInstallmentOne,
     OnBillOne("Update TCMaster set Pay2Flag = 'F' where BillNo = '    1'"), "", {}, true, "Receipt Voided",
     [](Session &) {
         db::Recordset bill = gcnWritable.Execute("Select * from TCMaster where BillNo = '    1'");
         EXPECT_EQ(bill["PayFlag"].text() + bill["Pay1Flag"].text() + bill["Pay2Flag"].text(), "I F");
     },
     "the flags are set back from the bill as it stands: installment 2 stays paid"},
    {"void", "bill deleted", Edition::County, VoidOfBillOne, OnBillOne("Delete from TCMaster where BillNo = '    1'"),
     "", {}, false, "The receipt was not voided.", {}, "no bill to set back"},

    // An adjustment, an exoneration and its undoing decide on the whole bill and
    // version shown; an added bill on its number.
    {"adjustment", "bill paid", Edition::County, AdjustBillOne,
     OnBillOne("Update TCMaster set PayFlag = 'F' where BillNo = '    1'"), "", {}, false,
     "This tax bill has been paid since it was looked up.", {}, "a paid bill's amounts are settled"},
    {"adjustment", "bill adjusted", Edition::County, AdjustBillOne,
     OnBillOne("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, AdjFlag, Reason) Select Control, "
               "BillNo, 0, 'ELSEWHERE', LandUse, 'A', 'APPEAL' from TCMaster where BillNo = '    1'"),
     "", {}, false, "This tax bill has been changed since it was looked up.", {},
     "the other version would be overwritten unseen (once the database's own words)"},
    {"adjustment", "bill exonerated", Edition::County, AdjustBillOne,
     OnBillOne("Update TCMaster set PayFlag = 'X' where BillNo = '    1'"), "", {}, false,
     "This tax bill has been exonerated since it was looked up.", {}, "nothing is owed to adjust"},
    {"adjustment", "bill deleted", Edition::County, AdjustBillOne,
     OnBillOne("Delete from TCMaster where BillNo = '    1'"), "", {}, false,
     "This tax bill is no longer on file.", {}, "no bill to adjust"},
    {"adjustment", "new owner recorded", Edition::County, AdjustBillOne, Sold("    1"), "", {}, true,
     "Adjustment Recorded",
     [](Session &) { EXPECT_EQ(ValueOf("Select count(*) from TCAdjust where BillNo = '    1'"), "1"); },
     "a change of address is its own row and changes no amount"},
    {"adjustment", "installment 1 paid", Edition::School,
     [](Session &run) {
         BillsAtKnownRates(run);
         EnterAdjustment<school::frmAdjustTaxBill>(run, Adjust);
     },
     OnBillOne("Update TCMaster set PayFlag = 'I', Pay1Flag = 'F' where BillNo = '    1'"), "", {}, false,
     "This tax bill has been changed since it was looked up.", {},
     "the new installments would ignore the one paid"},
    {"added bill", "its number added", Edition::County, AddBill,
     [](db::Connection &other) {
         other.ExecuteNative("Insert into TCMaster (BillNo, Control, Name) Select '" +
                             Instance<frmAdjustTaxBill>().txtBillNo.Text() + "', '999999', 'ELSEWHERE'");
     },
     "", {}, false, "Bill number A", {}, "the number is another bill's"},
    {"exoneration", "bill paid while confirming", Edition::County,
     [](Session &run) { ChooseOnBillTwo(run, Exonerate); }, kPaid, "Do you want to exonerate", LookUpBillTwoToConfirm,
     false, "This tax bill has been paid since it was looked up.", {}, "a paid bill is not exonerated"},
    {"exoneration", "bill adjusted while confirming", Edition::County,
     [](Session &run) { ChooseOnBillTwo(run, Exonerate); }, kAdjusted, "Do you want to exonerate",
     LookUpBillTwoToConfirm, false, "This tax bill has been changed since it was looked up.", {},
     "the exoneration would copy the old version"},
    {"unexoneration", "unexonerated while confirming", Edition::County,
     [](Session &run) { ChooseOnBillTwo(run, Unexonerate); },
     [](db::Connection &other) {
         other.ExecuteNative("Delete from TCAdjust where BillNo = '    2'");
         other.ExecuteNative("Update TCMaster set PayFlag = ' ', AdjFlag = ' ' where BillNo = '    2'");
     },
     "This tax bill has been exonerated. Do you want", LookUpBillTwoToConfirm, false,
     "This tax bill is no longer exonerated.", {}, "an earlier version would be deleted"},

    // A change of address decides on the last change shown.
    {"address change", "another change recorded", Edition::County, ChangeAddressOfBillOne,
     OnBillOne("Insert into TCAddress (BillNo, AddrID, Name) values ('    1', 1, 'NEW OWNER')"), "", {}, false,
     "Another change of address was recorded", {}, "the old owner would be put back over the sale"},
    {"address change", "bill paid", Edition::County, ChangeAddressOfBillOne,
     OnBillOne("Update TCMaster set PayFlag = 'F' where BillNo = '    1'"), "", {}, true, "Address Changed.",
     [](Session &) { EXPECT_EQ(ValueOf("Select Name from TCAddress where BillNo = '    1'"), "O'BRIEN PAT"); },
     "the address is its own row; a paid bill's owner may move"},
    {"address change", "bill adjusted", Edition::County, ChangeAddressOfBillOne,
     OnBillOne("Update TCMaster set AdjFlag = 'A' where BillNo = '    1'"), "", {}, true, "Address Changed.",
     [](Session &) { EXPECT_EQ(ValueOf("Select count(*) from TCAddress where BillNo = '    1'"), "1"); },
     "no amount is written"},
    {"address change", "bill deleted", Edition::County, ChangeAddressOfBillOne,
     OnBillOne("Delete from TCMaster where BillNo = '    1'"), "", {}, false,
     "The change of address was not recorded.", {}, "no bill to flag"},

    // A distribution decides on the last batch and the receipts not yet in one.
    {"distribution", "another desk made the next batch", Edition::County,
     DistributionOfBillOne<frmDistributeReceipts>, kOtherBatch, "", ClickAccept, false,
     "Another program has recorded or reversed a distribution", {},
     "the receipts would be distributed twice, under one number"},
    {"distribution", "another desk made the next batch", Edition::School,
     DistributionOfBillOne<school::frmDistributeReceipts>, kOtherBatch, "", ClickAccept, false,
     "Another program has recorded or reversed a distribution", {},
     "the receipts would be distributed twice, under one number"},

    // A reversal decides on the last batch.
    {"reversal", "another desk made the next batch", Edition::County, ReversalOfBatchOne, kOtherBatch, "",
     ClickAccept, false, "Another program has recorded or reversed a distribution", {},
     "the batch shown is no longer the last: reversing it would leave a gap"},
    {"reversal", "another desk made the next batch", Edition::School, ReversalOfBatchOne, kOtherBatch, "",
     ClickAccept, false, "Another program has recorded or reversed a distribution", {},
     "the batch shown is no longer the last: reversing it would leave a gap"},
    // A refund distribution decides on each open refund as it asks about it.
    {"refund distribution", "refund distributed while asked", Edition::County, RefundDistribution,
     Sql("Update TCRefund set DisbNum = 5"), "Do you want to distribute this refund?", ClickAccept, false,
     "Another program has distributed this refund", {}, "the cheque would be written twice"},
    {"refund distribution", "receipt voided while asked", Edition::SchoolInterim1, RefundDistribution,
     Sql("Delete from TCRefund"), "Do you want to distribute this refund?", ClickAccept, false,
     "This refund is no longer on file", {}, "a refund of a payment that no longer stands"},
    // The verification repairs only what still needs it, each in its own unit of work.
    {"data verification", "bill unexonerated while a finding waits", Edition::County, VerificationOfBillTwo,
     [](db::Connection &other) {
         other.ExecuteNative("Delete from TCAdjust where BillNo = '    2'");
         other.ExecuteNative("Update TCMaster set AdjFlag = ' ', PayFlag = ' ' where BillNo = '    2'");
     },
     "Adjustments for Bill #     0 have no bill on file.", ClickAccept, true, "Data Integrity Check Completed.",
     [](Session &) { EXPECT_EQ(ValueOf("Select AdjFlag from TCMaster where BillNo = '    2'"), " "); },
     "a flag set on a bill with no version would make every form look for one"},

    // A millage save decides on the rows as the form read them.
    {"millage save", "a rate changed by another program", Edition::County, MillagesUpToAccept<frmMaintainMillages>,
     Sql("Update Millfile set SD = 3"), "", {}, false, "The millages were not saved.\r\nAnother program has changed the millages", {},
     "the other program's rate would be overwritten unseen"},
    {"millage save", "a rate changed by another program", Edition::School,
     MillagesUpToAccept<school::frmMaintainMillages>, Sql("Update Millfile set SD = 3"), "", {}, false,
     "The millages were not saved.\r\nAnother program has changed the millages", {}, "the other program's rate would be overwritten unseen"},
    {"millage save", "a rate changed by another program", Edition::SchoolInterim2,
     MillagesUpToAccept<school_interim::frmMaintainMillages>, Sql("Update Millfile set SD = 3"), "", {}, false,
     "The millages were not saved.\r\nAnother program has changed the millages", {}, "the other program's rate would be overwritten unseen"},
    // The school editions' change of address.
    {"address change", "another change recorded", Edition::School,
     [](Session &run) {
         SchoolAddressColumns(run);
         EnterAddressChange<school::frmAddressChange>(run);
     },
     OnBillOne("Insert into TCAddress (BillNo, AddrID, Name) values ('    1', 1, 'NEW OWNER')"), "", {}, false,
     "Another change of address was recorded", {}, "the old owner would be put back over the sale"},
    {"address change", "bill deleted", Edition::SchoolInterim1,
     [](Session &run) {
         SchoolAddressColumns(run);
         EnterAddressChange<school_interim::frmAddressChange>(run);
     },
     OnBillOne("Delete from TCMaster where BillNo = '    1'"), "", {}, false, "The change of address was not recorded.",
     {}, "no bill to flag"},

    // The county interim edition: the county's forms, its own adjustment.
    {"payment", "bill paid", Edition::CountyInterim1, PayBillTwo, kPaid, "", {}, false, kBillChanged, {},
     "a second receipt would pay the bill twice"},
    {"payment", "bill adjusted", Edition::CountyInterim1, PayBillTwo, kAdjusted, "", {}, false, kBillChanged, {},
     "the amounts shown are the old version's"},
    {"refund", "receipt voided", Edition::CountyInterim1, [](Session &run) { CountyPayment(run, "170.00"); },
     NewestVoided(Edition::CountyInterim1), "refund form", {}, false, "Receipt ", {},
     "a refund distribution would refund a payment that no longer stands"},
    {"void", "receipt voided", Edition::CountyInterim1, VoidOfBillOneOn<frmVoidReceipt>, ReceiptVoided(Edition::CountyInterim1), "", {},
     false, "Receipt Has Already Been Voided", {}, "a second void row would take it off twice"},
    {"adjustment", "bill paid", Edition::CountyInterim1, AdjustBillOneOn<county_interim::frmAdjustTaxBill>,
     OnBillOne("Update TCMaster set PayFlag = 'F' where BillNo = '    1'"), "", {}, false,
     "This tax bill has been paid since it was looked up.", {}, "a paid bill's amounts are settled"},
    {"adjustment", "bill deleted", Edition::CountyInterim1, AdjustBillOneOn<county_interim::frmAdjustTaxBill>,
     OnBillOne("Delete from TCMaster where BillNo = '    1'"), "", {}, false, "This tax bill is no longer on file.",
     {}, "no bill to adjust"},

    // The school edition.
    {"payment", "discount date moved past the date received", Edition::School,
     [](Session &run) { SchoolPayment(run, false); }, Sql("Update Millfile set DiscDate = '2019-05-31'"), "", {},
     false, "The amounts due have changed for the date received.", {},
     "at face it would take more than the discount due"},
    {"adjustment", "bill deleted", Edition::School, AdjustBillOneOn<school::frmAdjustTaxBill>,
     OnBillOne("Delete from TCMaster where BillNo = '    1'"), "", {}, false, "This tax bill is no longer on file.",
     {}, "no bill to adjust"},
    {"adjustment", "bill exonerated", Edition::School, AdjustBillOneOn<school::frmAdjustTaxBill>,
     OnBillOne("Update TCMaster set PayFlag = 'X' where BillNo = '    1'"), "", {}, false,
     "This tax bill has been exonerated since it was looked up.", {}, "nothing is owed to adjust"},
};

// Both school interim editions: their own payment, void and adjustment forms.
std::vector<Cell> SchoolInterimCells()
{
    std::vector<Cell> cells;
    for (Edition e : {Edition::SchoolInterim1, Edition::SchoolInterim2}) {
        const Cell mine[] = {
            {"payment", "bill paid", e, [](Session &run) { PayBillTwoOn<school_interim::frmReceivePayment>(run); },
             kPaid, "", {}, false, kBillChanged, {}, "a second receipt would pay the bill twice"},
            {"payment", "bill adjusted", e,
             [](Session &run) { PayBillTwoOn<school_interim::frmReceivePayment>(run); },
             Sql("Update TCMaster set AdjFlag = 'A', School = 80 where BillNo = '    2'"), "", {}, false,
             kBillChanged, {}, "the amounts shown are the old version's"},
            {"payment", "tolerance lowered while the overage is asked", e,
             [](Session &run) { PayBillTwoOn<school_interim::frmReceivePayment>(run, "101.00"); },
             [](db::Connection &other) {
                 other.Execute("Update Millfile set Tolerance = ?", {vb::Currency::fromCents(50)});
             },
             "Do you want to apply an overage", {}, false, "The payment tolerance has changed", {},
             "1.00 over is now a refund owed, not an overage kept"},
            {"refund", "receipt voided", e,
             [](Session &run) { PayBillTwoOn<school_interim::frmReceivePayment>(run, "170.00"); }, NewestVoided(e),
             "refund form", {}, false, "Receipt ", {},
             "a refund distribution would refund a payment that no longer stands"},
            {"void", "receipt voided", e, VoidOfBillOneOn<school_interim::frmVoidReceipt>, ReceiptVoided(e), "", {},
             false, "Receipt Has Already Been Voided", {}, "a second void row would take it off twice"},
            {"adjustment", "bill paid", e, AdjustBillOneOn<school_interim::frmAdjustTaxBill>,
             OnBillOne("Update TCMaster set PayFlag = 'F' where BillNo = '    1'"), "", {}, false,
             "This tax bill has been paid since it was looked up.", {}, "a paid bill's amounts are settled"},
            {"adjustment", "bill deleted", e, AdjustBillOneOn<school_interim::frmAdjustTaxBill>,
             OnBillOne("Delete from TCMaster where BillNo = '    1'"), "", {}, false,
             "This tax bill is no longer on file.", {}, "no bill to adjust"},
        };
        cells.insert(cells.end(), std::begin(mine), std::end(mine));
    }
    return cells;
}

std::vector<Cell> AllCells()
{
    std::vector<Cell> cells(std::begin(kCells), std::end(kCells));
    for (Cell &c : SchoolInterimCells())
        cells.push_back(std::move(c));
    return cells;
}

class BetweenLookupAndSave : public ::testing::TestWithParam<Cell> {};

TEST_P(BetweenLookupAndSave, RefusedWithNothingWrittenOrRecordedAsItStands)
{
    const Cell &cell = GetParam();
    SCOPED_TRACE(cell.why);
    fixtures::TempDatabase database(cell.edition, 3);
    const OwnHome home(database.folder());
    StartAfresh(cell.edition);
    Dump afterChange;
    {
        DialogsBetween dialogs;
        forms::testing::FormDriver driver;
        Session run{database, dialogs, driver, std::filesystem::path(database.folder()), nullptr, nullptr, {}, {}};
        // The program's forms and connection go with the cell, however it ends.
        const ProgramOpen program(database.connectionString());
        auto change = [&] {
            MadeBySecondProcess(database, cell.other);
            afterChange = DumpDatabase(database.path());
        };
        // The refund form is modal: the change comes while it is open.
        dialogs.modal = [&](Form &f) {
            auto &refund = static_cast<frmRefund &>(f);
            if (cell.whenAsked == "refund form")
                change();
            run.Retype(refund.txtRefund, "70");
            run.driver.Tab();
            run.driver.Click(refund.cmdDisplayOwnersAddress);
            run.Retype(refund.txtDesc1, "OVERPAID");
            run.driver.Click(refund.cmdApplyRefund);
            if (refund.IsLoaded())
                refund.Unload();
        };
        cell.prepare(run);
        dialogs.prompts.clear();
        if (cell.whenAsked.empty())
            change();
        else if (cell.whenAsked != "refund form") {
            dialogs.when = cell.whenAsked;
            dialogs.meanwhile = change;
        }
        if (cell.press)
            cell.press(run);
        else
            run.Press();
        EXPECT_FALSE(afterChange.empty()) << "the other program's change was never made";
        bool said = false;
        for (std::string_view part : {cell.said.substr(0, cell.said.find('|')),
                                      cell.said.substr(cell.said.find('|') == std::string::npos
                                                           ? 0
                                                           : cell.said.find('|') + 1)})
            said = said || dialogs.Saw(std::string(part));
        EXPECT_TRUE(said) << "said: " << dialogs.Said();
        if (cell.recorded && cell.asItStands)
            cell.asItStands(run);
    }
    if (!cell.recorded) {
        const Dump now = DumpDatabase(database.path());
        // The refund's payment was saved before the refund form opened.
        EXPECT_TRUE(now == afterChange) << "something was written after the other program's change";
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, BetweenLookupAndSave, ::testing::ValuesIn(AllCells()), [](const auto &info) {
    std::string name = std::string(info.param.write) + "_" + info.param.change + "_" + EditionName(info.param.edition);
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});


// ---------------------------------------------------------------- the rates under an adjustment

// An adjustment, an exoneration and an added bill of every edition work their
// amounts out from rates read when the form opened. Every rate of the file is
// changed in turn by another process after the amounts were worked out: the
// recording refuses, writing nothing, where the edition works from that rate,
// and records as it stands where it does not.
struct RatesCase {
    const char *name;
    Edition edition;
    AdjustKind kind;
};

void PrintTo(const RatesCase &c, std::ostream *os) { *os << c.name; }

// The rates each edition's adjustment works from (Millfile, and Spectax's Mill).
bool WorksFrom(Edition edition, const std::string &table, const std::string &column)
{
    static const std::map<Edition, std::set<std::string>> kRates{
        {Edition::County, {"Millfile.SMR", "Millfile.S1MR", "Millfile.SD", "Millfile.SP", "Millfile.TMR",
                           "Millfile.TD", "Millfile.TP", "Spectax.Mill"}},
        {Edition::CountyInterim1, {"Millfile.SMR", "Millfile.S1MR", "Millfile.SD", "Millfile.SP", "Millfile.TMR",
                                   "Millfile.TD", "Millfile.TP", "Spectax.Mill"}},
        {Edition::School, {"Millfile.SMR", "Millfile.S1MR", "Millfile.SD", "Millfile.SP"}},
        // The interim faces are typed: only the Debt millage and the percentages count.
        {Edition::SchoolInterim1, {"Millfile.S1MR", "Millfile.SD", "Millfile.SP"}},
        {Edition::SchoolInterim2, {"Millfile.S1MR", "Millfile.SD", "Millfile.SP"}},
    };
    return kRates.at(edition).count(table + "." + column) > 0;
}

// The columns of the two tables that are no rate, by their kind, left out with
// the reason; a column of any other kind fails the test until it is placed.
const char *LeftOutBecause(const std::string &column, const std::string &type)
{
    if (column == "District" || column == "Ward" || column == "TaxKey")
        return "the row's key";
    if (type.find("char") != std::string::npos || type.find("text") != std::string::npos)
        return "text (names, captions, printed lines): nothing is worked out from it";
    if (type.find("date") != std::string::npos)
        return "a payment's period dates: no adjustment reads them";
    if (column == "Tolerance")
        return "a payment's tolerance: no adjustment reads it";
    return nullptr;
}

template <class F>
void RatesUnderAdjustment(const RatesCase &c)
{
    fixtures::TempDatabase database(c.edition, 3);
    const OwnHome home(database.folder());
    // Every number column of the rate tables, from the edition's own file.
    std::vector<std::pair<std::string, std::string>> columns;
    for (const char *table : {"Millfile", "Spectax"}) {
        std::stringstream list(fixtures::FirstValue(
            database.path(), std::string("select group_concat(name || ':' || lower(type), ',') from "
                                         "pragma_table_info('") + table + "')"));
        for (std::string item; std::getline(list, item, ',');) {
            const std::string name = item.substr(0, item.find(':')), type = item.substr(item.find(':') + 1);
            if (type.find("double") != std::string::npos || type.find("real") != std::string::npos ||
                type.find("float") != std::string::npos)
                columns.emplace_back(table, name);
            else
                EXPECT_TRUE(LeftOutBecause(name, type))
                    << table << "." << name << " (" << type << ") is neither changed here nor left out";
        }
    }
    ASSERT_FALSE(columns.empty());
    const bool county = c.edition == Edition::County || c.edition == Edition::CountyInterim1;
    int refusals = 0;
    for (const auto &[table, column] : columns) {
        const bool worksFrom = WorksFrom(c.edition, table, column);
        SCOPED_TRACE(table + "." + column + (worksFrom ? ", a rate it works from" : ", no rate of its own"));
        StartAfresh(c.edition);
        RecordingDialogs dialogs;
        forms::testing::FormDriver driver;
        Session run{database, dialogs, driver, std::filesystem::path(database.folder()), nullptr, nullptr, {}, {}};
        gcnWritable.Open(database.connectionString());
        BillsAtKnownRates(run, c.kind);
        run.Execute("Delete from TCMaster where BillNo in (Select BillNo from TCAdds)");
        run.Execute("Delete from TCAdds");
        run.Execute("Delete from Spectax");
        if (county)
            // A county-wide special tax and one of the installation's, so that Spectax rates count.
            for (const char *key : {"00", ""})
                run.Execute(std::string("Insert into Spectax (District, Ward, TaxKey, Desc1, Mill) Select ") +
                            (*key ? "'00', '0'" : "District, Ward") + ", '1', 'LIBRARY', 0.5 from tbl_District");
        if (c.kind == Exonerate)
            ChooseAdjustAction<F>(run, Exonerate);
        else
            EnterAdjustment<F>(run, c.kind);
        dialogs.prompts.clear();
        MadeBySecondProcess(database, Sql("Update " + table + " set " + column + " = coalesce(" + column +
                                          ", 0) + 1"));
        const Dump afterChange = DumpDatabase(database.path());
        if (c.kind == Exonerate)
            LookUpBillTwo<F>(run);
        else
            run.Press();
        if (worksFrom) {
            ++refusals;
            EXPECT_TRUE(dialogs.Saw("The millages have changed since this form was opened")) << dialogs.Said();
            EXPECT_FALSE(dialogs.Saw("Adjustment Recorded")) << dialogs.Said();
            EXPECT_TRUE(DumpDatabase(database.path()) == afterChange) << "written after the rate changed";
        } else {
            EXPECT_TRUE(dialogs.Saw("Adjustment Recorded")) << dialogs.Said();
        }
        App().Reset();
        gcnWritable.Close();
    }
    EXPECT_GT(refusals, 0) << "no rate the edition works from was found in its file";
}

class BetweenLookupAndSaveRates : public ::testing::TestWithParam<RatesCase> {};

TEST_P(BetweenLookupAndSaveRates, EveryRateChangedMeanwhileIsRefusedWhereItCounts)
{
    const RatesCase &c = GetParam();
    switch (c.edition) {
    case Edition::County: return RatesUnderAdjustment<frmAdjustTaxBill>(c);
    case Edition::CountyInterim1: return RatesUnderAdjustment<county_interim::frmAdjustTaxBill>(c);
    case Edition::School: return RatesUnderAdjustment<school::frmAdjustTaxBill>(c);
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2: return RatesUnderAdjustment<school_interim::frmAdjustTaxBill>(c);
    }
}

// The unexoneration is left out: it puts back a version as stored and works nothing out.
const RatesCase kRatesCases[] = {
    {"county_adjust", Edition::County, Adjust},
    {"county_add", Edition::County, Add},
    {"county_exonerate", Edition::County, Exonerate},
    {"county_interim_adjust", Edition::CountyInterim1, Adjust},
    {"county_interim_add", Edition::CountyInterim1, Add},
    {"county_interim_exonerate", Edition::CountyInterim1, Exonerate},
    {"school_adjust", Edition::School, Adjust},
    {"school_add", Edition::School, Add},
    {"school_exonerate", Edition::School, Exonerate},
    {"school_interim1_adjust", Edition::SchoolInterim1, Adjust},
    {"school_interim1_add", Edition::SchoolInterim1, Add},
    {"school_interim1_exonerate", Edition::SchoolInterim1, Exonerate},
    {"school_interim2_adjust", Edition::SchoolInterim2, Adjust},
    {"school_interim2_add", Edition::SchoolInterim2, Add},
    {"school_interim2_exonerate", Edition::SchoolInterim2, Exonerate},
};

INSTANTIATE_TEST_SUITE_P(Editions, BetweenLookupAndSaveRates, ::testing::ValuesIn(kRatesCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---------------------------------------------------------------- two desks

// Two desks, each a program of its own (a real process), paying the same bills
// at the same time, each bill looked up and paid as the collector does. Each
// bill ends with exactly one receipt, from one desk; the other desk is refused
// with nothing written, whether its lookup came after the save or between the
// other's lookup and save.
constexpr int kDeskBills = 12;

// One desk's work: every bill in turn, in the order given; a line per bill,
// "received" or what refused it.
std::string Desk(fixtures::TempDatabase &database, const std::vector<std::string> &bills, int readyFd, int goFd,
                 bool backwards)
{
    StartAfresh(Edition::County);
    RecordingDialogs dialogs;
    forms::testing::FormDriver driver;
    Session run{database, dialogs, driver, std::filesystem::path(database.folder()), nullptr, nullptr, {}, {}};
    gcnWritable.Open(database.connectionString());
    OpenPayment<frmReceivePayment>(run);
    char c = 1;
    (void)!::write(readyFd, &c, 1);
    (void)!::read(goFd, &c, 1);
    auto &form = Instance<frmReceivePayment>();
    std::string report;
    const int count = int(bills.size());
    for (int n = 0; n < count; ++n) {
        const std::string &bill = bills[std::size_t(backwards ? count - 1 - n : n)];
        dialogs.prompts.clear();
        LookUpPaidBill<frmReceivePayment>(run, bill);
        if (form.cmdAccept.Enabled()) {
            TypePayment<frmReceivePayment>(run, "100.00");
            run.Press();
        }
        std::string said = dialogs.Said();
        for (char &ch : said)
            if (ch == '\n' || ch == '\r')
                ch = ' ';
        report += bill + ":" + (dialogs.Saw("Payment Received") ? "received" : "refused") + ":" +
                  said + "\n";
        if (form.cmdAccept.Enabled())
            run.driver.Click(form.cmdClearScreen);
    }
    return report;
}

// One round: every bill open again, both desks at work; `meet` sends the second
// desk from the last bill back, else both go the same way, bill for bill.
void TwoDesksRound(fixtures::TempDatabase &database, bool meet)
{
    StartAfresh(Edition::County);
    {
        RecordingDialogs dialogs;
        forms::testing::FormDriver driver;
        Session run{database, dialogs, driver, std::filesystem::path(database.folder()), nullptr, nullptr, {}, {}};
        gcnWritable.Open(database.connectionString());
        OneBillDue(run);
        run.Execute("Update TCMaster set County = 60, DCounty = 58.8, PCounty = 66, Twp = 40, DTwp = 39.2, "
                    "PTwp = 44");
        run.Execute("Delete from TCReceipt");
        App().Reset();
        // Neither desk inherits the test's connection: each opens its own.
        gcnWritable.Close();
    }
    const long counter = std::stol(fixtures::FirstValue(database.path(), "select ReceiptNum from TCReceiptNum"));
    // The bills of the duplicate as numbers typed, the added ones ("A...") too.
    std::vector<std::string> bills;
    {
        std::stringstream list(fixtures::FirstValue(database.path(), "select group_concat(trim(BillNo), ',') from "
                                                                     "(select BillNo from TCMaster order by BillNo)"));
        for (std::string b; std::getline(list, b, ',');)
            bills.push_back(b);
    }
    ASSERT_EQ(bills.size(), std::size_t(kDeskBills));

    // Both desks ready with the form open, then let go together: one from the
    // first bill on, the other from the last back, so that they meet midway.
    struct DeskProcess {
        pid_t pid;
        int out, go;
    };
    std::vector<DeskProcess> desks;
    for (bool backwards : {false, meet}) {
        int out[2], ready[2], go[2];
        ASSERT_EQ(::pipe(out), 0);
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            ::close(ready[0]);
            ::close(go[1]);
            const std::string report = Desk(database, bills, ready[1], go[0], backwards);
            (void)!::write(out[1], report.data(), report.size());
            ::_exit(0);
        }
        ::close(out[1]);
        ::close(ready[1]);
        ::close(go[0]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1) << "a desk never opened its payment form";
        ::close(ready[0]);
        desks.push_back({pid, out[0], go[1]});
    }
    for (const DeskProcess &d : desks) {
        const char c = 1;
        (void)!::write(d.go, &c, 1);
        ::close(d.go);
    }
    std::vector<std::string> reports;
    for (const DeskProcess &d : desks) {
        reports.push_back(fixtures::ReadToEnd(d.out));
        ::close(d.out);
        int status = 0;
        ::waitpid(d.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a desk ended abnormally";
    }

    // Each bill received by exactly one desk, and one receipt on file for it.
    std::map<std::string, int> received;
    for (const std::string &report : reports) {
        std::stringstream lines(report);
        for (std::string line; std::getline(lines, line);)
            if (line.find(":received:") != std::string::npos)
                ++received[line.substr(0, line.find(':'))];
    }
    for (const std::string &bill : bills) {
        SCOPED_TRACE("bill " + bill);
        EXPECT_EQ(received[bill], 1) << reports[0] << reports[1];
        EXPECT_EQ(fixtures::FirstValue(database.path(),
                                       "select count(*) from TCReceipt where trim(BillNo) = '" + bill + "'"),
                  "1");
    }
    EXPECT_EQ(fixtures::FirstValue(database.path(), "select count(distinct Recnum) from TCReceipt"),
              std::to_string(kDeskBills));
    EXPECT_EQ(fixtures::FirstValue(database.path(), "select ReceiptNum from TCReceiptNum"),
              std::to_string(counter + kDeskBills));
    EXPECT_EQ(fixtures::IntegrityOf(database.path()), "ok");
}

TEST(BetweenLookupAndSaveDesks, TwoDesksPayingTheSameBillsGiveOneReceiptEach)
{
    fixtures::TempDatabase database(Edition::County, kDeskBills);
    const OwnHome home(database.folder());
    for (int round = 0; round < 8 && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TwoDesksRound(database, round % 2 == 0);
    }
}

} // namespace
