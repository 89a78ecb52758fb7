#include "ledger/BillVersions.h"
#include "payments/frmReceivePayment.h"

#include "core/TypedEntry.h"
#include "PaymentForms.h"
#include "ReceiptNumber.h"
#include "payments/frmRefund.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/MdlPaymentInfo.h"

#include "vb/Error.h"
#include "vb/Runtime.h"


using namespace forms;
using payments::kBodies;
using vb::Currency;

namespace {

// The bill as it stands in the database now: its flags and its current version.
struct BillState {
    bool found = false;
    std::string payFlag, adjFlag;
    int adjNo = -1; // AdjNo of the last TCAdjust row; -1 for the bill as billed
    payments::BillAmounts amounts;
};

BillState readBillState(db::Connection &c, const std::string &billNo)
{
    BillState s;
    db::Recordset rs;
    rs.Open("Select * from TCMaster where BillNo = ?", c, {billNo});
    if (rs.Eof())
        return s;
    s.found = true;
    s.payFlag = rs["PayFlag"].text();
    s.adjFlag = rs["AdjFlag"].text();
    s.amounts = payments::ReadBillAmounts(rs);
    if (s.adjFlag == "A") {
        if (ledger::OpenCurrentVersion(rs, c, billNo)) {
            s.adjNo = int(rs["AdjNo"].toLong());
            s.amounts = payments::ReadBillAmounts(rs);
        }
    }
    rs.Close();
    return s;
}

struct BillChangedError {};

const char *kInsertReceipt =
    "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, "
    "County, DCounty, PCounty, C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, DTwp, PTwp, "
    "S1Face, DS1Face, PS1Face, S2Face, DS2Face, PS2Face, S3Face, DS3Face, PS3Face, "
    "Overage, Refund, Payor, Checknum, PayFlag, DisbNum) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

const payments::ReceivePaymentForm::Layout kCountyLayout = {
    9765, 8355, 3135, 2640, 6720, 9375, 7680, "Enter Check Number or \"C\" for Cash", CountyAmountColumns()};

} // namespace

frmReceivePayment::frmReceivePayment() : ReceivePaymentForm(kCountyLayout)
{
    struct Button {
        CommandButton &button;
        const char *caption;
        double left, top, width;
    };
    for (const Button &b : {Button{cmdExit, "E&xit", 8280, 3960, 1095}, Button{cmdQuery, "&Query", 8280, 4560, 1095},
                            Button{cmdPaymentInfo, "Payment &Info", 8040, 5400, 1455},
                            Button{cmdAccept, "&Accept", 8280, 6120, 1095},
                            Button{cmdClearScreen, "Clea&r Screen", 480, 4560, 1095},
                            Button{cmdPrintScreen, "&Print Screen", 480, 5160, 1095}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(b.left, b.top, b.width, 375);
    }

    // Amounts due: display only, right-aligned; the levy boxes show where the
    // installation has the levy.
    fraAmounts.Move(1800, 3840, 6135, 2805);
    payments::LayOutCountyAmounts(*this, false);
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetLocked(true);

    payments::TabOrder({&txtDate, &txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity,
                        &cboState, &txtZipCode, &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook,
                        &txtDeedPage, &cboLandUse, &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtCounty,
                        &txtC1Face, &txtC2Face, &txtCTotal, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                        &txtSpecFace(3), &txtTTotal, &txtTotal, &txtPayor, &txtChecknum, &txtAmount, &cmdAccept,
                        &cmdClearScreen, &cmdPrintScreen, &cmdQuery, &cmdExit, &cmdDate, &cmdPaymentInfo});

    // "Payment &Info" has no action in the county editions, and no mouse-down.
    cmdPaymentInfo.MouseDown = [](int, int, double, double) {};
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmReceivePayment::LoadEdition()
{
    const payments::LevyLabels levies = payments::ReadLevyLabels(gcnDatabase);
    payments::ShowLevyLabels(*this, levies);
    rsTwpboro.Open("Select * from tbl_Twpboro where District = ? and Ward = ?", gcnDatabase,
                   {levies.District, levies.Ward});
    rsSpectax.Open("Select * from Spectax where District = ? and Ward = ? order by TaxKey", gcnDatabase,
                   {levies.District, levies.Ward});
}

void frmReceivePayment::ClearEdition()
{
    for (TextBox *t : {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3),
                       &txtCTotal, &txtTTotal, &txtTotal})
        t->SetText("");
}

void frmReceivePayment::ShowAmounts(const payments::AmountsDue &due)
{
    TextBox *boxes[kBodies] = {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                               &txtSpecFace(3)};
    for (int i = 0; i < kBodies; ++i)
        boxes[i]->SetText(payments::FormatDue(due.due[i]));
    txtCTotal.SetText(payments::FormatDue(due.countyTotal));
    txtTTotal.SetText(payments::FormatDue(due.townshipTotal));
    txtTotal.SetText(payments::FormatDue(due.total));
}

void frmReceivePayment::ShowAmountsDue()
{
    bill_ = payments::ReadBillAmounts(rsBill);
    due_ = payments::ComputeAmountsDue(bill_, PeriodCode());
    ShowAmounts(due_);
    txtAmount.SetText(txtTotal.Text());
}

std::optional<Currency> frmReceivePayment::AmountDueNow()
{
    // The bill as it is now, for the date now in the box.
    BillState state;
    try {
        state = readBillState(gcnDatabase, txtBillNo.Text());
    } catch (const vb::Error &e) {
        TellNotSaved(e.description());
        return std::nullopt;
    }
    if (!state.found || !SameAsShown(state.payFlag, state.adjFlag, state.adjNo)) {
        RefuseChangedBill();
        return std::nullopt;
    }
    const char period = payments::PeriodOf(EntryDateOf(txtDate.Text()), discDate_, penDate_);
    const payments::AmountsDue due = payments::ComputeAmountsDue(state.amounts, period);
    if (due.total != payments::MoneyIn(txtTotal)) {
        RetellAmountsDue();
        return std::nullopt;
    }
    mstrPeriod = std::string(1, period);
    bill_ = state.amounts;
    due_ = due;
    return due.total;
}

bool frmReceivePayment::Save(Currency overage, Currency refund, std::string &receipt)
{
    const std::string billNo = txtBillNo.Text();
    try {
        // The flag, the counter and the receipt go together or not at all.
        db::Transaction transaction(gcnDatabase);
        BillState now = readBillState(gcnDatabase, billNo);
        if (!now.found || !SameAsShown(now.payFlag, now.adjFlag, now.adjNo))
            throw BillChangedError{};
        ExecuteSQL("Update TCMaster set PayFlag = ? where BillNo = ?", {mstrPeriod, billNo});
        payments::ReceiptNumber number = payments::TakeReceiptNumber(gcnDatabase, vb::Date::today());
        db::Params p = ReceiptHead(number.RecNum);
        for (int i = 0; i < kBodies; ++i) {
            p.push_back(bill_.face[i]);
            p.push_back(due_.discountDifference[i]);
            p.push_back(due_.penaltyDifference[i]);
        }
        for (vb::Variant v : {vb::Variant(overage), vb::Variant(refund), vb::Variant(txtPayor.Text()),
                              vb::Variant(txtChecknum.Text()), vb::Variant(mstrPeriod),
                              vb::Variant(std::string(6, ' '))})
            p.push_back(v);
        ExecuteSQL(kInsertReceipt, p);
        transaction.Commit();
        receipt = number.RecNum;
        return true;
    } catch (const BillChangedError &) {
        RefuseChangedBill();
    } catch (const payments::NoReceiptNumberFree &e) {
        MsgBox(e.what(), vbOKOnly | vbCritical, "Receive Payment");
    } catch (const vb::Error &e) {
        TellNotSaved(e.description());
    }
    return false;
}

void frmReceivePayment::ShowRefundForm() { Instance<frmRefund>().Show(vbModal); }
