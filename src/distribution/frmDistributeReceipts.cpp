#include "distribution/frmDistributeReceipts.h"

#include "ledger/Installation.h"

#include "core/TypedEntry.h"
#include "core/Database.h"
#include "core/RowChecks.h"
#include "DistributionLine.h"

#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using namespace forms;

namespace {

const char *kTitle = "Distribute Receipts";
const char *kDateTitle = "Enter Distribution Date";
const char *kNumberTitle = "Enter Distribution Number";

std::string InsertStatement(const char *target, const std::vector<std::string> &before,
                            const std::vector<std::string> &after)
{
    std::string names, marks;
    for (const std::string &c : before) {
        names += c + ", ";
        marks += "?, ";
    }
    names += "DisbNum";
    marks += "?";
    for (const std::string &c : after) {
        names += ", " + c;
        marks += ", ?";
    }
    return std::string("Insert into ") + target + " (" + names + ") values (" + marks + ")";
}

} // namespace

std::vector<std::string> frmDistributeReceipts::ColumnsBeforeNumber() const
{
    std::vector<std::string> c = {"Control", "BillNo", "AdjNo", "Recnum", "Name", "Map"};
    for (const BodyColumns &b : kCountyBodies)
        c.insert(c.end(), {b.face, b.discount, b.penalty});
    c.insert(c.end(), {"Overage", "PayFlag"});
    return c;
}

std::vector<std::string> frmDistributeReceipts::ColumnsAfterNumber() const
{
    return {};
}

std::pair<int, int> frmDistributeReceipts::FormSize() const
{
    return {6225, 2760};
}

frmDistributeReceipts::frmDistributeReceipts() : CommonForm("frmDistributeReceipts")
{
    SetMDIChild(true);
    SetCaption("Distribute Receipts");
    lblDisbDate.SetCaption("Distribute To:");
    lblDisbDate.Move(240, 270, 1215, 255);
    txtDisbDate.Move(1560, 240, 1215, 285);
    txtDisbDate.SetMaxLength(10);
    lblDisbNum.SetCaption("Dist. #:");
    lblDisbNum.Move(3000, 270, 735, 255);
    txtDisbNum.Move(3840, 240, 495, 285);
    txtDisbNum.SetMaxLength(2);
    lblPrevDisbDate.SetCaption("Last Distribution:");
    lblPrevDisbDate.Move(120, 750, 1335, 255);
    txtPrevDisbDate.Move(1560, 720, 1215, 285);
    txtPrevDisbDate.SetMaxLength(10);
    txtPrevDisbDate.SetLocked(true);
    txtPrevDisbDate.SetTabStop(false);
    lblPrevDisbNum.SetCaption("Dist. #:");
    lblPrevDisbNum.Move(3000, 750, 735, 255);
    txtPrevDisbNum.Move(3840, 720, 495, 285);
    txtPrevDisbNum.SetMaxLength(2);
    txtPrevDisbNum.SetLocked(true);
    txtPrevDisbNum.SetTabStop(false);
    lblRecnum.SetCaption("Receipt #:");
    lblRecnum.Move(240, 1230, 1215, 255);
    txtRecnum.Move(1560, 1200, 1455, 285);
    txtRecnum.SetMaxLength(12);
    txtRecnum.SetLocked(true);
    txtRecnum.SetTabStop(false);
    txtVoid.Move(3120, 1200, 285, 285);
    txtVoid.SetMaxLength(1);
    txtVoid.SetLocked(true);
    txtVoid.SetTabStop(false);
    txtVoid.SetFontBold(true);
    cmdDistribute.SetCaption("&Distribute");
    cmdDistribute.SetDefault(true);
    cmdDistribute.Move(4680, 240, 1215, 375);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.Move(4680, 720, 1215, 375);
    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&txtDisbDate, &txtDisbNum, &cmdDistribute, &cmdCancel})
        c->SetTabIndex(tab++);

    txtDisbDate.Change = [this] { txtDisbDate_Change(); };
    txtDisbNum.Change = [this] { txtDisbNum_Change(); };
    cmdDistribute.Click = [this] { cmdDistribute_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmDistributeReceipts::Form_Load()
{
    mbLoading = true;
    const auto [width, height] = FormSize();
    SizeAndCentre(width, height);
    ledger::OpenFirstMillfile(rsMillfile);
    rsDisbDates.Open("Select * from tbl_DisbDates order by DisbNum", gcnDatabase);
    if (rsDisbDates.Eof()) {
        txtPrevDisbDate.SetText("");
        txtPrevDisbNum.SetText("");
        txtDisbNum.SetText("01");
    } else {
        rsDisbDates.MoveLast();
        txtPrevDisbDate.SetText(vb::Format(rsDisbDates["DisbDate"], "mm/dd/yyyy"));
        txtPrevDisbNum.SetText(vb::Format(rsDisbDates["DisbNum"], "00"));
        txtDisbNum.SetText(vb::Format(vb::Variant(rsDisbDates["DisbNum"].toLong() + 1), "00"));
    }
    // Read once: a recordset held open is read to its end before the run's first
    // write, and a failure of that read would pass unseen.
    rsDisbDates.Close();
    txtDisbDate.SetText(vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy"));
    mbLoading = false;
}

void frmDistributeReceipts::Form_Unload()
{
    rsMillfile.Close();
    rsDisbDates.Close();
}

void frmDistributeReceipts::txtDisbDate_Change()
{
    if (!mbLoading && vb::Len(txtDisbDate.Text()) == 10)
        txtDisbNum.SetFocus();
}

void frmDistributeReceipts::txtDisbNum_Change()
{
    if (!mbLoading && vb::Len(txtDisbNum.Text()) == 2)
        cmdDistribute.SetFocus();
}

bool frmDistributeReceipts::Refuse(const char *message, const char *title, TextBox &box)
{
    MsgBox(message, vbOKOnly | vbExclamation, title);
    box.SetFocus();
    mbBusy = false;
    return false;
}

void frmDistributeReceipts::DistributeTable(const char *source, const char *target, bool voids,
                                            const std::string &key, const std::string &disbNum)
{
    const std::vector<std::string> before = ColumnsBeforeNumber();
    const std::vector<std::string> after = ColumnsAfterNumber();
    const std::string insert = InsertStatement(target, before, after);
    const std::string stamp = std::string("Update ") + source + " set DisbNum = ? where Recnum = ?";
    // The undistributed rows in receipt-number order, read a batch at a time as
    // they are copied, each batch from the receipt number after the last one
    // copied: the run holds a batch, not every row.
    const std::string top = "Select Top " + std::to_string(kRowsPerBatch) + " * from " + source + " where ";
    const std::string rest = "Recnum <= ? and (DisbNum Is Null or Trim(DisbNum) = '') order by Recnum";
    vb::Variant last;
    for (bool more = true; more;) {
        db::Recordset rs;
        if (last.isEmpty())
            rs.Open(top + rest, gcnDatabase, {key});
        else
            rs.Open(top + "Recnum > ? and " + rest, gcnDatabase, {last, key});
        more = !rs.Eof();
        for (; !rs.Eof(); rs.MoveNext()) {
            last = rs["Recnum"];
            txtRecnum.SetText(last.text());
            if (voids)
                txtVoid.SetText("V");
            txtRecnum.Refresh();
            db::Params values;
            values.reserve(before.size() + 1 + after.size());
            for (const std::string &c : before)
                values.push_back(rs[c]);
            values.push_back(disbNum);
            for (const std::string &c : after)
                values.push_back(rs[c]);
            gcnDatabase.Execute(insert, values);
            gcnDatabase.Execute(stamp, {disbNum, last});
        }
        rs.Close();
    }
}

void frmDistributeReceipts::cmdDistribute_Click()
{
    mbBusy = true;
    const std::optional<vb::Date> typedDate = EntryDate(txtDisbDate.Text());
    if (!typedDate) {
        Refuse("Distribution Date Must Be A Valid Date", kDateTitle, txtDisbDate);
        return;
    }
    const vb::Date disbDate = *typedDate;
    txtDisbDate.SetText(vb::Format(vb::Variant(disbDate), "mm/dd/yyyy"));
    const std::string date = txtDisbDate.Text();

    const std::string prevDate = vb::Trim(txtPrevDisbDate.Text());
    if (!prevDate.empty() && vb::IsDate(vb::Variant(prevDate)) && vb::CDate(vb::Variant(prevDate)) > disbDate) {
        Refuse("Distribution Date Must Later Than Previous Distribution Date", kDateTitle, txtDisbDate);
        return;
    }
    const std::optional<int32_t> typedNumber = EntryWholeNumber(txtDisbNum.Text());
    if (!typedNumber) {
        Refuse("Invalid Distribution Number", kNumberTitle, txtDisbNum);
        return;
    }
    txtDisbNum.SetText(vb::Format(vb::Variant(long(*typedNumber)), "00"));
    const std::string nn = txtDisbNum.Text();
    // A number is only a batch number when it fits the two digits.
    const long number = nn.size() == 2 ? long(*typedNumber) : -1;
    const std::string prevNum = vb::Trim(txtPrevDisbNum.Text());
    const long last = prevNum.empty() ? 0 : std::stol(prevNum);
    const bool rerun = !prevNum.empty() && number == last;
    if (!prevNum.empty()) {
        if (!rerun && number != last + 1) {
            Refuse("Invalid Distribution Number", kNumberTitle, txtDisbNum);
            return;
        }
    } else if (number != 1) {
        Refuse("First Distribution Number Must Be 1", kNumberTitle, txtDisbNum);
        return;
    }

    try {
        rsMillfile.MoveFirst();
        const std::string disbNum = vb::FixedLength(rsMillfile["TaxYear"].text(), 4) + nn;
        const std::string key = vb::Mid(date, 7, 4) + vb::Mid(date, 1, 2) + vb::Mid(date, 4, 2) + "9999";
        // The batch happens whole or not at all.
        db::Transaction transaction(gcnDatabase);
        DistributeTable("TCReceipt", "TCDistribution", false, key, disbNum);
        DistributeTable("TCVoidReceipt", "TCVoidDistribution", true, key, disbNum);
        if (rerun)
            ExecuteOnFile("Update tbl_DisbDates set DisbDate = ? where DisbNum = ?", {date, number},
                          "Distribution #" + nn + " is no longer on file.");
        else
            gcnDatabase.Execute("Insert into tbl_DisbDates (DisbNum, DisbDate) values (?, ?)", {number, date});
        transaction.Commit();
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The distribution was not made; nothing of it was saved.", e),
               vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }
    MsgBox("Distibution Complete.", vbOKOnly, kTitle);
    Unload();
}

void frmDistributeReceipts::cmdCancel_Click()
{
    mbLoading = true;
    Unload();
}
