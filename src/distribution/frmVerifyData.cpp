#include "frmVerifyData.h"

#include "core/FlagConditions.h"
#include "core/ProgramEdition.h"
#include "ledger/BillVersions.h"
#include "ledger/BillFlags.h"
#include "ledger/OddValues.h"
#include "ledger/Refunds.h"
#include "ledger/StoredFlags.h"
#include "ledger/TaxingBodies.h"
#include "ledger/UnplacedRows.h"
#include "core/Database.h"
#include "core/PrinterRoles.h"


#include "db/Catalog.h"
#include "printing/Printer.h"
#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <stdexcept>
#include <string_view>
#include <vector>

using core::CommonForm;
using core::FailureMessage;
using core::FailureReason;
using core::PrinterCheck;
using core::SayPrinterFit;
using core::SelectPrinterByRole;
using core::SetFlag;
using core::gcnDatabase;

namespace distribution {

using namespace forms;

namespace {

const char *kTitle = "Verify Data Integrity";
const char *kWarnTitle = "Verify Data";
const char *kUnreadable = "a record could not be read as the verification expects it.\r\n"
                          "Run the verification again; if it stops again, call Support.";
// The seven county face columns, compared without their D and P companions.
constexpr auto kFaces = ledger::ColumnOfEach(&ledger::BodyColumns::face);

// The form was closed while the run let the window work.
struct RunStopped {};

// The rows a pass walks, read whole as they stood when it began. A finding's
// message lets other programs work on the file meanwhile: a walk read as it goes
// would skip a row taken away, or run off its end.
class Walk {
public:
    explicit Walk(const std::string &sql)
    {
        db::Recordset rs;
        rs.Open(sql, gcnDatabase);
        for (int i = 0; i < rs.FieldCount(); ++i)
            names_.push_back(db::lowerAscii(rs.FieldName(i)));
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<vb::Variant> row;
            for (int i = 0; i < rs.FieldCount(); ++i)
                row.push_back(rs.Fields(i));
            rows_.push_back(std::move(row));
        }
        rs.Close();
    }
    bool Eof() const { return at_ >= rows_.size(); }
    void MoveNext() { ++at_; }
    vb::Variant operator[](std::string_view name) const
    {
        const std::string lower = db::lowerAscii(std::string(name));
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == lower)
                return rows_[at_][i];
        throw std::logic_error("the walk reads no column " + lower);
    }

private:
    std::vector<std::string> names_;
    std::vector<std::vector<vb::Variant>> rows_;
    std::size_t at_ = 0;
};

// A control number stored as Null finds the rows whose control is Null or empty.
template <class Row>
db::Params BillKey(const Row &rs)
{
    return {rs["BillNo"], rs["Control"].text()};
}

template <class A, class B>
bool FacesDiffer(const A &a, const B &b)
{
    for (const char *f : kFaces)
        if (a[f].money() != b[f].money())
            return true;
    return false;
}

// Each live receipt of the bill (no void row carries its number) against the
// version it paid: the TCAdjust row of its AdjNo, or the bill as billed when
// the receipt came before the first adjustment.
bool LiveReceiptDiffersFromItsVersion(const Walk &adjustment)
{
    db::Recordset live;
    live.Open("Select TCReceipt.* from TCReceipt left join TCVoidReceipt on TCReceipt.Recnum = TCVoidReceipt.RecNum "
              "where TCReceipt.BillNo = ? and nz(TCReceipt.Control) = ? and TCVoidReceipt.RecNum is null "
              "order by TCReceipt.Recnum",
              gcnDatabase, BillKey(adjustment));
    bool differs = false;
    for (; !live.Eof() && !differs; live.MoveNext()) {
        if (ledger::flag::IsBlank(live["PayFlag"]))
            continue;
        db::Recordset version;
        version.Open("Select * from TCAdjust where BillNo = ? and nz(Control) = ? and nz(AdjNo) = ?", gcnDatabase,
                     {live["BillNo"], live["Control"].text(), live["AdjNo"].whole()});
        if (version.Eof()) {
            version.Close();
            ledger::OpenBill(version, gcnDatabase, live["BillNo"], live["Control"]);
        }
        differs = !version.Eof() && FacesDiffer(live, version);
        version.Close();
    }
    live.Close();
    return differs;
}

} // namespace

frmVerifyData::frmVerifyData() : CommonForm("frmVerifyData")
{
    SetMDIChild(true);
    SetCaption("Verify Data Integrity");
    lblWarning.SetCaption("IT IS HIGHLY RECOMMENDED THAT YOU BACK UP YOUR DATABASE BEFORE RUNNING THIS UTILITY.  To "
                          "backup, Select \"BACKUP DATABASE\" from the \"UTILITIES\" menu.");
    lblWarning.SetFont({"MS Sans Serif", 8.25, true});
    lblWarning.SetWordWrap(true);
    lblWarning.Move(360, 240, 4695, 855);
    cmdVerify.SetCaption("&Verify Data");
    cmdVerify.Move(5400, 360, 1935, 495);
    lblRealEstate.SetCaption("Real Estate:");
    lblRealEstate.SetAlignment(Alignment::RightJustify);
    lblRealEstate.Move(2400, 1320, 972, 252);
    lblRECorrected.SetCaption("Corrected:");
    lblRECorrected.Move(5400, 1800, 852, 252);

    struct Row {
        Label &label;
        const char *caption;
        TextBox &count;
        TextBox *corrected;
        double top;
    };
    for (const Row &r : std::initializer_list<Row>{
             {lblREBills, "Total Bills:", txtREBills, nullptr, 1800},
             {lblREAdjustments, "Adjustments:", txtREAdjustments, &txtREAdjCorrected, 2160},
             {lblREAddresses, "Address Changes:", txtREAddresses, &txtREAddrCorrected, 2520},
             {lblREReceipts, "Receipts:", txtREReceipts, &txtRERecCorrected, 2880},
             {lblREReceipts2, "Receipts Cross Ref:", txtREReceipts2, &txtRERecCorrected2, 3240},
             {lblREAdjustments2, "Adjustments Cross Ref:", txtREAdjustments2, &txtREAdjCorrected2, 3600},
             {lblREDistributions, "Distributions:", txtREDistributions, &txtREDisbCorrected, 3960},
         }) {
        r.label.SetCaption(r.caption);
        r.label.SetAlignment(Alignment::RightJustify);
        r.label.Move(3852 - 2280, r.top + 30, 2280, 255);
        r.count.Move(3960, r.top, 1215, 285);
        if (r.corrected)
            r.corrected->Move(5400, r.top, 735, 285);
        for (TextBox *box : {&r.count, r.corrected}) {
            if (!box)
                continue;
            box->SetText("0");
            box->SetLocked(true);
            box->SetTabStop(false);
            box->SetAlignment(Alignment::RightJustify);
        }
    }
    cmdVerify.Click = [this] { cmdVerify_Click(); };
}

void frmVerifyData::Form_Load()
{
    SizeAndCentre(8600, 6330);
    mbRunning = false;
}

// The run draws the boxes a few times a second, whatever the rows.
void frmVerifyData::Count(TextBox &box) { box.SetText(std::to_string(std::stol(box.Text()) + 1)); }

void frmVerifyData::Pump()
{
    if (mRun->Cancelled())
        throw RunStopped{};
}

void frmVerifyData::PrintRepair(const std::string &finding, const std::string &status, const std::string &action)
{
    PrintEntry({finding, status, action, ""});
}

void frmVerifyData::PrintEntry(const std::vector<std::string> &lines)
{
    printing::PrinterObject &p = printing::Printer();
    double needed = 0;
    for (const std::string &l : lines)
        needed += p.TextHeight(l.empty() ? " " : l);
    if (p.CurrentY() > 0 && p.CurrentY() + needed > p.ScaleHeight())
        p.NewPage();
    for (const std::string &l : lines) {
        p.CurrentX(0);
        p.Print(l);
    }
}

void frmVerifyData::Repaired(ledger::Repair outcome, TextBox &corrected, const std::string &finding,
                             const std::string &action)
{
    // The repair read the bill again in its own unit of work: another program
    // may have set it straight, or taken away what the finding was about.
    struct Told {
        ledger::Repair outcome;
        const char *status, *why; // nullptr: the action as found
    };
    static constexpr Told kTold[] = {
        {ledger::Repair::Made, "Status: REPAIRED", nullptr},
        {ledger::Repair::RowsGone, "Status: NOT REPAIRED",
         "The rows were removed by another program meanwhile: nothing to repair."},
        {ledger::Repair::BillGone, "Status: NOT REPAIRED",
         "The bill was removed by another program meanwhile: nothing to repair."},
        {ledger::Repair::KeyOutOfShape, "Status: NOT REPAIRED",
         "A row names this bill by a number out of its shape (listed below as a value the programs would not "
         "write): the flag is left as it is. Call Support."},
    };
    for (const Told &t : kTold) {
        if (t.outcome != outcome)
            continue;
        if (outcome == ledger::Repair::Made) {
            Count(corrected);
            mRepairs.push_back(finding);
        }
        PrintRepair(finding, t.status, t.why ? t.why : action);
    }
}

void frmVerifyData::PassBillFlags()
{
    struct Flag {
        ledger::BillFlag flag;
        TextBox &count;
        TextBox &corrected;
        const char *prefix, *suffix, *action;
    };
    const Flag flags[] = {
        {ledger::BillFlag::AdjFlag, txtREAdjustments, txtREAdjCorrected, "Bill # ",
         " has an incomplete ADJUSTMENT.", "Action required by user: Re-enter the adjustment."},
        {ledger::BillFlag::CAddrFlag, txtREAddresses, txtREAddrCorrected, "Real Estate Bill # ",
         " has an incomplete ADDRESS CHANGE.", "Action required by user: Re-enter the address change."},
        {ledger::BillFlag::PayFlag, txtREReceipts, txtRERecCorrected, "Real Estate Bill # ",
         " has an incomplete RECEIPT.", "Action required by user: Re-enter the county receipt."},
    };
    Walk bills("Select BillNo, Control, AdjFlag, CAddrFlag, PayFlag from TCMaster order by Billno");
    for (; !bills.Eof(); bills.MoveNext()) {
        Count(txtREBills);
        const vb::Variant billNo = bills["BillNo"], control = bills["Control"];
        // A bill without its number is named by PassKeysAndDates; its rows cannot be told from another's.
        if (vb::Trim(billNo.text()).empty())
            continue;
        for (const Flag &f : flags) {
            if (!ledger::Flagged(f.flag, bills[ledger::ColumnOf(f.flag)].text()))
                continue;
            db::Recordset rows;
            rows.Open(std::string("Select * from ") + ledger::TableOf(f.flag) + " where Billno = ? and nz(Control) = ?",
                      gcnDatabase, {billNo, control.text()});
            const bool none = rows.Eof();
            rows.Close();
            Count(f.count);
            if (none)
                Repaired(ledger::ClearFlagWithoutRows(f.flag, billNo, control), f.corrected,
                         f.prefix + billNo.text() + f.suffix, f.action);
        }
        Pump();
    }
}

void frmVerifyData::PassReceipts()
{
    enum class Prev { None, Live, Voided };
    Walk receipts("Select BillNo, Control from TCReceipt where " + SetFlag("PayFlag") + " order by Billno, Recnum");
    for (; !receipts.Eof(); receipts.MoveNext()) {
        Count(txtREReceipts2);
        db::Recordset bill;
        ledger::OpenBill(bill, gcnDatabase, receipts["BillNo"], receipts["Control"]);
        // A receipt whose bill is gone cannot match it.
        bool mismatch = bill.Eof();
        const vb::Variant payFlag = bill.Eof() ? vb::Null : bill["PayFlag"];
        bill.Close();

        db::Recordset own;
        own.Open("Select * from TCReceipt where BillNo = ? and nz(Control) = ? and " + SetFlag("PayFlag") + " order by Recnum",
                 gcnDatabase, BillKey(receipts));
        Prev prev = Prev::None;
        for (; !own.Eof(); own.MoveNext()) {
            if (prev == Prev::Live)
                mismatch = true;
            db::Recordset voided;
            voided.Open("Select * from TCVoidReceipt where Recnum = ?", gcnDatabase, {own["Recnum"]});
            prev = voided.Eof() ? Prev::Live : Prev::Voided;
            voided.Close();
            Pump();
        }
        own.Close();
        const bool unpaid = ledger::flag::IsBlank(payFlag);
        if (unpaid && prev == Prev::Live)
            mismatch = true;
        // A bill still marked paid whose last receipt was voided: the void did not
        // finish. An exonerated bill whose receipts were all voided is in order.
        if (!unpaid && prev == Prev::Voided)
            mismatch = !ledger::flag::IsExonerated(payFlag);
        if (mismatch)
            Problem("Receipts for Bill # " + receipts["BillNo"].text() + " do not match. Call Support.", vbOKOnly, "");
        Pump();
    }
}

void frmVerifyData::PassAdjustments()
{
    Walk adjustments("Select BillNo, Control from TCAdjust order by Billno, AdjNo");
    for (; !adjustments.Eof(); adjustments.MoveNext()) {
        Count(txtREAdjustments2);
        const std::string billNo = adjustments["BillNo"].text();
        db::Recordset bill;
        ledger::OpenBill(bill, gcnDatabase, adjustments["BillNo"], adjustments["Control"]);
        if (bill.Eof()) {
            // Without its bill there is no flag to judge the rows by: shown, kept.
            bill.Close();
            Problem("Adjustments for Bill # " + billNo + " have no bill on file. Call Support.", vbOKOnly, "");
            Pump();
            continue;
        }
        const bool adjusted = !ledger::flag::IsBlank(bill["AdjFlag"]);
        bill.Close();
        if (!adjusted) {
            // The rows are the bill's versions: losing them loses a year of
            // adjustments. The flag that should point at them is what is missing.
            Repaired(ledger::FlagAdjustedBill(adjustments["BillNo"], adjustments["Control"]), txtREAdjCorrected2,
                     "Real Estate Bill # " + billNo + " has adjustments but no adjustment flag.",
                     "Adjustment flag set.");
        } else if (LiveReceiptDiffersFromItsVersion(adjustments)) {
            Problem("RE Receipts for Bill # " + billNo + " do not match adjusted amounts. Call Support.", vbOKOnly, "");
        }
        Pump();
    }
}

void frmVerifyData::PassDistributions()
{
    std::string columns = "Recnum, DisbNum, BillNo, PayFlag";
    for (const char *f : kFaces)
        columns += std::string(", ") + f;
    Walk receipts("Select " + columns + " from TCReceipt order by Recnum");
    for (; !receipts.Eof(); receipts.MoveNext()) {
        Count(txtREDistributions);
        if (!vb::Trim(receipts["DisbNum"].text()).empty()) {
            db::Recordset copy;
            copy.Open("Select * from TCDistribution where Recnum = ? order by Recnum", gcnDatabase,
                      {receipts["Recnum"]});
            if (copy.Eof()) {
                Problem("Real Estate Distribution Record for Receipt # " + receipts["Recnum"].text() +
                           " can not be found in the Distribution File. Call Support.",
                       vbOKOnly | vbExclamation, kWarnTitle);
            } else if (FacesDiffer(copy, receipts) ||
                       ledger::flag::Letter(copy["PayFlag"]) != ledger::flag::Letter(receipts["PayFlag"])) {
                Problem("RE Receipts for Bill # " + receipts["BillNo"].text() +
                           " do not match distribution amounts. Call Support.",
                       vbOKOnly | vbExclamation, kWarnTitle);
            }
            copy.Close();
        }
        Pump();
    }
}

// Every standing receipt's refund against its refund rows. This program
// records a refund whole with its payment, so rows that do not make it up come
// from elsewhere (a file of an earlier build, another tool); nothing is given
// out here: Distribute Refunds names each and gives out a difference only
// when the collector chooses to. Printed one by one, and said once.
void frmVerifyData::PassRefunds()
{
    const std::vector<ledger::RefundNotMadeUp> found = ledger::RefundsNotMadeUp();
    const auto money = [](const vb::Currency &c) { return vb::Format(c, "$###,###,##0.00"); };
    for (const ledger::RefundNotMadeUp &f : found) {
        const ledger::SavedRefund &r = f.refund;
        const std::string gives = ledger::NotMadeUpSentence(r);
        std::string action;
        if (r.Unrecorded() < vb::Currency())
            action = "Action required by user: Call Support. The rows give out more than the receipt refunds.";
        else if (f.rowsWithoutReceipt > 0)
            action = "Action required by user: Call Support. " + std::to_string(f.rowsWithoutReceipt) +
                     " refund row(s) of " + money(f.heldWithoutReceipt) + " for Bill # " + vb::Trim(r.BillNo) +
                     " carry no receipt number and may be this refund, so its " + money(r.Unrecorded()) +
                     " is not given out.";
        else
            action = "Action required by user: Distribute Refunds names the " + money(r.Unrecorded()) +
                     " that no row holds and gives it out when you choose to.";
        PrintEntry({gives, "Status: NOT REPAIRED", action, ""});
        Pump();
    }
    if (found.empty())
        return;
    mProblems += int(found.size()) - 1;
    const ledger::SavedRefund &first = found.front().refund;
    Problem(std::to_string(found.size()) + (found.size() == 1 ? " receipt has" : " receipts have") +
                " a refund that its refund rows do not make up (the first: Receipt # " + first.RecNum +
                " for Bill # " + vb::Trim(first.BillNo) + "). They are listed on the report. Nothing of them is "
                "given out until you choose to in Distribute Refunds; where the rows give out more, call Support.",
            vbOKOnly | vbExclamation, kWarnTitle);
}

// Rows the reports cannot place: printed one by one for support, and said once.
void frmVerifyData::PassKeysAndDates()
{
    const std::vector<ledger::UnplacedRow> rows = ledger::RowsWithoutKeyOrDate();
    for (const ledger::UnplacedRow &r : rows) {
        PrintEntry({r.table + " row of " + r.named + " has no " + r.missing + " (" + r.column + ").",
                    "Status: NOT REPAIRED",
                    r.missing == "date" ? "Action required by user: Call Support. Until it has its date it is "
                                          "listed on every report, whatever the report's dates."
                                        : "Action required by user: Call Support. The reports and distributions "
                                          "that go by this number leave the row out.",
                    ""});
        Pump();
    }
    if (rows.empty())
        return;
    mProblems += int(rows.size()) - 1;
    Problem(std::to_string(rows.size()) + (rows.size() == 1 ? " row has" : " rows have") +
                " no bill number, receipt number or date to be placed by. They are listed on the report. Call "
                "Support.",
            vbOKOnly, "");
}

void frmVerifyData::PassAddressChanges()
{
    // The changes are on file, so the bill has them: the flag that should say so
    // is what is missing (a hand edit, or a file of another tool).
    Walk changes("Select BillNo, Control from TCAddress order by Billno, AddrID");
    for (; !changes.Eof(); changes.MoveNext()) {
        const vb::Variant billNo = changes["BillNo"], control = changes["Control"];
        if (vb::Trim(billNo.text()).empty())
            continue; // named by PassKeysAndDates
        db::Recordset bill;
        ledger::OpenBill(bill, gcnDatabase, billNo, control);
        const bool flagless = !bill.Eof() && ledger::flag::IsBlank(bill["CAddrFlag"]);
        bill.Close();
        if (flagless)
            Repaired(ledger::FlagBillWithRows(ledger::BillFlag::CAddrFlag, billNo, control), txtREAddrCorrected,
                     "Real Estate Bill # " + billNo.text() + " has address changes but no address change flag.",
                     "Address change flag set.");
        Pump();
    }
}

// Every value the programs would not write (a key out of its shape, a value a
// column's CHECK refuses or its readers cannot take), by the judge a restore
// names them by: printed one by one, and said once.
void frmVerifyData::PassValues()
{
    const ledger::OddValuesFound odd = ledger::OddValuesIn(gcnDatabase.DatabasePath(), core::ProgramEdition().Code);
    if (!odd.unreadable.empty())
        throw std::runtime_error("the values could not be looked through: " + odd.unreadable);
    for (const ledger::OddValue &v : odd.values) {
        PrintEntry({v.Sentence(), "Status: NOT REPAIRED",
                    "Action required by user: Call Support. The programs do not find or read the row by this value "
                    "as it stands.",
                    ""});
        Pump();
    }
    if (odd.values.empty())
        return;
    const int found = int(odd.values.size());
    mProblems += found - 1;
    Problem(std::to_string(found) + (found == 1 ? " value is" : " values are") +
                " not as the programs write them (a bill number without its padding, a state of more than two "
                "letters, a date that is no date). They are listed on the report. Call Support.",
            vbOKOnly, "");
}

void frmVerifyData::Problem(const std::string &text, int buttons, const std::string &title)
{
    ++mProblems;
    // The message box takes the answer, and the boxes show the counts up to it.
    mRun.reset();
    Refresh();
    MsgBox(text, buttons, title);
    mRun.emplace(*this, nullptr);
}

void frmVerifyData::EndUnreported(std::string text, const char *heading)
{
    printing::Printer().KillDoc();
    if (!mRepairs.empty()) {
        text += std::string("\r\n") + heading;
        for (const std::string &r : mRepairs)
            text += "\r\n" + r;
    }
    MsgBox(text, vbOKOnly | vbCritical, kTitle);
    mbRunning = false;
    if (IsLoaded())
        Unload();
}

void frmVerifyData::cmdVerify_Click()
{
    // One run at a time: the window keeps working while it runs.
    if (mbRunning)
        return;
    if (!SelectPrinterByRole("Report", PrinterCheck::RowOnly))
        return;
    mbRunning = true;
    cmdVerify.SetEnabled(false);
    mRepairs.clear();
    mProblems = 0;
    printing::PrinterObject &p = printing::Printer();
    p.DocumentName("Data Verification");
    p.Orientation(printing::vbPRORLandscape);
    p.PaperSize(printing::vbPRPSLetter);
    p.ScaleMode(printing::vbUser);
    p.ScaleLeft(0);
    p.ScaleTop(0);
    p.CurrentX(0);
    p.FontName("Courier New");
    p.FontSize(8);
    p.FontBold(true);
    p.FontItalic(false);
    p.FontStrikethru(false);
    p.FontUnderline(false);

    std::string stopped;
    // The window's close box stops the run before the next row; each repair
    // made before it is a statement of its own and stays.
    mRun.emplace(*this, nullptr);
    try {
        PassBillFlags();
        PassReceipts();
        PassAdjustments();
        PassDistributions();
        PassRefunds();
        PassKeysAndDates();
        PassAddressChanges();
        PassValues();
    } catch (const RunStopped &) {
        stopped = "The data verification was stopped when its window was closed.";
    } catch (const vb::Error &e) {
        // The file's own trouble (held, full, damaged) in the office's words; any
        // other is a record that could not be read as the run expects it.
        stopped = std::string("The data verification stopped: ") +
                  (e.failure() == vb::Failure::Other ? kUnreadable : FailureReason(e));
    } catch (const std::exception &e) {
        stopped = std::string("The data verification stopped: ") + FailureReason(e);
    }
    mRun.reset();
    if (!stopped.empty()) {
        EndUnreported(stopped, "Repairs made before it stopped:");
        return;
    }
    std::string fitted;
    try {
        fitted = p.EndDoc();
    } catch (const std::exception &e) {
        // The checks ran whole; the printer did not take their report.
        EndUnreported(FailureMessage("The data verification report was not printed.", e), "Repairs made:");
        return;
    }
    SayPrinterFit(fitted, kTitle);
    if (mProblems == 0)
        MsgBox("Data Integrity Check Completed Succesfully!", vbOKOnly | vbInformation, kTitle);
    else
        MsgBox("Data Integrity Check Completed. " + std::to_string(mProblems) +
                   (mProblems == 1 ? " problem was" : " problems were") + " found. Call Support.",
               vbOKOnly | vbExclamation, kTitle);
    mbRunning = false;
    Unload();
}

} // namespace distribution
