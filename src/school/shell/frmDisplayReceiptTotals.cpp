#include "frmDisplayReceiptTotals.h"

#include "core/Database.h"
#include "core/PrinterRoles.h"
#include "vb/Runtime.h"


using namespace forms;

namespace school {

namespace {

const char *const kMoneyMask = "$###,###,###,###.00";
const char *const kCountMask = "###,##0";

} // namespace

frmDisplayReceiptTotals::frmDisplayReceiptTotals() : CommonForm("frmDisplayReceiptTotals")
{
    SetMDIChild(true);
    SetCaption("Display Receipt Totals");
    SetWidth(7260);
    SetHeight(7245);

    lblDisplayBy.SetCaption("Display By:");
    lblDisplayBy.SetFont({"MS Sans Serif", 8.25, false, false, true});
    lblDisplayBy.Move(240, 240, 975, 255);
    optDate.SetCaption("Date");
    optDate.Move(1320, 240, 855, 255);
    optRecNum.SetCaption("Receipt #");
    optRecNum.Move(2280, 240, 1215, 255);
    lblStartDate.SetCaption("Start Date:");
    lblStartDate.SetAlignment(Alignment::RightJustify);
    lblStartDate.Move(240, 660, 1455, 255);
    txtStartDate.SetMaxLength(10);
    txtStartDate.Move(1800, 630, 1215, 285);
    lblEndDate.SetCaption("End Date:");
    lblEndDate.SetAlignment(Alignment::RightJustify);
    lblEndDate.Move(3240, 660, 1455, 255);
    txtEndDate.SetMaxLength(10);
    txtEndDate.Move(4800, 630, 1215, 285);
    lblStartRecNum.SetCaption("Start Receipt #:");
    lblStartRecNum.SetAlignment(Alignment::RightJustify);
    lblStartRecNum.Move(240, 1080, 1455, 255);
    txtStartRecNum.SetMaxLength(12);
    txtStartRecNum.Move(1800, 1050, 1335, 285);
    lblEndRecNum.SetCaption("End Receipt #:");
    lblEndRecNum.SetAlignment(Alignment::RightJustify);
    lblEndRecNum.Move(3240, 1080, 1455, 255);
    txtEndRecNum.SetMaxLength(12);
    txtEndRecNum.Move(4800, 1050, 1335, 285);
    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdOK.Move(1200, 6120, 1215, 375);
    cmdExit.SetCaption("&Exit");
    cmdExit.SetCancel(true);
    cmdExit.Move(4680, 6120, 1215, 375);
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdPrintScreen.Move(2940, 6120, 1215, 375);

    fraReceiptTotals.SetCaption("Receipt Totals");
    fraReceiptTotals.Move(240, 1560, 6615, 3795);
    lblReceipts.SetCaption("Receipts:");
    lblReceipts.Move(1920, 240, 1455, 255);
    lblVoids.SetCaption("Voids:");
    lblVoids.Move(3480, 240, 1455, 255);
    lblTotals.SetCaption("Total:");
    lblTotals.Move(5040, 240, 1455, 255);
    const char *rowCaptions[] = {"Transactions:", "School:",   "School Discount:", "School Penalty:",
                                 "Total Due:",    "Overage:",  "Refund:",          "Total: Received:"};
    TextBox *cells[8][3] = {
        {&txtRTrans, &txtVTrans, &txtTTrans},
        {&txtRSchool, &txtVSchool, &txtTSchool},
        {&txtRDSchool, &txtVDSchool, &txtTDSchool},
        {&txtRPSchool, &txtVPSchool, &txtTPSchool},
        {&txtRTotalDue, &txtVTotalDue, &txtTTotalDue},
        {&txtROverage, &txtVOverage, &txtTOverage},
        {&txtRRefund, &txtVRefund, &txtTRefund},
        {&txtRTotalReceived, &txtVTotalReceived, &txtTTotalReceived},
    };
    for (int row = 0; row < 8; ++row) {
        double top = 540 + row * 390;
        lblRow(row).SetCaption(rowCaptions[row]);
        lblRow(row).SetAlignment(Alignment::RightJustify);
        lblRow(row).Move(120, top + 30, 1695, 255);
        for (int col = 0; col < 3; ++col) {
            TextBox *cell = cells[row][col];
            cell->Move(1920 + col * 1560, top, 1455, 285);
            cell->SetAlignment(Alignment::RightJustify);
            cell->SetLocked(true);
            cell->SetTabStop(false);
        }
    }
    optDate.SetValue(true);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&optDate, &optRecNum, &txtStartDate, &txtEndDate, &txtStartRecNum,
                                                      &txtEndRecNum, &cmdOK, &cmdPrintScreen, &cmdExit})
        c->SetTabIndex(tab++);

    optDate.Click = [this] { optDate_Click(); };
    optRecNum.Click = [this] { optRecNum_Click(); };
    txtStartDate.Change = [this] { txtStartDate_Change(); };
    txtEndDate.Change = [this] { txtEndDate_Change(); };
    txtStartRecNum.Change = [this] { txtStartRecNum_Change(); };
    txtEndRecNum.Change = [this] { txtEndRecNum_Change(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };

    UpperCaseTyping();
}

receipt_totals::RangeControls frmDisplayReceiptTotals::Range()
{
    return {optDate,      txtStartDate, txtEndDate,     txtStartRecNum, txtEndRecNum,
            lblStartDate, lblEndDate,   lblStartRecNum, lblEndRecNum,   cmdOK};
}

void frmDisplayReceiptTotals::Form_Load()
{
    SizeAndCentre(7260, 7245);
    receipt_totals::DisableReceiptNumbers(Range());
}

void frmDisplayReceiptTotals::Form_Activate() { receipt_totals::FocusFirstBox(Range()); }

void frmDisplayReceiptTotals::SetMode(bool dateMode) { receipt_totals::SetMode(Range(), dateMode); }

void frmDisplayReceiptTotals::optDate_Click() { SetMode(true); }
void frmDisplayReceiptTotals::optRecNum_Click() { SetMode(false); }

void frmDisplayReceiptTotals::txtStartDate_Change() { receipt_totals::MoveOnWhenFull(Range(), txtStartDate); }
void frmDisplayReceiptTotals::txtEndDate_Change() { receipt_totals::MoveOnWhenFull(Range(), txtEndDate); }
void frmDisplayReceiptTotals::txtStartRecNum_Change() { receipt_totals::MoveOnWhenFull(Range(), txtStartRecNum); }
void frmDisplayReceiptTotals::txtEndRecNum_Change() { receipt_totals::MoveOnWhenFull(Range(), txtEndRecNum); }

void frmDisplayReceiptTotals::cmdOK_Click()
{
    receipt_totals::Calculate(Range(),
                              {[this] {
                                   ClearSectionTotals();
                                   ClearReportTotals();
                               },
                               [this](const db::Recordset &rs) { AccumulateReceiptTotals(rs); },
                               [this] {
                                   ShowReceiptTotals();
                                   ClearSectionTotals();
                               },
                               [this] {
                                   ShowVoidTotals();
                                   ShowReportTotals();
                               }});
}

void frmDisplayReceiptTotals::ClearSectionTotals() { mSection = Totals(); }
void frmDisplayReceiptTotals::ClearReportTotals() { mReport = Totals(); }

void frmDisplayReceiptTotals::AccumulateReceiptTotals(const db::Recordset &rs)
{
    // As stored: void rows negative, discounts zero or negative, an underpayment's
    // overage negative.
    for (Totals *t : {&mSection, &mReport}) {
        t->transactions += 1;
        t->School += rs["School"].money();
        t->SDiscount += rs["SDiscount"].money();
        t->SPenalty += rs["SPenalty"].money();
        t->School1 += rs["School1"].money();
        t->S1Discount += rs["S1Discount"].money();
        t->S1Penalty += rs["S1Penalty"].money();
        t->Overage += rs["Overage"].money();
        t->Refund += rs["Refund"].money();
    }
}

void frmDisplayReceiptTotals::ShowColumn(const Totals &t, TextBox *const boxes[8])
{
    // The second levy has no row of its own: it is added into the school rows.
    const vb::Currency school = t.School + t.School1;
    const vb::Currency discount = t.SDiscount + t.S1Discount;
    const vb::Currency penalty = t.SPenalty + t.S1Penalty;
    const vb::Currency due = school + discount + penalty;
    const vb::Currency values[] = {school, discount, penalty, due, t.Overage, t.Refund, due + t.Overage + t.Refund};
    boxes[0]->SetText(vb::Format(vb::Variant(long(t.transactions)), kCountMask));
    for (int i = 0; i < 7; ++i)
        boxes[i + 1]->SetText(vb::Format(values[i], kMoneyMask));
}

void frmDisplayReceiptTotals::ShowReceiptTotals()
{
    TextBox *const boxes[8] = {&txtRTrans,    &txtRSchool,  &txtRDSchool, &txtRPSchool,
                               &txtRTotalDue, &txtROverage, &txtRRefund,  &txtRTotalReceived};
    ShowColumn(mSection, boxes);
}

void frmDisplayReceiptTotals::ShowVoidTotals()
{
    TextBox *const boxes[8] = {&txtVTrans,    &txtVSchool,  &txtVDSchool, &txtVPSchool,
                               &txtVTotalDue, &txtVOverage, &txtVRefund,  &txtVTotalReceived};
    ShowColumn(mSection, boxes);
}

void frmDisplayReceiptTotals::ShowReportTotals()
{
    TextBox *const boxes[8] = {&txtTTrans,    &txtTSchool,  &txtTDSchool, &txtTPSchool,
                               &txtTTotalDue, &txtTOverage, &txtTRefund,  &txtTTotalReceived};
    ShowColumn(mReport, boxes);
}

void frmDisplayReceiptTotals::cmdPrintScreen_Click()
{
    if (SelectPrinterByRole("Report", PrinterCheck::RowOnly))
        PrintForm();
}

void frmDisplayReceiptTotals::cmdExit_Click() { Unload(); }

} // namespace school
