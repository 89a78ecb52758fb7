#include "frmDisplayReceiptTotals.h"

#include "core/Database.h"
#include "core/PrinterRoles.h"
#include "core/frmMessage.h"

#include "vb/Runtime.h"

#include <algorithm>

using namespace forms;

namespace {

const char *const kMoneyMask = "$###,###,###,###.00";
const char *const kCountMask = "###,##0";
const char *const kCalculatingMessage = "   ***  Calculating  ***   ***  Please Wait  ***";

// A receipt of the range counts unless it was voided within the range's own days:
// a receipt voided later still belongs to the days it was taken in, as on the
// deposit report.
const char *const kReceiptsSql =
    "Select * from TCReceipt where RecNum >= ? And RecNum <= ? And Not Exists "
    "(Select 1 from TCVoidReceipt where TCVoidReceipt.RecNum = TCReceipt.RecNum "
    "And TCVoidReceipt.VDate >= ? And TCVoidReceipt.VDate <= ?)";
// The voids within the range's days of receipts taken outside it.
const char *const kVoidsSql =
    "Select * from TCVoidReceipt where (RecNum < ? Or RecNum > ?) And VDate >= ? And VDate <= ?";

// Month, day and year of a receipt number's recording date, or nullopt when its
// first eight digits are no calendar date.
std::optional<vb::Date> RecordingDate(const std::string &recnum)
{
    std::string text = recnum.substr(4, 2) + "/" + recnum.substr(6, 2) + "/" + recnum.substr(0, 4);
    if (!vb::IsDate(text))
        return std::nullopt;
    return vb::CDate(text);
}

bool IsReceiptNumber(const std::string &trimmed)
{
    return trimmed.size() == 12 && std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           RecordingDate(trimmed).has_value();
}

// The please-wait form for the length of the calculation, however it ends.
class CalculatingNotice {
public:
    CalculatingNotice()
    {
        auto &message = Instance<frmMessage>();
        message.Show();
        message.lblMessage.SetCaption(kCalculatingMessage);
        message.Refresh();
    }
    ~CalculatingNotice()
    {
        auto &message = Instance<frmMessage>();
        if (message.IsLoaded()) {
            message.lblMessage.SetCaption(kSearchingMessage);
            message.Unload();
        }
    }
    CalculatingNotice(const CalculatingNotice &) = delete;
    CalculatingNotice &operator=(const CalculatingNotice &) = delete;
};

} // namespace

namespace receipt_totals {

void Calculate(const RangeControls &boxes, const Steps &steps)
{
    // The range: receipts from `low` to `high` (text order of receipt numbers),
    // voids recorded from `firstDay` to `lastDay`.
    std::string low, high;
    vb::Date firstDay, lastDay;

    if (boxes.optDate.Value()) {
        if (!vb::IsDate(boxes.txtStartDate.Text())) {
            MsgBox("Start Date Must Be A Valid Date", vbExclamation, "Enter Start Date");
            boxes.txtStartDate.SetFocus();
            return;
        }
        firstDay = vb::CDate(boxes.txtStartDate.Text());
        boxes.txtStartDate.SetText(vb::Format(firstDay, "mm/dd/yyyy"));
        if (!vb::IsDate(boxes.txtEndDate.Text())) {
            MsgBox("End Date Must Be A Valid Date", vbExclamation, "Enter End Date");
            boxes.txtEndDate.SetFocus();
            return;
        }
        lastDay = vb::CDate(boxes.txtEndDate.Text());
        boxes.txtEndDate.SetText(vb::Format(lastDay, "mm/dd/yyyy"));
        low = vb::Format(firstDay, "yyyymmdd");
        high = vb::Format(lastDay, "yyyymmdd") + "9999";
    } else {
        const std::string start = vb::Trim(boxes.txtStartRecNum.Text());
        if (!IsReceiptNumber(start)) {
            MsgBox("Start Receipt Number Must Be A Valid Receipt Number", vbExclamation, "Enter Start Receipt Number");
            boxes.txtStartRecNum.SetFocus();
            return;
        }
        const std::string end = vb::Trim(boxes.txtEndRecNum.Text());
        if (!IsReceiptNumber(end)) {
            MsgBox("End Receipt Number Must Be A Valid Receipt Number", vbExclamation, "Enter End Receipt Number");
            boxes.txtEndRecNum.SetFocus();
            return;
        }
        low = start;
        high = end;
        firstDay = *RecordingDate(start);
        lastDay = *RecordingDate(end);
    }

    {
        CalculatingNotice notice;
        steps.begin();

        db::Recordset rs;
        rs.Open(kReceiptsSql, gcnDatabase, {low, high, firstDay, lastDay});
        for (; !rs.Eof(); rs.MoveNext())
            steps.accumulate(rs);
        rs.Close();
        steps.receiptsDone();

        rs.Open(kVoidsSql, gcnDatabase, {low, high, firstDay, lastDay});
        for (; !rs.Eof(); rs.MoveNext())
            steps.accumulate(rs);
        rs.Close();
        steps.voidsDone();
    }
    MsgBox("RECEIPT TOTALS CALCULATED.", vbOKOnly, "Display Receipt Totals");
}

void DisableReceiptNumbers(const RangeControls &c)
{
    for (Control *box : std::initializer_list<Control *>{&c.txtStartRecNum, &c.txtEndRecNum, &c.lblStartRecNum, &c.lblEndRecNum})
        box->SetEnabled(false);
}

void FocusFirstBox(const RangeControls &c)
{
    if (c.optDate.Value())
        c.txtStartDate.SetFocus();
    else
        c.txtStartRecNum.SetFocus();
}

void SetMode(const RangeControls &c, bool dateMode)
{
    for (Control *box : std::initializer_list<Control *>{&c.txtStartDate, &c.txtEndDate, &c.lblStartDate, &c.lblEndDate})
        box->SetEnabled(dateMode);
    for (Control *box : std::initializer_list<Control *>{&c.txtStartRecNum, &c.txtEndRecNum, &c.lblStartRecNum, &c.lblEndRecNum})
        box->SetEnabled(!dateMode);
    if (dateMode)
        c.txtStartDate.SetFocus();
    else
        c.txtStartRecNum.SetFocus();
}

void MoveOnWhenFull(const RangeControls &c, TextBox &changed)
{
    const struct {
        TextBox *box;
        long length;
        Control *next;
    } moves[] = {{&c.txtStartDate, 10, &c.txtEndDate},
                 {&c.txtEndDate, 10, &c.cmdOK},
                 {&c.txtStartRecNum, 12, &c.txtEndRecNum},
                 {&c.txtEndRecNum, 12, &c.cmdOK}};
    for (const auto &m : moves)
        if (m.box == &changed && changed.Enabled() && vb::Len(changed.Text()) == m.length)
            m.next->SetFocus();
}

} // namespace receipt_totals

frmDisplayReceiptTotals::frmDisplayReceiptTotals() : CommonForm("frmDisplayReceiptTotals")
{
    SetMDIChild(true);
    SetCaption("Display Receipt Totals");
    SetWidth(7260);
    SetHeight(7875);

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
    cmdOK.Move(1200, 6720, 1215, 375);
    cmdExit.SetCaption("&Exit");
    cmdExit.SetCancel(true);
    cmdExit.Move(4680, 6720, 1215, 375);
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdPrintScreen.Move(2940, 6720, 1215, 375);

    fraReceiptTotals.SetCaption("Receipt Totals");
    fraReceiptTotals.Move(240, 1560, 6615, 4935);
    lblReceipts.SetCaption("Receipts:");
    lblReceipts.Move(1920, 240, 1455, 255);
    lblVoids.SetCaption("Voids:");
    lblVoids.Move(3480, 240, 1455, 255);
    lblTotals.SetCaption("Total:");
    lblTotals.Move(5040, 240, 1455, 255);
    const char *rowCaptions[] = {"Transactions:", "County:",     "County Discount:", "County Penalty:",
                                 "Twp:",          "Twp Discount:", "Twp Penalty:",    "Total Due:",
                                 "Overage:",      "Refund:",     "Total: Received:"};
    TextBox *cells[11][3] = {
        {&txtRTrans, &txtVTrans, &txtTTrans},
        {&txtRCounty, &txtVCounty, &txtTCounty},
        {&txtRDCounty, &txtVDCounty, &txtTDCounty},
        {&txtRPCounty, &txtVPCounty, &txtTPCounty},
        {&txtRTwp, &txtVTwp, &txtTTwp},
        {&txtRDTwp, &txtVDTwp, &txtTDTwp},
        {&txtRPTwp, &txtVPTwp, &txtTPTwp},
        {&txtRTotalDue, &txtVTotalDue, &txtTTotalDue},
        {&txtROverage, &txtVOverage, &txtTOverage},
        {&txtRRefund, &txtVRefund, &txtTRefund},
        {&txtRTotalReceived, &txtVTotalReceived, &txtTTotalReceived},
    };
    for (int row = 0; row < 11; ++row) {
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
    SizeAndCentre(7260, 7875);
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
    auto sum = [&rs](std::initializer_list<const char *> columns) {
        vb::Currency total;
        for (const char *c : columns)
            total += rs[c].money();
        return total;
    };
    Totals row;
    row.transactions = 1;
    row.county = sum({"County", "C1Face", "C2Face"});
    row.countyDiscount = sum({"DCounty", "DC1Face", "DC2Face"});
    row.countyPenalty = sum({"PCounty", "PC1Face", "PC2Face"});
    row.twp = sum({"Twp", "S1Face", "S2Face", "S3Face"});
    row.twpDiscount = sum({"DTwp", "DS1Face", "DS2Face", "DS3Face"});
    row.twpPenalty = sum({"PTwp", "PS1Face", "PS2Face", "PS3Face"});
    row.overage = rs["Overage"].money();
    row.refund = rs["Refund"].money();
    for (Totals *t : {&mSection, &mReport}) {
        t->transactions += row.transactions;
        t->county += row.county;
        t->countyDiscount += row.countyDiscount;
        t->countyPenalty += row.countyPenalty;
        t->twp += row.twp;
        t->twpDiscount += row.twpDiscount;
        t->twpPenalty += row.twpPenalty;
        t->overage += row.overage;
        t->refund += row.refund;
    }
}

void frmDisplayReceiptTotals::ShowColumn(const Totals &t, TextBox *boxes[11])
{
    const vb::Currency due = t.county + t.countyDiscount + t.countyPenalty + t.twp + t.twpDiscount + t.twpPenalty;
    const vb::Currency values[] = {t.county, t.countyDiscount, t.countyPenalty, t.twp, t.twpDiscount, t.twpPenalty,
                                   due,      t.overage,        t.refund,        due + t.overage + t.refund};
    boxes[0]->SetText(vb::Format(vb::Variant(long(t.transactions)), kCountMask));
    for (int i = 0; i < 10; ++i)
        boxes[i + 1]->SetText(vb::Format(values[i], kMoneyMask));
}

void frmDisplayReceiptTotals::ShowReceiptTotals()
{
    TextBox *boxes[11] = {&txtRTrans, &txtRCounty, &txtRDCounty, &txtRPCounty, &txtRTwp, &txtRDTwp,
                          &txtRPTwp,  &txtRTotalDue, &txtROverage, &txtRRefund, &txtRTotalReceived};
    ShowColumn(mSection, boxes);
}

void frmDisplayReceiptTotals::ShowVoidTotals()
{
    TextBox *boxes[11] = {&txtVTrans, &txtVCounty, &txtVDCounty, &txtVPCounty, &txtVTwp, &txtVDTwp,
                          &txtVPTwp,  &txtVTotalDue, &txtVOverage, &txtVRefund, &txtVTotalReceived};
    ShowColumn(mSection, boxes);
}

void frmDisplayReceiptTotals::ShowReportTotals()
{
    TextBox *boxes[11] = {&txtTTrans, &txtTCounty, &txtTDCounty, &txtTPCounty, &txtTTwp, &txtTDTwp,
                          &txtTPTwp,  &txtTTotalDue, &txtTOverage, &txtTRefund, &txtTTotalReceived};
    ShowColumn(mReport, boxes);
}

void frmDisplayReceiptTotals::cmdPrintScreen_Click()
{
    if (SelectPrinterByRole("Report", PrinterCheck::RowOnly))
        PrintForm();
}

void frmDisplayReceiptTotals::cmdExit_Click() { Unload(); }
